// The leader's hits: one per immune second, frozen monsters costing nothing, vibration by the
// stored setting, death handed over once by scene, and the attack-speed boost.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "support/fight_fixture.h"
#include "monsters/monster_status.h"

namespace {

using test::MonsterFight;

// Counts the blinks a follower is told to show.
class BlinkProbe : public eng::Component {
 public:
  int blinks = 0;
  void Awake() override { Expose("NowInvincible02", [this] { ++blinks; }); }
};

// Stands in for the game-over panel: counts how often it was opened.
class PanelProbe : public eng::Component {
 public:
  // Static because the panel is made from a template by path, so a test has no pointer to it. It
  // outlives a test, which is why SetUp zeroes it.
  static inline int opened = 0;
  void Awake() override { ++opened; }
};

// Each test starts with a leader tagged Player and two followers listed in
// FightRegistry::heroTranS, the list through which a hit reaches their blink probes. The death
// flag, the time scale and the panel count are static, so SetUp and TearDown put them back between
// tests.
class LeaderHealth : public MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    PlayerHP::deathUnhandled = false;
    PanelProbe::opened = 0;
    // Registered under the path that PlayerHP::gameOverPanel normally holds, so a death that opens
    // the panel creates a PanelProbe and raises its count.
    eng::Templates::Register("Prefab/ui/GameOver-Image", [](eng::GameObject& g) { g.AddComponent<PanelProbe>(); });
    BuildLeader();
  }
  void TearDown() override {
    // An unhandled death leaves the time scale at 0, which would carry over into the next test.
    eng::Time::timeScale = 1;
    PlayerHP::deathUnhandled = false;
    MonsterFight::TearDown();
  }
  // Also called again after a scene load: hp then points at the new leader, while the new probes
  // are appended to blinks.
  void BuildLeader() {
    eng::GameObject* leader = eng::CreateGameObject("myhitMon");
    leader->tag = "Player";
    hp = leader->AddComponent<PlayerHP>();
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* f = eng::CreateGameObject("follower");
      blinks.push_back(f->AddComponent<BlinkProbe>());
      FightRegistry::heroTranS.push_back(f);
    }
  }
  eng::GameObject* Thing(const char* tag, bool frozen = false) {
    eng::GameObject* g = eng::CreateGameObject(tag);
    g->tag = tag;
    // Every thing gets a MonsterStatus, even one tagged Untagged or Player, so the cases differ by
    // tag and frozen state alone.
    g->AddComponent<MonsterStatus>()->imINfreeze = frozen;
    return g;
  }
  PlayerHP* hp = nullptr;
  std::vector<BlinkProbe*> blinks;
};

TEST_F(LeaderHealth, StartsWithTheRegistrysHitPointsAndKeepsOneInstance) {
  EXPECT_EQ(hp->myNowMeHP, 3);
  EXPECT_EQ(PlayerHP::_playerHP.get(), hp);
  eng::GameObject* second = eng::CreateGameObject("another");
  second->AddComponent<PlayerHP>();
  // The duplicate's removal is checked after a frame has run, not straight after AddComponent.
  Frames(1);
  EXPECT_EQ(second->GetComponent<PlayerHP>(), nullptr) << "a second health component removes itself";
  EXPECT_EQ(PlayerHP::_playerHP.get(), hp);
}

TEST_F(LeaderHealth, EachHarmfulTagCostsOneHitPointPerImmuneSecond) {
  struct Case {
    const char* tag;
    int lost;
  } cases[] = {{"Monster", 1}, {"MonRay", 1}, {"MonBullet", 1}, {"Untagged", 0}, {"Player", 0}};
  for (const Case& c : cases) {
    hp->ResetHP();
    // Outlasts the immune second left by the case before. Without the wait, a harmful tag could
    // cost nothing and its case would fail.
    Seconds(1.1);
    ASSERT_FALSE(hp->wudi);
    hp->OnContact(*Thing(c.tag));
    hp->OnContact(*Thing(c.tag));  // the same step: immune already
    EXPECT_EQ(hp->myNowMeHP, 3 - c.lost) << c.tag;
    EXPECT_EQ(hp->wudi, c.lost == 1) << c.tag;
  }
  hp->ResetHP();
  Seconds(1.1);
  hp->OnContact(*Thing("Monster"));
  // 0.9 s falls inside the immune second. The 0.2 s added below makes 1.1 s, so the same tag then
  // costs a point and 2 becomes 1.
  Seconds(0.9);
  hp->OnContact(*Thing("MonBullet"));
  EXPECT_EQ(hp->myNowMeHP, 2) << "still immune 0.9 s after the hit";
  Seconds(0.2);
  EXPECT_FALSE(hp->wudi);
  hp->OnContact(*Thing("MonBullet"));
  EXPECT_EQ(hp->myNowMeHP, 1);
}

