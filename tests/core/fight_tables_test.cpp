/*
 * Feeds table text straight to the fight tables and checks the rows that come out, the errors
 * logged and the lines kept for the player. ReadTables() takes four optional texts in a fixed
 * order: hit points, checkpoints, rewards, weapons; std::nullopt leaves a table out. A bad row
 * makes it return false, yet the other rows and the later tables are still read. Tables, log
 * capture and fault notices are shared by the whole process, and a filled table is not read again,
 * so they are cleared between tests and between cases. The version list has a reader of its own.
 */
#include "core/fight_tables.h"
#include "core/fault_notice.h"
#include "core/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

class FightTableRows : public ::testing::Test {
 protected:
  // Rows left from another test would stop a table from being read, and old errors or notices
  // would spoil the counts, so all three are emptied first.
  void SetUp() override {
    eng::Log::SetEcho(false);
    eng::Log::ClearCapture();
    core::faults::Forget();
    FightTables::ClearTables();
  }
  void TearDown() override { FightTables::ClearTables(); }
};

const std::string kWeaponHeader = "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";

// WeaponRow(2, 1, 3) gives "2,gun2,1,3,0.5,2.5,100,2" and a line feed. The last four cells are
// fixed, and the closing line feed lets rows be joined as they are.
std::string WeaponRow(int id, int level, int att) {
  return std::to_string(id) + ",gun" + std::to_string(id) + "," + std::to_string(level) + "," + std::to_string(att) +
         ",0.5,2.5,100,2\n";
}

// A row's group comes from its id cell alone, not from its position or from a fixed number of
// levels per kind; the gaps, lone rows and mixed orders below would each break such a shortcut.
TEST_F(FightTableRows, WeaponRowsGroupByTheirKindColumn) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> rows;  // (id, level)
    std::vector<std::pair<int, std::vector<int>>> groups;  // kind id -> its levels
  };
  const std::vector<Case> cases = {
      {"sorted kinds of two levels", {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}},
       {{1, {1, 2}}, {2, {1, 2}}, {3, {1, 2}}}},
      {"a lone last row keeps its own kind", {{1, 1}, {1, 2}, {2, 3}}, {{1, {1, 2}}, {2, {3}}}},
      {"a gap in the kind ids", {{1, 1}, {1, 2}, {3, 1}, {3, 2}, {7, 1}}, {{1, {1, 2}}, {3, {1, 2}}, {7, {1}}}},
      {"kinds out of order and interleaved", {{2, 1}, {1, 1}, {2, 2}, {1, 2}}, {{1, {1, 2}}, {2, {1, 2}}}},
      {"a single row", {{1, 0}}, {{1, {0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightTables::ClearTables();
    std::string text = kWeaponHeader;
    // The attack value names the row it came from: kind 3 at level 2 gets 32. A row filed under
    // the wrong kind or level shows up in the lookup below.
    for (auto [id, level] : c.rows) text += WeaponRow(id, level, id * 10 + level);
    EXPECT_TRUE(FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, text));
    ASSERT_EQ(FightTables::ReadBBAttackDictionary.size(), c.groups.size());
    for (const auto& [kind, levels] : c.groups) {
      ASSERT_TRUE(FightTables::ReadBBAttackDictionary.count(kind));
      const WeaponStats& g = FightTables::ReadBBAttackDictionary.at(kind);
      EXPECT_EQ(g.id, kind);
      std::vector<int> got;
      for (const auto& [lv, row] : g.levelToatt) {
        got.push_back(lv);
        EXPECT_EQ(FightTables::GetBBAttack(kind, lv).attPoint, kind * 10 + lv);  // the row of that kind
      }
      EXPECT_EQ(got, levels);
    }
  }
}

TEST_F(FightTableRows, WeaponLookupGivesTheRowOrZeros) {
  // The second half ends its lines with a carriage return and line feed, so the return follows the
  // last cell, attCount, which must still read as a whole number.
  std::string text = kWeaponHeader + "1,pea,1,3,0.45,2.6,100,0\n1,pea,2,6,0.4,2.8,110,0\n" +
                     "2,frost,1,2,0.7,2.5,120,1\r\n2,frost,2,4,0.65,2.7,130,1\r\n";
  ASSERT_TRUE(FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, text));
  WeaponLevelStats r = FightTables::GetBBAttack(2, 2);
  EXPECT_EQ(r.level, 2);
  EXPECT_EQ(r.name, "frost");
  EXPECT_EQ(r.attPoint, 4);
  EXPECT_FLOAT_EQ(r.attSpeed, 0.65f);
  EXPECT_FLOAT_EQ(r.shotRange, 2.7f);
  EXPECT_FLOAT_EQ(r.aoe, 130.f);
  EXPECT_EQ(r.attCount, 1);
  // The misses are an unknown kind, a missing level of a known kind, and ids of zero and below.
  // All give zeros because the table has rows; a table with none answers with a plain shot
  // instead.
  for (auto [id, level] : std::vector<std::pair<int, int>>{{4, 1}, {1, 3}, {0, 0}, {-1, 1}}) {
    WeaponLevelStats z = FightTables::GetBBAttack(id, level);
    EXPECT_EQ(z.attPoint, 0);
    EXPECT_EQ(z.attSpeed, 0.f);
    EXPECT_EQ(z.shotRange, 0.f);
    EXPECT_EQ(z.aoe, 0.f);
    EXPECT_EQ(z.attCount, 0);
  }
}

