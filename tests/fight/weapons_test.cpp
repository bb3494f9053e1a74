// Companions' weapons: what each kind hits and how hard, the search and target rules, and the
// monsters' status effects that weapons cause.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/containers.h"
#include "core/layers.h"
#include "core/registry.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "fight/field_skills.h"
#include "core/fight_tables.h"
#include "fight/hero_controller.h"
#include "fight/player_bullets.h"
#include "fight/weapon_shooter.h"
#include "fight/special_bullets.h"
#include "fight/weapon_templates.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_status.h"
#include "monsters/monster_templates.h"
#include "support/headless.h"

namespace {

// Weapon kind k at level l hits for 10k + l, every 0.5 s, searching 3 units, areas at 100 %,
// two lightning jumps.
std::string WeaponTable(bool withKind1 = true) {
  // Every row differs only in id, level and attPoint. Kind 4 at level 1, for example, comes out as
  // "4,w4,1,41,0.5,3,100,2". The tests below take their expected damage from this rule, so a
  // changed formula changes them too.
  std::ostringstream out;
  out << "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
  for (int k = 1; k <= 15; ++k) {
    // Only kind 1 can be left out; the other fourteen kinds keep their rows, so a test can have a
    // shooter whose own row is missing from a filled table.
    if (k == 1 && !withKind1) continue;
    for (int l = 0; l <= 3; ++l) out << k << ",w" << k << "," << l << "," << 10 * k + l << ",0.5,3,100,2\n";
  }
  return out.str();
}

// Each test gets a world with the templates registered, a known weapon table and the two
// containers for bullets and monsters. Two tests call SetUp again after clearing the world, so it
// has to stay callable more than once within a test.
class Weapons : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    fight::weapons::RegisterWeaponTemplates();
    monsters::RegisterMonsterTemplates();
    // The tables are reached through static calls and not through the world, so old rows are
    // cleared before the read, and TearDown clears them again for the next suite.
    FightTables::ClearTables();
    FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, WeaponTable());
    eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
    // Monster() hangs its targets under FightRegistry::AllmonsterS_Object, so this container must
    // exist before the first target is made.
    eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
    FightRegistry::PlayerAllSpeed = 1;
    WeaponShooter::skillcanshoot = false;
  }
  void TearDown() override {
    Headless::TearDown();
    FightTables::ClearTables();
  }

  // A companion of a kind and grade at a place, facing up.
  WeaponShooter* Shooter(int kind, int grade, eng::Vec2 at = {0, 0}) {
    // Kind and grade are written to the controller before AttachTo, so the shooter is attached to
    // a companion that already knows both.
    eng::GameObject* g = eng::CreateGameObject("bug");
    g->layer = core::layers::Hero;
    g->transform().SetPosition(at);
    auto* hc = g->AddComponent<CompanionController>();
    hc->heroID = kind;
    hc->heroLv = grade;
    return WeaponShooter::AttachTo(*g);
  }
  // A plain monster target that keeps the hit points it is given.
  MonsterHealth* Monster(eng::Vec2 at, int64_t hp = 100000, int kind = 1, bool boss = false) {
    // The raw pointer is only good while the monster lives. Tests in which a weapon may destroy
    // the target store the result in an eng::Ref, which tests false once the object is gone.
    eng::GameObject* g = eng::CreateGameObject("target", &FightRegistry::AllmonsterS_Object->transform());
    g->tag = "Monster";
    g->transform().SetPosition(at);
    auto* rb = g->AddComponent<eng::Rigidbody2D>();
    // A kinematic body is not moved by forces or contacts, so the distances chosen in the tests
    // hold until game code or the test itself moves the target.
    rb->SetKinematic(true);
    // This radius adds to the reach of a search circle. A small circle of 0.2 touches a monster up
    // to 0.2 + 0.35 = 0.55 away, so one at 0.3 is touched and one at 2 is not.
    g->AddComponent<eng::CircleCollider2D>()->radius = 0.35f;
    auto* m = g->AddComponent<MonsterHealth>();
    m->id = kind;
    m->imRonghe = true;
    m->myHP = m->MaxmyHP = hp;
    m->imBoss = boss;
    g->AddComponent<MonsterStatus>();
    return m;
  }
  // A destroyed monster counts as having lost everything. The default start fits the default hit
  // points of Monster(); a target made with other hit points needs its own value of from.
  static int64_t Lost(const eng::Ref<MonsterHealth>& m, int64_t from = 100000) { return m ? from - m->myHP : from; }
};

