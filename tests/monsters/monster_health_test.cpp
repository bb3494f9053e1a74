// The damage entry, hit points by scene and level, deaths, coin drops and the black hole.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "levels/normal_game_level.h"

#include "core/fight_tables.h"
#include "support/fight_fixture.h"
#include "monsters/mode_links.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_skills.h"

namespace {

using test::MonsterFight;

// The gold the coins on the field would pay.
int CoinGold() {
  int gold = 0;
  if (FightRegistry::AllotherS_Object)
    for (eng::Transform* t : FightRegistry::AllotherS_Object->transform().children())
      if (auto* c = t->gameObject().GetComponent<MonsterCoin>(); c && !t->gameObject().destroyPending()) gold += c->value;
  return gold;
}

// Each test picks a scene, spawns monsters and runs one frame, since hit points are set up during
// that first frame; damage then goes in through Hpless or a direct death call. Scene, stored level
// and endless links decide the starting hit points, so they are set before the spawn. Results are
// read back from the monster, the shared FightRegistry containers, the death counter and the log.
class MonsterHealthFight : public MonsterFight {};

TEST_F(MonsterHealthFight, DamageEqualToWhatIsLeftKillsAndOneLessLeavesOne) {
  LoadFight("TestArena");  // base hit points: kind 1 has 4
  MonsterHealth* exact = Spawn(1);
  MonsterHealth* oneLess = Spawn(1, {3, 0});
  Frames(1);
  ASSERT_EQ(exact->myHP, 4);
  exact->Hpless(4);
  oneLess->Hpless(3);
  EXPECT_TRUE(exact->Imdead);
  EXPECT_EQ(exact->myHP, 0);
  EXPECT_FALSE(oneLess->Imdead);
  EXPECT_EQ(oneLess->myHP, 1);
  // The monster is destroyed during the wait below, so its removal is watched through a Ref.
  eng::Ref<eng::GameObject> body = &exact->gameObject();
  Seconds(0.1);
  EXPECT_FALSE(body) << "removed 0.05 s after death";
  EXPECT_EQ(MonsterHealth::deathsThisRun, 1);
}

TEST_F(MonsterHealthFight, ADeadMonsterTakingMoreHitsDiesOnce) {
  LoadFight("TestArena");
  MonsterHealth* m = Spawn(2);
  Frames(1);
  m->Hpless(100);
  // Three ways into death are tried on a monster that is already dead. None may add another
  // effect, skill object or count, and the overkill of 100 leaves myHP at 0 and not below.
  m->Hpless(100);
  m->ImGOtoDead();
  m->ImGOtoDead02();
  EXPECT_EQ(MonsterHealth::deathsThisRun, 1);
  EXPECT_EQ(CountUnder(FightRegistry::AllmonsterS_Object, "MonDeadEffect"), 1);
  EXPECT_EQ(CountUnder(FightRegistry::AllotherS_Object, "DeadSkill"), 1);
  EXPECT_EQ(m->myHP, 0);
}

TEST_F(MonsterHealthFight, TheProtectorTakesHitsForMonstersInItsShieldAndFlashes) {
  LoadFight("TestArena");
  MonsterHealth* protector = Spawn(4);
  MonsterHealth* guarded = Spawn(1, {0.5f, 0});
  Frames(1);
  eng::GameObject* shield = protector->gameObject().transform().Find("protect") ? &protector->gameObject().transform().Find("protect")->gameObject() : nullptr;
  ASSERT_NE(shield, nullptr);
  // The shield is entered by a direct call, so the redirection of damage is tested without waiting
  // for a physics contact.
  guarded->EnterShield(*shield);

  guarded->Hpless(3);
  EXPECT_EQ(guarded->myHP, 4);
  // The ward's hit of 3 comes off the protector whole: 50 - 3 = 47, while the ward keeps its 4.
  EXPECT_EQ(protector->myHP, 47);
  EXPECT_TRUE(protector->FlashShowing());
  EXPECT_TRUE(protector->protectFlash01->activeSelf());
  Seconds(0.55);
  EXPECT_FALSE(protector->FlashShowing());
  EXPECT_FALSE(protector->protectFlash01->activeSelf());

  // a kill of the protector through its ward, then hits land normally again
  guarded->Hpless(47);
  EXPECT_TRUE(protector->Imdead);
  // No frame has run since the kill, so the dead protector's object still exists. The redirection
  // therefore has to look at its death and not just at whether it is there.
  guarded->Hpless(1);
  EXPECT_EQ(guarded->myHP, 3) << "a dead protector no longer shields";
  Seconds(0.1);
  guarded->Hpless(1);
  EXPECT_EQ(guarded->myHP, 2) << "the protector is gone";
}

TEST_F(MonsterHealthFight, HittingTheProtectorFlashesOnceAtATime) {
  LoadFight("TestArena");
  MonsterHealth* protector = Spawn(4);
  Frames(1);
  protector->Hpless(1);
  EXPECT_TRUE(protector->FlashShowing());
  Seconds(0.3);
  protector->Hpless(1);  // ignored as a flash: the first one still ends 0.5 s after it began
  // This is 0.55 s after the first hit. Had the second hit restarted the flash, it would last
  // until 0.8 s and still show here.
  Seconds(0.25);
  EXPECT_FALSE(protector->FlashShowing());
  // Both hits cost hit points although just one flash was shown: 50 - 2 = 48.
  EXPECT_EQ(protector->myHP, 48);
  protector->LeaveShield(protector->gameObject());
  EXPECT_FALSE(protector->ImProtect);
}

TEST_F(MonsterHealthFight, NormalLevelsReadTheTableOtherScenesTheKindsBase) {
  // The table is indexed by level, then kind, and a row holds kind, level and hit points in that
  // order. The test loads no scene first, so it relies on the fixture starting in a normal level.
  FightTables::MonsterHPTxtDictionary[1][1] = {1, 1, 12};
  FightTables::MonsterHPTxtDictionary[1][6] = {6, 1, 900};
  MonsterHealth* fromTable = Spawn(1);
  MonsterHealth* boss = Spawn(6);
  MonsterHealth* missing = Spawn(3);  // no table entry: falls back to the base
  Frames(1);
  EXPECT_EQ(fromTable->myHP, 12);
  EXPECT_EQ(fromTable->MaxmyHP, 12);
  EXPECT_EQ(boss->myHP, 900);
  EXPECT_EQ(missing->myHP, 8);
  EXPECT_TRUE(eng::Log::Contains("monster hit points missing for level 1, kind 3"));

  // The rows set above must have no effect here: kind 1 goes back to 4 from 12, and kind 6 to 500
  // from 900.
  LoadFight("FightEndless");
  struct Case {
    int kind;
    int64_t hp;
  } cases[] = {{1, 4}, {2, 2}, {3, 8}, {4, 50}, {5, 50}, {6, 500}, {7, 20}, {8, 30}};
  for (const Case& c : cases) {
    MonsterHealth* m = Spawn(c.kind);
    Frames(1);
    EXPECT_EQ(m->myHP, c.hp) << "kind " << c.kind;
    EXPECT_EQ(m->MaxmyHP, c.hp) << "kind " << c.kind;
  }
}

TEST_F(MonsterHealthFight, DemonstrationAndMergedMonstersKeepTheirOwnHitPoints) {
  LoadFight("TestArena");
  MonsterHealth* demo = Spawn(1);
  // The flags, the odd id and the preset hit points are written before the first frame, because
  // that frame is when a monster settles its hit points.
  demo->imYanshi = true;
  MonsterHealth* merged = Spawn(2);
  merged->imRonghe = true;
  merged->myHP = 77;
  MonsterHealth* odd = Spawn(3);
  odd->id = 12;
  odd->myHP = 5;
  Frames(1);
  EXPECT_EQ(demo->myHP, 999);
  EXPECT_EQ(merged->myHP, 77);
  EXPECT_EQ(merged->MaxmyHP, 77);
  EXPECT_EQ(odd->myHP, 5) << "an unknown kind keeps its hit points";
  EXPECT_EQ(odd->MaxmyHP, 1);
  EXPECT_TRUE(eng::Log::Contains("怪物名称异常NewMonster03(Clone)"));
}

// Above level 1 the growth is a quarter of the base times the level, rounded with halves to even,
// and is added to the hit points. Base 30 at level 7 gives 52.5, rounded to 52, so 82; rounding
// halves up would give 83. Level 1 is a case of its own: the formula would add 1 to a base of 4,
// but nothing is added.
TEST_F(MonsterHealthFight, EndlessHitPointsGrowPerLevelWithHalvesToEven) {
  struct Case {
    int64_t base;
    int level;
    int64_t grown;
  } cases[] = {
      {4, 1, 4},       // no growth at level 1
      {4, 2, 6},       {4, 3, 7},   // 0.25 x 3 x 4 = 3
      {500, 4, 1000},  // the boss at level 4
      {2, 3, 4},       // 1.5 rounds to 2
      {2, 5, 4},       // 2.5 rounds to 2
      {6, 3, 10},      // 4.5 rounds to 4
      {30, 7, 82},     // 52.5 rounds to 52
  };
  for (const Case& c : cases) EXPECT_EQ(EndlessGrownHP(c.base, c.base, c.level), c.grown) << c.base << " at " << c.level;

  int level = 4;
  int counted = 0;
  monsters::EndlessLink::level = [&] { return std::optional<int>(level); };
  monsters::EndlessLink::countMonster = [&](int d) { counted += d; };
  LoadFight("FightEndless");
  MonsterHealth* boss = Spawn(6);
  Frames(1);
  // The same growth reached through a spawn: 500 + 0.25 x 4 x 500 = 1000, for the current and the
  // maximum hit points alike.
  EXPECT_EQ(boss->myHP, 1000);
  EXPECT_EQ(boss->MaxmyHP, 1000);
  EXPECT_EQ(counted, 1) << "the endless runner counts every new monster";
  boss->ImGOtoDead02();
  EXPECT_EQ(counted, 0) << "the quiet death lowers the count";
}

TEST_F(MonsterHealthFight, CoinsDropOnlyInTheEndlessSceneWithOneTryPerLevelAndOne) {
  int level = 3;
  monsters::EndlessLink::level = [&] { return std::optional<int>(level); };
  struct Case {
    const char* scene;
    int chance;
    int coins;
  } cases[] = {{"FightNormal", 101, 0}, {"FightEndless", 101, 4}, {"FightEndless", 0, 0}, {"TestArena", 101, 0}};
  for (const Case& c : cases) {
    LoadFight(c.scene);
    FightRegistry::dropCoin01 = c.chance;
    MonsterHealth* m = Spawn(1);
    Frames(1);
    m->ImGOtoDead();
    EXPECT_EQ(CoinGold(), c.coins) << c.scene << " at " << c.chance;
    EXPECT_EQ(CountUnder(FightRegistry::AllotherS_Object, "Coin"), c.coins > 0 ? 1 : 0) << "a death's coins lie in one";
  }
  EXPECT_EQ(CoinDrops::TriesAt(3), 4);
  // passLevelupCoin lowers the number of tries: at level 3 a value of 2 leaves two, and 0 still
  // leaves one.
  EndlessRegistry::passLevelupCoin = 2;
  EXPECT_EQ(CoinDrops::TriesAt(3), 2);
  EndlessRegistry::passLevelupCoin = 0;
  EXPECT_EQ(CoinDrops::TriesAt(3), 1);
}

TEST_F(MonsterHealthFight, CoinDropsFollowTheChanceOfEachTry) {
  monsters::EndlessLink::level = [] { return std::optional<int>(9); };  // 10 tries each
  LoadFight("FightEndless");
  int total = 0;
  for (int i = 0; i < 40; ++i) {
    MonsterHealth* m = Spawn(1);  // 50 in 101 per try
    Frames(1);
    m->ImGOtoDead();
  }
  total = CoinGold();
  // 40 deaths with 10 tries each make 400 tries, and at 50 in 101 about 198 succeed. The standard
  // deviation is near 10, so the limits lie about six deviations away and a chance failure is very
  // unlikely.
  EXPECT_GT(total, 140);
  EXPECT_LT(total, 260);
}

TEST_F(MonsterHealthFight, CoinsPastTheCapJoinTheNewestAndPayTheSameGold) {
  monsters::EndlessLink::level = [] { return std::optional<int>(3); };  // 4 tries each
  LoadFight("FightEndless");
  FightRegistry::dropCoin01 = 101;  // every try drops
  // The four drops of one death share one coin object, so going 40 deaths past the cap forces 40
  // merges.
  const int deaths = CoinDrops::kMaxLiveCoins + 40;
  for (int i = 0; i < deaths; ++i) {
    MonsterHealth* m = Spawn(1, {6, 12});  // far from the leader: nothing is picked up yet
    Frames(1);
    m->ImGOtoDead();
  }
  Frames(1);
  EXPECT_EQ(CoinDrops::LiveCoins(), CoinDrops::kMaxLiveCoins);
  EXPECT_EQ(CoinGold(), 4 * deaths) << "no coin's gold is lost to the cap";
  // the leader picks up the field: the gold is every coin's worth
  FightRegistry::playerCoins = 0;
  // PickUp is called directly on each coin, so the payout is tested without a leader having to
  // reach them.
  for (eng::Transform* t : FightRegistry::AllotherS_Object->transform().children())
    if (auto* c = t->gameObject().GetComponent<MonsterCoin>()) c->PickUp();
  EXPECT_EQ(FightRegistry::playerCoins, 4 * deaths);
}

TEST_F(MonsterHealthFight, AnUnknownKindDropsNothingAndSaysSo) {
  LoadFight("FightEndless");
  MonsterHealth* m = Spawn(1);
  Frames(1);
  m->GetComponent<CoinDrops>()->DropTrophies(int(monsters::MonsterKinds().size()) + 1);  // past the last kind
  EXPECT_TRUE(eng::Log::Contains("获取怪物id出错了:NewMonster01(Clone)"));
  EXPECT_EQ(CountUnder(FightRegistry::AllotherS_Object, "Coin"), 0);
}

TEST_F(MonsterHealthFight, TheBlackHoleSwallowsOnce) {
  LoadFight("TestArena");
  MonsterHealth* m = Spawn(8, {1, 0});
  Frames(1);
  // The hole lies at x = 3 and the monster starts at x = 1. The second call names a hole on the
  // other side, so obeying it would show as a pull to the left.
  m->startONheidong(3, 0);
  m->startONheidong(-3, 0);  // caught already: no second shrink
  EXPECT_FALSE(m->imOK01);
  eng::Ref<MonsterHealth> ref = m;
  Seconds(0.2);
  EXPECT_FALSE(m->Imdead);
  EXPECT_GT(m->transform().position().x, 1.5f) << "pulled towards the first hole";
  int frames = 0;
  // Steps frame by frame to stop right at the death, because the body is removed 0.05 s later and
  // its final scale and position could no longer be read. The limit of 60 frames ends the loop if
  // the death never comes.
  while (ref && !ref->Imdead && frames < 60) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(ref);
  EXPECT_TRUE(m->Imdead);
  EXPECT_NEAR(m->transform().localScale().x, 0.3f, 1e-4);
  // From x = 1, seven steps of 0.25 reach 1 + 1.75 = 2.75, just short of the hole.
  EXPECT_NEAR(m->transform().position().x, 2.75f, 1e-3) << "7 steps of at most 0.25";
  EXPECT_EQ(MonsterHealth::deathsThisRun, 1);
}

TEST_F(MonsterHealthFight, TheDeathEffectPlaysTheKindsColour) {
  LoadFight("TestArena");
  struct Case {
    int kind;
    const char* trigger;  // nullptr: none
  } cases[] = {{1, "blue"}, {2, "green"}, {3, "purple"}, {4, "purple"}, {5, nullptr}, {6, nullptr}, {7, nullptr}, {8, nullptr}};
  for (const Case& c : cases) {
    // Each kind dies at an x equal to its number, which is how its burst is told apart from the
    // earlier ones still on the field. Small whole numbers are exact as floats, so the comparison
    // with == holds.
    MonsterHealth* m = Spawn(c.kind, {float(c.kind), 0});
    Frames(1);
    m->ImGOtoDead();
    DeathBurst* fx = nullptr;
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
      if (auto* e = t->gameObject().GetComponent<DeathBurst>(); e && t->position().x == float(c.kind)) fx = e;
    ASSERT_NE(fx, nullptr) << "kind " << c.kind;
    // All three triggers are checked for each kind, so an extra colour fails as well as a missing
    // one.
    for (const char* colour : {"blue", "green", "purple"})
      EXPECT_EQ(fx->anim->IsTriggerSet(colour), c.trigger && std::string(c.trigger) == colour) << "kind " << c.kind;
  }
  // the burst is over after half a second: the effect, still there, draws nothing more
  Seconds(0.6);
  int effects = 0;
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) {
    if (!t->gameObject().GetComponent<DeathBurst>()) continue;
    ++effects;
    for (eng::SpriteRenderer* r : t->gameObject().GetComponentsInChildren<eng::SpriteRenderer>())
      EXPECT_FALSE(r->enabled()) << r->gameObject().name;
  }
  EXPECT_EQ(effects, 8);
  // Together with the 0.6 s above this makes 3.1 s, just past the effect's lifetime.
  Seconds(2.5);
  EXPECT_EQ(CountUnder(FightRegistry::AllmonsterS_Object, "MonDeadEffect"), 0) << "gone after 3 s";
}

