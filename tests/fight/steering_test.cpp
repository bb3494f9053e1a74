// The leader's steering: joystick and tilt speeds and thresholds, the trail, the charge and
// invincibility.
#include <gtest/gtest.h>

#include <cmath>

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "fight/follow_target.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "fight/leader_rig.h"
#include "support/headless.h"
#include "ui/hud/joystick.h"

namespace {

using eng::Vec2;
using fight::leadermath::JoyMotion;

// ---- joystick steering -------------------------------------------------------------------
TEST(JoystickSteering, SpeedsAndModesByDeflection) {
  core::fightreg::RestoreDefaults();
  struct Case {
    Vec2 hv;
    float P;
    JoyMotion::Kind kind;
    float speed;  // length of the velocity
  };
  const Case cases[] = {
      {{0, 0}, 1, JoyMotion::DriftForward, 2.f},         // released: forward drift
      {{0.0005f, 0}, 1, JoyMotion::DriftForward, 2.f},   // below the movement threshold
      {{0.01f, 0}, 1, JoyMotion::MoveRig, 2.f},          // weak deflections are raised to 0.5
      {{0.3f, -0.3f}, 1, JoyMotion::MoveRig, 2.f},
      {{0.5f, 0}, 1, JoyMotion::MoveRig, 2.59f},         // from 0.5 on: x 1.295
      {{0.6f, 0.8f}, 1, JoyMotion::MoveRig, 5.18f},      // full deflection
      {{1, 0}, 2.5f, JoyMotion::MoveRig, 12.95f},        // scaled by the run switch
      {{1, 0}, 0, JoyMotion::MoveRig, 0.f},              // frozen
      {{0, 0}, 0, JoyMotion::DriftForward, 0.f},
  };
  for (const Case& c : cases) {
    const JoyMotion m = fight::leadermath::JoystickMotion(c.hv, c.P);
    EXPECT_EQ(m.kind, c.kind) << c.hv.x << "," << c.hv.y << " P " << c.P;
    EXPECT_NEAR(m.velocity.magnitude(), c.speed, 1e-4) << c.hv.x << "," << c.hv.y << " P " << c.P;
    if (c.kind == JoyMotion::MoveRig && c.speed > 0) {  // along the deflection
      EXPECT_NEAR(Vec2::Angle(m.velocity, c.hv), 0, 1e-3);
    }
    if (c.kind == JoyMotion::DriftForward) {
      EXPECT_EQ(m.velocity.x, 0);
    }
  }
}

TEST(JoystickSteering, FacingNeedsClearDeflectionAndARunningGame) {
  struct Case {
    Vec2 hv;
    float P;
    bool turns;
  };
  const Case cases[] = {
      {{0.02f, 0}, 1, false},  // moves the rig (d > 0.001) but does not turn (d² ≤ 0.001)
      {{0.0316f, 0}, 1, false},
      {{0.0317f, 0}, 1, true},
      {{1, 0}, 1, true},
      {{1, 0}, 2.5f, true},
      {{1, 0}, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fight::leadermath::JoystickTurns(c.hv, c.P), c.turns) << c.hv.x;
}

// ---- tilt steering -----------------------------------------------------------------------
TEST(TiltSteering, EachAxisKeepsItsLastAcceptedReading) {
  core::fightreg::RestoreDefaults();
  Vec2 dir{};
  fight::leadermath::ReadTilt(dir, {0.1f, -0.2f});
  EXPECT_EQ(dir, Vec2(0.1f, -0.2f));
  fight::leadermath::ReadTilt(dir, {0.01f, 0.3f});  // x too small (flat): kept
  EXPECT_EQ(dir, Vec2(0.1f, 0.3f));
  fight::leadermath::ReadTilt(dir, {-0.5f, 0.02f});  // x beyond 0.35 g, y at the bound: both kept
  EXPECT_EQ(dir, Vec2(0.1f, 0.3f));
  fight::leadermath::ReadTilt(dir, {-0.34f, -0.021f});
  EXPECT_EQ(dir, Vec2(-0.34f, -0.021f));
}

TEST(TiltSteering, SpeedsByTiltMagnitude) {
  core::fightreg::RestoreDefaults();
  struct Case {
    Vec2 dir;
    float P;
    float speed;
    bool normalUpdated;
  };
  const Case cases[] = {
      {{0.01f, 0.01f}, 1, 0.f, false},   // inside the dead zone: no movement
      {{0.03f, 0}, 1, 3.256f, true},     // weak tilts are raised to 0.22: 3.26 units/s
      {{0.2f, 0}, 1, 3.256f, true},
      {{0.22f, 0}, 1, 3.256f, true},     // from 0.22 on: 14.8 x t
      {{0.3f, 0.3f}, 1, 14.8f * 0.42426f, true},
      {{0.3f, 0}, 0, 0.f, true},         // frozen
  };
  for (const Case& c : cases) {
    Vec2 normal{9, 9};
    const Vec2 vel = fight::leadermath::TiltVelocity(c.dir, normal, c.P);
    EXPECT_NEAR(vel.magnitude(), c.speed, 1e-3) << c.dir.x << "," << c.dir.y;
    EXPECT_EQ(normal == c.dir, c.normalUpdated) << c.dir.x << "," << c.dir.y;
    if (c.speed > 0) {
      EXPECT_NEAR(Vec2::Angle(vel, c.dir), 0, 1e-3);
    }
  }
}

TEST(TiltSteering, HeadingFromTiltOrKept) {
  core::fightreg::RestoreDefaults();
  EXPECT_NEAR(fight::leadermath::TiltHeading({0, 0.2f}, 33), 0, 1e-4);     // tilted forward: up
  EXPECT_NEAR(fight::leadermath::TiltHeading({-0.2f, 0}, 33), 90, 1e-4);   // tilted left: +90
  EXPECT_NEAR(fight::leadermath::TiltHeading({0.1f, -0.1f}, 33), -135, 1e-3);
  EXPECT_EQ(fight::leadermath::TiltHeading({0.05f, 0.05f}, 33), 33);       // below siqu: kept
}

// ---- the trail -----------------------------------------------------------------------------
TEST(Trail, CompanionsSitHalfAUnitApartAlongABentPath) {
  // newest first: 1 unit up from (0,0) in 0.25 steps, then 2 units right from (0,1) in 0.4 steps
  std::deque<Vec2> track;
  for (int i = 5; i >= 1; --i) track.push_back({0.4f * i, 1});  // (2,1) newest .. (0.4,1)
  for (int i = 4; i >= 0; --i) track.push_back({0, 0.25f * i}); // (0,1) .. (0,0) oldest
  const auto at = fight::leadermath::TrailPositions(track, 6);
  ASSERT_EQ(at.size(), 6u);
  const Vec2 want[] = {{2, 1}, {1.5f, 1}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(at[i].x, want[i].x, 1e-4) << i;
    EXPECT_NEAR(at[i].y, want[i].y, 1e-4) << i;
  }
  // not on the straight line from the head: companion 5 is 2.5 along the path, 2.06 away
  EXPECT_NEAR(Vec2::Distance(at[0], at[5]), std::sqrt(4.25f), 1e-4);
}

TEST(Trail, ShortPathsAndEmptyChains) {
  std::deque<Vec2> track = {{0, 3}, {0, 2}, {0, 1}};  // 2 units of path
  const auto at = fight::leadermath::TrailPositions(track, 7);
  ASSERT_EQ(at.size(), 7u);
  EXPECT_EQ(at[4], Vec2(0, 1));  // exactly at the end: 2.0 along
  EXPECT_EQ(at[5], Vec2(0, 2));  // past the end: the second-oldest point
  EXPECT_EQ(at[6], Vec2(0, 2));
  EXPECT_TRUE(fight::leadermath::TrailPositions(track, 0).empty());
  EXPECT_TRUE(fight::leadermath::TrailPositions({}, 3).empty());
  // a single point: everyone waits on it
  EXPECT_EQ(fight::leadermath::TrailPositions({{1, 1}}, 2), (std::vector<Vec2>{{1, 1}, {1, 1}}));
}

}  // namespace

// ---- the leader component ------------------------------------------------------------------
namespace {

class Leader : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    frameTime = 0.02f;  // one physics step per frame
    core::fightreg::RestoreDefaults();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    fight::leaderrig::RegisterTemplates();
    leader = fight::leaderrig::BuildLeaderRig();
    mv = leader->GetComponent<LeaderMovement>();
    Frames(1);  // everything has started: from here each frame is one physics step
  }
  void TearDown() override {
    core::fightreg::RestoreDefaults();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    eng::Input::Reset();
    Headless::TearDown();
  }
  void Stick(Vec2 hv) {
    JoyStick::h = hv.x;
    JoyStick::v = hv.y;
    JoyStick::angle = hv.sqrMagnitude() > 0 ? Vec2::SignedAngle({0, 1}, hv) : 0;
  }
  Vec2 Pos() const { return leader->transform().position(); }
  Vec2 RigPos() const { return leader->transform().parent()->position(); }
  size_t Effects() const { return eng::FindObjectsOfType<StickToTarget>().size(); }
  bool HitOn() const { return mv->myhitMon->GetComponent<eng::Collider2D>()->enabled(); }
  bool AttackOn() const { return mv->myAttMon->GetComponent<eng::Collider2D>()->enabled(); }
  float AttackRadius() const { return mv->myAttMon->GetComponent<eng::CircleCollider2D>()->radius; }
  eng::GameObject* leader = nullptr;
  LeaderMovement* mv = nullptr;
};

