// Tweens: state, timeline arithmetic, the runner component and the factories.
//
// [SECTION] State   [SECTION] Timeline   [SECTION] Runner
// [SECTION] Handle   [SECTION] Sequence   [SECTION] Factories   [SECTION] Global control
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/detail/tween_detail.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------
namespace detail {

namespace {

// Runs the capture hook at most once per tween. The flag goes up first, so a hook that leads back
// here cannot read the start value a second time.
void Capture(TweenState& s) {
  if (s.captured) return;
  s.captured = true;
  if (s.capture) s.capture();
}

// Calls a copy of the handler: the callback may replace onKill through a handle, which would
// destroy the function while it is still running.
void FireKill(TweenState& s) {
  if (s.onKill) {
    auto fn = s.onKill;
    fn();
  }
}

// Flags the tween as dead; the list entry stays until the sweep at the end of TweenRunner::Run.
// Setting killed before firing means a Kill made from inside onKill returns at once, so the
// handler runs at most once.
void MarkKilled(TweenState& s, bool fire) {
  if (s.killed) return;
  s.killed = true;
  if (fire) FireKill(s);
  // Children die with their sequence but silently: their own onKill is not fired, even when the
  // sequence's is.
  for (auto& it : s.items)
    if (it.tween) MarkKilled(*it.tween, false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Timeline
// ---------------------------------------------------------------------------------------------
void RenderAt(TweenState& s, float pos, bool fire);

// Total length of a child inside its sequence (its delay, and one pass for endless loops).
float ChildSpan(const TweenState& c) {
  float d = c.loops < 0 ? LoopDuration(c) : FullDuration(c);
  return c.delay + d;
}

// Puts a child at position cp of its own timeline; returns false when its target is gone.
bool ChildGoto(TweenState& c, float cp, bool fire) {
  if (c.killed) return false;
  if (!TargetsAlive(c)) {
    MarkKilled(c, false);
    return false;
  }
  float full = c.loops < 0 ? LoopDuration(c) : FullDuration(c);
  cp = Mathf::Clamp(cp, 0.f, full);
  // A child already at this position is not drawn again, so a finished child does not repeat
  // onUpdate on each later frame of the sequence. Position 0 is the exception as long as the child
  // has not been rendered.
  if (c.captured && cp == c.position && !(cp == 0 && !c.rendered)) return true;
  RenderAt(c, cp, fire);
  return true;
}

// Moves a sequence's content from timeline position `from` to `to` (one loop's local time).
void RenderItems(TweenState& s, float from, float to, bool fire) {
  auto items = s.items;  // callbacks may append
  if (to >= from) {
    for (auto& it : items) {
      if (it.callback) {
        // The forward window is (from, to], so a callback sitting exactly on a step's end fires
        // once and not again on the next step. A negative `from` marks a pass that has not begun,
        // which lets time 0 in: with from -1 and to 0.1 a callback at 0 fires, with from 0 it does
        // not.
        if (fire && it.at <= to && (it.at > from || (from < 0 && it.at >= 0))) it.callback();
        if (s.killed) return;
        continue;
      }
      TweenState& c = *it.tween;
      // Time on the child's own clock. A child placed at 1 with a delay of 0.5 is at 0.5 when the
      // sequence reaches 2; a negative result means it has not started.
      float local = to - it.at - c.delay;
      if (local < 0) {
        // A child that lies ahead is not captured yet, so it reads its start value only when its
        // turn comes and picks up where earlier children left the object. One that has already
        // moved is put back to its start.
        if (c.captured && c.position > 0) ChildGoto(c, 0, false);
        continue;
      }
      ChildGoto(c, local, fire);
      if (s.killed) return;
    }
  } else {
    // Playing back walks the items in reverse, so where several children drive the same value the
    // earliest one writes last and its start value stands.
    for (auto i = items.rbegin(); i != items.rend(); ++i) {
      auto& it = *i;
      if (it.callback) {
        // The backward window is [to, from), the mirror of the forward one: going from 2 to 1
        // fires a callback at 1 but not the one at 2.
        if (fire && it.at >= to && it.at < from) it.callback();
        if (s.killed) return;
        continue;
      }
      TweenState& c = *it.tween;
      // A child that was never captured has changed nothing, so there is nothing to undo, and
      // rendering it here would read its start value too early.
      if (!c.captured) continue;
      float local = to - it.at - c.delay;
      ChildGoto(c, std::max(0.f, local), false);
      if (s.killed) return;
    }
  }
}

// Renders a tween at `pos` of its own timeline (delay excluded), firing its callbacks when
// `fire` is set.
void RenderAt(TweenState& s, float pos, bool fire) {
  const float total = FullDuration(s);
  const float dur = LoopDuration(s);
  pos = Mathf::Clamp(pos, 0.f, total);
  if (!s.captured) {
    Capture(s);
    // onStart is tied to the capture, so it fires after the start value is read and does not fire
    // again after Restart, which leaves captured set.
    if (fire && s.onStart) {
      auto fn = s.onStart;
      fn();
      if (s.killed) return;
    }
  }
  s.rendered = true;
  const float oldPos = s.position;
  // The position is stored before anything is applied, so onUpdate and the later callbacks read
  // the new Elapsed value.
  s.position = pos;
  const bool atEnd = pos >= total;
  int loop = 0;
  float local = 0;
  if (dur <= 0) {
    loop = atEnd ? std::max(1, s.loops) - 1 : 0;
    local = atEnd ? 0 : 0;
  } else if (atEnd) {
    // The end counts as the last loop at full length, not as the start of one more: with 3 loops
    // of 1 s, position 3 gives loop 2 and local 1, while position 2.25 gives loop 2 and local
    // 0.25.
    loop = std::max(1, s.loops) - 1;
    local = dur;
  } else {
    loop = int(std::floor(pos / dur));
    local = pos - float(loop) * dur;
  }
  // Odd Yoyo loops run back: with loops of 1 s, position 1.25 is loop 1 with a raw fraction of
  // 0.25, turned into 0.75. The turn happens before easing, so the way back retraces the same
  // curve.
  const bool reversed = s.loopType == LoopType::Yoyo && (loop % 2 == 1);
  float frac = dur > 0 ? local / dur : (atEnd ? 1.f : 0.f);
  if (reversed) frac = 1 - frac;

  if (s.isSequence) {
    // A sequence maps its position to a time on the item timeline. Its own ease is not used here;
    // only the children apply theirs.
    float tl = reversed ? dur - local : local;
    if (dur <= 0) tl = atEnd ? 0 : -1;
    if (loop != s.seqLoop) {
      // a new loop begins: Restart loops rewind the content; forward passes refire time 0
      if (s.loopType != LoopType::Yoyo && loop > s.seqLoop && s.seqLoop >= 0) {
        // Plays what is left of the old pass first, so children reach their ends and callbacks
        // near the end still fire. The silent rewind that follows puts the children back at their
        // starts before the new pass.
        RenderItems(s, s.seqLocal, dur, fire);  // finish the previous pass
        if (s.killed) return;
        RenderItems(s, dur, 0, false);
        s.seqLocal = -1;
      } else if (s.loopType == LoopType::Yoyo && s.seqLoop >= 0 && !reversed) {
        // A Yoyo sequence turning forward again marks the pass as not begun, so a callback at time
        // 0 passes the `from < 0` test in RenderItems.
        s.seqLocal = -1;
      }
      s.seqLoop = loop;
    }
    RenderItems(s, s.seqLocal, tl, fire);
    if (s.killed) return;
    s.seqLocal = tl;
  } else if (s.apply) {
    float eased = Evaluate(s.ease, frac);
    // Each finished loop adds one whole distance: going from 0 to 10 with linear ease, halfway
    // through loop 2, gives 0.5 + 2 = 2.5 and a value of 25. This relies on lerps that do not
    // clamp.
    if (s.loopType == LoopType::Incremental) eased += float(loop);
    s.apply(eased);
  }

  if (fire && s.onUpdate) {
    auto fn = s.onUpdate;
    fn();
    if (s.killed) return;
  }
  // loops completed between the old and the new position
  int done = 0;
  if (atEnd) done = std::max(1, s.loops);
  else if (dur > 0) done = int(std::floor(pos / dur));
  // Moving back lowers the count, so loops that are played through again report onStepComplete
  // again.
  if (pos < oldPos) s.completedLoops = std::min(s.completedLoops, done);
  // One call for each finished loop, even when a single jump passes several. The count goes up
  // before the call, so the handler sees its own loop in CompletedLoops.
  while (fire && s.completedLoops < done) {
    ++s.completedLoops;
    if (s.onStepComplete) {
      auto fn = s.onStepComplete;
      fn();
      if (s.killed) return;
    }
  }
  s.completedLoops = done;
  if (atEnd && !s.complete) {
    // The flag is set before onComplete and nothing is written after the call, so a handler that
    // calls Restart keeps its reset state. Run tests the flag again before it kills the tween.
    s.complete = true;
    if (fire && s.onComplete) {
      auto fn = s.onComplete;
      fn();
    }
  } else if (!atEnd) {
    s.complete = false;
  }
}

// Advances a top-level tween by dt seconds of its own clock (dt < 0 plays back).
void Advance(TweenState& s, float dt) {
  dt *= s.speed;
  if (s.backwards) dt = -dt;
  // The delay uses up time first and passes the rest on: with a delay of 0.5, 0.4 elapsed and dt
  // 0.3, the tween itself gets 0.2. Negative time does nothing during the delay. Speed is applied
  // above, so it scales the delay too.
  if (s.delayElapsed < s.delay) {
    if (dt <= 0) return;
    float use = std::min(dt, s.delay - s.delayElapsed);
    s.delayElapsed += use;
    dt -= use;
    if (s.delayElapsed < s.delay) return;
  }
  // With no time to spend, as at time scale 0 or when the delay ends exactly on this step, the
  // start state is still drawn once and onStart fires.
  if (!s.rendered && dt == 0 && s.delayElapsed >= s.delay) {
    RenderAt(s, 0, true);
    return;
  }
  const float total = FullDuration(s);
  const float dur = LoopDuration(s);
  // A tween without length has no positions to step through, so it goes straight to its end.
  // DelayedCall depends on this to fire once its delay has run out.
  if (dur <= 0) {
    if (dt >= 0) RenderAt(s, total, true);
    return;
  }
  // Bounds the number of steps in one call, so a long frame on an endless tween with tiny loops
  // cannot stall the program.
  int guard = 0;
  if (dt > 0) {
    float remaining = dt;
    while (remaining > 0 && !s.complete && !s.killed && guard++ < 10000) {
      // Time is cut at loop ends so that each loop is finished before the next begins. With loops
      // of 1 s, position 0.9 and dt 0.3, the first step goes to 1.0 and the second to 1.2.
      float boundary = (std::floor(s.position / dur) + 1) * dur;
      float step = std::min(remaining, boundary - s.position);
      // Rounding can put the boundary on the position itself; taking all the remaining time keeps
      // the loop moving.
      if (step <= 0) step = remaining;
      float target = std::min(s.position + step, total);
      remaining -= step;
      // frame times summed in floats fall a hair short of round numbers: snap onto the
      // boundary so a 1.5 s tween ends on the frame that reaches 1.5 s
      if (boundary - target < 1e-5f) {
        remaining = std::max(0.f, remaining - (boundary - target));
        target = std::min(boundary, total);
      }
      RenderAt(s, target, true);
    }
  } else if (dt < 0) {
    // Playback goes to the target in one step and pauses at 0, since the start does not count as
    // completion.
    float target = std::max(0.f, s.position + dt);
    RenderAt(s, target, true);
    if (target <= 0) s.paused = true;
  }
}

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [SECTION] Runner
// ---------------------------------------------------------------------------------------------
namespace {

using detail::TweenState;
using StatePtr = std::shared_ptr<TweenState>;

// Holds the list of tweens and drives the top-level ones once per Update. Handles share the states
// with it, so a handle may outlive its list entry and then just reports an inactive tween.
class TweenRunner : public Component {
 public:
  std::vector<StatePtr> tweens;
  void Update() override { Run(); }
  void OnDestroy() override {
    // The list is moved out before the states are marked, and no onKill fires when the runner goes
    // away.
    auto all = std::move(tweens);
    tweens.clear();
    for (auto& s : all) detail::MarkKilled(*s, false);
  }
  void Run() {
    // Works on a copy because callbacks may create tweens, and Make appends to the live list,
    // which would invalidate the iteration. A tween created this way first advances in the next
    // Run.
    auto list = tweens;
    for (auto& sp : list) {
      TweenState& s = *sp;
      // Owned children are skipped because their sequence positions them; advancing them here as
      // well would move them twice. Complete tweens kept with autoKill off stay listed and can be
      // restarted.
      if (s.killed || s.owned || s.paused || s.complete) continue;
      if (!detail::TargetsAlive(s)) {
        detail::MarkKilled(s, false);
        continue;
      }
      float dt = s.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
      detail::Advance(s, dt);
      // This follows Advance, so onKill comes after onComplete.
      if (s.complete && s.autoKill && !s.killed) detail::MarkKilled(s, true);
    }
    // Owned children leave the list too; the items of their sequence keep them alive.
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                [](const StatePtr& p) { return p->killed || p->owned; }),
                 tweens.end());
  }
};

Ref<TweenRunner> g_runner;

TweenRunner& Runner() {
  // Builds the runner on first use, and again whenever the old one is gone.
  if (TweenRunner* r = g_runner.get()) return *r;
  GameObject* go = CreateGameObject("[TweenRunner]");
  DontDestroyOnLoad(go);
  TweenRunner* r = go->AddComponent<TweenRunner>();
  g_runner = r;
  return *r;
}

// Registers the state at once, so a tween plays without a start call. Settings chained onto the
// factory call are in place before the next Run.
StatePtr Make(float duration) {
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  Runner().tweens.push_back(s);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Handle
// ---------------------------------------------------------------------------------------------
Tween& Tween::SetEase(Ease e) { if (s_) s_->ease = e; return *this; }
Tween& Tween::SetDelay(float seconds) { if (s_) s_->delay = std::max(0.f, seconds); return *this; }
// Any negative count is stored as -1 for endless, and 0 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (s_) {
    s_->loops = loops < 0 ? -1 : std::max(1, loops);
    s_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) { if (s_) s_->unscaled = unscaledTime; return *this; }
Tween& Tween::SetAutoKill(bool autoKill) { if (s_) s_->autoKill = autoKill; return *this; }
// Keeps the instance id beside the reference, so Matches can compare links without touching the
// object.
Tween& Tween::SetLink(GameObject& obj) {
  if (s_) { s_->link = Ref<Object>(&obj); s_->hasLink = true; s_->ownerId = obj.instanceId(); }
  return *this;
}
// Null clears the target, after which the tween no longer matches by target.
Tween& Tween::SetTarget(Object* target) {
  if (s_) {
    s_->target = Ref<Object>(target);
    s_->hasTarget = target != nullptr;
    s_->targetId = target ? target->instanceId() : 0;
  }
  return *this;
}
// Negative speeds become 0; direction is held only in the backwards flag.
Tween& Tween::SetSpeed(float ts) { if (s_) s_->speed = std::max(0.f, ts); return *this; }
// Relative and From are read when the start value is captured, so setting them after the first
// render does not change the path.
Tween& Tween::SetRelative(bool r) { if (s_) s_->relative = r; return *this; }
Tween& Tween::From() { if (s_) s_->from = true; return *this; }
Tween& Tween::OnStart(std::function<void()> fn) { if (s_) s_->onStart = std::move(fn); return *this; }
Tween& Tween::OnUpdate(std::function<void()> fn) { if (s_) s_->onUpdate = std::move(fn); return *this; }
Tween& Tween::OnStepComplete(std::function<void()> fn) { if (s_) s_->onStepComplete = std::move(fn); return *this; }
Tween& Tween::OnComplete(std::function<void()> fn) { if (s_) s_->onComplete = std::move(fn); return *this; }
Tween& Tween::OnKill(std::function<void()> fn) { if (s_) s_->onKill = std::move(fn); return *this; }

// With autoKill on, Complete may already have killed the tween; MarkKilled then returns at once
// and onKill still fires only once. An endless tween cannot complete and is simply killed.
void Tween::Kill(bool complete) {
  if (!s_ || s_->killed) return;
  if (complete) Complete();
  detail::MarkKilled(*s_, true);
}

void Tween::Complete() {
  // An endless tween has no end to jump to.
  if (!s_ || s_->killed || s_->loops < 0) return;
  if (!detail::TargetsAlive(*s_)) { detail::MarkKilled(*s_, false); return; }
  s_->delayElapsed = s_->delay;
  s_->backwards = false;
  // Advance multiplies by the speed, so the distance is divided by it first. With a full length of
  // 4, position 1 and speed 2, it passes 1.501 and moves 3.002; the small surplus absorbs rounding
  // and is clamped to the total.
  if (!s_->complete) detail::Advance(*s_, (detail::FullDuration(*s_) - s_->position) / std::max(1e-6f, s_->speed) + 1e-3f);
  if (s_->complete && s_->autoKill && !s_->owned) detail::MarkKilled(*s_, true);
}

void Tween::Pause() { if (s_) s_->paused = true; }
void Tween::Play() { if (s_) s_->paused = false; }
void Tween::TogglePause() { if (s_) s_->paused = !s_->paused; }

namespace {
// Returns the tween to its start without firing callbacks. The captured values are kept, so the
// next play repeats the same path instead of starting from wherever the object is by then.
void RewindState(TweenState& s, bool includeDelay) {
  if (!detail::TargetsAlive(s)) return;
  if (s.captured) detail::RenderAt(s, 0, false);
  if (s.isSequence) {
    detail::RenderItems(s, std::max(0.f, s.seqLocal), 0, false);
    // Marks the pass as not begun, so callbacks at time 0 fire again on the next play.
    s.seqLocal = -1;
    s.seqLoop = -1;
  }
  s.position = 0;
  s.completedLoops = 0;
  s.complete = false;
  s.backwards = false;
  s.delayElapsed = includeDelay ? 0 : s.delay;
}
}  // namespace

void Tween::Restart(bool includeDelay) {
  if (!s_ || s_->killed) return;
  RewindState(*s_, includeDelay);
  // Lets Advance draw the start state even if the next frame has a dt of 0.
  s_->rendered = false;
  s_->paused = false;
}

void Tween::Rewind(bool includeDelay) {
  if (!s_ || s_->killed) return;
  RewindState(*s_, includeDelay);
  s_->paused = true;
}

void Tween::PlayForward() { if (s_) { s_->backwards = false; s_->paused = false; } }
void Tween::PlayBackwards() {
  if (s_) {
    s_->backwards = true;
    s_->paused = false;
    // Run skips complete tweens, so a finished one could not play back with the flag still set.
    s_->complete = false;
  }
}

void Tween::Goto(float seconds, bool andPlay) {
  if (!s_ || s_->killed || !detail::TargetsAlive(*s_)) return;
  s_->delayElapsed = s_->delay;
  float target = Mathf::Clamp(seconds, 0.f, detail::FullDuration(*s_));
  // A move forward goes through Advance, so it crosses loops one at a time and fires their
  // callbacks; a move back is a single silent render.
  if (target >= s_->position) {
    detail::Advance(*s_, (target - s_->position) / std::max(1e-6f, s_->speed));
  } else {
    detail::RenderAt(*s_, target, false);
  }
  s_->paused = !andPlay;
}

bool Tween::IsActive() const { return s_ && !s_->killed; }
bool Tween::IsPlaying() const { return IsActive() && !s_->paused && !s_->complete; }
bool Tween::IsComplete() const { return s_ && s_->complete; }
float Tween::Duration(bool includeLoops) const {
  if (!s_) return 0;
  if (!includeLoops) return detail::LoopDuration(*s_);
  // Endless tweens report -1, which callers must not take for a length.
  return s_->loops < 0 ? -1.f : detail::FullDuration(*s_);
}
float Tween::Elapsed(bool includeLoops) const {
  if (!s_) return 0;
  if (includeLoops) return s_->position;
  float d = detail::LoopDuration(*s_);
  if (d <= 0) return 0;
  // At the end fmod would give 0 for a whole number of loops, so a complete tween reports the full
  // loop length instead.
  if (s_->complete) return d;
  return std::fmod(s_->position, d);
}
float Tween::ElapsedPercentage() const {
  float d = s_ ? detail::LoopDuration(*s_) : 0;
  // Without a length the fraction is undefined, so completion alone decides between 0 and 1.
  return d > 0 ? Elapsed(false) / d : (IsComplete() ? 1.f : 0.f);
}
int Tween::CompletedLoops() const { return s_ ? s_->completedLoops : 0; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Sequence
// ---------------------------------------------------------------------------------------------
Sequence NewSequence() {
  // Starts with length 0 and no items; the length grows through Recompute as content is added.
  auto s = Make(0);
  s->isSequence = true;
  s->ease = Ease::Linear;
  return Sequence(s);
}

namespace {
// The length is the latest item end or intervalEnd, whichever is greater, because an interval is
// not an item. A child at 1 with a span of 2 gives 3; AppendInterval(1) then makes it 4, and the
// next Append starts at 4.
void Recompute(TweenState& s) {
  float end = 0;
  for (auto& it : s.items) end = std::max(end, it.at + (it.tween ? detail::ChildSpan(*it.tween) : 0.f));
  s.duration = std::max(end, s.intervalEnd);
}
// More than a test: on success it hands the tween over to the sequence, and from then on Run
// ignores it. Empty, killed and already owned tweens are refused, as is the sequence itself, so a
// tween has at most one parent.
bool Adoptable(TweenState& seq, const Tween& t) {
  auto& c = t.state();
  if (!c || c.get() == &seq || c->owned || c->killed) return false;
  c->owned = true;
  if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence end
  return true;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (!s_ || !Adoptable(*s_, t)) return *this;
  float at = s_->duration;
  // Remembered for Join: after appending A (2 s) and B (1 s), a joined C starts at 2 together with
  // B.
  s_->lastAt = at;
  s_->items.push_back({at, t.state(), {}});
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (!s_ || !Adoptable(*s_, t)) return *this;
  s_->items.push_back({s_->lastAt, t.state(), {}});
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
  if (!s_ || !Adoptable(*s_, t)) return *this;
  at = std::max(0.f, at);
  // An inserted tween also becomes the one that a following Join lines up with.
  s_->lastAt = at;
  s_->items.push_back({at, t.state(), {}});
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (!s_ || !Adoptable(*s_, t)) return *this;
  float shift = detail::ChildSpan(*t.state());
  for (auto& it : s_->items) it.at += shift;
  // A stored interval end moves along with the items, so a pause at the end keeps its length. Zero
  // means there is none and stays zero.
  s_->intervalEnd += s_->intervalEnd > 0 ? shift : 0;
  s_->items.insert(s_->items.begin(), {0, t.state(), {}});
  s_->lastAt = 0;
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (!s_) return *this;
  // Measured from the current end, so repeated intervals add up. lastAt is untouched, and a
  // following Join still lines up with the last tween placed.
  s_->intervalEnd = s_->duration + std::max(0.f, seconds);
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (!s_) return *this;
  seconds = std::max(0.f, seconds);
  for (auto& it : s_->items) it.at += seconds;
  // The whole content moves later, so the end moves by the same amount: a length of 3 with 1 s put
  // in front becomes 4.
  s_->intervalEnd = s_->duration + seconds;
  Recompute(*s_);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!s_) return *this;
  // Takes no time, so a tween appended next starts at the same moment. The callback comes first in
  // the item order and fires before that tween is rendered.
  s_->items.push_back({s_->duration, nullptr, std::move(fn)});
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (!s_) return *this;
  at = std::max(0.f, at);
  s_->items.push_back({at, nullptr, std::move(fn)});
  // A callback placed past the end lengthens the sequence, otherwise playback would stop before
  // reaching it.
  s_->intervalEnd = std::max(s_->intervalEnd, at);
  Recompute(*s_);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Factories
// ---------------------------------------------------------------------------------------------
namespace detail {

// Value tweens for the colour factories at the end of this file (renderers and graphics).
Tween MakeColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     Object* target);
Tween MakeFloatTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                     Object* target);

inline float AddRel(float a, float b) { return a + b; }
inline Vec2 AddRel(Vec2 a, Vec2 b) { return a + b; }
inline Color AddRel(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A tween of a value with a getter and setter: start read at capture, goal fixed (or
// relative), From swaps the two.
template <class V, class Lerp>
Tween MakeValue(std::function<V()> get, std::function<void(V)> set, V to, float duration, Lerp lerp,
                Object* target) {
  auto s = Make(duration);
  struct Vals { V a{}, b{}; };
  // Both closures share these endpoints: capture fills them and apply reads them, so apply must
  // not run before capture.
  auto vals = std::make_shared<Vals>();
  // A plain pointer, because the state owns this closure; a shared pointer here would form a cycle
  // and the state would never be freed.
  TweenState* raw = s.get();
  s->capture = [raw, vals, get, set, to] {
    V cur = get();
    V goal = raw->relative ? AddRel(cur, to) : to;
    // From jumps to the goal as soon as the start is captured, then travels back to the old value.
    // With a current value of 2 and a relative goal of 5, it runs from 7 to 2.
    if (raw->from) { vals->a = goal; vals->b = cur; set(goal); }
    else { vals->a = cur; vals->b = goal; }
  };
  s->apply = [vals, set, lerp](float p) { set(lerp(vals->a, vals->b, p)); };
  Tween t(s);
  if (target) t.SetTarget(target);
  return t;
}

}  // namespace detail

namespace {
// None of these lerps clamps p, since Incremental loops pass values above 1.
auto LerpF = [](float a, float b, float p) { return a + (b - a) * p; };
auto LerpV = [](Vec2 a, Vec2 b, float p) { return a + (b - a) * p; };
auto LerpC = [](Color a, Color b, float p) { return Color{a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p,
                                                         a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p}; };
}  // namespace

// The closures hold a plain pointer to the transform. Its game object is set as target so that the
// TargetsAlive check made before rendering guards that pointer.
Tween DOMove(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return detail::MakeValue<Vec2>([p] { return p->position(); }, [p](Vec2 v) { p->SetPosition(v); }, to, d,
                                 LerpV, &t.gameObject());
}
Tween DOMoveX(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->position().x; },
                                  [p](float v) { p->SetPosition({v, p->position().y}); }, to, d, LerpF,
                                  &t.gameObject());
}
Tween DOMoveY(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->position().y; },
                                  [p](float v) { p->SetPosition({p->position().x, v}); }, to, d, LerpF,
                                  &t.gameObject());
}
Tween DOLocalMove(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return detail::MakeValue<Vec2>([p] { return p->localPosition(); }, [p](Vec2 v) { p->SetLocalPosition(v); },
                                 to, d, LerpV, &t.gameObject());
}
Tween DOLocalMoveX(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->localPosition().x; },
                                  [p](float v) { p->SetLocalPosition({v, p->localPosition().y}); }, to, d,
                                  LerpF, &t.gameObject());
}
Tween DOLocalMoveY(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->localPosition().y; },
                                  [p](float v) { p->SetLocalPosition({p->localPosition().x, v}); }, to, d,
                                  LerpF, &t.gameObject());
}
Tween DOScale(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return detail::MakeValue<Vec2>([p] { return p->localScale(); }, [p](Vec2 v) { p->SetLocalScale(v); }, to,
                                 d, LerpV, &t.gameObject());
}
Tween DOScale(Transform& t, float to, float d) { return DOScale(t, Vec2{to, to}, d); }
// Interpolates the plain number and does not look for the shorter way round: from 350 to 10 it
// passes through 180.
Tween DORotate(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->rotation(); }, [p](float v) { p->SetRotation(v); }, to, d,
                                  LerpF, &t.gameObject());
}
Tween DOLocalRotate(Transform& t, float to, float d) {
  Transform* p = &t;
  return detail::MakeValue<float>([p] { return p->localRotation(); }, [p](float v) { p->SetLocalRotation(v); },
                                  to, d, LerpF, &t.gameObject());
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato) {
  Transform* p = &t;
  auto start = std::make_shared<Vec2>();
  auto s = Make(duration);
  s->ease = Ease::Linear;
  s->capture = [p, start] { *start = p->localPosition(); };
  int n = std::max(1, vibrato);
  s->apply = [p, start, strength, n](float k) {
    // Ends on the exact captured position instead of trusting the wobble to return to it.
    if (k >= 1) { p->SetLocalPosition(*start); return; }
    // a decaying wobble on two unrelated frequencies, so the path is not a line
    float amp = strength * (1 - k);
    // The x wave makes n full turns over the tween while its size shrinks linearly: strength 10 is
    // down to 5 at the halfway point.
    float a = k * float(n) * 2 * kPi;
    p->SetLocalPosition(*start + Vec2{std::sin(a) * amp, std::sin(a * 1.37f + 1.1f) * amp});
  };
  Tween tw(s);
  tw.SetTarget(&t.gameObject());
  return tw;
}

