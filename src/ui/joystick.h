// The floating on-screen stick and the relative drag pad.
//
// - `JoyStick` (the stick base, knob as its first child) turns the finger into a deflection
//   (`h`, `v`, length at most 1) and a heading `angle` (0 = knob straight up, +90 = left),
//   published as statics that the leader's movement reads every physics step.
// - `JoyStickback` (the touch area, the stick's parent) moves the stick under a new touch and
//   lets the stick base trail a finger that runs more than 80 pixels away.
// - `KuaiBack` (a drag pad) publishes a target point for the leader while a pad drag runs.
// The canvas is a screen overlay: UI world positions are screen pixels.
//
// [SECTION] maths   [SECTION] JoyStick   [SECTION] JoyStickback   [SECTION] KuaiBack
#pragma once
#include "engine/object.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths (pure, shared by the components and the tests)
// ---------------------------------------------------------------------------------------------
namespace joymath {
// The stick base does not trail a finger this close to its centre (pixels).
constexpr float kFollowDeadZone = 80;
// Pixels of finger travel per world unit of pad target movement.
constexpr float kPadPixelsPerUnit = 108;

// The knob's anchored position shortened to `maxDis` if it is longer.
eng::Vec2 ClampKnob(eng::Vec2 anchored, float maxDis);
// (h, v): the knob's anchored position divided by `maxDis`.
eng::Vec2 Deflection(eng::Vec2 knobAnchored, float maxDis);
// Signed angle in degrees from up to the knob's offset (0 up, +90 left, -90 right; 0 centred).
float StickAngle(eng::Vec2 knobOffset);
// The finger position kept 2 x childJULI pixels inside each screen edge; on each axis the
// upper bound is applied first, so on a screen narrower than the margins the lower one wins.
eng::Vec2 InsetClamp(eng::Vec2 p, float childJULI, float screenW, float screenH);
// One physics step of the stick base trailing the finger: the new base position.
eng::Vec2 FollowStep(eng::Vec2 stick, eng::Vec2 dragPos, bool onT, float childJULI, float screenW,
                     float screenH, float joyMoveControl, float joyMove);
// The pad's target point: the leader's start position plus the finger's travel in world
// units, plus the camera's own movement since the drag began.
eng::Vec2 PadTarget(eng::Vec2 playerPosAtStart, eng::Vec2 startV2, eng::Vec2 onV2,
                    eng::Vec2 cameraShift);
}  // namespace joymath

// ---------------------------------------------------------------------------------------------
// [SECTION] JoyStick
// ---------------------------------------------------------------------------------------------
class JoyStick : public eng::Component {
 public:
  static inline float h = 0;
  static inline float v = 0;
  static inline float angle = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] KuaiBack
// ---------------------------------------------------------------------------------------------
class KuaiBack : public eng::Component {
 public:
  static inline eng::Vec2 newPos2{};
  static inline eng::Vec2 angle{};
  static inline bool Moving = false;
};

namespace joystickui {
// Registers the joystick canvas template under `path`.
void RegisterCanvas(const char* path);
}  // namespace joystickui
