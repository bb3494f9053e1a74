#include "fight/autoplay.h"

#include "core/registry.h"
#include "engine/time.h"
#include "monsters/monster_health.h"
#include "scenes/fight_normal.h"
#include "ui/joystick.h"

namespace {
// The push away from living monsters within `range`: the nearer, the stronger.
eng::Vec2 AwayFromMonsters(eng::Vec2 from, float range, bool& any) {
  eng::Vec2 push{};
  any = false;
  eng::GameObject* container = eventhings::AllmonsterS_Object.get();
  if (!container) return push;
  for (eng::Transform* t : container->transform().children()) {
    auto* hp = t->gameObject().GetComponent<MonHP>();
    if (!hp || hp->Imdead || !t->gameObject().activeInHierarchy()) continue;
    eng::Vec2 away = from - t->position();
    float d = away.magnitude();
    if (d >= range || d < 1e-4f) continue;
    any = true;
    push += away / d * ((range - d) / range) * (range / std::max(d, 0.3f));
  }
  return push;
}
}  // namespace

void AutoplayBot::FixedUpdate() {
  heading = eng::Mathf::WrapAngle(heading + turnRate * eng::Time::deltaTime);
  // steer away from the monsters near by, and back towards the middle near the walls
  const eng::Vec2 here = eventhings::playerPos;
  bool threatened = false;
  eng::Vec2 push = AwayFromMonsters(here, avoidRange, threatened);
  if (threatened) {
    const float marginX = scenes::kArenaHalfWidth - 2.5f, marginY = scenes::kArenaHalfHeight - 2.5f;
    if (std::fabs(here.x) > marginX) push.x -= eng::Mathf::Sign(here.x) * (std::fabs(here.x) - marginX);
    if (std::fabs(here.y) > marginY) push.y -= eng::Mathf::Sign(here.y) * (std::fabs(here.y) - marginY);
    if (push.sqrMagnitude() > 1e-6f)
      heading = eng::Mathf::MoveTowardsAngle(heading, eng::DirToHeading(push), fleeTurnRate * eng::Time::deltaTime);
  }
  const eng::Vec2 d = eng::HeadingToDir(heading) * deflection;
  JoyStick::Deflect(d);  // as a thumb would hold the stick
}
