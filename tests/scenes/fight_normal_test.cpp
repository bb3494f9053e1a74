// The scene "FightNormal" as the game builds it: containers, arena, leader rig, chain, stick,
// and a self-running fight with the autoplay bot.
#include <gtest/gtest.h>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "scenes/fight_normal.h"
#include "support/headless.h"
#include "ui/hud/joystick.h"

namespace {

class FightScene : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    core::fightreg::RestoreDefaults();
    HeroSystem::_me.reset();
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    SnakeInfoManager::ResetInstance();
    core::game::RunOptions o;
    o.autoplay = true;
    core::game::SetRunOptions(o);
    game::RegisterAll();
  }
  void TearDown() override {
    core::game::SetRunOptions({});
    SnakeInfoManager::ResetInstance();
    core::fightreg::RestoreDefaults();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    Headless::TearDown();
  }
};

TEST_F(FightScene, BuildsTheFightAndTheBotSteersTheLeader) {
  eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":2,"grade":3},{"id":5,"grade":1},{"id":9,"grade":2}])");
  eng::SceneManager::LoadScene("FightNormal");
  Frames(1);

  for (const char* name : {"AllbulletS", "AllmonsterS", "AllotherS", "Allwalls", "AllHeroS"})
    EXPECT_NE(eng::Find(name), nullptr) << name;
  EXPECT_EQ(FightRegistry::AllmonsterS_Object.get(), eng::Find("AllmonsterS"));
  EXPECT_EQ(FightRegistry::AllotherS_Object.get(), eng::Find("AllotherS"));
  EXPECT_EQ(FightRegistry::AllHeroS_Object.get(), eng::Find("AllHeroS"));
  int walls = 0;
  for (eng::Transform* w : FightRegistry::Allwalls_Object->transform().children())
    walls += w->gameObject().CompareTag("airwall") ? 1 : 0;
  EXPECT_EQ(walls, 4);

  eng::GameObject* leader = eng::Find("PlayerRig/Player");
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(FightRegistry::playercq.get(), leader);
  EXPECT_NE(leader->GetComponent<LeaderMovement>(), nullptr);
  EXPECT_EQ(FightRegistry::playerFollowpos.get(), eng::Find("PlayerRig/Player/followPos"));

  // the fight starts by itself (the bot plays the screens too): the chain is up, the stick shows
  double waited = 0;
  while ((!JoyStick::Live() || FightRegistry::PlayerAllSpeed == 0) && waited < 12) {
    Seconds(0.1);
    waited += 0.1;
  }
  ASSERT_NE(JoyStick::Live(), nullptr) << "the stick is up";
  ASSERT_NE(FightRegistry::PlayerAllSpeed, 0) << "the fight runs";
  EXPECT_EQ(FightRegistry::heroTranS.size(), 3u);

  Seconds(8);
  const eng::Vec2 at = leader->transform().position();
  EXPECT_GT(at.magnitude(), 1.f) << "the bot has steered the leader away from the start";
  EXPECT_LE(std::fabs(at.x), scenes::kArenaHalfWidth);
  EXPECT_LE(std::fabs(at.y), scenes::kArenaHalfHeight);

  nlohmann::ordered_json report;
  game::FillReport(report);
  EXPECT_NEAR(report["leader"]["x"].get<float>(), at.x, 1e-4);
  EXPECT_NEAR(report["leader"]["y"].get<float>(), at.y, 1e-4);
  EXPECT_TRUE(report["leader"].contains("heading"));
  EXPECT_EQ(report["player_all_speed"].get<float>(), FightRegistry::PlayerAllSpeed);
  EXPECT_EQ(report["companions"].get<int>(), 3);
}

}  // namespace
