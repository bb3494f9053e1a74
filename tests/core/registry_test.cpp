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

class Registry : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    core::fightreg::RestoreDefaults();
    KuaiBack::Moving = false;
    KuaiBack::newPos2 = {};
  }
  void TearDown() override {
    core::fightreg::RestoreDefaults();
    KuaiBack::Moving = false;
    Headless::TearDown();
  }
};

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
  eventhings::Startskillpoint = 3;
  eventhings::PlayerAllSpeed = 0;
  everSkillS::playerbulletSpeed = 29;
  everEndless::maxGethero = 5;
  joy_Controller::taishou = 0.9f;
  eventhings::herobuffS[3][1] = 7;
  // a scene change does not reset the registry
  eng::ResetWorld();
  EXPECT_EQ(eventhings::Startskillpoint, 3);
  EXPECT_EQ(everSkillS::playerbulletSpeed, 29);

  core::fightreg::RestoreDefaults();
  EXPECT_EQ(eventhings::Startskillpoint, 0);
  EXPECT_EQ(eventhings::PlayerAllSpeed, 1);
  EXPECT_EQ(everSkillS::playerbulletSpeed, 15);
  EXPECT_EQ(everEndless::maxGethero, 40);
  EXPECT_FLOAT_EQ(joy_Controller::taishou, 0.5f);
  EXPECT_EQ(eventhings::herobuffS[3][1], 50);
  EXPECT_EQ(eventhings::herobuffS[2][3], 2);
}

// Every value of the four lists is changed, then each is back at the default its list gives.
void Change(int& v) { v += 7; }
void Change(int64_t& v) { v += 7; }
void Change(float& v) { v += 7; }
void Change(eng::Vec2& v) { v = v + eng::Vec2{7, 7}; }
void Change(HeroBuffSchedule& v) { v[0][0] += 7; }

TEST_F(Registry, RestoreDefaultsPutsBackEveryListedValue) {
#define CHANGE_EV(type, n, ...) Change(eventhings::n);
#define CHANGE_SK(type, n, ...) Change(everSkillS::n);
#define CHANGE_EN(type, n, ...) Change(everEndless::n);
#define CHANGE_JOY(type, n, ...) Change(joy_Controller::n);
  EVENTHINGS_TUNING(CHANGE_EV)
  EVERSKILLS_TUNING(CHANGE_SK)
  EVERENDLESS_TUNING(CHANGE_EN)
  JOY_TUNING(CHANGE_JOY)
  core::fightreg::RestoreDefaults();
#define CHECK(owner, type, n, ...)                                  \
  {                                                                 \
    const type listed = __VA_ARGS__;                                \
    EXPECT_TRUE(owner::n == listed) << #owner "::" #n;              \
  }
#define CHECK_EV(type, n, ...) CHECK(eventhings, type, n, __VA_ARGS__)
#define CHECK_SK(type, n, ...) CHECK(everSkillS, type, n, __VA_ARGS__)
#define CHECK_EN(type, n, ...) CHECK(everEndless, type, n, __VA_ARGS__)
#define CHECK_JOY(type, n, ...) CHECK(joy_Controller, type, n, __VA_ARGS__)
  EVENTHINGS_TUNING(CHECK_EV)
  EVERSKILLS_TUNING(CHECK_SK)
  EVERENDLESS_TUNING(CHECK_EN)
  JOY_TUNING(CHECK_JOY)
}

TEST_F(Registry, PositionCopyFollowsTheLeaderAndKeepsTheLastValueWithout) {
  eng::CreateGameObject("eventhings")->AddComponent<eventhings>();
  Frames(1);
  EXPECT_EQ(eventhings::playerPos, eng::Vec2(0, 0));  // no leader yet: origin

  eng::GameObject* rig = eng::CreateGameObject("PlayerRig");
  rig->transform().SetPosition({1, 2});
  eng::GameObject* leader = eng::CreateGameObject("Player", &rig->transform());
  leader->transform().SetLocalPosition({0.5f, -1});
  eventhings::playercq = leader;
  Frames(1);
  EXPECT_FLOAT_EQ(eventhings::playerPos.x, 1.5f);
  EXPECT_FLOAT_EQ(eventhings::playerPos.y, 1.f);

  eng::Destroy(*rig);
  Frames(2);
  EXPECT_FALSE(eventhings::playercq);
  EXPECT_FLOAT_EQ(eventhings::playerPos.x, 1.5f);
}

TEST_F(Registry, ContainerMarkersRegisterByObjectName) {
  auto* bullets = eng::CreateGameObject("AllbulletS");
  bullets->AddComponent<AllbulletS>();
  auto* monsters = eng::CreateGameObject("AllmonsterS");
  monsters->AddComponent<AllmonsterS>();
  auto* others = eng::CreateGameObject("AllotherS");
  others->AddComponent<AllmonsterS>();
  auto* stray = eng::CreateGameObject("Monsters");
  stray->AddComponent<AllmonsterS>();
  auto* walls = eng::CreateGameObject("Allwalls");
  walls->AddComponent<Allwalls>();
  auto* heroes = eng::CreateGameObject("AllHeroS");
  heroes->AddComponent<AllHeroS>();

  EXPECT_EQ(eventhings::allbulletS_Object, bullets);
  EXPECT_EQ(eventhings::AllmonsterS_Object, monsters);
  EXPECT_EQ(eventhings::AllotherS_Object, others);
  EXPECT_EQ(eventhings::Allwalls_Object, walls);
  // the companion container registers when it starts, not when it is created
  EXPECT_FALSE(eventhings::AllHeroS_Object);
  Frames(1);
  EXPECT_EQ(eventhings::AllHeroS_Object, heroes);
}

TEST_F(Registry, MonsterContainerCanStopEveryBodyBelowIt) {
  auto* monsters = eng::CreateGameObject("AllmonsterS");
  auto* marker = monsters->AddComponent<AllmonsterS>();
  eng::GameObject* m = eng::CreateGameObject("m", &monsters->transform());
  auto* body = m->AddComponent<eng::Rigidbody2D>();
  m->AddComponent<eng::CircleCollider2D>();
  Frames(2);
  body->SetVelocity({3, -2});
  monsters->SendMessage("AllMonsterRigbadyzero");
  EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
  (void)marker;
}

TEST_F(Registry, MoveTargetFollowsPadThenLeaderUnlessPinned) {
  auto* free = eng::CreateGameObject("target");
  free->AddComponent<MoveTarget>();
  auto* pinned = eng::CreateGameObject("pinned");
  pinned->AddComponent<MoveTarget>()->dengyuPlayer = true;
  pinned->transform().SetPosition({5, 5});

  Frames(2);  // before any fight: the origin
  EXPECT_EQ(free->transform().position(), eng::Vec2(0, 0));

  eventhings::playerPos = {3, -1};
  Frames(2);
  EXPECT_EQ(free->transform().position(), eng::Vec2(3, -1));
  EXPECT_EQ(pinned->transform().position(), eng::Vec2(5, 5));

  KuaiBack::Moving = true;
  KuaiBack::newPos2 = {-2, 4};
  Frames(2);
  EXPECT_EQ(free->transform().position(), eng::Vec2(-2, 4));
  EXPECT_EQ(pinned->transform().position(), eng::Vec2(-2, 4));
}

}  // namespace
