// Field buffs and fight skills: each buff kind runs its skill with the skill table's values,
// the black hole on monsters and bosses, the shock wave, and the pick-up itself.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "core/containers.h"
#include "core/fight_tables.h"
#include "core/layers.h"
#include "core/registry.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "fight/buff_controller.h"
#include "fight/field_skills.h"
#include "fight/hero_controller.h"
#include "fight/player_bullets.h"
#include "fight/weapon_shooter.h"
#include "fight/skill_values.h"
#include "fight/weapon_templates.h"
#include "monsters/monster_health.h"
#include "monsters/monster_status.h"
#include "monsters/monster_templates.h"
#include "support/headless.h"

namespace {

// Records the messages a leader or follower gets.
class MessageProbe : public eng::Component {
 public:
  // Counts how often the exposed message arrived, so a test can tell one delivery from none or
  // from two.
  int charges = 0;
  void Awake() override { Expose("Nowcharge", [this] { ++charges; }); }
};

class Buffs : public test::Headless {
 protected:
  // Skill id to its text. Both lookups read this map at call time, so a test may change an entry
  // between two runs of a buff without registering anything again.
  std::map<std::string, std::string> values;
  BuffController* ctl = nullptr;
  void SetUp() override {
    Headless::SetUp();
    core::fightreg::RestoreDefaults();
    fight::weapons::RegisterWeaponTemplates();
    monsters::RegisterMonsterTemplates();
    fight::buffs::RegisterTemplates();
    FightTables::ClearTables();
    std::ostringstream w;
    w << "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
    // Fifteen weapon kinds with levels 0 to 3, where the attack value encodes the row as 10 x kind
    // + level: kind 15 at level 1 has 151. A damage figure therefore shows which row it came from.
    for (int k = 1; k <= 15; ++k)
      for (int l = 0; l <= 3; ++l) w << k << ",w" << k << "," << l << "," << 10 * k + l << ",0.5,3,100,2\n";
    FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, w.str());
    eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
    eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
    FightRegistry::PlayerAllSpeed = 1;
    WeaponShooter::skillcanshoot = false;
    // The lookups capture this fixture, so TearDown must take them out before the fixture goes. An
    // id that is not in the map reads as 0 or as an empty text.
    fight::fightskills::SetSkillLookup(
        [this](const std::string& id) { return values.count(id) ? std::stof(values[id]) : 0.f; },
        [this](const std::string& id) { return values.count(id) ? values[id] : std::string(); });
    ctl = eng::CreateGameObject("buffController")->AddComponent<BuffController>();
    FightRegistry::playerPos = {0, 0};
  }
  void TearDown() override {
    // The registry, the lookups and the icon counter are static and outlive a test. The counter
    // may hold a reference to a test's local variable, so it is cleared here, which also covers a
    // test that left early at an ASSERT.
    fight::fightskills::SetSkillLookup(nullptr, nullptr);
    BuffIcon::fieldCount = nullptr;
    Headless::TearDown();
    FightTables::ClearTables();
    core::fightreg::RestoreDefaults();
  }
  int Count(int id) {
    int n = 0;
    for (eng::Transform* c : FightRegistry::allbulletS_Object->transform().children()) {
      if (c->gameObject().destroyPending()) continue;
      if (id == 15 ? c->gameObject().GetComponent<BlackHole>() != nullptr
                   : (c->gameObject().GetComponent<FieldSkill>() &&
                      c->gameObject().GetComponent<FieldSkill>()->ID == id))
        ++n;
    }
    return n;
  }
  // The scales come in the order of the container's children, which lets a test take index 0 as
  // the skill made first.
  std::vector<float> Scales(int id) {
    std::vector<float> out;
    for (eng::Transform* c : FightRegistry::allbulletS_Object->transform().children())
      if (auto* s = c->gameObject().GetComponent<FieldSkill>(); s && s->ID == id)
        out.push_back(c->localScale().x);
    return out;
  }
  // Builds a bare target by hand instead of from a template. It is kinematic, so contacts don't
  // push it away, and its large health makes the damage readable as 100000 minus what is left.
  MonsterHealth* Monster(eng::Vec2 at, bool boss = false, int64_t hp = 100000) {
    eng::GameObject* g = eng::CreateGameObject("target", &FightRegistry::AllmonsterS_Object->transform());
    g->tag = "Monster";
    g->transform().SetPosition(at);
    g->AddComponent<eng::Rigidbody2D>()->SetKinematic(true);
    g->AddComponent<eng::CircleCollider2D>()->radius = 0.35f;
    auto* m = g->AddComponent<MonsterHealth>();
    m->id = boss ? 6 : 1;
    m->imRonghe = true;
    m->myHP = m->MaxmyHP = hp;
    m->imBoss = boss;
    g->AddComponent<MonsterStatus>();
    return m;
  }
};

