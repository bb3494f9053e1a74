// Level rewards: the weighted pick from a pool, and a pass paying its reward once.
#include "collection/level_rewards.h"

#include <map>
#include <string>
#include <vector>

#include "collection/snake_info_manager.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

// Pools of tests/data/rewards: 3 a bug (the moth first), 2001 gold 3 : gems 1, 4001 all zero.
class Rewards : public test::Headless {
 protected:
  // Order matters: the data root is set before the manager is dropped, so the next S() loads the
  // fixture pools. Clearing the pending draw keeps a pass paid in one test from reaching the panel
  // of the next.
  void SetUp() override {
    Headless::SetUp();
    eng::Resources::SetDataRoot(test::DataPath("rewards"));
    SnakeInfoManager::ResetInstance();
    LevelRewards::ClearPending();
  }
  void TearDown() override {
    LevelRewards::ClearPending();
    SnakeInfoManager::ResetInstance();
    // The data root is shared by the whole test process, so it is put back for fixtures that
    // expect the default one.
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    Headless::TearDown();
  }
  static SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
};

// Sets the weight alone; the pick looks at nothing else, and tests that must recognise a row fill
// in goods themselves.
RewardLvData Row(int weight) {
  RewardLvData r;
  r.probability = weight;
  return r;
}

struct PickCase {
  std::vector<int> weights;
  // The draw, counted from 0: weights {3, 1} total 4, so 0 to 3 land on a row and 4 is already
  // past the end.
  int64_t c;
  // Index of the expected row, or -1 when the draw lands on none.
  int expected;
};

// The pick is the first row whose running total exceeds the draw. For {0, 2, 0, 5} the totals are
// 0, 2, 2, 7: draw 1 stops at row 1, draw 2 passes row 2 because 2 is not above 2, and stops at
// row 3.
TEST(RewardPick, WalksTheRunningTotalPastTheDraw) {
  const PickCase cases[] = {
      {{3, 1}, 0, 0}, {{3, 1}, 2, 0}, {{3, 1}, 3, 1},
      {{0, 2, 0, 5}, 0, 1}, {{0, 2, 0, 5}, 1, 1}, {{0, 2, 0, 5}, 2, 3}, {{0, 2, 0, 5}, 6, 3},
      {{7}, 6, 0},
      {{3, 1}, 4, -1},   // beyond the total: nothing
      {{}, 0, -1},
  };
  for (const auto& k : cases) {
    std::vector<RewardLvData> pool;
    for (int w : k.weights) pool.push_back(Row(w));
    EXPECT_EQ(PickRewardIndex(pool, k.c), k.expected) << "draw " << k.c << " over " << k.weights.size() << " rows";
  }
}

TEST_F(Rewards, SeededDrawsFollowTheWeights) {
  struct Case {
    std::vector<int> weights;
    uint64_t seed;
  };
  const Case cases[] = {{{3, 1}, 1}, {{3, 1}, 77}, {{1, 0, 1}, 5}, {{10, 30, 60}, 9}};
  for (const auto& k : cases) {
    // A fixed seed makes the 8000 draws repeat exactly, so the tolerance below cannot fail by
    // chance from one run to the next.
    eng::Random::InitState(k.seed);
    std::vector<RewardLvData> pool;
    int64_t total = 0;
    for (size_t i = 0; i < k.weights.size(); ++i) {
      pool.push_back(Row(k.weights[i]));
      // The pick returns a row and not its index, so goods carries the index for counting.
      pool.back().goods = int(i);
      total += k.weights[i];
    }
    std::map<int, int> seen;
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
      auto r = PickRewardRow(pool, 2001);
      ASSERT_TRUE(r);
      ++seen[r->goods];
    }
    for (size_t i = 0; i < k.weights.size(); ++i) {
      const double expected = double(n) * k.weights[i] / double(total);
      // Weights {10, 30, 60} expect 800, 2400 and 4800 picks, each allowed to be off by 0.05 *
      // 8000 + 1 = 401.
      EXPECT_NEAR(seen[int(i)], expected, 0.05 * n + 1) << "row " << i << " seed " << k.seed;
      if (k.weights[i] == 0) {
        // The tolerance alone would let a row of weight 0 be picked up to 401 times, so zero is
        // checked exactly.
        EXPECT_EQ(seen[int(i)], 0) << "a row without weight is never picked";
      }
    }
  }
}

