// Death skills (the kind-1 split) and the laser boss's timetable.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/fight_fixture.h"
#include "monsters/laser_boss.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_skills.h"

namespace {

using test::MonsterFight;

class DeathSkillFight : public MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    LoadFight("TestArena");
  }
};

TEST_F(DeathSkillFight, AKindOneMonsterSplitsIntoTwoKindTwoMonstersAfterAFifthOfASecond) {
  MonsterHealth* big = Spawn(1, {2, 3});
  Frames(1);
  big->ImGOtoDead();
  Seconds(0.18);
  EXPECT_EQ(CountUnder(FightRegistry::AllmonsterS_Object, "NewMonster02"), 0);
  Seconds(0.04);
  EXPECT_EQ(CountUnder(FightRegistry::AllmonsterS_Object, "NewMonster02(Clone)"), 2);
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) {
    auto* hp = t->gameObject().GetComponent<MonsterHealth>();
    // The container can still hold the dead first monster, and children without a MonsterHealth,
    // so both are passed over.
    if (!hp || hp->Imdead) continue;
    EXPECT_EQ(hp->id, 2);
    EXPECT_EQ(t->position(), eng::Vec2(2, 3)) << "where the first one died";
    EXPECT_LT(t->localScale().x, 1.f) << "the small kind";
  }
  // Gives the skill object time to go and the new monsters time to set themselves up; their HP is
  // read only after these frames.
  Frames(2);
  EXPECT_EQ(CountUnder(FightRegistry::AllotherS_Object, "DeadSkill"), 0) << "the skill object removes itself";
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) {
    auto* hp = t->gameObject().GetComponent<MonsterHealth>();
    if (hp && !hp->Imdead) {
      EXPECT_EQ(hp->myHP, 2);
    }
  }
}

TEST_F(DeathSkillFight, OtherKindsLeaveNothingAndAMissingKindIsLogged) {
  // Each kind stands at its own x, so the monsters are not stacked on one spot. The wait after the
  // loop is longer than the 0.2 s a split takes, so a wrongly made monster would be counted.
  for (int kind = 2; kind <= 8; ++kind) {
    MonsterHealth* m = Spawn(kind, {float(kind), 0});
    Frames(1);
    m->ImGOtoDead();
  }
  Seconds(0.5);
  EXPECT_EQ(LiveMonsters(), 0);
  // Also shows that the log is free of this message before the next part, so the match further
  // down must come from the monster with id 0.
  EXPECT_FALSE(eng::Log::Contains("生命周期异常"));

  MonsterHealth* nameless = Spawn(1);
  Frames(1);
  // Changed after the first frame, so the set-up cannot overwrite it. The death skill then finds
  // no kind to act on: it logs the error, makes no monster and still removes itself.
  nameless->id = 0;
  nameless->ImGOtoDead();
  Seconds(0.3);
  EXPECT_TRUE(eng::Log::Contains("生命周期异常DeadSkill(Clone)"));
  EXPECT_EQ(LiveMonsters(), 0);
  EXPECT_EQ(CountUnder(FightRegistry::AllotherS_Object, "DeadSkill"), 0);
}

// The laser boss: what it fires, and when, from its creation.
class LaserBossFight : public MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    LoadFight("TestArena");
    // Steps of 0.02 s, so the boss's 0.5 s and 4.5 s intervals are whole numbers of frames (25 and
    // 225).
    frameTime = 1.f / 50;
  }
  // The object's name, with the "(Clone)" that instantiating adds, and the seconds from the
  // caller's starting time to the frame in which it was first seen.
  struct Shot {
    std::string what;
    double at;
  };
  // Runs the fight and notes every new object under the bullet container.
  std::vector<Shot> Watch(double seconds, double from) {
    std::vector<Shot> shots;
    std::vector<eng::Ref<eng::GameObject>> seen;
    double end = eng::Time::time + seconds;
    while (eng::Time::time < end) {
      // The container is looked at after each single frame, so a time can be late by up to one
      // frame, and an object made and destroyed within the same frame is not noted.
      Frames(1);
      for (eng::Transform* t : FightRegistry::allbulletS_Object->transform().children()) {
        eng::Ref<eng::GameObject> g = &t->gameObject();
        bool known = false;
        for (auto& s : seen) known = known || s == g;
        if (known) continue;
        seen.push_back(g);
        shots.push_back({t->gameObject().name, eng::Time::time - from});
      }
    }
    return shots;
  }
  // Times of the objects with exactly this name. Watch adds shots as they appear, so the result is
  // in ascending order.
  static std::vector<double> Times(const std::vector<Shot>& shots, const std::string& what) {
    std::vector<double> out;
    for (auto& s : shots)
      if (s.what == what) out.push_back(s.at);
    return out;
  }
};