TEST_F(Buffs, ExtremeSkillNumbersAreHeldToWhatAFightCanBear) {
  struct Case {
    const char* text;
    float number;
  };
  // Finite numbers out of range are clamped to the limit with their sign kept, but infinity and
  // not-a-number become 0 instead of the limit. A plain 7 passes unchanged.
  for (Case c : {Case{"1e20", fight::fightskills::kMaxSkillNumber}, Case{"-1e20", -fight::fightskills::kMaxSkillNumber},
                 Case{"inf", 0.f}, Case{"nan", 0.f}, Case{"7", 7.f}}) {
    SCOPED_TRACE(c.text);
    values["1001003"] = c.text;
    EXPECT_EQ(fight::fightskills::SkillNumber("1001003"), c.number);
    // Converting a float that doesn't fit an int is undefined in C++, so the limit has to stay
    // within the int range.
    EXPECT_EQ(int(fight::fightskills::SkillNumber("1001003")), int(c.number));  // the callers' cast is defined
  }
}

TEST_F(Buffs, FireMakesItsCountOfFlamesTheFirstFullSizeTheSecondAfterTwoWaits) {
  struct Case {
    const char* count;
    float at;  // seconds after the pick-up
    int made;
  };
  values = {{"1001002", "50"}};  // size 1.2 + 0.5
  // Each row samples the count at one moment. With three flames the first is there at once, the
  // second comes between 0.55 and 0.65 s, and the third by 0.95 s. A count of 1 stays 1 even after
  // 2 s.
  for (Case c : {Case{"1", 0.05f, 1}, Case{"1", 2, 1}, Case{"3", 0.05f, 1}, Case{"3", 0.55f, 1}, Case{"3", 0.65f, 2},
                 Case{"3", 0.95f, 3}}) {
    values["1001003"] = c.count;
    ctl->flamesMade = 0;
    ctl->runBuff(2);
    Seconds(c.at);
    EXPECT_EQ(ctl->flamesMade, c.made) << c.count << " flames at " << c.at;
    // Ends a burst that is still waiting for its next flame; otherwise that flame would be counted
    // in the following case, whose counter starts at 0.
    ctl->StopAllCoroutines();
    Seconds(1);  // the flames burn out (0.8 s)
  }
  values["1001003"] = "3";
  ctl->runBuff(2);
  // At 0.7 s the first flame is still within its 0.8 s of burning and the second is about 0.1 s
  // old. Much later the first would be gone, and Scales would return a single entry.
  Seconds(0.7f);  // the first (full size) and the second (half size) burn together
  std::vector<float> s = Scales(2);
  ASSERT_EQ(s.size(), 2u);
  // The full size is 1.2 + 50 / 100 = 1.7, and the second flame has half of that, 0.85.
  EXPECT_NEAR(s[0], 1.7f, 1e-4);
  EXPECT_NEAR(s[1], 0.85f, 1e-4);
}