TEST_F(Leader, PublishesItselfWhenCreated) {
  EXPECT_EQ(FightRegistry::playercq, leader);
  EXPECT_EQ(FightRegistry::playerFollowpos.get(), leader->transform().Find("followPos") ?
                                                   &leader->transform().Find("followPos")->gameObject() : nullptr);
  EXPECT_EQ(mv->myfatherTransform.get(), &leader->transform().parent()->gameObject());
}

TEST_F(Leader, StickMovesTheRigAndTurnsTheLeader) {
  Stick({1, 0});  // full right
  Frames(50);
  EXPECT_NEAR(RigPos().x, 5.18f, 0.02f);
  EXPECT_NEAR(leader->transform().rotation(), -90, 1e-3);
  EXPECT_EQ(leader->transform().localPosition(), Vec2(0, 0));  // the leader rides on the rig
}

TEST_F(Leader, ReleasedStickDriftsAlongTheLastFacing) {
  Stick({-1, 0});  // full left: facing +90
  Frames(1);
  const Vec2 start = Pos();
  Stick({0, 0});
  Frames(50);
  EXPECT_NEAR(Pos().x - start.x, -2.f, 0.02f);
  EXPECT_NEAR(Pos().y - start.y, 0.f, 1e-3);
  EXPECT_NEAR(leader->transform().rotation(), 90, 1e-3);
}

