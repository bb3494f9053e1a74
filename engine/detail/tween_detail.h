// Internal state of a tween: what a Tween handle points at (tween.cpp runs it).
#pragma once
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng::detail {

struct TweenState {
  // settings
  float duration = 0;  // one loop (for a sequence: its timeline's length)
  float delay = 0;
  int loops = 1;       // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float speed = 1;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  bool from = false;
  // targets
  Ref<Object> target;
  bool hasTarget = false;
  uint64_t targetId = 0;
  Ref<Object> link;
  bool hasLink = false;
  uint64_t ownerId = 0;
  // values
  std::function<void()> capture;      // reads the start values
  std::function<void(float)> apply;   // eased progress (plus the loop index when incremental)
  // callbacks
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  // run state
  bool killed = false;
  bool paused = false;
  bool complete = false;
  bool captured = false;
  bool rendered = false;
  bool backwards = false;
  bool owned = false;  // belongs to a sequence
  float delayElapsed = 0;
  float position = 0;  // on its own timeline, delay excluded
  int completedLoops = 0;
  // sequences
  bool isSequence = false;
  struct Item {
    float at;
    std::shared_ptr<TweenState> tween;
    std::function<void()> callback;
  };
  std::vector<Item> items;
  float lastAt = 0;       // start of the last appended item (Join)
  float intervalEnd = 0;  // end of trailing intervals and callbacks
  float seqLocal = -1;    // last rendered time of the current loop
  int seqLoop = -1;
};

// Whether the objects it animates and is linked to still exist.
inline bool TargetsAlive(const TweenState& s) {
  if (s.hasTarget && !s.target) return false;
  if (s.hasLink && !s.link) return false;
  return true;
}
// One loop's length, and all loops' (+inf for endless loops).
inline float LoopDuration(const TweenState& s) { return std::max(0.f, s.duration); }
inline float FullDuration(const TweenState& s) {
  if (s.loops < 0) return std::numeric_limits<float>::infinity();
  return LoopDuration(s) * float(std::max(1, s.loops));
}

}  // namespace eng::detail