TEST_F(Buffs, BlackHoleAndIceFieldRepeatByChanceAndTries) {
  struct Case {
    int kind;
    const char* key;
    const char* chanceTries;
    float period;
    int total;
  };
  // The text is "chance|tries". The first one is made whatever the chance, and each successful try
  // adds one: "100|3" gives 1 + 3 = 4, while "0|5" stays at 1. Chances of 0 and 100 keep the
  // random draw out of the result.
  for (Case c : {Case{3, "1006003", "0|5", 1, 1}, Case{3, "1006003", "100|3", 1, 4}, Case{4, "1002003", "100|2", 0.5f, 3},
                 Case{4, "1002003", "0|9", 0.5f, 1}}) {
    values[c.key] = c.chanceTries;
    ctl->blackHolesMade = ctl->iceFieldsMade = 0;
    ctl->runBuff(c.kind);
    auto made = [&] { return c.kind == 3 ? ctl->blackHolesMade : ctl->iceFieldsMade; };
    // This small offset stays in all later samples, so each count is read 0.05 s after a period
    // ends and not on its edge.
    Seconds(0.05f);
    EXPECT_EQ(made(), 1) << c.chanceTries;
    for (int k = 2; k <= c.total; ++k) {
      Seconds(c.period);
      EXPECT_EQ(made(), k) << c.chanceTries << " after " << k - 1 << " periods";
    }
    // Three more periods without a new one show that the tries are used up and the repeat has
    // stopped.
    Seconds(c.period * 3);
    EXPECT_EQ(made(), c.total) << c.chanceTries;
    // Leaves time for the holes and fields of this case to end, since the size check after the
    // loop expects exactly one ice field among the bullets.
    Seconds(4);
  }
  // the ice field's size, the black hole's radius
  values = {{"1002002", "25"}, {"1006002", "50"}};
  ctl->runBuff(4);
  ctl->runBuff(3);
  Seconds(0.05f);
  ASSERT_EQ(Scales(4).size(), 1u);
  EXPECT_NEAR(Scales(4)[0], 2.25f, 1e-4);
  ASSERT_TRUE(ctl->thisheiGate);
  EXPECT_NEAR(ctl->thisheiGate->GetComponent<eng::CircleCollider2D>()->radius, 0.8f * 2.0f, 1e-4);
}

TEST_F(Buffs, SkillShotRunsTheFullDurationAfterTheLastPickUp) {
  values = {{"1004002", "2"}};  // 3 + 2 s
  ctl->runBuff(1);
  Seconds(2);
  // The second pick-up comes at 2 s and restarts the 5 s, so the effect must end at 7 s: it is
  // still on at 6.9 s and off at 7.1 s.
  ctl->runBuff(1);
  EXPECT_TRUE(WeaponShooter::skillcanshoot);
  Seconds(4.9);  // 6.9 s after the first: the first timer would have ended at 5
  EXPECT_TRUE(WeaponShooter::skillcanshoot);
  EXPECT_TRUE(ctl->onBuffnow01);
  Seconds(0.2);
  EXPECT_FALSE(WeaponShooter::skillcanshoot);
  EXPECT_FALSE(ctl->onBuffnow01);
}

TEST_F(Buffs, ChargeReachesTheLeaderAndEveryFollowerAndTornadoNeedsAHead) {
  auto* leader = eng::CreateGameObject("Player")->AddComponent<MessageProbe>();
  FightRegistry::playercq = &leader->gameObject();
  FightRegistry::heroTranS.clear();
  std::vector<MessageProbe*> followers;
  for (int i = 0; i < 3; ++i) {
    followers.push_back(eng::CreateGameObject("bug")->AddComponent<MessageProbe>());
    // The followers are reached through this list, not through the scene, so a companion missing
    // from it would get no charge.
    FightRegistry::heroTranS.push_back(&followers.back()->gameObject());
  }
  ctl->runBuff(6);
  EXPECT_EQ(leader->charges, 1);
  for (MessageProbe* f : followers) EXPECT_EQ(f->charges, 1);
  // a tornado burst with no follower does nothing; kinds outside 1..6 neither
  FightRegistry::heroTranS.clear();
  ctl->runBuff(5);
  ctl->runBuff(0);
  ctl->runBuff(7);
  Seconds(1);
  // Counts all children of the bullet container, so a skill of any kind started by these three
  // calls would show.
  EXPECT_EQ(FightRegistry::allbulletS_Object->transform().childCount(), 0);
  // with a head companion the burst fires its count of tornadoes
  values = {{"1003003", "4"}};
  eng::GameObject* g = eng::CreateGameObject("bug");
  g->layer = core::layers::Hero;
  auto* hc = g->AddComponent<CompanionController>();
  hc->heroID = 1;
  hc->heroLv = 1;
  WeaponShooter::AttachTo(*g);
  FightRegistry::heroTranS.push_back(g);
  ctl->runBuff(5);
  SkillRegistry::Skillbullet05deadTime = 5;  // every tornado of the burst is still flying at the end
  Seconds(2);
  int tornadoes = 0;
  for (eng::Transform* c : FightRegistry::allbulletS_Object->transform().children())
    tornadoes += c->gameObject().GetComponent<Tornado>() != nullptr;
  EXPECT_EQ(tornadoes, 4);
  // The list is static and holds objects of this scene, so it is emptied before the scene is torn
  // down.
  FightRegistry::heroTranS.clear();
}