// ---- every kind against a monster in range -------------------------------------------------------
struct KindCase {
  int kind;
  float distance;  // of the monster straight ahead
  float seconds;
  // The table gives 10 * kind + 1 at grade 1, so kind 7 is listed with 71.
  int perHit;      // damage of one hit at grade 1 (0: only "some damage")
};
class EveryKind : public Weapons, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, HitsAMonsterInRangeInWholeHits) {
  const KindCase c = GetParam();
  Shooter(c.kind, 1);
  // The Ref turns empty if the target is destroyed, which lets the ASSERT below stop the test
  // before the hit points are read.
  eng::Ref<MonsterHealth> m = Monster({0, c.distance});
  Seconds(c.seconds);
  ASSERT_TRUE(m) << "the target should survive 100000 damage";
  const int64_t lost = Lost(m);
  EXPECT_GT(lost, 0) << "kind " << c.kind << " never hit";
  if (c.perHit > 0) {
    // The remainder proves whole hits without fixing how many landed in the time: two hits of kind
    // 4 cost 82, and 82 % 41 is 0, while a scaled or split hit would leave a rest.
    EXPECT_EQ(lost % c.perHit, 0) << "kind " << c.kind << " lost " << lost;
  }
}
// Kinds 12 and 15 are absent because they merge or swallow a plain monster instead of leaving it
// to be measured; they have tests of their own below. Kinds 8, 9, 10 and 14 get a nearer target
// than the rest.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindCase{1, 2, 2, 11}, KindCase{2, 2, 2, 21}, KindCase{3, 2, 2, 31},
                                           KindCase{4, 2, 2, 41}, KindCase{5, 2, 2, 51}, KindCase{6, 2, 2, 61},
                                           KindCase{7, 2, 4, 71}, KindCase{8, 1.5f, 3, 81}, KindCase{9, 1, 2, 91},
                                           KindCase{10, 1, 2, 101}, KindCase{11, 2, 2, 111},
                                           KindCase{13, 2, 2, 131}, KindCase{14, 1, 2, 141}),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

TEST_F(Weapons, GradeRaisesTheDamageOfAShot) {
  Shooter(1, 3);
  eng::Ref<MonsterHealth> m = Monster({0, 2});
  Seconds(1.5);
  ASSERT_GT(Lost(m), 0);
  // Grade 3 of kind 1 hits for 10 * 1 + 3 = 13, where grade 1 would take steps of 11.
  EXPECT_EQ(Lost(m) % 13, 0);
}

// ---- search and target rules -------------------------------------------------------------------
TEST_F(Weapons, SearchCircleGrowsOnceAndShrinksOnATarget) {
  WeaponShooter* s = Shooter(1, 1);
  Frames(3);
  EXPECT_NEAR(s->myCircleCollider2D->radius, 0.2f + 3, 1e-4);  // MinSeekEnemy + shotRange, and stays
  // Ten more frames without a monster must leave the radius at 3.2, which shows that the range is
  // added once and not on every step.
  Frames(10);
  EXPECT_NEAR(s->myCircleCollider2D->radius, 3.2f, 1e-4);
  // At distance 2 the monster lies inside the grown circle but outside the small one, so finding
  // it depends on the growth.
  Monster({0, 2});
  Seconds(0.3);
  EXPECT_TRUE(s->traget);
  EXPECT_NEAR(s->myCircleCollider2D->radius, 0.2f, 1e-4);
}