TEST_F(Leader, FrozenLeaderStandsStillFacingUp) {
  Stick({1, 0});
  Frames(5);
  FightRegistry::PlayerAllSpeed = 0;
  const Vec2 start = Pos();
  Frames(20);
  EXPECT_EQ(Pos(), start);
  EXPECT_EQ(leader->transform().rotation(), 0);
}

TEST_F(Leader, TiltModeSteersByTheAccelerometerAndKeepsTheLastReading) {
  mv->zhongli = true;
  eng::Input::InjectAcceleration({0.2f, 0, -0.98f});  // tilted to the right
  Frames(51);
  EXPECT_NEAR(RigPos().x, 3.256f, 0.1f);  // weak tilt raised to 0.22: 3.26 units/s
  EXPECT_NEAR(RigPos().y, 0, 1e-3);
  EXPECT_NEAR(leader->transform().rotation(), -90, 1e-3);  // the heading update turned it
  // laid flat: the last accepted reading keeps it going
  eng::Input::InjectAcceleration({0, 0, -1});
  const float x = RigPos().x;
  Frames(25);
  EXPECT_NEAR(RigPos().x - x, 3.256f / 2, 0.1f);
  // tilted past 0.35 g: ignored, no faster
  eng::Input::InjectAcceleration({0.6f, 0, -0.8f});
  const float x2 = RigPos().x;
  Frames(25);
  EXPECT_NEAR(RigPos().x - x2, 3.256f / 2, 0.1f);
}

