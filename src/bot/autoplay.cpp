#include "bot/autoplay.h"

#include <cmath>

#include "core/arena.h"
#include "core/registry.h"
#include "core/stick_state.h"
#include "engine/time.h"
#include "fight/buff_controller.h"
#include "fight/companion_pickup.h"
#include "monsters/monster_health.h"

namespace {
bool Alive(eng::Transform* t) {
  auto* hp = t->gameObject().GetComponent<MonsterHealth>();
  return hp && !hp->Imdead && t->gameObject().activeInHierarchy();
}
// The push away from living monsters within `range`: the nearer, the stronger.
eng::Vec2 AwayFromMonsters(eng::Vec2 from, float range, bool& any) {
  eng::Vec2 push{};
  any = false;
  eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
  if (!container) return push;
  for (eng::Transform* t : container->transform().children()) {
    if (!Alive(t)) continue;
    eng::Vec2 away = from - t->position();
    float d = away.magnitude();
    if (d >= range || d < 1e-4f) continue;
    any = true;
    push += away / d * ((range - d) / range) * (range / std::max(d, 0.3f));
  }
  return push;
}
// The living monster nearest to a point, or none.
eng::Transform* Nearest(eng::Vec2 from) {
  eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
  if (!container) return nullptr;
  eng::Transform* best = nullptr;
  float bestD = 1e9f;
  for (eng::Transform* t : container->transform().children()) {
    if (!Alive(t)) continue;
    float d = eng::Vec2::Distance(from, t->position());
    if (d < bestD) { bestD = d; best = t; }
  }
  return best;
}
// The nearest buff or companion pick-up within range, or none.
eng::Transform* NearestPickup(eng::Vec2 from, float range) {
  eng::GameObject* container = FightRegistry::AllHeroS_Object.get();
  if (!container || range <= 0) return nullptr;
  eng::Transform* best = nullptr;
  float bestD = range;
  for (eng::Transform* t : container->transform().children()) {
    eng::GameObject& g = t->gameObject();
    if (g.destroyPending() || !(g.GetComponent<BuffIcon>() || g.GetComponent<CompanionPickup>())) continue;
    // stay clear of pick-ups in the middle of a crowd
    bool crowded = false;
    AwayFromMonsters(t->position(), 1.2f, crowded);
    if (crowded) continue;
    float d = eng::Vec2::Distance(from, t->position());
    if (d < bestD) { bestD = d; best = t; }
  }
  return best;
}
}  // namespace

void AutoplayBot::FixedUpdate() {
  const eng::Vec2 here = FightRegistry::playerPos;
  float want = eng::Mathf::WrapAngle(heading + turnRate * eng::Time::deltaTime);
  float rate = turnRate;
  bool threatened = false;
  eng::Vec2 push = AwayFromMonsters(here, avoidRange, threatened);
  if (threatened) {
    want = eng::DirToHeading(push);
    rate = fleeTurnRate;
  } else if (eng::Transform* pick = NearestPickup(here, pickupRange)) {
    want = eng::DirToHeading(pick->position() - here);
    rate = fleeTurnRate;
  } else if (eng::Transform* target = Nearest(here)) {
    const eng::Vec2 to = target->position() - here;
    const float d = to.magnitude();
    // inside the companions' range circle the monster, drifting to the preferred distance;
    // farther away head for it
    want = d < huntFar ? eng::DirToHeading(to) + 90.f + (d > huntKeep ? -25.f : 25.f) : eng::DirToHeading(to);
    rate = fleeTurnRate / 2;
  }
  // keep off the walls: near an edge head back towards the middle
  const core::arena::Extent arena = core::arena::Current();  // the arena this fight stands in
  const float marginX = arena.halfWidth - 2.f, marginY = arena.halfHeight - 2.5f;
  if (std::fabs(here.x) > marginX || std::fabs(here.y) > marginY) {
    want = eng::DirToHeading(-here);
    rate = fleeTurnRate;
  }
  heading = eng::Mathf::MoveTowardsAngle(heading, want, rate * eng::Time::deltaTime);
  const eng::Vec2 d = eng::HeadingToDir(heading) * deflection;
  core::stick::Deflect(d);  // as a thumb would hold the stick
}
