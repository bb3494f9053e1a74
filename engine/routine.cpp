/*
 * Runs coroutines as cooperative routines that a caller advances by calling StepRoutine. Each
 * awaitable's await_suspend records in the promise what the routine waits for, and StepRoutine
 * tests that record against the engine clock and resumes the routine once it is met. A routine
 * awaiting another holds it as its child, so a step travels down the chain to the innermost one.
 * Coroutine frames come from free lists shared by all routines, with no locking.
 */
#include "engine/routine.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

// ---- frame pool: size classes of 64 bytes up to 2 KiB, larger frames go to the heap ----------
namespace {
constexpr size_t kClass = 64;
constexpr size_t kClasses = 32;
struct FreeNode { FreeNode* next; };
std::array<FreeNode*, kClasses>& Pool() {
  static std::array<FreeNode*, kClasses> p{};
  return p;
}
uint64_t g_nextId = 1;
}  // namespace

uint64_t detail::NextRoutineId() { return g_nextId++; }

// Rounds up to a 64-byte class: a 100-byte frame gives (100 + 63) / 64 = 2, so it uses list 1 and
// a 128-byte block. operator delete must compute the same class from n, or a block would land in
// the wrong list.
void* Routine::promise_type::operator new(std::size_t n) {
  size_t cls = (n + kClass - 1) / kClass;
  if (cls == 0 || cls > kClasses) return ::operator new(n);
  auto& head = Pool()[cls - 1];
  if (head) {
    FreeNode* f = head;
    head = f->next;
    return f;
  }
  return ::operator new(cls * kClass);
}
void Routine::promise_type::operator delete(void* p, std::size_t n) {
  size_t cls = (n + kClass - 1) / kClass;
  if (cls == 0 || cls > kClasses) { ::operator delete(p); return; }
  auto* f = static_cast<FreeNode*>(p);
  f->next = Pool()[cls - 1];
  Pool()[cls - 1] = f;
}

Routine::promise_type::~promise_type() {
  if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}
Routine::~Routine() {
  if (h_) h_.destroy();
}

// A child that finishes without waiting still leaves the parent suspended until the next
// StepRoutine finds it done.
void Routine::await_suspend(Handle parent) {
  Handle c = release();
  auto& p = parent.promise();
  p.kind = WaitKind::Child;
  p.child = c;
  if (c) c.resume();  // the child runs at once up to its first wait
}

static void SetWait(Routine::Handle h, WaitKind k, double until) {
  auto& p = h.promise();
  p.kind = k;
  p.until = until;
  // StepRoutine wants a later frame than this one, so even a zero-second wait lasts until the next
  // frame.
  p.frame = Time::frameCount;
}
void WaitForSeconds::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::Seconds, Time::time + seconds); }
StepClock::StepClock(float step) : start_(Time::time), step_(step > 0 ? step : 1e-3) {}
int64_t StepClock::Due() const {
  // a hair of slack, so that a step landing exactly on a frame boundary counts in that frame
  const double passed = (Time::time - start_) / step_ + 1e-6;
  return std::max<int64_t>(0, int64_t(std::floor(passed)) - taken_);
}
int StepClock::Take() {
  const int64_t n = std::min<int64_t>(Due(), INT32_MAX);
  taken_ += n;
  return int(n);
}
void StepClock::Tick::await_suspend(Routine::Handle h) const {
  // Counted from the start, so late frames add no drift: start 10, step 0.5 and 3 taken give 12.0.
  SetWait(h, WaitKind::Seconds, clock->start_ + double(clock->taken_ + 1) * clock->step_);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SetWait(h, WaitKind::Realtime, Time::realtimeSinceStartup + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::Frame, 0); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::Fixed, 0); }
void WaitUntil::await_suspend(Routine::Handle h) {
  SetWait(h, WaitKind::Until, 0);
  h.promise().pred = std::move(pred);
}

RoutineSlot::~RoutineSlot() {
  if (handle) handle.destroy();
}
bool RoutineHandle::running() const {
  auto s = slot.lock();
  return s && !s->stopped && s->handle && !s->handle.done();
}

// Returns true once the routine has finished. A child that ends here is destroyed and its parent
// resumes within the same call.
bool detail::StepRoutine(Routine::Handle h, bool phaseFixed) {
  if (!h || h.done()) return true;
  auto& p = h.promise();
  bool ready = false;
  switch (p.kind) {
    case WaitKind::None: ready = true; break;
    case WaitKind::Child:
      if (StepRoutine(p.child, phaseFixed)) {
        p.child.destroy();
        p.child = {};
        ready = true;
      }
      break;
    case WaitKind::Fixed: ready = phaseFixed; break;
    case WaitKind::Frame: ready = !phaseFixed && Time::frameCount > p.frame; break;
    case WaitKind::Seconds: ready = !phaseFixed && Time::frameCount > p.frame && Time::time >= p.until - 1e-9; break;
    case WaitKind::Realtime:
      ready = !phaseFixed && Time::frameCount > p.frame && Time::realtimeSinceStartup >= p.until - 1e-9;
      break;
    case WaitKind::Until: ready = !phaseFixed && Time::frameCount > p.frame && (!p.pred || p.pred()); break;
  }
  if (!ready) return false;
  // Cleared before resuming, because the routine may record its next wait and predicate during
  // resume.
  p.kind = WaitKind::None;
  p.pred = nullptr;
  h.resume();
  return h.done();
}

}  // namespace eng