TEST_F(Leader, InvincibilityRenewsOnlyItsClock) {
  ASSERT_TRUE(HitOn());
  mv->NowInvincible();
  EXPECT_TRUE(mv->imWUDI);
  EXPECT_EQ(mv->wudiTime, 150);
  EXPECT_FALSE(HitOn());
  Frames(1);
  EXPECT_EQ(Effects(), 2u);  // shield and shine
  Frames(99);
  EXPECT_EQ(mv->wudiTime, 50);
  mv->NowInvincible();  // renewal: 3 s from now, no new effects
  EXPECT_EQ(mv->wudiTime, 150);
  Frames(1);
  EXPECT_EQ(Effects(), 2u);
  Frames(149);  // clock runs down to 0
  EXPECT_TRUE(mv->imWUDI);
  Frames(1);  // the next step ends it
  EXPECT_FALSE(mv->imWUDI);
  EXPECT_TRUE(HitOn());
  Frames(1);
  EXPECT_EQ(Effects(), 0u);
}

TEST_F(Leader, ChargeTransitions) {
  // idle -> charging
  EXPECT_EQ(mv->chongfengStartSize, fight::leaderrig::kAttackRadius);
  EXPECT_FALSE(AttackOn());
  mv->Nowcharge();
  EXPECT_EQ(mv->imCharge, 1);
  EXPECT_EQ(mv->chargeTime, 125);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 2.5f);
  EXPECT_TRUE(AttackOn());
  EXPECT_FALSE(HitOn());
  EXPECT_EQ(AttackRadius(), fight::leaderrig::kAttackRadius);  // no size bonus
  Frames(1);
  EXPECT_EQ(Effects(), 2u);  // shock and glow

  // charging -> charging: full duration again, same speed, one shock effect
  Frames(60);
  mv->Nowcharge();
  EXPECT_EQ(mv->chargeTime, 125);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 2.5f);
  Frames(1);
  EXPECT_EQ(Effects(), 2u);

  // charging -> cooling off when the clock runs out
  Frames(124);
  EXPECT_EQ(mv->imCharge, 1);
  Frames(1);
  EXPECT_EQ(mv->imCharge, 2);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1);
  EXPECT_FALSE(AttackOn());
  EXPECT_FALSE(HitOn());  // the cool-off cannot be hit
  Frames(1);
  EXPECT_EQ(Effects(), 1u);  // the glow stays through the cool-off

  // cooling off -> idle 0.8 s later
  Frames(39);
  EXPECT_EQ(mv->imCharge, 2);
  Frames(2);
  EXPECT_EQ(mv->imCharge, 0);
  EXPECT_TRUE(HitOn());
  Frames(1);
  EXPECT_EQ(Effects(), 0u);
}

TEST_F(Leader, EffectsShowTheirLooks) {
  mv->NowInvincible();
  auto* shield = mv->mywudi_chong_effect01->GetComponent<eng::Animator>();
  auto* shine = mv->mywudi_chong_effect02->GetComponent<eng::Animator>();
  EXPECT_TRUE(shield->GetBool("unbreakable_shield"));
  EXPECT_EQ(shield->GetInteger("sortingOrder"), 25);
  EXPECT_TRUE(shine->GetBool("unbreakable_shine"));
  EXPECT_EQ(mv->mywudi_chong_effect01->transform().localScale(), Vec2(0.65f, 0.65f));
  EXPECT_EQ(mv->mywudi_chong_effect01->transform().parent(), nullptr);
  Frames(1);
  EXPECT_EQ(mv->mywudi_chong_effect01->transform().position(), Pos());  // it follows the leader

  mv->Nowcharge();
  auto* shock = mv->mywudi_chong_effect01->GetComponent<eng::Animator>();
  EXPECT_TRUE(shock->IsTriggerSet("charge_shock"));
  EXPECT_NEAR(shock->speed, 6.66f / 2.5f, 1e-5);
  EXPECT_EQ(mv->mywudi_chong_effect01->transform().parent(), &leader->transform());
  EXPECT_NEAR(mv->mywudi_chong_effect01->transform().localScale().x, 0.65f, 1e-6);
  EXPECT_TRUE(mv->mywudi_chong_effect02->GetComponent<eng::Animator>()->GetBool("charge_glow"));
}