Tween DOPunchScale(Transform& t, Vec2 punch, float duration, int vibrato) {
  Transform* p = &t;
  auto start = std::make_shared<Vec2>();
  auto s = Make(duration);
  s->ease = Ease::Linear;
  s->capture = [p, start] { *start = p->localScale(); };
  int n = std::max(1, vibrato);
  s->apply = [p, start, punch, n](float k) {
    if (k >= 1) { p->SetLocalScale(*start); return; }
    // Quarter waves under a linear decay: with n = 4, k = 0.25 gives 1 * 0.75 of the punch
    // outward, and k = 0.75 gives -1 * 0.25, a smaller swing the other way.
    float w = std::sin(k * float(n) * kPi / 2) * (1 - k);
    p->SetLocalScale(*start + punch * w);
  };
  Tween tw(s);
  tw.SetTarget(&t.gameObject());
  return tw;
}

// No target is set, so whatever the getter and setter refer to must outlive the tween, unless the
// caller adds SetTarget or SetLink.
Tween DOTo(std::function<float()> g, std::function<void(float)> set, float to, float d) {
  return detail::MakeValue<float>(std::move(g), std::move(set), to, d, LerpF, nullptr);
}
Tween DOTo(std::function<Vec2()> g, std::function<void(Vec2)> set, Vec2 to, float d) {
  return detail::MakeValue<Vec2>(std::move(g), std::move(set), to, d, LerpV, nullptr);
}
Tween DOTo(std::function<Color()> g, std::function<void(Color)> set, Color to, float d) {
  return detail::MakeValue<Color>(std::move(g), std::move(set), to, d, LerpC, nullptr);
}