TEST_F(Rewards, APoolWithoutPositiveWeightPaysNothingAndNamesThePool) {
  // Three ways to have nothing to draw from: a total of 0, a total of 2 - 5 = -3 in spite of one
  // positive row, and no rows.
  for (std::vector<int> weights : {std::vector<int>{0, 0}, std::vector<int>{2, -5}, std::vector<int>{}}) {
    // Cleared for each pool so that a message logged for an earlier one cannot satisfy the check.
    eng::Log::ClearCapture();
    std::vector<RewardLvData> pool;
    for (int w : weights) pool.push_back(Row(w));
    EXPECT_FALSE(PickRewardRow(pool, 4001));
    EXPECT_TRUE(eng::Log::Contains("reward pool 4001")) << weights.size();
  }
  // the shipped-style pool 4001 of the fixture: a box that opens onto nothing
  const int gold = S().GoldNum(), gems = S().GemNum();
  // A failed draw still returns a LevelRewardDraw, one without slots, and leaves both currencies
  // as they were.
  const LevelRewardDraw d = LevelRewards::PayAtPass(4001);
  EXPECT_TRUE(d.slots.empty());
  EXPECT_EQ(S().GoldNum(), gold);
  EXPECT_EQ(S().GemNum(), gems);
  EXPECT_TRUE(eng::Log::Contains("reward pool 4001"));
}

TEST_F(Rewards, ABugRewardPaysTheFirstRowOfItsPoolOnce) {
  const LevelRewardDraw d = LevelRewards::PayAtPass(3);
  ASSERT_EQ(d.kind, RewardPanelKind::Bug);
  ASSERT_EQ(d.slots.size(), 1u);
  EXPECT_EQ(d.slots[0].rewardLvData.goods, 3);
  EXPECT_TRUE(d.slots[0].take_flag);
  // The reward goes in at the head, before the starting bug, and the next check shows that the
  // queue was also saved.
  EXPECT_EQ(S().GetBugDatas(), (std::vector<BugData>{{3, 1}, {1, 1}}));
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), R"([{"id":3,"grade":1},{"id":1,"grade":1}])");
  // the panel takes what the pass paid: nothing more
  const LevelRewardDraw shown = LevelRewards::TakeForPanel(3);
  EXPECT_EQ(shown.slots[0].rewardLvData.goods, 3);
  EXPECT_EQ(S().GetBugDatas().size(), 2u);
  EXPECT_FALSE(LevelRewards::HasPending());
}

TEST_F(Rewards, ABugRewardForAFullQueueGoesToTheBag) {
  // With one place the starting bug already fills the queue. The manager is dropped afterwards so
  // that the one PayAtPass uses is built over this capacity.
  eng::Prefs::SetInt("BUG_CAPACITY", 1);
  SnakeInfoManager::ResetInstance();
  LevelRewards::PayAtPass(3);
  EXPECT_EQ(S().GetBugDatas(), (std::vector<BugData>{{1, 1}}));
  ASSERT_NE(S().FindBugOfBag(3, 1), nullptr);
  EXPECT_EQ(S().FindBugOfBag(3, 1)->num, 1);
}

TEST_F(Rewards, ABoxPaysOnlyItsFreeSlotAtThePass) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Each seed gets a new store, so gold and gems start from 0 and can be compared directly with
    // what this one draw paid.
    eng::Prefs::OpenInMemory();
    SnakeInfoManager::ResetInstance();
    eng::Random::InitState(seed);
    const LevelRewardDraw d = LevelRewards::PayAtPass(2001);
    ASSERT_EQ(d.kind, RewardPanelKind::More);
    ASSERT_EQ(int(d.slots.size()), kRewardMoreSlots);
    ASSERT_GE(d.freeIdx, 0);
    ASSERT_LT(d.freeIdx, kRewardMoreSlots);
    int gold = 0, gems = 0;
    for (int i = 0; i < kRewardMoreSlots; ++i) {
      const auto& s = d.slots[size_t(i)];
      // The free slot is marked as taken at the pass, while the other slots are marked as video
      // slots and stay unpaid.
      EXPECT_EQ(s.take_flag, i == d.freeIdx);
      EXPECT_EQ(s.video_flag, i != d.freeIdx);
      EXPECT_EQ(s.rewardLvData.id, 2001);
      // Type 2 counts as gold and everything else as gems, which is enough because the fixture's
      // pool 2001 holds just these two.
      if (s.take_flag) (s.rewardLvData.type == 2 ? gold : gems) += s.rewardLvData.reward;
    }
    EXPECT_EQ(S().GoldNum(), gold) << "seed " << seed;
    EXPECT_EQ(S().GemNum(), gems) << "seed " << seed;
  }
}

TEST(RewardPanelKinds, ByRewardId) {
  // The edges of the ranges: 1 and 1999 are bug rewards while 0 and 2000 are none. 3001 gives None
  // although it lies between the two box ids.
  const std::pair<int, RewardPanelKind> cases[] = {{0, RewardPanelKind::None},    {1, RewardPanelKind::Bug},
                                                   {1999, RewardPanelKind::Bug},  {2000, RewardPanelKind::None},
                                                   {2001, RewardPanelKind::More}, {4001, RewardPanelKind::More},
                                                   {3001, RewardPanelKind::None}, {-4, RewardPanelKind::None}};
  for (auto [id, kind] : cases) EXPECT_EQ(RewardPanelKindOf(id), kind) << id;
}

}  // namespace
