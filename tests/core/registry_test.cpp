// The fight registry: step conversion, restoring defaults, the per-frame position copy, the
// container markers and the movement target.
#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/move_target.h"
#include "core/registry.h"
#include "engine/physics.h"
#include "support/headless.h"
#include "ui/hud/joystick.h"

namespace {

// These tests pin down how the fight's shared static values behave: they are written directly,
// then read after a restore, after a world reset or after some frames. Since statics outlive a
// test, the fixture restores the defaults on both sides of each test that uses it, so no test
// depends on the order they run in. Tests that need components build objects in the headless world
// and run frames before checking what was registered or moved.
class Registry : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    core::fightreg::RestoreDefaults();
    // The pad's state is set by hand here, apart from the registry restore. A pad left moving by
    // an earlier test would steer the movement target.
    StickPad::Moving = false;
    StickPad::newPos2 = {};
  }
  void TearDown() override {
    core::fightreg::RestoreDefaults();
    StickPad::Moving = false;
    Headless::TearDown();
  }
};

// A step is 0.02 s, so 0.05 s is 2.5 steps and gives 2. As floats, 2.5 + 0.8 lands just under 3.3,
// where plain truncation would give 164 instead of 165.
TEST(RegistrySteps, SecondsBecomeWholePhysicsSteps) {
  struct Case {
    float seconds;
    int steps;
  };
  const Case cases[] = {
      {3.f, 150},          // invincibility
      {2.5f, 125},         // charge
      {2.5f + 0.8f, 165},  // a follower's charge with its cool-off, despite float rounding
      {0.8f, 40},
      {0.019f, 0},         // fractions of a step are dropped
      {0.05f, 2},
      {-1.f, 50},          // the magnitude counts
      {0.f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(core::fightreg::StepsFor(c.seconds), c.steps) << c.seconds;
}

TEST_F(Registry, ChangedValuesStayUntilRestored) {
  FightRegistry::Startskillpoint = 3;
  FightRegistry::PlayerAllSpeed = 0;
  SkillRegistry::playerbulletSpeed = 29;
  EndlessRegistry::maxGethero = 5;
  StickRegistry::taishou = 0.9f;
  FightRegistry::herobuffS[3][1] = 7;
  // a scene change does not reset the registry
  eng::ResetWorld();
  EXPECT_EQ(FightRegistry::Startskillpoint, 3);
  EXPECT_EQ(SkillRegistry::playerbulletSpeed, 29);

  core::fightreg::RestoreDefaults();
  EXPECT_EQ(FightRegistry::Startskillpoint, 0);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1);
  EXPECT_EQ(SkillRegistry::playerbulletSpeed, 15);
  EXPECT_EQ(EndlessRegistry::maxGethero, 40);
  EXPECT_FLOAT_EQ(StickRegistry::taishou, 0.5f);
  EXPECT_EQ(FightRegistry::herobuffS[3][1], 50);
  // This cell was not changed above, so it shows that the restore keeps the rest of the schedule
  // intact.
  EXPECT_EQ(FightRegistry::herobuffS[2][3], 2);
}

// Every value of the four lists is changed, then each is back at the default its list gives.
void Change(int& v) { v += 7; }
// The overload is picked by the field's type, so a listed type without one here fails to compile
// instead of being skipped.
void Change(int64_t& v) { v += 7; }
void Change(float& v) { v += 7; }
void Change(eng::Vec2& v) { v = v + eng::Vec2{7, 7}; }
// Shifting one cell is enough, because the check compares the whole schedule.
void Change(HeroBuffSchedule& v) { v[0][0] += 7; }

TEST_F(Registry, RestoreDefaultsPutsBackEveryListedValue) {
// Each list macro calls the macro it is given once per entry, so a value added to a list is tested
// without editing this test.
#define CHANGE_EV(type, n, ...) Change(FightRegistry::n);
#define CHANGE_SK(type, n, ...) Change(SkillRegistry::n);
#define CHANGE_EN(type, n, ...) Change(EndlessRegistry::n);
#define CHANGE_JOY(type, n, ...) Change(StickRegistry::n);
  FIGHT_REGISTRY_TUNING(CHANGE_EV)
  SKILL_REGISTRY_TUNING(CHANGE_SK)
  ENDLESS_REGISTRY_TUNING(CHANGE_EN)
  STICK_REGISTRY_TUNING(CHANGE_JOY)
  core::fightreg::RestoreDefaults();
// The default is taken as variadic arguments because a braced value with commas is split by the
// preprocessor. The inner braces give each expansion its own `listed`.
#define CHECK(owner, type, n, ...)                                  \
  {                                                                 \
    const type listed = __VA_ARGS__;                                \
    EXPECT_TRUE(owner::n == listed) << #owner "::" #n;              \
  }
#define CHECK_EV(type, n, ...) CHECK(FightRegistry, type, n, __VA_ARGS__)
#define CHECK_SK(type, n, ...) CHECK(SkillRegistry, type, n, __VA_ARGS__)
#define CHECK_EN(type, n, ...) CHECK(EndlessRegistry, type, n, __VA_ARGS__)
#define CHECK_JOY(type, n, ...) CHECK(StickRegistry, type, n, __VA_ARGS__)
  FIGHT_REGISTRY_TUNING(CHECK_EV)
  SKILL_REGISTRY_TUNING(CHECK_SK)
  ENDLESS_REGISTRY_TUNING(CHECK_EN)
  STICK_REGISTRY_TUNING(CHECK_JOY)
}

TEST_F(Registry, PositionCopyFollowsTheLeaderAndKeepsTheLastValueWithout) {
  // The other tests use only the statics; the copy needs a live component to run each frame.
  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  Frames(1);
  EXPECT_EQ(FightRegistry::playerPos, eng::Vec2(0, 0));  // no leader yet: origin

  eng::GameObject* rig = eng::CreateGameObject("PlayerRig");
  rig->transform().SetPosition({1, 2});
  eng::GameObject* leader = eng::CreateGameObject("Player", &rig->transform());
  leader->transform().SetLocalPosition({0.5f, -1});
  FightRegistry::playercq = leader;
  Frames(1);
  // World position is parent plus local: 1 + 0.5 = 1.5 and 2 - 1 = 1.
  EXPECT_FLOAT_EQ(FightRegistry::playerPos.x, 1.5f);
  EXPECT_FLOAT_EQ(FightRegistry::playerPos.y, 1.f);

  // Destroying the parent takes the leader with it. The reference then reads as empty although
  // nothing here clears it, and the last position stays.
  eng::Destroy(*rig);
  Frames(2);
  EXPECT_FALSE(FightRegistry::playercq);
  EXPECT_FLOAT_EQ(FightRegistry::playerPos.x, 1.5f);
}

TEST_F(Registry, ContainerMarkersRegisterByObjectName) {
  auto* bullets = eng::CreateGameObject("AllbulletS");
  bullets->AddComponent<ProjectileContainer>();
  auto* monsters = eng::CreateGameObject("AllmonsterS");
  monsters->AddComponent<ObjectContainer>();
  auto* others = eng::CreateGameObject("AllotherS");
  others->AddComponent<ObjectContainer>();
  auto* stray = eng::CreateGameObject("Monsters");
  // Same component as the two before it, but with a name that matches no slot. It is added after
  // them, so the checks below also show that it overwrites neither.
  stray->AddComponent<ObjectContainer>();
  auto* walls = eng::CreateGameObject("Allwalls");
  walls->AddComponent<WallContainer>();
  auto* heroes = eng::CreateGameObject("AllHeroS");
  heroes->AddComponent<CompanionContainer>();

  EXPECT_EQ(FightRegistry::allbulletS_Object, bullets);
  EXPECT_EQ(FightRegistry::AllmonsterS_Object, monsters);
  EXPECT_EQ(FightRegistry::AllotherS_Object, others);
  EXPECT_EQ(FightRegistry::Allwalls_Object, walls);
  // the companion container registers when it starts, not when it is created
  EXPECT_FALSE(FightRegistry::AllHeroS_Object);
  Frames(1);
  EXPECT_EQ(FightRegistry::AllHeroS_Object, heroes);
}

TEST_F(Registry, MonsterContainerCanStopEveryBodyBelowIt) {
  auto* monsters = eng::CreateGameObject("AllmonsterS");
  auto* marker = monsters->AddComponent<ObjectContainer>();
  eng::GameObject* m = eng::CreateGameObject("m", &monsters->transform());
  auto* body = m->AddComponent<eng::Rigidbody2D>();
  m->AddComponent<eng::CircleCollider2D>();
  Frames(2);
  // The velocity is set after the frames and no frame follows, so only the message can have
  // brought it to zero.
  body->SetVelocity({3, -2});
  monsters->SendMessage("AllMonsterRigbadyzero");
  EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
  (void)marker;
}

TEST_F(Registry, MoveTargetFollowsPadThenLeaderUnlessPinned) {
  auto* free = eng::CreateGameObject("target");
  free->AddComponent<MoveTarget>();
  auto* pinned = eng::CreateGameObject("pinned");
  // Pinning only cuts the link to the leader's position; the last check shows that a moving pad
  // still drives this target.
  pinned->AddComponent<MoveTarget>()->dengyuPlayer = true;
  pinned->transform().SetPosition({5, 5});

  Frames(2);  // before any fight: the origin
  EXPECT_EQ(free->transform().position(), eng::Vec2(0, 0));

  // Written directly: no registry component exists in this test to copy a leader's position over
  // it.
  FightRegistry::playerPos = {3, -1};
  Frames(2);
  EXPECT_EQ(free->transform().position(), eng::Vec2(3, -1));
  EXPECT_EQ(pinned->transform().position(), eng::Vec2(5, 5));

  StickPad::Moving = true;
  StickPad::newPos2 = {-2, 4};
  Frames(2);
  EXPECT_EQ(free->transform().position(), eng::Vec2(-2, 4));
  EXPECT_EQ(pinned->transform().position(), eng::Vec2(-2, 4));
}

}  // namespace