// Both ends are given, so there is no start value to capture.
Tween DOVirtualFloat(float from, float to, float duration, std::function<void(float)> fn) {
  auto s = Make(duration);
  s->apply = [from, to, fn](float p) { if (fn) fn(from + (to - from) * p); };
  return Tween(s);
}

// A tween of no length whose delay does the waiting. The function sits in onComplete: a plain Kill
// drops the call, Complete makes it at once, and a later OnComplete on the handle replaces it.
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime) {
  auto s = Make(0);
  s->delay = std::max(0.f, delay);
  s->unscaled = unscaledTime;
  s->onComplete = std::move(fn);
  return Tween(s);
}

Tween detail::MakeColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to,
                             float duration, Object* target) {
  return detail::MakeValue<Color>(std::move(get), std::move(set), to, duration, LerpC, target);
}
Tween detail::MakeFloatTween(std::function<float()> get, std::function<void(float)> set, float to,
                             float duration, Object* target) {
  return detail::MakeValue<float>(std::move(get), std::move(set), to, duration, LerpF, target);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Global control
// ---------------------------------------------------------------------------------------------
namespace {
// Compares ids first and needs the live object only for the last case, where a whole-object search
// also accepts tweens whose target is a component of that game object.
bool Matches(const TweenState& s, uint64_t id, bool wholeObject, const GameObject* go) {
  if (s.hasTarget && s.targetId == id) return true;
  if (s.hasLink && s.ownerId == id) return true;
  if (wholeObject && s.hasTarget) {
    if (Object* t = s.target.get())
      if (auto* c = dynamic_cast<Component*>(t)) return &c->gameObject() == go;
  }
  return false;
}
int KillMatching(uint64_t id, bool wholeObject, const GameObject* go, bool complete) {
  // Reads g_runner directly, because Runner() would create a runner just to find nothing in it.
  TweenRunner* r = g_runner.get();
  if (!r) return 0;
  int n = 0;
  // Kill may run callbacks that create tweens, hence the copy. Owned children are passed over, so
  // they end only with their sequence.
  auto list = r->tweens;
  for (auto& s : list) {
    if (s->killed || s->owned || !Matches(*s, id, wholeObject, go)) continue;
    Tween(s).Kill(complete);
    ++n;
  }
  return n;
}
}  // namespace

namespace Tweens {
int Kill(const Object* target, bool complete) {
  if (!target) return 0;
  // A game object takes the wider search that includes its components; any other object matches by
  // its own id alone.
  if (auto* go = dynamic_cast<const GameObject*>(target)) return Kill(*go, complete);
  return KillMatching(target->instanceId(), false, nullptr, complete);
}
int Kill(const GameObject& target, bool complete) {
  return KillMatching(target.instanceId(), true, &target, complete);
}
int KillAll(bool complete) {
  TweenRunner* r = g_runner.get();
  if (!r) return 0;
  int n = 0;
  auto list = r->tweens;
  for (auto& s : list)
    if (!s->killed && !s->owned) { Tween(s).Kill(complete); ++n; }
  return n;
}
// Counts only the tweens it actually paused. No user callback runs here, so the live list can be
// walked directly.
int PauseAll() {
  TweenRunner* r = g_runner.get();
  int n = 0;
  if (r)
    for (auto& s : r->tweens)
      if (!s->killed && !s->owned && !s->paused) { s->paused = true; ++n; }
  return n;
}
// Resumes every paused top-level tween, including those paused one by one before PauseAll.
int PlayAll() {
  TweenRunner* r = g_runner.get();
  int n = 0;
  if (r)
    for (auto& s : r->tweens)
      if (!s->killed && !s->owned && s->paused) { s->paused = false; ++n; }
  return n;
}
// Paused tweens and finished ones kept with autoKill off are counted too, unlike in IsTweening.
int ActiveCount() {
  TweenRunner* r = g_runner.get();
  int n = 0;
  if (r)
    for (auto& s : r->tweens)
      if (!s->killed && !s->owned) ++n;
  return n;
}
// A tween still waiting out its delay counts as running, while a paused or complete one does not.
bool IsTweening(const Object* target) {
  TweenRunner* r = g_runner.get();
  if (!r || !target) return false;
  const auto* go = dynamic_cast<const GameObject*>(target);
  for (auto& s : r->tweens)
    if (!s->killed && !s->owned && !s->paused && !s->complete &&
        Matches(*s, target->instanceId(), go != nullptr, go))
      return true;
  return false;
}
}  // namespace Tweens

}  // namespace eng

