// Animation: the Animator parameter store that drives procedural looks, and SkeletonAnimation,
// named animations on tracks realised by a look that poses itself from the current animation
// and its time.
//
// Guarantees:
// - Animator parameters are named; reading an unknown one gives false / 0. A trigger stays set
//   until a look consumes it (ConsumeTrigger returns true once) or ResetTrigger clears it.
// - Looks are called once a frame after Update and before LateUpdate (with the animator's
//   scaled time step, times `speed`), and never while the animator is disabled or its object
//   inactive. A look is a function added with AddLook or a component implementing
//   AnimatorLook on the same object or below it.
// - SkeletonAnimation advances in the same phase. A looping entry completes every time it
//   wraps; a non-looping one completes once and holds its last pose. Queued entries (AddAnimation)
//   start when the current entry's time reaches their delay (a delay <= 0 counts from the end
//   of the current entry's first pass). Complete listeners may change the track.
//
// [SECTION] Animator   [SECTION] SkeletonAnimation
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {

class Animator;

// ---------------------------------------------------------------------------------------------
// [SECTION] Animator
// ---------------------------------------------------------------------------------------------
// A component that draws or poses its object from an animator's parameters.
class AnimatorLook {
 public:
  virtual ~AnimatorLook() = default;
  // dt: the animator's time step (scaled time times the animator's speed).
  virtual void Animate(Animator& animator, float dt) = 0;
};

class Animator : public Component {
 public:
  float speed = 1;
  bool unscaledTime = false;  // run on real time (menus shown while the game is paused)

  void SetBool(std::string_view name, bool v);
  void SetFloat(std::string_view name, float v);
  void SetInteger(std::string_view name, int v);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // For looks: true once per SetTrigger, then the trigger is cleared.
  bool ConsumeTrigger(std::string_view name);
  // Whether any trigger is set (a look with nothing to consume skips asking by name).
  bool AnyTriggerSet() const;

  // A small state helper for looks: the state they play and how long it has played.
  void Play(std::string_view state);
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }

  // Looks run in the order they were added; the returned id removes one.
  int AddLook(std::function<void(Animator&, float dt)> look);
  void RemoveLook(int id);

  // Advances the animator by dt seconds now (the engine calls it once a frame).
  void Tick(float dt);

  void OnEnable() override;

 private:
  Routine Run();
  struct Param {
    enum Kind { Bool, Float, Int, Trigger } kind;
    float value = 0;
  };
  const Param* Find(std::string_view name) const;
  Param& Slot(std::string_view name, Param::Kind kind);
  // a handful per animator, looked up many times a frame: a short list searched in order
  std::vector<std::pair<std::string, Param>> params_;
  Param* FindSlot(std::string_view name);
  // shared, so that a tick runs the looks as they stood when it began without copying them
  std::vector<std::pair<int, std::shared_ptr<const std::function<void(Animator&, float)>>>> looks_;
  int nextLook_ = 1;
  std::string state_;
  float stateTime_ = 0;
  int64_t lastTickFrame_ = -1;
  // the look components on the object and below it, kept while the subtree's shape holds
  std::vector<std::pair<Ref<Component>, AnimatorLook*>> lookCache_;
  uint32_t lookCacheVersion_ = 0;
  bool lookCacheValid_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SkeletonAnimation
// ---------------------------------------------------------------------------------------------
struct TrackEntry {
  std::string animation;
  bool loop = false;
  float duration = 0;     // one pass of the animation
  float delay = 0;        // queued entries: the current entry's time at which this one starts
  float trackTime = 0;    // seconds played
  float timeScale = 1;
  int track = 0;
  int completedPasses = 0;
  // This entry's own completion listeners (each pass for a loop).
  std::vector<std::function<void(TrackEntry&)>> onComplete;
  // Where the look should be in the animation: wraps for loops, holds at the end otherwise.
  float animationTime() const;
  bool isComplete() const { return !loop && trackTime >= duration; }
};

class SkeletonAnimation : public Component {
 public:
  float timeScale = 1;
  bool unscaledTime = false;
  Color color = Color::White();  // the skeleton's colour: looks tint themselves with it

  // Animations known to this skeleton, registered by its look: name -> length of one pass.
  void DefineAnimation(std::string name, float duration);
  bool HasAnimation(std::string_view name) const;
  float AnimationLength(std::string_view name) const;  // 0 when unknown
  std::vector<std::string> AnimationNames() const;

  // Replaces the track's animation (and its queue). An unknown name logs an error and leaves
  // the track as it was. Returns the new entry (valid until the track changes) or nullptr.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues after the track's current (or last queued) entry.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track = 0);
  const TrackEntry* GetCurrent(int track = 0) const;
  // Name of the track's current animation ("" when empty) and its time in the animation.
  std::string AnimationName(int track = 0) const;
  float AnimationTime(int track = 0) const;
  void SetColor(Color c) { color = c; }
  void SetAlpha(float a) { color.a = a; }

  // Completion listeners for every entry of every track. The id removes one.
  int AddCompleteListener(std::function<void(TrackEntry&)> fn);
  void RemoveCompleteListener(int id);
  // Fired when an entry starts (SetAnimation or a queued one taking over).
  int AddStartListener(std::function<void(TrackEntry&)> fn);
  void RemoveStartListener(int id);

  // Advances every track by dt (the engine calls it once a frame).
  void Tick(float dt);
  void OnEnable() override;

 private:
  Routine Run();
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;
    uint64_t version = 0;  // bumped whenever the track is replaced or cleared
  };
  Track& TrackAt(int track);
  std::unique_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
  void Begin(Track& t, std::unique_ptr<TrackEntry> e);
  std::map<std::string, float, std::less<>> animations_;
  std::map<int, Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;  // replaced entries, freed next frame
  std::vector<std::pair<int, std::function<void(TrackEntry&)>>> completeListeners_, startListeners_;
  int nextListener_ = 1;
  int64_t lastTickFrame_ = -1;
};

}  // namespace eng