TEST_F(Leader, ChargeResumedFromCoolOffIsNotEndedByThePendingCoolOff) {
  mv->Nowcharge();
  Frames(127);
  ASSERT_EQ(mv->imCharge, 2);
  mv->Nowcharge();  // cooling off -> charging; the old glow stays
  EXPECT_EQ(mv->imCharge, 1);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 2.5f);
  Frames(60);  // past the old cool-off's end
  EXPECT_EQ(mv->imCharge, 1);
  EXPECT_EQ(Effects(), 2u);
}

TEST_F(Leader, ChargeMovesTheLeaderAlongItsFacingAtTenUnits) {
  Stick({0, 1});
  Frames(1);
  mv->Nowcharge();
  const Vec2 start = Pos(), rigStart = RigPos();
  Frames(50);
  EXPECT_NEAR(Pos().y - start.y, 10.f, 0.05f);
  EXPECT_EQ(RigPos(), rigStart);  // the rig is not what moves
}

TEST_F(Leader, ChargeWhileInvincibleEndsInvincibility) {
  mv->NowInvincible();
  Frames(1);
  mv->Nowcharge();
  EXPECT_FALSE(mv->imWUDI);
  EXPECT_EQ(mv->imCharge, 1);
  EXPECT_FALSE(HitOn());  // still off: now for the charge
  Frames(1);
  EXPECT_EQ(Effects(), 2u);  // the shield and shine went, the shock and glow came
}

TEST_F(Leader, CancelChargeFromEveryState) {
  for (int steps : {0, 30, 127}) {  // charging, still charging, cooling off
    mv->Nowcharge();
    Frames(steps);
    mv->CancelCharge();
    EXPECT_EQ(mv->imCharge, 0) << steps;
    EXPECT_EQ(mv->chargeTime, 0) << steps;
    EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1) << steps;
    EXPECT_TRUE(HitOn()) << steps;
    EXPECT_FALSE(AttackOn()) << steps;
    Frames(50);  // a pending cool-off end does nothing
    EXPECT_EQ(mv->imCharge, 0) << steps;
    EXPECT_EQ(Effects(), 0u) << steps;
  }
}

TEST_F(Leader, TrailLaysCompanionsAndTrimsThePath) {
  auto* hsObj = eng::CreateGameObject("HeroSystem");
  auto* hs = hsObj->AddComponent<HeroSystem>();
  Frames(1);
  ASSERT_EQ(HeroSystem::_me.get(), hs);
  hs->StopAllCoroutines();  // no chain build: this test lays its own chain
  for (int i = 0; i < 3; ++i) hs->bugsList.push_back(eng::CreateGameObject("bug"));
  for (int i = 0; i < 150; ++i) hs->movingTrack.push_back({0, -0.05f * i});
  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  Stick({1, 0});
  Frames(30);
  EXPECT_EQ(hs->movingTrack.size(), 150u);  // one in, one out each step
  // each step lays the chain on the path recorded so far, then records the leader
  const auto want = fight::leadermath::TrailPositions(hs->movingTrack, 3);
  Frames(1);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hs->bugsList[i]->transform().position(), want[i]) << i;
  EXPECT_NEAR(Vec2::Distance(want[0], want[1]), 0.5f, 1e-4);  // a straight stretch of path

  FightRegistry::PlayerAllSpeed = 0;  // frozen: no trail, the path stays as it is
  const auto frozen = hs->movingTrack;
  Frames(5);
  EXPECT_EQ(hs->movingTrack, frozen);
}

}  // namespace
