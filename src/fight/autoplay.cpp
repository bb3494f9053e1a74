#include "fight/autoplay.h"

#include "core/registry.h"
#include "engine/time.h"
#include "monsters/monster_health.h"
#include "ui/joystick.h"

namespace {
// The living monster nearest to the leader within `range`, or none.
eng::GameObject* NearestMonster(eng::Vec2 from, float range) {
  eng::GameObject* container = eventhings::AllmonsterS_Object.get();
  if (!container) return nullptr;
  eng::GameObject* best = nullptr;
  float bestD = range;
  for (eng::Transform* t : container->transform().children()) {
    auto* hp = t->gameObject().GetComponent<MonHP>();
    if (!hp || hp->Imdead || !t->gameObject().activeInHierarchy()) continue;
    float d = eng::Vec2::Distance(from, t->position());
    if (d < bestD) {
      bestD = d;
      best = &t->gameObject();
    }
  }
  return best;
}
}  // namespace

void AutoplayBot::FixedUpdate() {
  heading = eng::Mathf::WrapAngle(heading + turnRate * eng::Time::deltaTime);
  // steer away from the nearest monster, turning smoothly so the chain keeps its shape
  const eng::Vec2 here = eventhings::playerPos;
  if (eng::GameObject* threat = NearestMonster(here, avoidRange)) {
    eng::Vec2 away = here - threat->transform().position();
    if (away.sqrMagnitude() > 1e-6f) {
      float flee = eng::DirToHeading(away);
      heading = eng::Mathf::MoveTowardsAngle(heading, flee, fleeTurnRate * eng::Time::deltaTime);
    }
  }
  const eng::Vec2 d = eng::HeadingToDir(heading) * deflection;
  JoyStick::h = d.x;
  JoyStick::v = d.y;
  JoyStick::angle = heading;
}