TEST_F(Weapons, FirstReportedMonsterBecomesTheTargetAndFarTargetsAreDropped) {
  WeaponShooter* s = Shooter(1, 1);
  // The circle gets time to grow before any monster exists, so the order in which the two are
  // created decides which is reported first.
  Frames(3);
  // This one is about 1.12 away and the next 0.9, so a search for the nearest would choose the
  // other and fail the check.
  MonsterHealth* first = Monster({0.5f, 1});
  Monster({0, 0.9f});  // nearer, but reported second
  Frames(3);
  ASSERT_TRUE(s->traget);
  EXPECT_EQ(s->traget.get(), &first->gameObject());
  // a target beyond 3.2 units is forgotten at the next check
  first->transform().SetPosition({0, 10});
  Seconds(1);
  // Only the loss of the first target is checked, not an empty target, because the second monster
  // is still in range and may take its place.
  EXPECT_NE(s->traget.get(), &first->gameObject());
}

TEST_F(Weapons, MissingTableRowLeavesTheCircleSmallAndFiresOnlyAtTouchingMonsters) {
  // The default table from SetUp is replaced before the shooter is made, so the shooter never
  // meets a row for kind 1.
  FightTables::ClearTables();
  FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, WeaponTable(false));
  WeaponShooter* s = Shooter(1, 1);
  eng::Ref<MonsterHealth> m = Monster({0, 2});
  Seconds(1);
  EXPECT_NEAR(s->myCircleCollider2D->radius, 0.2f, 1e-4);
  EXPECT_FALSE(s->traget);
  EXPECT_EQ(Lost(m), 0);
}

TEST_F(Weapons, KindNineFiresOneOrbitForLifeAndKindFourteenNeverStops) {
  Shooter(9, 2);
  Monster({0, 1});
  Seconds(3);
  // At one attack every 0.5 s, three seconds would leave room for several shots, yet a single
  // orbiting bullet may exist.
  EXPECT_EQ(eng::FindObjectsOfType<BallBullet>().size(), 1u);
  // Five units to the side, this shooter cannot reach the first monster, which is about 5.1 away,
  // so m2 is its only possible target.
  WeaponShooter* z = Shooter(14, 1, {5, 0});
  eng::Ref<MonsterHealth> m2 = Monster({5, 1});
  Seconds(0.5);
  ASSERT_TRUE(z->traget);
  // The target is removed while the shooter is firing; the next half second shows whether the
  // firing depends on it.
  eng::Destroy(&m2->gameObject());
  Seconds(0.5);
  // the zones keep coming every 0.15 s with the target gone
  size_t before = eng::FindObjectsOfType<ZoneBullet>().size();
  EXPECT_GT(before, 2u);
  EXPECT_EQ(z->attProcess, 3);
}

TEST_F(Weapons, KindZeroAndUnknownKindsLogAndFireNothing) {
  Shooter(0, 1);
  // The table ends at kind 15 and starts at kind 1, so neither shooter has a row.
  Shooter(16, 1, {4, 0});
  // with no weapon row the search circle stays small: the monsters touch it
  Monster({0, 0.3f});
  Monster({4, 0.3f});
  Seconds(1);
  // Both messages end in "bug", the object name given by Shooter(). Renaming it there breaks these
  // two checks.
  EXPECT_TRUE(eng::Log::Contains("武器异常了bug"));
  EXPECT_TRUE(eng::Log::Contains("小弟id出错bug"));
  EXPECT_TRUE(eng::FindObjectsOfType<StraightBullet>().empty());
}

// ---- special weapons ---------------------------------------------------------------------------
TEST_F(Weapons, ChainLightningJumpsToANeighbourButNotBackToAMarkedMonster) {
  Shooter(4, 1);
  eng::Ref<MonsterHealth> a = Monster({0, 2});
  // The neighbour stands about 1.26 from the first monster. It is also within the shooter's own
  // range, so the test without jumps below is what shows that its damage comes from the chain.
  eng::Ref<MonsterHealth> b = Monster({1.2f, 2.4f});
  Seconds(1.2);
  EXPECT_GT(Lost(a), 0);
  EXPECT_GT(Lost(b), 0) << "the second node should strike the neighbour";
  EXPECT_EQ(Lost(a) % 41, 0);
  EXPECT_EQ(Lost(b) % 41, 0);
}