TEST_F(MonsterHealthFight, ColliderAndKindAnimationComeOnATenthOfASecondAfterCreation) {
  LoadFight("TestArena");
  MonsterHealth* m = Spawn(5);
  Frames(1);
  EXPECT_FALSE(m->myAnim->GetBool("Im05"));
  Seconds(0.1);
  EXPECT_TRUE(m->myAnim->GetBool("Im05"));
  EXPECT_FALSE(m->myAnim->GetBool("Im01"));
}

TEST_F(MonsterHealthFight, NormalSceneDeathsCountDownTheWaveAndHitPointsFollowTheStoredLevel) {
  // The stored level has to be in place before the monsters spawn, as it selects the table row
  // they read.
  eng::Prefs::SetInt("普通过关", 3);
  FightTables::MonsterHPTxtDictionary[3][2] = {2, 3, 9};
  eng::GameObject* g = eng::CreateGameObject("NormalGameLevel");
  // The object stays inactive while the runner is attached, so it becomes active with its
  // component already in place.
  g->SetActive(false);
  auto* runner = g->AddComponent<NormalGameLevel>();
  g->SetActive(true);
  MonsterHealth* a = Spawn(2);
  MonsterHealth* b = Spawn(2, {3, 0});
  Frames(1);
  EXPECT_EQ(a->myHP, 9) << "level 3 of the table";
  // The count is set to one by hand although two monsters are alive, so the second death meets a
  // count already at zero.
  runner->thisBOmaxCount = 1;
  a->Hpless(9);
  EXPECT_EQ(runner->thisBOmaxCount, 0);
  b->Hpless(9);
  EXPECT_EQ(runner->thisBOmaxCount, 0) << "never below zero";

  LoadFight("FightEndless");
  // The runner belonged to the scene just replaced, so the old pointer must not be used from here
  // on.
  runner = nullptr;
  MonsterHealth* c = Spawn(2);
  Frames(1);
  c->Hpless(100);  // no runner outside the normal scene: nothing to count
  EXPECT_TRUE(c->Imdead);
}

}  // namespace
