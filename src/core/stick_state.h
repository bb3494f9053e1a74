// StickState: what the on-screen stick and the drag pad publish for the leader's movement.
//
// The stick components (ui/hud/joystick.h) write these values; the leader's movement, the move
// target and the autoplay bot read them. `JoyStick::h`, `v`, `angle` and `StickPad::newPos2`,
// `angle`, `Moving` are the same variables under the stick's own names.
#pragma once
#include <functional>

#include "engine/math.h"

namespace core::stick {

// Deflection of the knob (length at most 1) and its heading in degrees (0 up, +90 left).
inline float h = 0;
inline float v = 0;
inline float angle = 0;

// The drag pad: its target point for the leader, the finger's offset since the press, and
// whether a pad drag runs.
inline eng::Vec2 padTarget{};
inline eng::Vec2 padOffset{};
inline bool padMoving = false;

// Steers as a thumb would hold the stick at `deflection` (the keyboard and the autoplay bot).
// The ui plugs the live stick in through `SetDeflectHook`; without one the values above are
// written directly.
void Deflect(eng::Vec2 deflection);
void SetDeflectHook(std::function<void(eng::Vec2)> hook);

// Signed angle in degrees from up to `offset` (0 up, +90 left, -90 right; 0 when centred).
float AngleOf(eng::Vec2 offset);

}  // namespace core::stick
