// The shipped levels and fight tables agree with each other and with the scene's templates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "boot.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "core/fight_tables.h"
#include "core/fault_notice.h"
#include "levels/level_bounds.h"
#include "levels/level_json.h"
#include "levels/level_scene.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_templates.h"
#include "support/headless.h"

namespace {

class ShippedContent : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    game::RegisterAll();
    FightTables::ClearTables();
    ASSERT_TRUE(FightTables::LoadDefaultTables());
    for (int lv = 1;; ++lv) {
      auto d = LevelJson::GetLevelData(lv);
      if (!d) break;
      levels.push_back(std::move(*d));
    }
  }
  void TearDown() override {
    FightTables::ClearTables();
    test::Headless::TearDown();
  }
  std::vector<LevelFileData> levels;
};

TEST_F(ShippedContent, LevelsTablesAndTemplatesAgree) {
  ASSERT_GE(levels.size(), 40u);
  const int last = int(levels.size());
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);  // asking for the level after the last is no error
  std::set<int> kindsSeen;
  for (const LevelFileData& d : levels) {
    const int lv = int(&d - &levels[0]) + 1;
    SCOPED_TRACE("level " + std::to_string(lv));
    EXPECT_EQ(d.lv, lv);
    ASSERT_GE(d.beijing, 0);
    ASSERT_LT(d.beijing, levels::kBackgroundCount);
    EXPECT_TRUE(eng::Templates::Has(levels::BackgroundTemplate(d.beijing)));

    const int waves = int(d.lv_bo.size());
    ASSERT_GE(waves, 1);
    for (int w = 1; w < waves; ++w) EXPECT_GT(d.lv_bo[size_t(w)], 5.f) << "wait of wave " << w + 1;
    std::vector<int> perWave(size_t(waves) + 1, 0);
    for (const SpawnEntry& m : d.Mons) {
      ASSERT_GE(m.bo_ID, 1);
      ASSERT_LE(m.bo_ID, waves);
      ++perWave[size_t(m.bo_ID)];
      ASSERT_TRUE(monsters::FindMonsterKind(m.MonID)) << "kind " << m.MonID;
      EXPECT_TRUE(eng::Templates::Has(monsters::MonsterTemplate(m.MonID)));
      kindsSeen.insert(m.MonID);
      EXPECT_LE(std::fabs(m.x), 8.5f);  // inside the walls
      EXPECT_LE(std::fabs(m.y), 14.5f);
      EXPECT_GE(m.BirthTime, 0.f);
      EXPECT_GE(m.repeatCount, 0);
      if (m.repeatCount >= 2) {
        EXPECT_GT(m.repeatCountTime, 0.f);
      }
    }
    for (int w = 1; w <= waves; ++w) EXPECT_GT(perWave[size_t(w)], 0) << "wave " << w << " spawns nothing";

    auto cp = FightTables::GetLevelcheckpoint(lv);
    ASSERT_TRUE(cp);
    EXPECT_GT(cp->gold, 0);
    EXPECT_GE(cp->diamond, 0);
    const bool boss = lv % 10 == 0;
    EXPECT_EQ(cp->type == 2, boss);
    bool hasBoss = false;
    for (const SpawnEntry& m : d.Mons) hasBoss = hasBoss || monsters::FindMonsterKind(m.MonID)->boss;
    EXPECT_EQ(hasBoss, boss);
    if (cp->jiangli != 0) {
      EXPECT_TRUE((cp->jiangli >= 1 && cp->jiangli <= 15) || cp->jiangli == 2001 || cp->jiangli == 4001);
      EXPECT_FALSE(FightTables::GetLevelRewardRows(cp->jiangli).empty()) << "reward " << cp->jiangli;
    }
    for (const monsters::MonsterKind& k : monsters::MonsterKinds())
      EXPECT_GT(FightTables::GetMonsterHP(lv, k.id).hp, 0) << "kind " << k.id;
  }
  EXPECT_EQ(kindsSeen.size(), monsters::MonsterKinds().size()) << "every kind comes in some level";
  // every passed level has a reward ahead of it: the last level carries one
  EXPECT_NE(FightTables::GetLevelcheckpoint(last)->jiangli, 0);
  EXPECT_FALSE(FightTables::GetLevelcheckpoint(last + 1));

  // every level lies within the bounds the runner holds level files to, and no table the game
  // needs read empty
  eng::Log::ClearCapture();
  for (LevelFileData d : levels) EXPECT_TRUE(levels::HoldToBounds(d, "level " + std::to_string(d.lv)));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  EXPECT_TRUE(core::faults::TakePlayerLines().empty());

  // the weapon table: kinds 1 to 15, levels 0 to 3, each group numbered by its own id
  ASSERT_EQ(FightTables::ReadBBAttackDictionary.size(), 15u);
  for (const auto& [kind, group] : FightTables::ReadBBAttackDictionary) {
    EXPECT_EQ(group.id, kind);
    for (int level = 0; level <= 3; ++level) {
      SCOPED_TRACE("weapon " + std::to_string(kind) + " level " + std::to_string(level));
      const WeaponLevelStats w = FightTables::GetBBAttack(kind, level);
      EXPECT_GT(w.attPoint, 0);
      EXPECT_GT(w.attSpeed, 0.f);
      EXPECT_GT(w.shotRange, 0.f);
      EXPECT_GT(w.aoe, 0.f);
    }
  }
}

TEST_F(ShippedContent, KindsArriveOneByOneAndLevelOneIsGentle) {
  ASSERT_GE(levels.size(), 10u);
  // each of the first ten levels brings at most one kind not seen before
  std::set<int> seen;
  for (size_t i = 0; i < 10; ++i) {
    std::set<int> fresh;
    for (const SpawnEntry& m : levels[i].Mons)
      if (!seen.count(m.MonID)) fresh.insert(m.MonID);
    EXPECT_LE(fresh.size(), 1u) << "level " << i + 1;
    seen.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(seen.size(), monsters::MonsterKinds().size());
  // level 1: a few small monsters that a single grade-1 companion downs in a couple of hits
  int count = 0;
  for (const SpawnEntry& m : levels[0].Mons) {
    count += std::max(1, m.repeatCount);
    EXPECT_LE(FightTables::GetMonsterHP(1, m.MonID).hp, 2 * FightTables::GetBBAttack(1, 1).attPoint + 1);
  }
  EXPECT_LE(count, 15);
}

}  // namespace
