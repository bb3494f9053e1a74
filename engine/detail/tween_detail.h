// Internal state of a tween, shared by tween.cpp and the factories of other engine areas.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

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

bool TargetsAlive(const TweenState& s);
float LoopDuration(const TweenState& s);
float FullDuration(const TweenState& s);

// Value tweens for the factories of other areas (colours of renderers and graphics).
Tween MakeColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     Object* target);
Tween MakeFloatTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                     Object* target);

}  // namespace eng::detail
