// The collection's rules and purchases over the small fixture tables (tests/data/collection):
// merging, the deal and its video cards, the merge tips and prices, the recycle guard, the
// column's drop positions and empty slots, the capacity prices, and every purchase's refusals.
#include "collection/collection_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>

#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "progression/money_controller.h"
#include "support/headless.h"

namespace {

using collection::Result;

// Fixture that points the resource loader at the small tables and drops the manager's singleton
// around each test, so every test builds its own manager from those tables and hands none of its
// state to the next.
class Rules : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Resources::SetDataRoot(test::DataPath("collection"));
    // The reset follows the change of data root: the next Instance() call then builds a manager
    // that reads the fixture tables, not one still holding tables from another root.
    SnakeInfoManager::ResetInstance();
  }
  void TearDown() override {
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    Headless::TearDown();
  }
  static SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
  // Makes the queue exactly q, in q's order. It removes the head until nothing is left, which
  // works because RemoveBugData, unlike a recycle, also takes the last bug.
  static void SetQueue(const std::vector<BugData>& q) {
    while (!S().GetBugDatas().empty()) S().RemoveBugData(0, false);
    for (const BugData& b : q) S().PushBugData(b.id, b.grade, true);
  }
};

TEST_F(Rules, ThreeEqualBugsMergeIntoOneAtTheUppermostPlace) {
  // The three {1, 1} bugs stand at 0, 2 and 4. The grade 2 bug takes place 0, places 2 and 4
  // vanish, and kinds 2 and 5 close up behind it in their old order.
  SetQueue({{1, 1}, {2, 1}, {1, 1}, {5, 1}, {1, 1}});
  auto at = collection::MergeInQueue(1, 1);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, (std::array<int32_t, 3>{0, 2, 4}));
  EXPECT_EQ(S().GetBugDatas(), (std::vector<BugData>{{1, 2}, {2, 1}, {5, 1}}));
  // The merge also writes the queue to the preferences, so the saved text has to match the list in
  // memory without any separate save call.
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), R"([{"id":1,"grade":2},{"id":2,"grade":1},{"id":5,"grade":1}])");
  EXPECT_EQ(S().GetBugCount(1, 1), 0);
  EXPECT_EQ(S().GetBugCount(1, 2), 1);
  // two left: nothing changes, the paid merge takes no gold
  SetQueue({{1, 1}, {2, 1}, {1, 1}});
  S().SetGoldNum(500);
  const std::string before = eng::Prefs::GetString("BUG_DATA_LIST");
  EXPECT_FALSE(collection::MergeInQueue(1, 1));
  // Fifteen gold is affordable out of 500, so the refusal comes from the missing third bug alone.
  // Neither the saved queue nor the gold may have changed by then.
  EXPECT_EQ(collection::Merge({1, 1}, 15, nullptr), Result::NoMerge);
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), before);
  EXPECT_EQ(S().GoldNum(), 500);
}

TEST_F(Rules, DropPositionsAlongTheColumn) {
  // The column runs down from y = 0, so the figures span 0 to -120, -120 to -264 and -264 to -384,
  // with middles at -60, -192 and -324. The expected index is the number of middles the drop has
  // passed: -130 is past one and gives 1, -330 is past all three and gives 3, the place after the
  // last figure.
  const std::vector<float> heights{120, 144, 120};  // grades 1, 2, 1
  struct Case { float y; int32_t index; };
  for (Case c : {Case{10, 0}, Case{0, 0}, Case{-30, 0}, Case{-90, 1}, Case{-130, 1}, Case{-200, 2},
                 Case{-300, 2}, Case{-330, 3}, Case{-900, 3}})
    EXPECT_EQ(collection::DropIndex(c.y, heights), c.index) << c.y;
  // The accepted band is open at 150: 149 on either side still counts as over the column, while
  // 150 itself does not.
  EXPECT_TRUE(collection::OverColumn(149));
  EXPECT_TRUE(collection::OverColumn(-149));
  EXPECT_FALSE(collection::OverColumn(150));
  EXPECT_FALSE(collection::OverColumn(-151));
  // empty slots 120 apart below the last figure
  EXPECT_EQ(collection::EmptySlotY(1), -60);
  // Slot n lies at 60 - 120 * n, half a slot below the edge and then whole slots on: slot 2 gives
  // 60 - 240 = -180.
  EXPECT_EQ(collection::EmptySlotY(2), -180);
  EXPECT_EQ(collection::EmptySlotY(3), -300);
  EXPECT_EQ(collection::EmptySlotY(4), -420);
}