TEST_F(Buffs, BlackHoleSwallowsMonstersAndHurtsABossOncePerWindow) {
  values = {{"1006001", "50"}};
  // Refs instead of raw pointers, because a swallowed monster is destroyed during the test and a
  // Ref then reads as false.
  eng::Ref<MonsterHealth> small = Monster({0.3f, 0});
  eng::Ref<MonsterHealth> boss = Monster({-0.3f, 0}, true);
  ctl->runBuff(3);
  Seconds(0.3f);
  ASSERT_TRUE(boss);
  // The base is the attack value of weapon 15 at level 1, 151. The skill value 50 raises it to 150
  // percent, and the integer division gives 22650 / 100 = 226.
  EXPECT_EQ(100000 - boss->myHP, (10 * 15 + 1) * 150 / 100);  // once in the first window
  EXPECT_FALSE(boss->imOK01 == false && boss->Imdead);
  Seconds(0.5f);
  // staying inside is one contact: the emptied hit list lets only a new entry hurt again
  EXPECT_EQ(100000 - boss->myHP, (10 * 15 + 1) * 150 / 100);
  // By now 3.8 s have passed since the pick-up, enough for the hole to finish with both targets.
  Seconds(3);
  EXPECT_FALSE(small) << "the small monster is swallowed";
  ASSERT_TRUE(boss) << "a boss is never swallowed";
  EXPECT_FALSE(boss->Imdead);
}

TEST_F(Buffs, ShockWaveKillsQuietlyAndEndsAsItBegan) {
  eng::GameObject* leader = eng::CreateGameObject("Player");
  eng::GameObject* wave = fight::buffs::BuildShockWave(&leader->transform());
  KillAllMonsters* k = wave->GetComponent<KillAllMonsters>();
  auto* c = wave->GetComponent<eng::CircleCollider2D>();
  EXPECT_FALSE(c->enabled());
  // Kept because the wave changes the collider's radius while it grows and has to put this value
  // back at the end.
  const float r0 = k->myrad;
  int quiet = 0;
  std::vector<eng::Ref<MonsterHealth>> ms;
  // With y = 2 the distances from the wave are about 2.2, 3.6 and 6.3 units, so the farthest
  // monster is reached only if the wave really grows.
  for (float x : {1.f, -3.f, 6.f}) ms.push_back(Monster({x, 2}));
  Frames(2);
  k->killallMonsStart();
  Seconds(0.4f);
  EXPECT_TRUE(c->enabled());
  // Sampled in mid-growth: the radius must have gained more than 5 units in 0.4 s, while at 1 s
  // the wave is already over.
  EXPECT_GT(c->radius, r0 + 5);
  Seconds(0.6f);
  // A destroyed monster's Ref reads as false, so this adds 1 for each monster that is gone.
  for (auto& m : ms) quiet += !m;
  EXPECT_EQ(quiet, 3);
  EXPECT_FALSE(c->enabled());
  EXPECT_FLOAT_EQ(c->radius, r0);
  EXPECT_FLOAT_EQ(wave->transform().GetChild(0)->localScale().x, 0.01f);
}

