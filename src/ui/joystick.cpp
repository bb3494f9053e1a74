/*
 * Pure arithmetic for the stick and the drag pad: limiting the knob, reading its deflection and
 * angle, trailing the base after the finger, and turning pad travel into a world point. These
 * functions keep no state, so the caller stores each result and passes it back in on the next
 * step.
 */
#include "ui/joystick.h"

#include "engine/runtime.h"

namespace joymath {

eng::Vec2 ClampKnob(eng::Vec2 a, float maxDis) {
  float m = a.magnitude();
  // A knob at (0, 220) with maxDis 110 is scaled by 0.5 to (0, 110), keeping its direction.
  if (m > maxDis && m > 0) return a * (maxDis / m);
  return a;
}

eng::Vec2 Deflection(eng::Vec2 k, float maxDis) {
  if (maxDis <= 0) return {};
  return {k.x / maxDis, k.y / maxDis};
}

float StickAngle(eng::Vec2 off) {
  if (off.sqrMagnitude() == 0) return 0;
  return eng::Vec2::SignedAngle({0, 1}, off);
}

eng::Vec2 InsetClamp(eng::Vec2 p, float childJULI, float W, float H) {
  const float m = 2 * childJULI;
  if (p.y > H - m) p.y = H - m;
  if (p.y < m) p.y = m;
  if (p.x > W - m) p.x = W - m;
  if (p.x < m) p.x = m;
  return p;
}

eng::Vec2 FollowStep(eng::Vec2 stick, eng::Vec2 dragPos, bool onT, float childJULI, float W, float H,
                     float c, float joyMove) {
  if (!onT || eng::Vec2::Distance(dragPos, stick) <= kFollowDeadZone) return stick;
  const eng::Vec2 target = InsetClamp(dragPos, childJULI, W, H);
  // With c = 1 and 100 pixels to go, this leaves 80, the next line takes off up to joyMove, and
  // the last a tenth of the rest.
  eng::Vec2 p = eng::Vec2::Lerp(stick, target, c * 0.2f);
  p = eng::Vec2::MoveTowards(p, target, joyMove * c);
  return eng::Vec2::Lerp(p, target, c * 0.1f);
}

eng::Vec2 PadTarget(eng::Vec2 playerPosAtStart, eng::Vec2 startV2, eng::Vec2 onV2, eng::Vec2 shift) {
  // 216 pixels of travel move the target 2 world units.
  return playerPosAtStart + (onV2 - startV2) / kPadPixelsPerUnit + shift;
}

}  // namespace joymath

namespace joystickui {
void RegisterCanvas(const char* path) {
  eng::Templates::Register(path, [](eng::GameObject&) {});
}
}  // namespace joystickui
