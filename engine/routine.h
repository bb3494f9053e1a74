// Routines: C++20 coroutines owned by the component that started them.
//
//   eng::Routine Blink() { for (int i = 0; i < 3; ++i) { Show(); co_await eng::WaitForSeconds(0.1f); } }
//   StartCoroutine(Blink());
//
// Guarantees:
// - StartCoroutine runs the body at once up to its first co_await.
// - WaitForSeconds counts scaled time, WaitForSecondsRealtime real time; NextFrame resumes in
//   the next frame; WaitUntil checks its predicate once a frame; WaitForFixedUpdate resumes
//   after the next physics step. All frame-side resumes happen after Update, before LateUpdate.
// - co_await of another Routine runs it as a child and resumes when it has finished.
// - A routine stops when StopCoroutine/StopAllCoroutines is called, when its object is
//   deactivated, or when its component is destroyed; its frame is freed then.
// - Frames come from a pool, so thousands of short routines do not churn the heap.
// - A routine waiting on WaitForSeconds or WaitForSecondsRealtime costs nothing per frame: it
//   waits in a timer queue and rejoins the frame's list when due, in start order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/coroutine.h"

namespace eng {

enum class WaitKind : uint8_t { None, Seconds, Realtime, Frame, Fixed, Until, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> pred;
    std::coroutine_handle<promise_type> child;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n);
    ~promise_type();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Handle release() { Handle h = h_; h_ = {}; return h; }
  bool valid() const { return bool(h_); }

  // co_await of a routine runs it as a child
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// A clock for a routine that advances something every `step` seconds of scaled time:
// `int n = co_await clock.Next();` waits for the next step and yields how many steps are due
// (a frame longer than a step covers several), so the whole takes the same time at any frame
// rate. The clock starts when it is made.
class StepClock {
 public:
  explicit StepClock(float step);
  struct Tick {
    StepClock* clock;
    bool await_ready() const noexcept { return clock->Due() > 0; }
    void await_suspend(Routine::Handle h) const;
    int await_resume() const noexcept { return clock->Take(); }
  };
  Tick Next() { return Tick{this}; }

 private:
  int64_t Due() const;  // steps passed and not yet taken
  int Take();
  double start_;
  double step_;
  int64_t taken_ = 0;
};

class Component;

// A running routine as its starter sees it: StopCoroutine takes it.
// A routine waiting on a clock (seconds, real seconds) is parked: it leaves its component's
// per-frame list for the runtime's timer queue, so that a waiting routine costs nothing per
// frame, and returns to the list, in start order, in the frame its wake time comes.
struct RoutineSlot {
  static constexpr uint32_t kNotParked = UINT32_MAX;
  Routine::Handle handle;
  bool running = false;   // being resumed right now
  bool stopped = false;
  uint64_t id = 0;        // start order
  Component* owner = nullptr;
  uint32_t parkIndex = kNotParked;  // index in the owner's parked list
  uint32_t parkGen = 0;             // tells a stale timer entry from the current one
  ~RoutineSlot();
};
struct RoutineHandle {
  std::weak_ptr<RoutineSlot> slot;
  bool running() const;  // started and not finished or stopped
};

namespace detail {
// The next number in the start order that routines and invokes share.
uint64_t NextRoutineId();
// Advances one routine if its wait is over. phaseFixed selects the fixed-step waits.
// Returns true when the routine has finished.
bool StepRoutine(Routine::Handle h, bool phaseFixed);
}  // namespace detail

}  // namespace eng
