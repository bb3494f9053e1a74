/*
 * Turns a requested deflection into stick values, through one plugged-in hook or by direct writes.
 */
#include "core/stick_state.h"

#include <utility>

namespace core::stick {
namespace {
std::function<void(eng::Vec2)>& Hook() {
  static std::function<void(eng::Vec2)> hook;
  return hook;
}
}  // namespace

void SetDeflectHook(std::function<void(eng::Vec2)> hook) { Hook() = std::move(hook); }

void Deflect(eng::Vec2 d) {
  // The hook receives `d` unclamped, and `h`, `v` and `angle` are left to it.
  if (Hook()) {
    Hook()(d);
    return;
  }
  if (d.magnitude() > 1) d = d.normalized();
  h = d.x;
  v = d.y;
  angle = AngleOf(d);
}

float AngleOf(eng::Vec2 off) {
  if (off.sqrMagnitude() == 0) return 0;
  return eng::Vec2::SignedAngle({0, 1}, off);
}

}  // namespace core::stick
