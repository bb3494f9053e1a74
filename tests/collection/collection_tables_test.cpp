// The shipped collection tables (data/CSV) hold what the game needs of them.
#include <set>
#include <string>

#include "collection/snake_info_manager.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

// Puts the manager over the shipped CSV files and an in-memory store without saved progress, so a
// failure points at the tables and not at player state.
class ShippedTables : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    // The manager loads its data when Instance() next builds it, so it is dropped after the store
    // and data root are in place; an instance left by another test would still hold that test's
    // tables.
    SnakeInfoManager::ResetInstance();
  }
  void TearDown() override {
    SnakeInfoManager::ResetInstance();
    Headless::TearDown();
  }
};

TEST_F(ShippedTables, FifteenKindsEachComplete) {
  auto& s = SnakeInfoManager::Instance();
  // Building the instance has just loaded the tables, so a complaint from the loader fails here
  // before single fields are compared.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  const auto& roles = s.GetRoleUnlockDatas();
  const auto& draws = s.GetLuckyDrawDatas();
  ASSERT_EQ(roles.size(), 15u);
  // Asserted, not just expected, because the loop below reads both lists with the same i.
  ASSERT_EQ(draws.size(), 15u);
  std::set<std::string> names, anims;
  for (size_t i = 0; i < roles.size(); ++i) {
    const auto& r = roles[i];
    const auto& d = draws[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.id, int(i + 1));  // rows are addressed by position
    EXPECT_EQ(d.id, r.id);
    EXPECT_EQ(d.name, r.name);
    EXPECT_FALSE(r.miaoshu.empty());
    EXPECT_GE(r.colour, 1);
    EXPECT_LE(r.colour, 4);
    EXPECT_GE(r.unlock, 1);
    EXPECT_FALSE(r.anim_name.empty());
    EXPECT_EQ(r.icon, "icon_" + r.anim_name);
    EXPECT_EQ(r.ronghe, "ronghe_" + r.anim_name);
    EXPECT_GT(d.gold, 0);
    EXPECT_GT(d.probability, 0);
    names.insert(r.name);
    anims.insert(r.anim_name);
    if (i > 0) {
      EXPECT_GE(r.unlock, roles[i - 1].unlock);  // later kinds open later
      EXPECT_GE(r.colour, roles[i - 1].colour);
      EXPECT_GE(d.gold, draws[i - 1].gold);      // rarer kinds cost more
      EXPECT_LE(d.probability, draws[i - 1].probability);
    }
  }
  // A set drops repeats, so 15 entries mean that no two kinds share a name; anims does the same
  // for animation names.
  EXPECT_EQ(names.size(), 15u);
  EXPECT_EQ(anims.size(), 15u);
  EXPECT_EQ(roles[0].unlock, 1);  // the starting bug can always be drawn
}

TEST_F(ShippedTables, QueuePricesRiseFromTheNinthPlace) {
  auto& s = SnakeInfoManager::Instance();
  ASSERT_GE(s.MaxBugCapacity(), 20);
  EXPECT_EQ(s.BugCapacity(), 8);
  // Starting from 0 makes place 9 cost at least 1 diamond, and each later place must cost strictly
  // more than the one before it.
  int last = 0;
  for (int n = 1; n <= s.MaxBugCapacity(); ++n) {
    const BugCapacityData* row = s.GetBugCapacityData(n);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->number, n);
    if (n > 8) {
      EXPECT_GT(row->diamonds, last) << n;
      last = row->diamonds;
    }
  }
}

TEST_F(ShippedTables, RewardPoolsPayKnownThings) {
  auto& s = SnakeInfoManager::Instance();
  for (int kind = 1; kind <= 15; ++kind) {
    auto pool = s.GetRewardLvDatas(kind);
    ASSERT_FALSE(pool.empty()) << kind;
    // A pass pays the first row of a bug pool, so that row must be the bug whose kind number is
    // the pool's id.
    EXPECT_EQ(pool[0].type, 1);
    EXPECT_EQ(pool[0].goods, kind);
    EXPECT_EQ(pool[0].name, s.GetRoleUnlockData(kind)->name);
  }
  for (int id : {2001, 4001}) {
    auto pool = s.GetRewardLvDatas(id);
    ASSERT_GE(pool.size(), 3u) << id;
    int weight = 0;
    for (const auto& r : pool) {
      weight += r.probability;
      EXPECT_GE(r.type, 1);
      EXPECT_LE(r.type, 3);
      // For type 1, goods is a bug kind and must resolve; types 2 and 3 pay an amount, which must
      // not be 0.
      if (r.type == 1) EXPECT_NE(s.GetRoleUnlockData(r.goods), nullptr);
      else EXPECT_GT(r.reward, 0);
    }
    EXPECT_GT(weight, 0) << id;
  }
}

}  // namespace
