// Tweens: values that change over time toward a goal, and sequences of them.
//
//   eng::DOMove(t, {3, 4}, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([] { ... });
//   eng::Sequence s = eng::NewSequence();
//   s.Append(eng::DOScale(t, 1.2f, 0.1f)).AppendInterval(0.2f).AppendCallback([] { ... });
//
// Guarantees:
// - A tween starts playing at once; it advances in the Update phase of the frame (a hidden
//   runner component, kept across scene loads), by Time::deltaTime, or by
//   Time::unscaledDeltaTime after SetUpdate(true), so unscaled tweens run while the time
//   scale is 0.
// - Start values are read when a tween first leaves its delay (for a tween inside a sequence,
//   when the sequence reaches it), so chained moves continue from where the previous ended.
// - A tween whose target object (a transform's object, an Image, a Text, a SpriteRenderer, or
//   the object given to SetLink) has been destroyed stops silently: no more updates, no
//   callbacks. Inside a sequence such a child is skipped and the sequence plays on.
// - OnComplete runs once when the last loop ends (never for infinite loops). Kill(true)
//   jumps to the end and runs it; Kill() stops without it.
// - With auto-kill on (the default) a finished tween is released and its handle goes
//   inactive; with SetAutoKill(false) it stays, and Restart/Rewind/PlayBackwards work on it.
// - A tween added to a sequence belongs to the sequence from then on: it is no longer run
//   on its own, and its delay and loops count inside the sequence's timeline.
// - Handles are cheap values; every call on an empty or killed handle does nothing.
//
// [SECTION] Tween handle   [SECTION] Sequence   [SECTION] Factories
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Image;
class Text;
class Graphic;
class SpriteRenderer;
class CanvasGroup;

namespace detail { struct TweenState; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Tween handle
// ---------------------------------------------------------------------------------------------
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

  // settings (return the handle for chaining)
  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetLink(GameObject& obj);  // stop silently once obj is destroyed
  Tween& SetTarget(Object* target);  // what Tweens::Kill(target) finds
  Tween& SetSpeed(float timeScale);  // this tween's own time scale
  Tween& SetRelative(bool relative = true);  // the goal is an offset from the start value
  Tween& From();  // play from the goal to the current value
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);  // end of every loop
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  // control
  void Kill(bool complete = false);
  void Complete();  // jump to the end (running OnComplete)
  void Pause();
  void Play();
  void TogglePause();
  void Restart(bool includeDelay = true);
  void Rewind(bool includeDelay = true);  // back to the start, paused
  void PlayForward();
  void PlayBackwards();
  void Goto(float seconds, bool andPlay = false);

  // state
  bool IsActive() const;    // not killed (and not released by auto-kill)
  bool IsPlaying() const;   // active, not paused, not complete
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;  // -1 for infinite loops
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage() const;  // of the current loop
  int CompletedLoops() const;
  bool valid() const { return s_ != nullptr; }
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return s_ == o.s_; }

  const std::shared_ptr<detail::TweenState>& state() const { return s_; }

 protected:
  std::shared_ptr<detail::TweenState> s_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Sequence
// ---------------------------------------------------------------------------------------------
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenState> s) : Tween(std::move(s)) {}
  // Adds at the end of the timeline.
  Sequence& Append(const Tween& t);
  // Adds to start together with the last appended (or inserted-at-start) one.
  Sequence& Join(const Tween& t);
  // Adds at an absolute time of the timeline (may overlap others).
  Sequence& Insert(float atSeconds, const Tween& t);
  Sequence& Prepend(const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  // chaining versions of the base settings that keep the Sequence type
  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) { Tween::SetLoops(n, t); return *this; }
  Sequence& SetUpdate(bool u) { Tween::SetUpdate(u); return *this; }
  Sequence& SetAutoKill(bool k) { Tween::SetAutoKill(k); return *this; }
  Sequence& SetLink(GameObject& o) { Tween::SetLink(o); return *this; }
  Sequence& SetTarget(Object* o) { Tween::SetTarget(o); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
  Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }
};

// A new, empty sequence; it plays at once (its content can be added in the same frame).
Sequence NewSequence();

// ---------------------------------------------------------------------------------------------
// [SECTION] Factories
// ---------------------------------------------------------------------------------------------
// transforms (target: the transform's object)
Tween DOMove(Transform& t, Vec2 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, Vec2 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOScale(Transform& t, Vec2 to, float duration);
Tween DOScale(Transform& t, float to, float duration);
Tween DORotate(Transform& t, float toDegrees, float duration);       // world rotation
Tween DOLocalRotate(Transform& t, float toDegrees, float duration);  // local rotation
// A shake of the local position that returns to the start (strength in local units).
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10);
// A punch of the scale: goes out by `punch` and springs back to the start.
Tween DOPunchScale(Transform& t, Vec2 punch, float duration, int vibrato = 6);

// colour and alpha
Tween DOColor(SpriteRenderer& r, Color to, float duration);
Tween DOFade(SpriteRenderer& r, float toAlpha, float duration);
Tween DOColor(Graphic& g, Color to, float duration);  // Image, Text, RawImage
Tween DOFade(Graphic& g, float toAlpha, float duration);
Tween DOFade(CanvasGroup& g, float toAlpha, float duration);

// numbers
Tween DOTo(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween DOTo(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween DOTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// A number from `from` to `to`, reported to fn at every update.
Tween DOVirtualFloat(float from, float to, float duration, std::function<void(float)> fn);
// A callback after `delay` seconds (a tween of its own: Kill cancels it).
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime = false);

// ---- global control -------------------------------------------------------------------------
namespace Tweens {
// Kills every tween whose target (or link) is `target`, or, for a GameObject, the target's
// transform and components too. Returns how many.
int Kill(const Object* target, bool complete = false);
int Kill(const GameObject& target, bool complete = false);
int KillAll(bool complete = false);
int PauseAll();
int PlayAll();
// Tweens being run (top-level, including paused ones).
int ActiveCount();
bool IsTweening(const Object* target);
}  // namespace Tweens

// Convenience mirroring the usual "transform.DOKill()".
inline int DOKill(Transform& t, bool complete = false) { return Tweens::Kill(t.gameObject(), complete); }

}  // namespace eng