TEST_F(Weapons, ChainLightningWithNoJumpsStrikesOnlyTheTarget) {
  FightTables::ClearTables();
  // The last column, attCount, is 0 here instead of 2. Damage stays 41, so the number of jumps is
  // what differs for kind 4 at grade 1.
  std::string t = "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
  for (int k = 1; k <= 4; ++k)
    for (int l = 0; l <= 3; ++l) t += std::to_string(k) + ",w," + std::to_string(l) + ",41,0.5,3,100,0\n";
  FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, t);
  Shooter(4, 1);
  eng::Ref<MonsterHealth> a = Monster({0, 2});
  eng::Ref<MonsterHealth> b = Monster({1.2f, 2.4f});
  Seconds(1.2);
  EXPECT_GT(Lost(a), 0);
  EXPECT_EQ(Lost(b), 0);
}

// One row for MergedHP: the hit points gathered, the percentage applied to them and the result.
struct MergeCase {
  int64_t gathered;
  int percent;
  int64_t expect;
};
TEST(MergeShot, HitPointFormulaAndCaps) {
  // Fractions are dropped (301 at 50 % gives 150, not 150.5) and the result is at least 1, even
  // for nothing gathered or 0 %. A result of 9999000 is kept, but 9999001 already becomes 9567540,
  // so passing the limit gives less than standing on it.
  for (auto c : {MergeCase{300, 50, 150}, MergeCase{301, 50, 150}, MergeCase{0, 50, 1}, MergeCase{10, 0, 1},
                 MergeCase{20000000, 100, 9567540}, MergeCase{9999001, 100, 9567540}, MergeCase{9999000, 100, 9999000}})
    EXPECT_EQ(MergeArea::MergedHP(c.gathered, c.percent), c.expect) << c.gathered << " x " << c.percent;
}

TEST_F(Weapons, MergeShotFusesSmallMonstersIntoOne) {
  WeaponShooter* s = Shooter(12, 1);
  // Kinds 1 and 3 are small enough to be fused. The third monster, kind 6, stands just as close,
  // so only its kind can spare it.
  eng::Ref<MonsterHealth> a = Monster({0, 2}, 300, 1);
  eng::Ref<MonsterHealth> b = Monster({0.3f, 2.2f}, 200, 3);
  eng::Ref<MonsterHealth> big = Monster({-0.3f, 2.2f}, 5000, 6);
  Seconds(0.3);
  eng::Destroy(&s->gameObject());  // one shot only: later shots would merge the merged monster again
  Seconds(1.7);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(big) << "kinds above 3 are only listed";
  MonsterHealth* merged = nullptr;
  // The plain targets are called "target" and none has id 2, so only a monster made by the merge
  // can match the id and the name.
  for (MonsterHealth* m : eng::FindObjectsOfType<MonsterHealth>())
    if (m->imRonghe && m->id == 2 && m->gameObject().name == "NewMonster02(Clone)") merged = m;
  ASSERT_NE(merged, nullptr);
  // Kind 12 at grade 1 has an attPoint of 121, used here as a percentage: 500 * 121 / 100 = 605.
  // The 5000 of the big monster must not be in the sum.
  EXPECT_EQ(merged->MaxmyHP, (300 + 200) * 121 / 100);
}

TEST_F(Weapons, TornadoPushesMonstersButNotBosses) {
  Shooter(8, 1);
  eng::Ref<MonsterHealth> m = Monster({0, 1.5f});
  Seconds(1.2);
  ASSERT_TRUE(m);
  EXPECT_GT(Lost(m), 0);
  // The shooter faces up, so being pushed away means a growing y from the start at 1.5; the margin
  // of 0.1 rules out rounding.
  EXPECT_GT(m->transform().position().y, 1.6f);
  // The boss half runs in a new world, so nothing left from the first half can touch it. SetUp has
  // to follow, because the containers went with the old world.
  eng::ResetWorld();
  SetUp();
  Shooter(8, 1);
  eng::Ref<MonsterHealth> boss = Monster({0, 1.5f}, 100000, 6, true);
  Seconds(1.2);
  EXPECT_GT(Lost(boss), 0);
  EXPECT_NEAR(boss->transform().position().y, 1.5f, 1e-4);
}