TEST_F(FightTableRows, HitPointsCheckpointsAndRewards) {
  // Each column after the level is one monster kind, so GetMonsterHP(2, 8) reads the last cell of
  // the second row. That value does not fit 32 bits, and the blanks around the 5 have to be
  // ignored.
  const std::string hp =
      "level,k1,k2,k3,k4,k5,k6,k7,k8\n"
      "1,4,2,8,50,50,500,20,30\n"
      "2, 5 ,3,9,60,60,600,25,9000000000\r\n";
  // Checkpoints are found by LevelID, not by position: there are two rows, but asking for level 2
  // gives nothing.
  const std::string cp =
      "LevelID,name,type,gold,diamond,jiangli\n"
      "1,第一关,1,100,0,0\n"
      "10,首领,2,500,20,2001\n";
  // Several rows may share a reward id. The two rows of 2001 are collected although 101 stands
  // between them.
  const std::string rw =
      "id,miaoshu,name,type,heroID,count,probability\n"
      "2001,宝箱,box,2,0,1,100\n"
      "101,冰霜虫,frost,1,2,1,100\n"
      "2001,宝箱二,box,2,0,2,50\n";
  ASSERT_TRUE(FightTables::ReadTables(hp, cp, rw, std::nullopt));

  EXPECT_EQ(FightTables::GetMonsterHP(2, 1).hp, 5);
  EXPECT_EQ(FightTables::GetMonsterHP(2, 1).id, 1);
  EXPECT_EQ(FightTables::GetMonsterHP(2, 8).hp, 9000000000LL);
  EXPECT_EQ(FightTables::GetMonsterHP(1, 9).hp, 0);  // 8 kinds only
  EXPECT_EQ(FightTables::GetMonsterHP(3, 1).hp, 0);  // no such level

  auto boss = FightTables::GetLevelcheckpoint(10);
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->name, "首领");
  EXPECT_EQ(boss->type, 2);
  EXPECT_EQ(boss->gold, 500);
  EXPECT_EQ(boss->diamond, 20);
  EXPECT_EQ(boss->jiangli, 2001);
  EXPECT_FALSE(FightTables::GetLevelcheckpoint(2));

  auto box = FightTables::GetLevelRewardRows(2001);
  ASSERT_EQ(box.size(), 2u);  // file order
  EXPECT_EQ(box[0].miaoshu, "宝箱");
  EXPECT_EQ(box[1].count, 2);
  EXPECT_EQ(box[1].probability, 50);
  EXPECT_EQ(FightTables::GetLevelRewardRows(101).at(0).heroID, 2);
  EXPECT_TRUE(FightTables::GetLevelRewardRows(7).empty());
}