// Over 60 s the warnings come at 15.1, 33.1 and 51.1 s and the beams at 19.6, 37.6 and 55.6 s. The
// rings come 22 s apart, so a third one would fall at 65.1 s, after the end.
TEST_F(LaserBossFight, FiresItsWarningLaserRingAndNormalAttacksOnTime) {
  FightRegistry::playerPos = {0, 6};
  Frames(1);
  double born = eng::Time::time;
  MonsterHealth* boss = Spawn(6);
  auto shots = Watch(60, born);

  auto warnings = Times(shots, "RayWarringLine(Clone)");
  auto rays = Times(shots, "Ray(Clone)");
  auto rings = Times(shots, "BossRing(Clone)");
  auto normals = Times(shots, "BossBullets(Clone)");
  const double tol = 0.05;
  // The sizes are asserted before the loops because the beam loop also indexes the warnings, which
  // needs one warning for each beam.
  ASSERT_EQ(warnings.size(), 3u);
  for (size_t i = 0; i < warnings.size(); ++i) EXPECT_NEAR(warnings[i], 15.1 + 18 * i, tol);
  ASSERT_EQ(rays.size(), 3u);
  for (size_t i = 0; i < rays.size(); ++i) EXPECT_NEAR(rays[i], warnings[i] + 4.5, tol);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_NEAR(rings[0], 21.1, tol);
  EXPECT_NEAR(rings[1], 43.1, tol);
  // normal attacks every 4.5 s from 0.5 s, skipped while a laser sequence runs (6 s)
  std::vector<double> expected;
  // Of the 14 times from 0.5 to 59 s, those at 18.5, 36.5 and 54.5 s fall inside a laser sequence,
  // which leaves 11 attacks to match.
  for (double t = 0.5; t < 60; t += 4.5) {
    bool inRay = false;
    for (double w : warnings) inRay = inRay || (t >= w - tol && t < w + 6 + tol);
    if (!inRay) expected.push_back(t);
  }
  ASSERT_EQ(normals.size(), expected.size());
  for (size_t i = 0; i < normals.size(); ++i) EXPECT_NEAR(normals[i], expected[i], tol);
  EXPECT_TRUE(boss->imBoss);
}

// Follows one laser sequence from the warning at 15.1 s. The waits add up to 15.2, 19.5, 19.8 and
// about 21.2 s, each placed just after the change it checks, so altering one moves the later ones.
TEST_F(LaserBossFight, SlowsItsTurnForTheWarningAndHoldsStillForTheBeam) {
  FightRegistry::playerPos = {0, 6};
  MonsterHealth* boss = Spawn(6);
  auto* move = boss->GetComponent<MonsterMovement>();
  auto* laser = boss->GetComponent<LaserBoss>();
  Seconds(15.2);
  EXPECT_TRUE(laser->imInRay);
  EXPECT_FLOAT_EQ(move->boosRotation, 0.04f);
  EXPECT_TRUE(move->canRotationBoss);
  ASSERT_TRUE(laser->warningLine);
  // Now at 19.5 s, past 15.1 + 4.2 = 19.3, when turning stops, but before the beam at 19.6.
  Seconds(4.3);
  EXPECT_FALSE(move->canRotationBoss) << "stops turning 4.2 s after the warning";
  Seconds(0.3);
  ASSERT_TRUE(laser->ray);
  EXPECT_TRUE(laser->ray->CompareTag("MonRay"));
  EXPECT_FALSE(laser->warningLine) << "the warning line is gone 4.5 s after it appeared";
  // the beam sticks to the boss
  boss->transform().SetPosition({1, 1});
  Frames(1);
  EXPECT_EQ(laser->ray->transform().position(), eng::Vec2(1, 1));
  // Now at about 21.2 s: the beam ended at 19.6 + 1.35 = 20.95 and the sequence at 15.1 + 6 =
  // 21.1, so the turning share is back to 0.05.
  Seconds(1.4);
  EXPECT_FALSE(laser->ray) << "the beam lasts 1.35 s";
  EXPECT_TRUE(move->canRotationBoss);
  EXPECT_FLOAT_EQ(move->boosRotation, 0.05f);
  EXPECT_FALSE(laser->imInRay);
}