TEST_F(Rules, BelowLevelFourTheDealHoldsUnlockedKindsAndNoVideoCard) {
  const std::set<int32_t> allowed{1, 2, 3, 5, 8};  // unlock <= 3 with an animation
  EXPECT_EQ(collection::EligibleKinds(3), (std::vector<int32_t>{1, 2, 3, 5, 8}));
  // The deal is random, so it is repeated to give a kind that is still locked, or a stray flag,
  // many chances to show up.
  for (int i = 0; i < 200; ++i)
    for (const BugCardData& c : collection::Deal(3)) {
      EXPECT_TRUE(allowed.count(c.id)) << c.id;
      EXPECT_EQ(c.grade, 1);
      EXPECT_FALSE(c.videoFlag);
      EXPECT_FALSE(c.focusFlag);
    }
  // Deals at this level do not advance the draw counter, so they use up none of the numbered rare
  // draws that the next test counts.
  EXPECT_EQ(S().LuckyCount, 0);
}

TEST_F(Rules, FromLevelFourTheRareDrawsCarryOneVideoCardOfTheTopTier) {
  // level 6: tiers 1, 1, 2, 2, 3, 4, 1 -> the top tier counts as 3: kinds 6 (tier 3) and 7 (tier 4)
  for (int n = 1; n <= 25; ++n) {
    const auto cards = collection::Deal(6);
    // The deal raises the counter by one, and the raised value is the draw's number: the first
    // deal is draw 1, which is why IsRareDraw(n) below speaks of the deal just made.
    EXPECT_EQ(S().LuckyCount, n);
    int videos = 0;
    for (const BugCardData& c : cards) videos += c.videoFlag ? 1 : 0;
    // A rare draw must hold exactly one video card, and it must be of the top tier. Other draws
    // may hold one or none, so only the upper bound is checked there.
    if (collection::IsRareDraw(n)) {
      ASSERT_EQ(videos, 1) << "draw " << n;
      for (const BugCardData& c : cards)
        if (c.videoFlag) {
          EXPECT_TRUE(c.id == 6 || c.id == 7) << "draw " << n;
        }
    } else {
      EXPECT_LE(videos, 1) << "draw " << n;
    }
  }
  // The rare numbers are irregular at the start: 1, 3 and 8 are rare but 5 is not, although 10, 15
  // and 20 are.
  for (int n : {1, 3, 8, 10, 15, 20}) EXPECT_TRUE(collection::IsRareDraw(n)) << n;
  for (int n : {2, 4, 5, 9, 11, 12}) EXPECT_FALSE(collection::IsRareDraw(n)) << n;
  // The last argument is a roll counted from 0 and matched against the running sum of the weights.
  // With {3, 1}, rolls 0 to 2 fall to index 0 and roll 3 to index 1. When all weights are 0 the
  // pick is still a valid index, 0.
  EXPECT_EQ(collection::PickByWeight({0, 0}, 0), 0u);
  EXPECT_EQ(collection::PickByWeight({3, 1}, 2), 0u);
  EXPECT_EQ(collection::PickByWeight({3, 1}, 3), 1u);
}

TEST_F(Rules, MergeTipsListGradeTwoFirstAndPricesFollowTheCards) {
  // Each full group of three equal bugs yields one tip: seven of {1, 1} give two with one bug left
  // over, three of {2, 2} give one. Grade 3 bugs give none, however many there are.
  std::vector<BugData> q(7, BugData(1, 1));
  for (int i = 0; i < 3; ++i) q.emplace_back(2, 2);
  EXPECT_EQ(collection::MergeTips(q), (std::vector<BugData>{{2, 2}, {1, 1}, {1, 1}}));
  EXPECT_TRUE(collection::MergeTips(std::vector<BugData>(6, BugData(1, 3))).empty());
  // Both prices fit a multiple of the 15 gold with halves rounded up: 15 * 1.5 = 22.5 becomes 23,
  // and 15 * 4.5 = 67.5 becomes 68.
  EXPECT_EQ(collection::MergePrice(2, 1), 23);  // kind 2 draws at 15 gold
  EXPECT_EQ(collection::MergePrice(2, 2), 68);
}