// Each case spoils one row of one table and expects just that row to be lost, with the other three
// tables complete. The spoiled table is named once to the player, and the log gives the line and
// column.
TEST_F(FightTableRows, BadRowIsSkippedAndEveryTableIsStillRead) {
  const std::string hpHeader = "level,k1,k2\n", cpHeader = "LevelID,name,type,gold,diamond,jiangli\n",
                    rwHeader = "id,miaoshu,name,type,heroID,count,probability\n";
  const std::string goodHp = hpHeader + "1,4,2\n2,5,3\n3,6,4\n",
                    goodCp = cpHeader + "1,a,1,10,0,0\n2,b,1,20,0,0\n3,c,1,30,0,0\n",
                    goodRw = rwHeader + "1,x,y,1,1,1,100\n2,x,y,1,2,1,100\n3,x,y,1,3,1,100\n",
                    goodWp = kWeaponHeader + WeaponRow(1, 1, 1) + WeaponRow(1, 2, 2) + WeaponRow(2, 1, 3);
  // Weapon rows are nested by kind, so wpLevels counts levels over all kinds: goodWp has two kinds
  // but three levels.
  struct Case {
    const char* what;
    std::string hp, cp, rw, wp;
    size_t hpRows, cpRows, rwRows, wpLevels;
    const char* table;  // the table named in the banner (nullptr: none)
    const char* logged;  // what the error names: line and column
  };
  const std::vector<Case> cases = {
      {"all good", goodHp, goodCp, goodRw, goodWp, 3, 3, 3, 3, nullptr, ""},
      {"hit points: letter in a cell", hpHeader + "1,4,2\n2,five,3\n3,6,4\n", goodCp, goodRw, goodWp, 2, 3, 3, 3,
       "monster hit points", "line 3: column 2 (k1) \"five\" is not a number"},
      {"hit points: letter in the level", hpHeader + "x,4,2\n2,5,3\n3,6,4\n", goodCp, goodRw, goodWp, 2, 3, 3, 3,
       "monster hit points", "line 2: column 1 (level) \"x\""},
      {"hit points: level twice", hpHeader + "1,4,2\n1,5,3\n3,6,4\n", goodCp, goodRw, goodWp, 2, 3, 3, 3,
       "monster hit points", "line 3: level 1 occurs twice"},
      {"checkpoints: empty gold", goodHp, cpHeader + "1,a,1,,0,0\n2,b,1,20,0,0\n", goodRw, goodWp, 3, 1, 3, 3,
       "level checkpoints", "line 2: column 4 (gold)"},
      {"checkpoints: LevelID twice", goodHp, cpHeader + "1,a,1,10,0,0\n1,b,1,20,0,0\n", goodRw, goodWp, 3, 1, 3, 3,
       "level checkpoints", "line 3: LevelID 1 occurs twice"},
      {"rewards: short row", goodHp, goodCp, rwHeader + "1,x,y,1,1,1,100\n2,x,y\n3,x,y,1,3,1,100\n", goodWp, 3, 3,
       2, 3, "level rewards", "line 3: column 4 (type) is missing"},
      {"weapons: fraction in an integer column", goodHp, goodCp, goodRw,
       kWeaponHeader + WeaponRow(1, 1, 1) + "1,gun,2,2.5,0.5,2.5,100,2\n" + WeaponRow(2, 1, 3), 3, 3, 3, 2, "weapons",
       "line 3: column 4 (attPoint) \"2.5\""},
      {"weapons: level twice in one kind", goodHp, goodCp, goodRw,
       kWeaponHeader + WeaponRow(1, 1, 1) + WeaponRow(1, 1, 2) + WeaponRow(2, 1, 3), 3, 3, 3, 2, "weapons",
       "line 3: level 1 of weapon 1 occurs twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the tables filled by the case before would not be read again, and its rows
    // would be counted here.
    FightTables::ClearTables();
    eng::Log::ClearCapture();
    core::faults::Forget();
    const bool ok = FightTables::ReadTables(c.hp, c.cp, c.rw, c.wp);
    EXPECT_EQ(ok, c.table == nullptr);
    EXPECT_EQ(FightTables::MonsterHPTxtDictionary.size(), c.hpRows);
    EXPECT_EQ(FightTables::LevelcheckpointList.size(), c.cpRows);
    EXPECT_EQ(FightTables::levelRewardRows.size(), c.rwRows);
    size_t levels = 0;
    for (const auto& [id, g] : FightTables::ReadBBAttackDictionary) levels += g.levelToatt.size();
    EXPECT_EQ(levels, c.wpLevels);
    const std::vector<std::string> banner = core::faults::TakePlayerLines();
    if (!c.table) {
      EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
      EXPECT_TRUE(banner.empty());
      continue;
    }
    EXPECT_TRUE(eng::Log::Contains(std::string("table ") + c.table + ": " + c.logged)) << c.logged;
    EXPECT_TRUE(eng::Log::Contains("the row is skipped"));
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_NE(banner[0].find(c.table), std::string::npos) << banner[0];
  }
  // the rows after a bad one are read, and so are the later tables: the last level still pays
  FightTables::ClearTables();
  // Level 2 is lost and its lookup gives 0, but level 3 after it still has its 4 hit points for
  // kind 2.
  FightTables::ReadTables(hpHeader + "1,4,2\n2,x,3\n3,6,4\n", goodCp, goodRw, goodWp);
  EXPECT_EQ(FightTables::GetMonsterHP(3, 2).hp, 4);
  EXPECT_EQ(FightTables::GetMonsterHP(2, 1).hp, 0);
  ASSERT_TRUE(FightTables::GetLevelcheckpoint(3));
  EXPECT_EQ(FightTables::GetLevelcheckpoint(3)->gold, 30);
  EXPECT_EQ(FightTables::GetBBAttack(2, 1).attPoint, 3);
}

// One bad row causes two notices here, in this order: the row is damaged, and skipping it leaves
// the table without rows. The result is false because of the skipped row; a table with a header
// alone returns true.
TEST_F(FightTableRows, ATableWhoseOnlyRowsAreBadIsNamedAsEmptyAndDamaged) {
  core::faults::Forget();
  EXPECT_FALSE(FightTables::ReadTables("level,k1\n1,x\n", std::nullopt, std::nullopt, std::nullopt));
  const std::vector<std::string> banner = core::faults::TakePlayerLines();
  ASSERT_EQ(banner.size(), 2u);
  EXPECT_EQ(banner[0], core::text::Format("notice.table_damaged", {"monster hit points"}));
  EXPECT_EQ(banner[1], core::text::Format("notice.table_empty", {"monster hit points"}));
  EXPECT_NE(banner[0], banner[1]);
}

TEST_F(FightTableRows, EmptyTablesAreFaultsAndRewardsNeverTakeMoneyAway) {
  // Takes away any notices still waiting, so that the count further down covers this test alone.
  core::faults::TakePlayerLines();
  const std::string header = "LevelID,name,type,gold,diamond,jiangli\n";
  // The result is true although two tables are empty and amounts are negative: no row was skipped.
  // The hit-point and weapon texts are headers without rows.
  ASSERT_TRUE(FightTables::ReadTables("level,k1\n", header + "1,a,1,-50,-2,0\n",
                                         "id,miaoshu,name,type,heroID,count,probability\n1,x,y,1,1,-3,100\n",
                                         kWeaponHeader));
  // the checkpoint and reward rows are kept, their negative amounts read as 0
  ASSERT_TRUE(FightTables::GetLevelcheckpoint(1));
  EXPECT_EQ(FightTables::GetLevelcheckpoint(1)->gold, 0);
  EXPECT_EQ(FightTables::GetLevelcheckpoint(1)->diamond, 0);
  EXPECT_EQ(FightTables::GetLevelRewardRows(1).at(0).count, 0);
  // the header-only hit-point and weapon tables are faults the player is told of
  EXPECT_EQ(core::faults::TakePlayerLines().size(), 2u);
  EXPECT_TRUE(eng::Log::Contains("weapons"));
  EXPECT_TRUE(eng::Log::Contains("monster hit points"));
  // without weapon rows a companion still fires a plain shot, so a level can be won
  const WeaponLevelStats plain = FightTables::GetBBAttack(3, 2);
  // A missing row in a filled table gives zeros, but with no rows at all these values must be
  // above zero for any kind and level asked for, here kind 3 at level 2.
  EXPECT_GT(plain.attPoint, 0);
  EXPECT_GT(plain.attSpeed, 0);
  EXPECT_GT(plain.shotRange, 0);
}

// The three reads follow each other without clearing on purpose: the second leaves hit points out
// and must not disturb them, and the third offers them again.
TEST_F(FightTableRows, LineEndsAndTablesReadOnce) {
  // a last row without its line feed is still a row; carriage returns are white space
  ASSERT_TRUE(FightTables::ReadTables("level,k1\r\n1,4\r\n2,6", std::nullopt, std::nullopt, std::nullopt));
  EXPECT_EQ(FightTables::GetMonsterHP(2, 1).hp, 6);
  // a header alone is an empty table
  ASSERT_TRUE(FightTables::ReadTables(std::nullopt, "LevelID,name,type,gold,diamond,jiangli", std::nullopt,
                                         std::nullopt));
  EXPECT_TRUE(FightTables::LevelcheckpointList.empty());
  // a table already filled is not read again (a second fight scene keeps the first reading)
  ASSERT_TRUE(FightTables::ReadTables("level,k1\n1,99\n", std::nullopt, std::nullopt, std::nullopt));
  // Still 4 from the first reading, not the 99 just offered. Code that wants new text read has to
  // call ClearTables() first.
  EXPECT_EQ(FightTables::GetMonsterHP(1, 1).hp, 4);
}

// Each line is a version and its type. The first text mixes line ends and stops without a line
// feed, and all three lines count.
TEST_F(FightTableRows, VersionList) {
  FightTables::ReadVersion("1.0.0,0\n1.0.1,1\r\n1.1.0,2");
  ASSERT_TRUE(FightTables::GetVersion("1.0.0"));  // no header line in a version list
  EXPECT_EQ(FightTables::GetVersion("1.0.1")->type, 1);
  EXPECT_EQ(FightTables::GetVersion("1.1.0")->type, 2);
  EXPECT_FALSE(FightTables::GetVersion("2.0"));
  // Unlike the fight tables, the version list takes a second text without being cleared first.
  FightTables::ReadVersion("3.0,x\n4.0,1\n");  // a bad line is skipped, the next is read
  EXPECT_FALSE(FightTables::GetVersion("3.0"));
  ASSERT_TRUE(FightTables::GetVersion("4.0"));
  EXPECT_EQ(FightTables::GetVersion("4.0")->type, 1);
}

}  // namespace