TEST_F(LaserBossFight, PausedCountdownsFireNothingAndAKilledBossLeavesItsBeamInPlace) {
  MonsterHealth* boss = Spawn(6);
  auto* laser = boss->GetComponent<LaserBoss>();
  // This one flag holds back both the laser and the ring countdown. The 30 s watched would
  // otherwise include a warning at 15.1 s and a ring at 21.1 s.
  laser->rayIScd = true;
  auto shots = Watch(30, eng::Time::time);
  EXPECT_TRUE(Times(shots, "RayWarringLine(Clone)").empty());
  EXPECT_TRUE(Times(shots, "BossRing(Clone)").empty());
  EXPECT_FALSE(Times(shots, "BossBullets(Clone)").empty()) << "normal attacks do not count down";

  laser->rayIScd = false;
  // Shortens the countdown, so the warning line appears after about 1 s.
  laser->rayTimeCD = 1;
  Seconds(1.1);
  ASSERT_TRUE(laser->warningLine);
  // The test keeps its own reference because the boss, and its LaserBoss with it, is about to die;
  // after that the line must not be reached through laser.
  eng::Ref<eng::GameObject> line = laser->warningLine;
  eng::Vec2 where = line->transform().position();
  boss->ImGOtoDead();
  Seconds(0.5);
  ASSERT_TRUE(line) << "the warning line stays until its own time";
  EXPECT_EQ(line->transform().position(), where);
  // The line is now about 0.1 + 0.5 + 4.1 = 4.7 s old, past its 4.5 s.
  Seconds(4.1);
  EXPECT_FALSE(line);
}

TEST_F(LaserBossFight, BulletsWaitInvisiblyThenFlyAndVanishOnTheLeaderOrAfterSevenSeconds) {
  // Made without a boss, so the bullets are tested alone. The 90 degree turn points the group's up
  // axis to the left, which is why x falls and y stays the same.
  eng::GameObject* group = eng::Instantiate("Prefab/Monskills/BossBullets", {0, 0}, 90,
                                            &FightRegistry::allbulletS_Object->transform());
  std::vector<BossBullet*> bullets = group->GetComponentsInChildren<BossBullet>();
  ASSERT_EQ(bullets.size(), 3u);
  for (BossBullet* b : bullets) EXPECT_TRUE(b->gameObject().CompareTag("MonBullet"));
  BossBullet* middle = bullets[1];
  eng::Vec2 start = middle->transform().position();
  Frames(3);
  EXPECT_FALSE(middle->canFly);
  EXPECT_EQ(middle->transform().position(), start);
  Seconds(1.15);
  EXPECT_TRUE(middle->canFly);
  eng::Vec2 moved = middle->transform().position() - start;
  EXPECT_LT(moved.x, -4.f) << "flies along its own up axis, turned to the left";
  EXPECT_NEAR(moved.y, 0, 1e-3);
  eng::Ref<eng::GameObject> hit = &bullets[0]->gameObject();
  // Called directly in place of a collision, so no player object is needed.
  bullets[0]->TouchPlayer();
  Frames(2);
  EXPECT_FALSE(hit);
  eng::Ref<eng::GameObject> rest = &bullets[2]->gameObject();
  // Together with the waits above this makes about 7.25 s since creation, just past the 7 s limit.
  Seconds(6);
  EXPECT_FALSE(rest) << "gone 7 s after creation";
}

}  // namespace
