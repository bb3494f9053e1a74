// The endless boards' rules: the shipped tables, what a purchase pays and stores (together or
// not at all), what a refused purchase leaves, and what a run gets from the stored levels.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "progression/endless_boards.h"
#include "support/faulty_disk.h"
#include "support/headless.h"

namespace {

namespace boards = progression::endlessboards;
using boards::Buy;
using boards::Stat;

// Starts each test with an empty in-memory store and the shipped tables. The boards keep their
// tables loaded, so a change of data root takes effect only after boards::Reload().
class EndlessBoards : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    boards::Reload();
  }
  void TearDown() override {
    // The full-disk flag, the open store and the data root are global and some tests change them.
    // They are put back here, and not at the end of a test, so that a failed assertion cannot
    // leave them set for the next test.
    test::FaultyDisk::full = false;
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    boards::Reload();
    Headless::TearDown();
  }
  // Everything a purchase can change, joined in one string: gold, the two levels and the four
  // recruits. Comparing it before and after a refused purchase covers all seven keys at once.
  static std::string Stored() {
    return std::to_string(eng::Prefs::GetInt("金币")) + "|" + std::to_string(eng::Prefs::GetInt("角色生命")) + "|" +
           std::to_string(eng::Prefs::GetInt("角色速度")) + "|" + std::to_string(eng::Prefs::GetInt("蓝有")) + "|" +
           std::to_string(eng::Prefs::GetInt("绿有")) + "|" + std::to_string(eng::Prefs::GetInt("紫有")) + "|" +
           std::to_string(eng::Prefs::GetInt("红有"));
  }
};

TEST_F(EndlessBoards, TheShippedTablesAreSoundLaddersAndTheRecruitsCostWhatTheMarkCompares) {
  ASSERT_EQ(boards::Levels(Stat::Hp).size(), 2u);
  ASSERT_GE(boards::Levels(Stat::Speed).size(), 3u);
  for (Stat s : {Stat::Hp, Stat::Speed}) {
    // Starting from 0 also requires the first level to cost something.
    int price = 0;
    for (const auto& row : boards::Levels(s)) {
      EXPECT_GT(row.price, price) << row.stat << " " << row.level << ": every level costs more";
      price = row.price;
    }
  }
  const auto& r = boards::Recruits();
  ASSERT_EQ(r.size(), 4u);
  // The recruit prices exist twice, in the table and as FightRegistry constants. This comparison
  // keeps the two from drifting apart, so a new price has to be changed in both places.
  const std::pair<const char*, int> expected[] = {{"blue", FightRegistry::blue02bb},
                                                  {"green", FightRegistry::green05bb},
                                                  {"purple", FightRegistry::purple03bb},
                                                  {"red", FightRegistry::red04bb}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].colour, expected[i].first);
    EXPECT_EQ(r[i].price, expected[i].second) << r[i].colour;
    EXPECT_EQ(r[i].kind, int(i) + 2) << "blue ice, green poison, purple lightning, red flame";
  }
  // A row that breaks the rules is dropped with an error, so a count of 0 means the shipped tables
  // lost no row.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(EndlessBoards, APurchasePaysAndStoresTogetherAndARefusedOneChangesNothing) {
  eng::Prefs::SetInt("金币", 1000);
  const auto& hp = boards::Levels(Stat::Hp);
  // too little gold for the second level after the first
  EXPECT_EQ(boards::BuyNextLevel(Stat::Hp), Buy::Done);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 1000 - hp[0].price);
  EXPECT_EQ(boards::Level(Stat::Hp), 1);
  std::string before = Stored();
  EXPECT_EQ(boards::BuyNextLevel(Stat::Hp), Buy::NotEnough);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(boards::BuyRecruit(2), Buy::NotEnough);  // purple, 4000
  EXPECT_EQ(Stored(), before);
  // Recruits are bought by their index in the table, 0 to 3; 9 is outside it and must be refused
  // without reading a row.
  EXPECT_EQ(boards::BuyRecruit(9), Buy::Unknown);
  EXPECT_EQ(Stored(), before);
  // a recruit is bought once
  EXPECT_EQ(boards::BuyRecruit(0), Buy::NotEnough);  // 600 left, blue is 1000
  eng::Prefs::SetInt("金币", 1500);
  EXPECT_EQ(boards::BuyRecruit(0), Buy::Done);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 500);
  EXPECT_EQ(eng::Prefs::GetInt("蓝有"), 1);
  before = Stored();
  // Only 500 gold is left and blue costs 1000, yet the answer is AlreadyOwned: ownership is
  // checked before the price.
  EXPECT_EQ(boards::BuyRecruit(0), Buy::AlreadyOwned);
  EXPECT_EQ(Stored(), before) << "a second press pays nothing";
  // the top level sells nothing more
  eng::Prefs::SetInt("金币", 1000000);
  // Stops at the first answer other than Done. The level check after it shows that the ladder ran
  // out and not the gold.
  while (boards::BuyNextLevel(Stat::Speed) == Buy::Done) {
  }
  EXPECT_EQ(boards::Level(Stat::Speed), int(boards::Levels(Stat::Speed).size()));
  before = Stored();
  EXPECT_EQ(boards::BuyNextLevel(Stat::Speed), Buy::AtTop);
  EXPECT_EQ(Stored(), before);
}