TEST_F(Rules, ARecycleIsRefusedWhileTheCardsNeedTheBug) {
  const std::vector<BugData> q{{1, 1}, {1, 1}, {1, 1}, {2, 1}};
  using C = std::optional<BugCardData>;
  // A grade 2 card of kind 1 can be made from three grade 1 bugs of that kind, so it is what makes
  // those bugs needed. An empty optional is a place without a card.
  const C a2 = BugCardData{1, 2, false, false};
  struct Case { std::vector<C> cards; BugData bug; bool refused; };
  const Case cases[] = {
      {{a2, std::nullopt, std::nullopt}, {1, 1}, true},   // three held, one card needs three
      {{a2, std::nullopt, std::nullopt}, {2, 1}, false},  // another kind
      {{C(BugCardData{1, 1, false, false}), std::nullopt, std::nullopt}, {1, 1}, false},  // same grade
      {{std::nullopt, std::nullopt, std::nullopt}, {1, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(collection::RecycleRefused(q, c.cards, c.bug), c.refused);
  // With a fourth {1, 1} one is spare: recycling it still leaves the three that the card needs.
  std::vector<BugData> four = q;
  four.emplace_back(1, 1);
  EXPECT_FALSE(collection::RecycleRefused(four, {a2, std::nullopt, std::nullopt}, {1, 1}));
}

TEST_F(Rules, TheQueuePlaceCostsItsRowAndStopsAtTheLimit) {
  S().SetGemNum(60);
  // The price belongs to the place about to be bought. Buying place 9 takes 50 of the 60 diamonds,
  // and the 10 left cannot pay for place 10.
  EXPECT_EQ(collection::NextCapacityPrice(), 50);
  EXPECT_EQ(collection::BuyCapacity(), Result::Done);
  EXPECT_EQ(S().GemNum(), 10);
  EXPECT_EQ(eng::Prefs::GetInt("BUG_CAPACITY"), 9);
  EXPECT_EQ(collection::BuyCapacity(), Result::NoDiamonds);  // row 10 costs 80
  EXPECT_EQ(S().BugCapacity(), 9);
  S().SetGemNum(100);
  EXPECT_EQ(collection::BuyCapacity(), Result::Done);
  // Place 10 was the last one. The 20 diamonds left stay untouched, and the refusal names the
  // limit, not the lack of diamonds.
  EXPECT_EQ(collection::BuyCapacity(), Result::AtUpperLimit);
  EXPECT_EQ(S().GemNum(), 20);
}

TEST_F(Rules, PurchasesPayWithTheirGoodsOrChangeNothing) {
  // a draw: exactly 100 gold is enough, 99 is not
  S().SetGoldNum(100);
  const std::array<BugCardData, 3> dealt{{{1, 1, false, false}, {2, 1, false, true}, {8, 1, false, false}}};
  EXPECT_EQ(collection::Draw(dealt), Result::Done);
  EXPECT_EQ(S().GoldNum(), 0);
  ASSERT_TRUE(S().ReadBugCardDataList());
  EXPECT_EQ(S().ReadBugCardDataList()->size(), 3u);
  S().SetGoldNum(99);
  EXPECT_EQ(collection::Draw(dealt), Result::NoGold);
  EXPECT_EQ(S().GoldNum(), 99);
  // a card: bug at the head, card gone, price paid
  collection::Cards cards = *S().ReadBugCardDataList();
  // Index 2 is the kind 8 card, whose price is 12 (99 - 87). The purchase empties the place in the
  // caller's cards as well as in the saved list, so a second try on the same index finds no card
  // even at price 0.
  EXPECT_EQ(collection::TakeCard(cards, 2, collection::CardPrice(*cards[2])), Result::Done);
  EXPECT_EQ(S().GoldNum(), 87);
  EXPECT_EQ(S().GetBugDatas().front(), BugData(8, 1));
  EXPECT_FALSE((*S().ReadBugCardDataList())[2]);
  EXPECT_EQ(collection::TakeCard(cards, 2, 0), Result::NoCard);
  // a full queue keeps the card and the gold
  S().SetBugCapacity(int32_t(S().GetBugDatas().size()));
  EXPECT_EQ(collection::TakeCard(cards, 0, 10), Result::QueueFull);
  EXPECT_TRUE(cards[0]);
  EXPECT_EQ(S().GoldNum(), 87);
  // the bag: recycle one of three, move one into the queue when there is room
  S().AddBugToBag(2, 1, 3);
  // A recycled bag bug pays 15 gold, which is also what kind 2 costs to draw, and lowers its count
  // by one.
  EXPECT_EQ(collection::RecycleBagBug({2, 1}), Result::Done);
  EXPECT_EQ(S().FindBugOfBag(2, 1)->num, 2);
  EXPECT_EQ(S().GoldNum(), 87 + 15);
  EXPECT_EQ(collection::MoveBagBugToQueue({2, 1}, 0), Result::QueueFull);
  S().SetBugCapacity(8);
  // The second argument is the place in the queue where the bug goes in, so it must be found at
  // index 1 afterwards.
  EXPECT_EQ(collection::MoveBagBugToQueue({2, 1}, 1), Result::Done);
  EXPECT_EQ(S().GetBugDatas()[1], BugData(2, 1));
  EXPECT_EQ(S().FindBugOfBag(2, 1)->num, 1);
  EXPECT_EQ(collection::MoveBagBugToQueue({2, 1}, 0), Result::Done);
  // When the last bug of an entry leaves the bag the entry itself goes, in memory and in the saved
  // list. Callers get a null pointer then, not an entry with a count of 0.
  EXPECT_EQ(S().FindBugOfBag(2, 1), nullptr);
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), "[]");
  EXPECT_EQ(collection::RecycleBagBug({2, 1}), Result::Refused);
  // the queue's only bug is never recycled
  SetQueue({{1, 1}});
  EXPECT_EQ(collection::RecycleQueueBug(0), Result::Refused);
  EXPECT_EQ(S().GetBugDatas().size(), 1u);
}

// Every payment into a balance stops at a full purse (2^31 - 1): none wraps to a negative or to 0.
TEST_F(Rules, PaymentsIntoAFullPurseKeepItFull) {
  struct Case {
    const char* what;
    std::function<void()> pay;
    std::function<int32_t()> balance;
  };
  // The queue case holds two bugs because a lone one cannot be recycled. The amount 2^40 has 32
  // zero low bits, so cutting it to 32 bits would add nothing and leave the purse 3 short of full.
  const Case cases[] = {
      {"recycling a bag bug", [] { S().AddBugToBag(2, 1, 1); EXPECT_EQ(collection::RecycleBagBug({2, 1}), Result::Done); },
       [] { return S().GoldNum(); }},
      {"recycling a queue bug", [] { SetQueue({{1, 1}, {2, 1}}); EXPECT_EQ(collection::RecycleQueueBug(1), Result::Done); },
       [] { return S().GoldNum(); }},
      {"gold paid", [] { MoneyController::AddGold(10); }, [] { return MoneyController::AllGold(); }},
      {"gold paid in a huge amount", [] { MoneyController::AddGold(int64_t(1) << 40); }, [] { return MoneyController::AllGold(); }},
      {"diamonds paid", [] { MoneyController::AddDiamonds(10); }, [] { return MoneyController::AllDiamonds(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only 3 below the maximum, so even a payment of 10 would overflow a plain 32-bit sum. This
    // runs before each case, since the one before has filled a purse.
    MoneyController::SetAllGold(INT32_MAX - 3);
    MoneyController::SetAllDiamonds(INT32_MAX - 3);
    c.pay();
    EXPECT_EQ(c.balance(), INT32_MAX);
  }
}

// A damaged table never crashes a draw: a negative rarity tier, weights past 2^31 together,
// a negative price; each bad field is one error line naming the table, the row and the field.
TEST_F(Rules, DamagedTableFieldsAreReadInRangeWithAnError) {
  namespace fs = std::filesystem;
  // The damage is done to a private copy of the tables, so the fixture files that other tests read
  // stay as they are.
  const fs::path data = test::TempDir();
  fs::copy(test::DataPath("collection"), data, fs::copy_options::recursive);
  // Replaces the first match of a text in one table. The assertion inside ends only this lambda,
  // not the test, when the text is not found.
  auto rewrite = [&](const char* table, const std::string& from, const std::string& to) {
    const fs::path p = data / "CSV" / table;
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  };
  rewrite("role_unlock.csv", "small\",1,1,ant", "small\",-7,1,ant");
  rewrite("role_unlock.csv", "small\",1,1,bee", "small\",-1,1,bee");
  // Two weights of 2^31 - 1 add up to 4294967294, more than a 32-bit sum can hold, so each one has
  // to be capped as it is read.
  rewrite("luck_draw.csv", "1,ant,10,50", "1,ant,10,2147483647");
  rewrite("luck_draw.csv", "2,bee,15,30", "2,bee,-15,2147483647");
  eng::Resources::SetDataRoot(data.string());
  SnakeInfoManager::ResetInstance();
  // Cleared before the first access to the new manager, so the capture holds only what reading the
  // damaged tables logs.
  eng::Log::ClearCapture();
  ASSERT_GE(S().GetRoleUnlockDatas().size(), 2u);
  EXPECT_EQ(S().GetRoleUnlockData(1)->colour, SnakeInfoManager::kMinColour);
  EXPECT_EQ(S().GetLuckyDrawData(1)->probability, SnakeInfoManager::kMaxDrawWeight);
  EXPECT_EQ(S().GetLuckyDrawData(2)->gold, 0);
  const auto errors = eng::Log::Lines(eng::LogLevel::Error);
  // One error for each bad field: two colours, two weights and one price. The second luck_draw
  // edit damages two fields of the same row, and each gets its own line.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("CSV/role_unlock: row id=1: colour -7"), std::string::npos) << errors[0];
  // draws at a level past 4 reach the rare card, whose tier the damaged rows took part in
  for (int i = 0; i < 40; ++i)
    for (const BugCardData& c : collection::Deal(10)) EXPECT_GT(c.id, 0);
}

}  // namespace