TEST_F(LeaderHealth, AFrozenMonsterCostsNothingButStartsTheImmunePeriod) {
  hp->OnContact(*Thing("Monster", true));
  EXPECT_EQ(hp->myNowMeHP, 3);
  EXPECT_TRUE(hp->wudi);
  for (BlinkProbe* b : blinks) EXPECT_EQ(b->blinks, 1) << "the companions blink";
  hp->OnContact(*Thing("Monster"));
  EXPECT_EQ(hp->myNowMeHP, 3) << "immune";
  Seconds(1.05);
  EXPECT_FALSE(hp->wudi);
}

TEST_F(LeaderHealth, VibratesOnAHitOnlyWhenTheSettingIsOne) {
  struct Case {
    int stored;  // -1: absent
    int vibrations;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 0}};
  for (const Case& c : cases) {
    // Clears what the previous case stored, so that -1 really tests an absent key.
    eng::Prefs::DeleteKey("震动");
    if (c.stored >= 0) eng::Prefs::SetInt("震动", c.stored);
    hp->vibrations = 0;
    Seconds(1.1);
    // The device's count keeps running across cases, so the check uses the difference, while the
    // component's own counter is zeroed above.
    int before = eng::Device::vibrationCount();
    hp->OnContact(*Thing("MonRay"));
    EXPECT_EQ(hp->vibrations, c.vibrations) << "stored " << c.stored;
    EXPECT_EQ(eng::Device::vibrationCount() - before, c.vibrations) << "stored " << c.stored;
  }
  eng::Prefs::SetInt("震动", 1);
  hp->vibrations = 0;
  Seconds(1.1);
  hp->OnContact(*Thing("Monster", true));
  EXPECT_EQ(hp->vibrations, 0) << "no vibration when no hit point is lost";
}

TEST_F(LeaderHealth, TheLastHitPointHandsTheDeathOverOnce) {
  hp->myNowMeHP = 1;
  hp->OnContact(*Thing("MonBullet"));
  hp->OnContact(*Thing("MonBullet"));
  eng::Time::timeScale = 1;  // as a panel would let the scene run on behind it
  // Longer than the immune second, so immunity can't be what stops the next contact. The death
  // itself must keep the count at 0 and the panel at one opening.
  Seconds(1.1);
  hp->OnContact(*Thing("Monster"));
  EXPECT_EQ(hp->myNowMeHP, 0) << "exactly zero at the hand-over, and no lower afterwards";
  EXPECT_TRUE(hp->ImDead);
  EXPECT_EQ(PanelProbe::opened, 1);
  EXPECT_FALSE(PlayerHP::deathUnhandled);

  hp->ResetHP();
  EXPECT_EQ(hp->myNowMeHP, 3);
  EXPECT_FALSE(hp->ImDead);
}

TEST_F(LeaderHealth, ADeathNoPanelTakesLeavesTheFightStandingStill) {
  struct Case {
    const char* scene;
    // Null means that the case makes no check on the log.
    const char* logged;
  } cases[] = {{"FightEndless", nullptr}, {"TestArena", "场景错误,无法触发死亡效果"}};
  for (const Case& c : cases) {
    // Drops earlier messages, so a match can only come from this case.
    eng::Log::ClearCapture();
    LoadFight(c.scene);
    // The leader is built after the load, so that hp is the component living in the scene under
    // test.
    BuildLeader();
    hp->myNowMeHP = 1;
    hp->OnContact(*Thing("MonRay"));
    EXPECT_TRUE(hp->ImDead) << c.scene;
    EXPECT_TRUE(PlayerHP::deathUnhandled) << c.scene;
    EXPECT_EQ(eng::Time::timeScale, 0) << c.scene;
    EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0) << c.scene;
    if (c.logged) {
      EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.scene;
    }
    // The panel's template is registered here too, so zero shows that these scenes don't ask for
    // it.
    EXPECT_EQ(PanelProbe::opened, 0);
    // Without this reset the second case would start with time stopped, and its deathUnhandled
    // check could pass on the first case's leftover.
    eng::Time::timeScale = 1;
    PlayerHP::deathUnhandled = false;
  }
}