TEST_F(EndlessBoards, AChangeTheStoreRefusesKeepsNeitherThePriceNorTheGoods) {
  test::FaultyDisk disk;
  // Opens a store in a real file, because the simulated full disk needs writes that go to a disk.
  // The gold is stored before the disk is made full.
  ASSERT_TRUE(eng::Prefs::Open(test::TempDir() + "/boards.sqlite"));
  eng::Prefs::SetInt("金币", 9000);
  const std::string before = Stored();
  test::FaultyDisk::full = true;
  EXPECT_EQ(boards::BuyNextLevel(Stat::Speed), Buy::NotSaved);
  EXPECT_EQ(boards::BuyRecruit(1), Buy::NotSaved);
  // The values read back must be the old ones as well: a refused change may not linger in what the
  // store returns.
  EXPECT_EQ(Stored(), before);
  test::FaultyDisk::full = false;
  // The same purchase goes through once there is room again, so the refusal left nothing behind;
  // green costs 2000, and 9000 - 2000 = 7000.
  EXPECT_EQ(boards::BuyRecruit(1), Buy::Done);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 7000);
  EXPECT_EQ(eng::Prefs::GetInt("绿有"), 1);
}

TEST_F(EndlessBoards, WhatARunGetsFollowsTheStoredLevelsKeptInsideTheTable) {
  // A stored level n takes the value of row n - 1, and level 0 gives nothing. Hearts are the row's
  // value itself; speed is 1 plus the value, so the factor without a purchase is 1.
  struct Case {
    int hpLevel, speedLevel;
    int hearts;
    float speed;
  };
  const auto& hp = boards::Levels(Stat::Hp);
  const auto& sp = boards::Levels(Stat::Speed);
  const Case cases[] = {
      {0, 0, 0, 1},
      {1, 2, int(hp[0].value), 1 + sp[1].value},
      {2, 3, int(hp[1].value), 1 + sp[2].value},
      {99, -4, int(hp.back().value), 1},  // stored values out of range are held to the table
  };
  for (const Case& c : cases) {
    eng::Prefs::SetInt("角色生命", c.hpLevel);
    eng::Prefs::SetInt("角色速度", c.speedLevel);
    EXPECT_EQ(boards::ExtraHearts(), c.hearts) << c.hpLevel;
    EXPECT_FLOAT_EQ(boards::SpeedFactor(), c.speed) << c.speedLevel;
  }
  EXPECT_TRUE(boards::StartingKinds().empty());
  // Purple is stored before blue, yet the result is {2, 4}: the order comes from the table and not
  // from the order of buying.
  eng::Prefs::SetInt("紫有", 1);
  eng::Prefs::SetInt("蓝有", 1);
  EXPECT_EQ(boards::StartingKinds(), (std::vector<int>{2, 4})) << "in the table's order";
}

TEST_F(EndlessBoards, RowsThatBreakTheRulesAreDroppedWithAnError) {
  eng::Resources::SetDataRoot(test::DataPath("endless_boards"));
  boards::Reload();
  // hp: level 2 costs nothing, so the ladder ends after level 1; speed: level 3 before 2
  ASSERT_EQ(boards::Levels(Stat::Hp).size(), 1u);
  ASSERT_EQ(boards::Levels(Stat::Speed).size(), 1u);
  // recruits: a second blue, an unknown colour and a negative price go
  ASSERT_EQ(boards::Recruits().size(), 2u);
  // The price of the first blue row: of two rows with the same colour the earlier one stays.
  EXPECT_EQ(boards::Recruits()[0].price, 10);
  EXPECT_EQ(boards::Recruits()[1].colour, "red");
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 5) << "two ladders cut, three recruits dropped";
  eng::Prefs::SetInt("金币", 1000);
  EXPECT_EQ(boards::BuyNextLevel(Stat::Hp), Buy::Done);
  // The cut ladder has a single row, so level 1 is its top although the file lists more. The gold
  // shows that only the first purchase was paid: 1000 - 100 = 900.
  EXPECT_EQ(boards::BuyNextLevel(Stat::Hp), Buy::AtTop);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 900);
}

}  // namespace
