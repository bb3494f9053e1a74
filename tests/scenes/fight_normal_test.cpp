// The scene "FightNormal" as the game builds it: containers, arena, leader rig, chain, stick,
// and a self-running fight with the autoplay bot.
#include <gtest/gtest.h>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "engine/interpolation.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "bot/autoplay.h"
#include "core/stick_state.h"
#include "scenes/fight_normal.h"
#include "support/headless.h"
#include "ui/hud/joystick.h"

namespace {

// Each test gets a fresh set of process-wide state: the registry, the hero system handle,
// preferences, run options and the stick's values are static, so a value left by one test would
// leak into the next scene built.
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
    // Runs after the run options are set, and before a test loads its scene by name.
    game::RegisterAll();
  }
  void TearDown() override {
    // Default options switch autoplay off again, so the bot does not play in tests that run later
    // in the same process.
    core::game::SetRunOptions({});
    SnakeInfoManager::ResetInstance();
    core::fightreg::RestoreDefaults();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    Headless::TearDown();
  }
};

TEST_F(FightScene, BuildsTheFightAndTheBotSteersTheLeader) {
  // Stored before the scene loads. The three entries, ids 2, 5 and 9, are what the later checks
  // count: three transforms in the chain and three companions in the report.
  eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":2,"grade":3},{"id":5,"grade":1},{"id":9,"grade":2}])");
  eng::SceneManager::LoadScene("FightNormal");
  Frames(1);

  for (const char* name : {"AllbulletS", "AllmonsterS", "AllotherS", "Allwalls", "AllHeroS"})
    EXPECT_NE(eng::Find(name), nullptr) << name;
  EXPECT_EQ(FightRegistry::AllmonsterS_Object.get(), eng::Find("AllmonsterS"));
  EXPECT_EQ(FightRegistry::AllotherS_Object.get(), eng::Find("AllotherS"));
  EXPECT_EQ(FightRegistry::AllHeroS_Object.get(), eng::Find("AllHeroS"));
  int walls = 0;
  // Counts only children tagged as air walls, so another object under the same container would not
  // disturb the total.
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
  // Polls in steps of 0.1 simulated seconds until both the stick and a nonzero speed are there,
  // giving up after about 12. A timeout just leaves the loop; the two assertions below then tell
  // which condition was not met.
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
  // The arena is centred on the origin, so one absolute value checks both opposite walls.
  EXPECT_LE(std::fabs(at.x), scenes::kArenaHalfWidth);
  EXPECT_LE(std::fabs(at.y), scenes::kArenaHalfHeight);

  nlohmann::ordered_json report;
  game::FillReport(report);
  // No frame runs between reading the position and filling the report, so both describe the same
  // moment.
  EXPECT_NEAR(report["leader"]["x"].get<float>(), at.x, 1e-4);
  EXPECT_NEAR(report["leader"]["y"].get<float>(), at.y, 1e-4);
  EXPECT_TRUE(report["leader"].contains("heading"));
  EXPECT_EQ(report["player_all_speed"].get<float>(), FightRegistry::PlayerAllSpeed);
  EXPECT_EQ(report["companions"].get<int>(), 3);
}

}  // namespace

namespace {
TEST_F(FightScene, TheLeaderAndTheCameraAreDrawnMovingEvenlyAt60Hz) {
  eng::SceneManager::LoadScene("FightNormal");
  double waited = 0;
  while (FightRegistry::PlayerAllSpeed == 0 && waited < 12) {
    Seconds(0.1);
    waited += 0.1;
  }
  ASSERT_NE(FightRegistry::PlayerAllSpeed, 0) << "the fight runs";
  // the thumb holds the stick still, pointing from where the leader is towards the middle
  for (AutoplayBot* bot : eng::FindObjectsOfType<AutoplayBot>()) bot->SetEnabled(false);
  eng::GameObject* leader = FightRegistry::playercq.get();
  ASSERT_NE(leader, nullptr);
  EXPECT_TRUE(eng::Interpolation::IsTracked(*leader));
  // A leader exactly at the origin has no direction to normalize, so the next line falls back to
  // straight up; a zero deflection would leave it standing. From (3, 4) the direction is (-0.6,
  // -0.8) and the stick gets (-0.48, -0.64), length 0.8.
  const eng::Vec2 toMiddle = (eng::Vec2{0, 0} - leader->transform().position()).normalized();
  core::stick::Deflect((toMiddle.magnitude() > 0 ? toMiddle : eng::Vec2{0, 1}) * 0.8f);
  Frames(30);  // up to speed, the camera caught up
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  std::vector<float> leaderSteps, cameraSteps;
  // Starting points are taken after the warm-up, so the first recorded step spans exactly one
  // frame.
  eng::Vec2 lastLeader = eng::Interpolation::DrawnPosition(*leader), lastCamera = cam->transform().position();
  for (int i = 0; i < 36; ++i) {
    Frames(1);
    const eng::Vec2 l = eng::Interpolation::DrawnPosition(*leader), c = cam->transform().position();
    leaderSteps.push_back(eng::Vec2::Distance(l, lastLeader));
    cameraSteps.push_back(eng::Vec2::Distance(c, lastCamera));
    lastLeader = l;
    lastCamera = c;
  }
  // each 60 Hz frame moves the drawn leader, and the camera following it, the same distance
  for (const auto* steps : {&leaderSteps, &cameraSteps}) {
    float mean = 0;
    for (float d : *steps) mean += d / float(steps->size());
    // Without this floor a motionless leader would pass: mean 0 gives tolerance 0, and every step
    // of 0 matches it.
    ASSERT_GT(mean, 0.02f) << "it moves";
    // Each step may differ from the mean by a tenth: with a mean of 0.1, steps from 0.09 to 0.11
    // pass. Judging frames singly catches a stutter of alternating 0 and 0.2, which has that same
    // mean.
    for (size_t i = 0; i < steps->size(); ++i)
      EXPECT_NEAR((*steps)[i], mean, 0.1f * mean) << (steps == &leaderSteps ? "leader" : "camera") << " frame " << i;
  }
}
}  // namespace
