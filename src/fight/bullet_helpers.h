// What the projectiles and field skills share: finding the monster a collider belongs to,
// moving along an axis, a first-frame animator bool, pushing a monster away, and the parent
// for new effects.
#pragma once
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Collider2D;
}  // namespace eng
class MonsterHealth;

namespace fight::bullets {
// The monster health on the object of a collider, or nullptr.
MonsterHealth* MonsterOf(eng::Collider2D& other);
// Moves a transform forward along its up (or right) axis by speed x frame time.
void Forward(eng::Transform& t, float speed, bool rightAxis = false);
// Sets an animator bool once, on a projectile's first frame.
void FirstFrameBool(eng::GameObject& g, const char* name);
// Moves a monster `times` steps of `step` straight away from `from`, one every `period` seconds.
eng::Routine PushAway(eng::Ref<eng::GameObject> monster, eng::Vec2 from, int times, float step, float period);
// A parent for new effects: the projectile container when there is one.
eng::Transform* Container();
}  // namespace fight::bullets
