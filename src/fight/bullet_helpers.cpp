/*
 * Stateless helpers that look up the monster on a collider's object, move transforms, and set an
 * animator flag.
 */
#include "fight/bullet_helpers.h"

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "monsters/monster_health.h"

namespace fight::bullets {
MonsterHealth* MonsterOf(eng::Collider2D& other) { return other.gameObject().GetComponent<MonsterHealth>(); }

void Forward(eng::Transform& t, float speed, bool rightAxis) {
  eng::Vec2 dir = rightAxis ? t.right() : t.up();
  t.SetPosition(t.position() + dir * (speed * eng::Time::deltaTime));
}

void FirstFrameBool(eng::GameObject& g, const char* name) {
  if (auto* a = g.GetComponentInChildren<eng::Animator>()) a->SetBool(name, true);
}

eng::Transform* Container() {
  return FightRegistry::allbulletS_Object ? &FightRegistry::allbulletS_Object->transform() : nullptr;
}

eng::Routine PushAway(eng::Ref<eng::GameObject> monster, eng::Vec2 from, int times, float step, float period) {
  for (int i = 0; i < times; ++i) {
    // Checked again after each wait, since the monster may have been destroyed in the meantime.
    if (!monster) co_return;
    eng::Transform& t = monster->transform();
    // The direction is taken afresh from the monster's present position, so the push adapts if it
    // moves between steps. Undisturbed, 3 steps of 0.2 move it 0.6.
    eng::Vec2 away = (t.position() - from).normalized();
    t.SetPosition(t.position() + away * step);
    co_await eng::WaitForSeconds(period);
  }
}
}  // namespace fight::bullets