TEST_F(LeaderHealth, AMissingGameOverPanelIsLoggedAndTheFightStandsStill) {
  PlayerHP::gameOverPanel = "Prefab/ui/NoSuchPanel";
  hp->myNowMeHP = 1;
  hp->OnContact(*Thing("Monster"));
  // The path is static, so it is put back as soon as the contact has used it, before any check and
  // before later tests need the real panel.
  PlayerHP::gameOverPanel = "Prefab/ui/GameOver-Image";
  EXPECT_TRUE(eng::Log::Contains("Prefab/ui/NoSuchPanel")) << "the missing template is named";
  EXPECT_TRUE(PlayerHP::deathUnhandled);
  EXPECT_EQ(eng::Time::timeScale, 0);
  EXPECT_EQ(PanelProbe::opened, 0);
}

TEST_F(LeaderHealth, TheAttackSpeedBoostLasts2000FramesAndIsReadyAfter2200) {
  eng::GameObject* g = eng::CreateGameObject("AttackSpeed");
  // Kept inactive until the button, the child image and the skill component are all attached, so
  // that the component can find the image when the object is switched on.
  g->SetActive(false);
  auto* press = g->AddComponent<eng::Button>();
  eng::GameObject* cd = eng::CreateGameObject("cooldown", &g->transform());
  auto* fillImage = cd->AddComponent<eng::Image>();
  auto* button = g->AddComponent<AttackSpeedButton>();
  g->SetActive(true);
  ASSERT_EQ(button->chidImage.get(), fillImage);
  // The boost changes shared static values, so the starting ones are saved and later checks are
  // relative to them.
  const float shoot = SkillRegistry::playershootSpeed, bullet = SkillRegistry::playerbulletSpeed;
  press->Press();
  // A second boost would stack to bullet + 28 and shoot - 0.06, which the two checks below would
  // catch.
  press->Press();  // ignored while the cycle runs
  EXPECT_FLOAT_EQ(SkillRegistry::playerbulletSpeed, bullet + 14);
  EXPECT_FLOAT_EQ(SkillRegistry::playershootSpeed, shoot - 0.03f);
  Frames(1999);
  EXPECT_FLOAT_EQ(SkillRegistry::playerbulletSpeed, bullet + 14);
  Frames(1);
  EXPECT_FLOAT_EQ(SkillRegistry::playerbulletSpeed, bullet);
  EXPECT_FLOAT_EQ(SkillRegistry::playershootSpeed, shoot);
  // The fill runs over the whole 2200-frame cycle, not just the boost, so it stands at about 0.909
  // when the boost ends.
  EXPECT_NEAR(button->fill, 2000.f / 2200, 1e-6);
  EXPECT_NEAR(fillImage->fillAmount, 2000.f / 2200, 1e-6);
  // 2000 + 199 = 2199 frames, one short of the full cycle, so the button still refuses. The two
  // frames after the refused press bring it to 2201, past the end.
  Frames(199);
  EXPECT_TRUE(button->Onskill);
  button->OnMybutton();
  EXPECT_FLOAT_EQ(SkillRegistry::playerbulletSpeed, bullet) << "still cooling down";
  Frames(2);
  EXPECT_FALSE(button->Onskill);
  EXPECT_EQ(button->fill, 1);
  // The accepted press adds 14 to the restored base value, showing that the first cycle left
  // nothing behind.
  button->OnMybutton();
  EXPECT_FLOAT_EQ(SkillRegistry::playerbulletSpeed, bullet + 14);
}

}  // namespace
