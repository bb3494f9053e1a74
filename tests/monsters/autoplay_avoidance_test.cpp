// The autoplay bot turns away from the nearest monster.
#include <gtest/gtest.h>

#include "fight/autoplay.h"
#include "monsters/fight_fixture.h"
#include "ui/joystick.h"

namespace {

using test::MonsterFight;

class AutoplayAvoidance : public MonsterFight {};

TEST_F(AutoplayAvoidance, TheBotHeadsAwayFromTheNearestMonsterAndCirclesWhenNoneIsNear) {
  LoadFight("TestArena");
  eventhings::MonsterAllSpeed = 0;
  eventhings::playerPos = {0, 0};
  auto* bot = eng::CreateGameObject("Autoplay")->AddComponent<AutoplayBot>();
  Spawn(1, {2, 0});
  Spawn(1, {0, 3.2f});  // farther: the nearer one decides
  Seconds(1);
  EXPECT_LT(JoyStick::h, -0.7f) << "fleeing to the left";
  EXPECT_NEAR(JoyStick::v, 0, 0.1f);

  LoadFight("TestArena");
  bot = eng::CreateGameObject("Autoplay")->AddComponent<AutoplayBot>();
  Spawn(1, {5, 0});  // out of range
  float before = bot->heading;
  Seconds(1);
  EXPECT_NEAR(eng::Mathf::DeltaAngle(before, bot->heading), bot->turnRate, 2) << "the plain circle";
}

}  // namespace