TEST_F(Weapons, BlackHoleSwallowsMonstersAndOnlyDamagesBosses) {
  Shooter(15, 1);
  eng::Ref<MonsterHealth> m = Monster({0, 2});
  Seconds(1.5);
  // The empty check comes first, since the monster may already be destroyed and imOK01 can only be
  // read on a living one.
  EXPECT_TRUE(!m || !m->imOK01) << "the monster should be swallowed";
  eng::ResetWorld();
  SetUp();
  Shooter(15, 1);
  eng::Ref<MonsterHealth> boss = Monster({0, 2}, 100000, 6, true);
  Seconds(2);
  ASSERT_TRUE(boss);
  EXPECT_GT(Lost(boss), 0);
  EXPECT_EQ(Lost(boss) % 151, 0);
  EXPECT_TRUE(boss->imOK01);
}

// ---- status effects ----------------------------------------------------------------------------
class Status : public Weapons {
 protected:
  // Only tests that need movement add this component; the fire, poison and lightning tests run on
  // monsters without it.
  MonsterMovement* Moving(MonsterHealth* m) { return m->gameObject().AddComponent<MonsterMovement>(); }
};

TEST_F(Status, IceSlowDoesNotStackAndEndsAfterTheFirst) {
  MonsterHealth* m = Monster({0, 0});
  MonsterMovement* mv = Moving(m);
  Frames(1);
  m->gameObject().SendMessage("OnIceAoe", 10);
  EXPECT_NEAR(mv->icelessSpeed, 0.7f, 1e-5);
  Seconds(1);
  m->gameObject().SendMessage("OnIceAoe", 10);
  // Still 0.7 and not 0.7 * 0.7 = 0.49, though the damage of both hits counts: 10 + 10 = 20.
  EXPECT_NEAR(mv->icelessSpeed, 0.7f, 1e-5);
  EXPECT_EQ(Lost(m), 20);
  // The second hit is only 1.45 s old at this point, so a slow that it had renewed would still be
  // active.
  Seconds(1.45);  // 2.45 s after the first
  EXPECT_NEAR(mv->icelessSpeed, 1.f, 1e-5);
}

TEST_F(Status, FireLockAndPoisonStacking) {
  MonsterHealth* m = Monster({0, 0});
  Frames(1);
  m->gameObject().SendMessage("OnFireAoe", 7);
  m->gameObject().SendMessage("OnFireAoe", 7);
  // The second message in the same frame is dropped whole, so 7 is lost and not 14. After 0.15 s
  // the lock is over and fire hurts again.
  EXPECT_EQ(Lost(m), 7);
  Seconds(0.15);
  m->gameObject().SendMessage("OnFireAoe", 7);
  EXPECT_EQ(Lost(m), 14);
  MonsterHealth* p = Monster({3, 0});
  Frames(1);
  for (int i = 0; i < 3; ++i) p->gameObject().SendMessage("OnbulletPoison", 5);
  Seconds(1.1);
  // Three messages of 5 cost 45 in 1.1 s, which is nine portions, three for each message; poison
  // adds up where fire is locked.
  EXPECT_EQ(Lost(p), 9 * 5);
}

TEST_F(Status, IceBlockFreezesThenDamagesButHitsABossAtOnce) {
  MonsterHealth* m = Monster({0, 0});
  Moving(m);
  MonsterHealth* boss = Monster({3, 0}, 100000, 6, true);
  Frames(1);
  m->gameObject().SendMessage("OnSkill04IceBlock", 50);
  boss->gameObject().SendMessage("OnSkill04IceBlock", 50);
  // The boss loses its 50 within the call, while the ordinary monster has lost nothing yet and is
  // only frozen.
  EXPECT_EQ(Lost(boss), 50);
  EXPECT_EQ(Lost(m), 0);
  EXPECT_TRUE(m->GetComponent<MonsterStatus>()->imINfreeze);
  m->gameObject().SendMessage("OnSkill04IceBlock", 50);  // ignored, damage included
  Seconds(1.6);
  // One portion of 50 arrives when the ice ends; had the second message counted, it would be 100.
  EXPECT_EQ(Lost(m), 50);
  EXPECT_FALSE(m->GetComponent<MonsterStatus>()->imINfreeze);
}