TEST_F(Buffs, PickUpCountsItselfRunsItsBuffOnTheSensorAndTurnsAtTheBoundary) {
  int onField = 0;
  // The counter gets changes and not totals: +1 when a pick-up appears and -1 when it is taken, so
  // the sum returns to 0.
  BuffIcon::fieldCount = [&](int d) { onField += d; };
  values = {{"1001003", "1"}};
  eng::GameObject* b = eng::Instantiate(fight::buffs::kBuffTemplate, eng::Vec2{3, 0}, 0, nullptr);
  ASSERT_NE(b, nullptr);
  Frames(1);
  EXPECT_EQ(onField, 1);
  BuffIcon* buff = b->GetComponent<BuffIcon>();
  EXPECT_GE(buff->myID, 1);
  EXPECT_LE(buff->myID, 6);
  // The kind was drawn from 1 to 6. Fixing it to fire, with the count of 1 stored above, makes the
  // result of the pick-up one flame.
  buff->myID = 2;  // fire
  // a boundary turns it towards the middle
  eng::GameObject* wall = eng::CreateGameObject("wall");
  wall->tag = "buffwall";
  wall->layer = core::layers::Wall;
  // The wall is 0.5 wide, so its near face lies at x = 3.35, just right of the pick-up that was
  // made at x = 3. Turning to the middle from there means a heading towards negative x.
  wall->transform().SetPosition({3.6f, 0});
  wall->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 4};
  Seconds(0.2f);
  EXPECT_NEAR(eng::HeadingToDir(b->transform().rotation()).x, -1, 1e-3);
  // the leader's pick-up sensor takes it
  eng::GameObject* sensor = eng::CreateGameObject("Getbuff");
  sensor->layer = core::layers::Player;
  // Placed where the pick-up is now and not where it was made, as it may have drifted since.
  sensor->transform().SetPosition(b->transform().position());
  auto* sc = sensor->AddComponent<eng::CircleCollider2D>();
  sc->isTrigger = true;
  sc->radius = 0.5f;
  // Taken while the pick-up still lives; after the contact the raw pointer must not be used, but
  // the Ref can be asked whether the object is gone.
  eng::Ref<eng::GameObject> ref(b);
  Seconds(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(onField, 0);
  EXPECT_EQ(ctl->flamesMade, 1);
  // a pick-up never meets monsters or other pick-ups (a crowd of coins makes no contacts)
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(core::layers::Pickup, core::layers::Pickup));
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(core::layers::Pickup, core::layers::Monster));
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(core::layers::Pickup, core::layers::Player));
}

}  // namespace

namespace {

// The pick-up's drift and the shock wave's growth come out the same at 30, 60 and 144 frames
// a second.
class BuffFrameRates : public Buffs, public ::testing::WithParamInterface<float> {};

TEST_P(BuffFrameRates, DriftAndShockWaveDoNotDependOnTheFrameRate) {
  // The fixture's Seconds runs frames of this length, so the same seconds below take about 30, 60
  // or 144 frames each.
  frameTime = 1.f / GetParam();
  eng::GameObject* b = eng::Instantiate(fight::buffs::kBuffTemplate, eng::Vec2{0, 0}, 0, nullptr);
  ASSERT_NE(b, nullptr);
  Seconds(1.45);  // before the first new heading (1.5 s) it rests
  // Called by hand so that the drift starts at a known moment. The direction doesn't matter,
  // because only the straight distance from the start is compared.
  b->GetComponent<BuffIcon>()->NewHeading();
  const eng::Vec2 from = b->transform().position();
  Seconds(2);
  EXPECT_NEAR((b->transform().position() - from).magnitude(), 2 * FightRegistry::buffMoveSpeed, 0.05f);
  eng::GameObject* wave = fight::buffs::BuildShockWave(nullptr);
  auto* k = wave->GetComponent<KillAllMonsters>();
  auto* c = wave->GetComponent<eng::CircleCollider2D>();
  k->killallMonsStart();
  Seconds(0.5);
  // Running at 0.5 s and over at 1.1 s: the wide margins on both sides let even the 33 ms frames
  // of the slowest rate pass.
  EXPECT_TRUE(k->running());
  Seconds(0.6);
  EXPECT_FALSE(k->running());
  EXPECT_FLOAT_EQ(c->radius, k->myrad);
  EXPECT_FALSE(c->enabled());
}
// The name comes from the rate, such as "30fps". The cast to int drops the decimals, as a point is
// not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Fps, BuffFrameRates, ::testing::Values(30.f, 60.f, 144.f),
                         [](const auto& info) { return std::to_string(int(info.param)) + "fps"; });

}  // namespace
