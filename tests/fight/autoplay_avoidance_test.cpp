// The autoplay bot turns away from the nearest monster.
#include <gtest/gtest.h>

#include "bot/autoplay.h"
#include "support/fight_fixture.h"
#include "ui/hud/joystick.h"

namespace {

using test::MonsterFight;

class AutoplayAvoidance : public MonsterFight {};

TEST_F(AutoplayAvoidance, TheBotFleesNearMonstersHuntsFarOnesAndCirclesAnEmptyField) {
  LoadFight("TestArena");
  FightRegistry::MonsterAllSpeed = 0;
  FightRegistry::playerPos = {0, 0};
  auto* bot = eng::CreateGameObject("Autoplay")->AddComponent<AutoplayBot>();
  Spawn(1, {1, 0});  // too close
  Spawn(1, {0, 3.2f});
  Seconds(1);
  EXPECT_LT(JoyStick::h, -0.7f) << "fleeing to the left";
  EXPECT_NEAR(JoyStick::v, 0, 0.15f);

  LoadFight("TestArena");
  FightRegistry::playerPos = {0, 0};
  bot = eng::CreateGameObject("Autoplay")->AddComponent<AutoplayBot>();
  bot->heading = 90;  // facing left, away from the prey
  Spawn(1, {6, 0});   // beyond the companions' range: the bot heads for it
  Seconds(1);
  EXPECT_GT(JoyStick::h, 0.7f) << "heading for the monster";

  LoadFight("TestArena");
  FightRegistry::playerPos = {0, 0};
  bot = eng::CreateGameObject("Autoplay")->AddComponent<AutoplayBot>();
  float before = bot->heading;
  Seconds(1);
  EXPECT_NEAR(eng::Mathf::DeltaAngle(before, bot->heading), bot->turnRate, 2) << "the plain circle";
}

}  // namespace