// ---------------------------------------------------------------------------------------------
// colour and alpha of renderers and UI graphics
// ---------------------------------------------------------------------------------------------
#include "engine/render.h"
#include "engine/ui.h"

namespace eng {

// The target is the renderer itself, not its game object as with transforms, so Tweens::Kill on
// the renderer leaves tweens aimed at other targets alone.
Tween DOColor(SpriteRenderer& r, Color to, float d) {
  SpriteRenderer* p = &r;
  return detail::MakeColorTween([p] { return p->color; }, [p](Color c) { p->color = c; }, to, d, &r);
}
// Writes only the alpha channel. A DOColor on the same renderer writes alpha as well, so when both
// run, the one rendered later in the frame wins.
Tween DOFade(SpriteRenderer& r, float a, float d) {
  SpriteRenderer* p = &r;
  return detail::MakeFloatTween([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, a, d, &r);
}
Tween DOColor(Graphic& g, Color to, float d) {
  Graphic* p = &g;
  return detail::MakeColorTween([p] { return p->color; }, [p](Color c) { p->color = c; }, to, d, &g);
}
Tween DOFade(Graphic& g, float a, float d) {
  Graphic* p = &g;
  return detail::MakeFloatTween([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, a, d, &g);
}
// Drives the group's single alpha value and leaves the colours of individual graphics unchanged.
Tween DOFade(CanvasGroup& g, float a, float d) {
  CanvasGroup* p = &g;
  return detail::MakeFloatTween([p] { return p->alpha; }, [p](float v) { p->alpha = v; }, a, d, &g);
}

}  // namespace eng