TEST_F(Status, LightningMarkLastsHalfASecondFromTheFirstStrike) {
  MonsterHealth* m = Monster({0, 0});
  auto* s = m->GetComponent<MonsterStatus>();
  Frames(1);
  s->ImOnbullet03();
  Seconds(0.3);
  s->ImOnbullet03();  // does not extend
  EXPECT_TRUE(s->imonbu03);
  // This makes 0.55 s since the first strike but only 0.25 s since the second, so a renewed mark
  // would still be set.
  Seconds(0.25);
  EXPECT_FALSE(s->imonbu03);
}

struct HealCase {
  bool self, aura;
  int64_t max, healerMax, expect;
};
TEST(Healing, AmountRules) {
  // Healing itself gives a twentieth, rounded down, so 1000 gives 50 and 19 gives 0. With neither
  // flag the amount is 0. In an aura the healer's maximum matters too: for a monster of 1000, a
  // healer of 5000 gives 200 and one of 2000 gives 100. A tiny monster of 4 still gets 1 from an
  // aura.
  for (auto c : {HealCase{true, false, 1000, 0, 50}, HealCase{true, false, 19, 0, 0}, HealCase{false, false, 1000, 5000, 0},
                 HealCase{false, true, 1000, 5000, 200}, HealCase{false, true, 1000, 2000, 100},
                 HealCase{false, true, 4, 100, 1}})
    EXPECT_EQ(MonsterStatus::HealAmount(c.self, c.aura, c.max, c.healerMax), c.expect)
        << c.self << c.aura << " " << c.max << " " << c.healerMax;
}

TEST_F(Status, AMonsterAtFullHealthShowsNoHealEffect) {
  MonsterHealth* m = Monster({0, 0}, 500);
  // The id stays 1, so the test relies on the name alone to make this monster heal itself.
  m->gameObject().name = "NewMonster05(Clone)";
  Seconds(1.2);
  EXPECT_EQ(m->myHP, 500);
  m->myHP = 100;
  // Long enough for one more heal and too short for two: 100 + 500 / 20 = 125.
  Seconds(1.05);
  EXPECT_EQ(m->myHP, 125);  // a twentieth of 500 per second
}

// A companion's shot is drawn larger the higher its grade: 1.1 times the template at grades 0
// and 1, 1.3 at grade 2, 1.5 at grade 3.
struct SizeCase {
  int grade;
  float factor;
};
class ShotSize : public Weapons, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ShotSize, GrowsWithTheCompanionsGrade) {
  const SizeCase c = GetParam();
  // A spare copy of the bullet tells the template's own scale, so the test holds if the template
  // is resized. It is destroyed before the shooter exists and cannot be taken for the shot.
  eng::GameObject* plain = eng::Instantiate("Prefab/bullet/bullet01");
  ASSERT_NE(plain, nullptr);
  const float templateScale = plain->transform().localScale().x;
  eng::Destroy(plain);
  Shooter(1, c.grade);
  Monster({0, 2});
  StraightBullet* shot = nullptr;
  // The loop stops at the first frame that has a shot, before the bullet can hit and vanish, and
  // gives up after 200 frames so that a silent weapon fails instead of hanging.
  for (int i = 0; i < 200 && !shot; ++i) {
    Frames(1);
    shot = FightRegistry::allbulletS_Object->GetComponentInChildren<StraightBullet>();
  }
  ASSERT_NE(shot, nullptr) << "grade " << c.grade << " fired";
  EXPECT_NEAR(shot->transform().localScale().x, templateScale * c.factor, 1e-4) << "grade " << c.grade;
}
INSTANTIATE_TEST_SUITE_P(Grades, ShotSize,
                         ::testing::Values(SizeCase{0, 1.1f}, SizeCase{1, 1.1f}, SizeCase{2, 1.3f}, SizeCase{3, 1.5f}),
                         [](const auto& info) { return "grade" + std::to_string(info.param.grade); });

}  // namespace
