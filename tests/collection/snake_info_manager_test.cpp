/*
 * Checks the collection's queue, bag, card row, capacity, currencies and rewards through one
 * manager instance laid over an in-memory preference store. The checks look in two places: at the
 * manager's own copies, which the fixture's helpers read, and at the JSON text kept under each
 * preference key. Queue and bag are loaded by the instance made after a reset, so a test that
 * wants stored text read must write it before it first asks for the manager. A small listener
 * records the messages that a change sends out. The last test needs no store and checks the screen
 * scale factor alone.
 */
#include "collection/snake_info_manager.h"

#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

using framework::ECustomMessageType;

// The store over small fixture tables (tests/data/collection): 8 kinds, a capacity table of
// 10 rows (row 9 costs 50 diamonds), kind 2 drawn at 15 gold.
class Store : public test::Headless {
 protected:
  // The store and the data root are in place before the reset, so the instance made by the next
  // S() call finds an empty store and the fixture tables instead of what an earlier test left.
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    eng::Resources::SetDataRoot(test::DataPath("collection"));
    SnakeInfoManager::ResetInstance();
  }
  // The instance goes before the data root is put back, so no later test meets a manager filled
  // from the fixture tables.
  void TearDown() override {
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    Headless::TearDown();
  }
  static SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
  static std::vector<BugData> Q() { return S().GetBugDatas(); }
  // Packs kind and grade into one number so that a whole bag compares in one line: kind 2 at grade
  // 3, held four times, becomes (23, 4). This stays unambiguous while grades have one digit.
  // Entries keep the bag's own order.
  static std::vector<std::pair<int, int>> Bag() {
    std::vector<std::pair<int, int>> out;
    for (const auto& e : S().GetBagItemDatas()) out.emplace_back(e.bugData.id * 10 + e.bugData.grade, e.num);
    return out;
  }
};

// Listens to one message type and keeps what it heard.
struct Listener : framework::MessageReceiver {
  std::vector<framework::MsgParams> heard;
  explicit Listener(ECustomMessageType t) {
    // The handler captures this, so a Listener has to stay where it was built; a copy's messages
    // would land in the first object's list.
    AddMessageHandler(t, [this](const framework::MsgParams& p) { heard.push_back(p); });
  }
};

// With nothing stored, the starting bug is both held and written to the store at once. A card row
// that was never saved reads as no value, which differs from a row whose slots are empty.
TEST_F(Store, FirstLaunchStartsWithOneBugAndAnEmptyBag) {
  EXPECT_EQ(Q(), (std::vector<BugData>{{1, 1}}));
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), R"([{"id":1,"grade":1}])");
  EXPECT_EQ(S().BugCapacity(), 8);
  EXPECT_EQ(S().MaxBugCapacity(), 10);
  EXPECT_TRUE(S().GetBagItemDatas().empty());
  EXPECT_FALSE(S().ReadBugCardDataList().has_value());
  EXPECT_EQ(S().GetBugCount(1, 1), 1);
  EXPECT_EQ(S().GetRoleUnlockDatas().size(), 8u);
  EXPECT_EQ(S().GetRoleUnlockData(1)->miaoshu, "a ant, small");  // a quoted cell with a comma
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

// Reading limits the capacity to the table's 10 rows but leaves the stored 12 alone; setting
// limits it before writing, so 15 is stored as 10. The message carries no number, so a listener
// has to ask BugCapacity() for the new one.
TEST_F(Store, StoredCapacityAboveTheTableReadsAsTheMaximumUntilItIsNextSet) {
  eng::Prefs::SetInt("BUG_CAPACITY", 12);
  EXPECT_EQ(S().BugCapacity(), 10);
  EXPECT_EQ(eng::Prefs::GetInt("BUG_CAPACITY"), 12);

  Listener capacity(ECustomMessageType::UPDATA_BUG_CAPACITY);
  S().SetBugCapacity(9);
  EXPECT_EQ(S().BugCapacity(), 9);
  EXPECT_EQ(eng::Prefs::GetInt("BUG_CAPACITY"), 9);
  S().SetBugCapacity(15);
  EXPECT_EQ(S().BugCapacity(), 10);
  EXPECT_EQ(eng::Prefs::GetInt("BUG_CAPACITY"), 10);
  ASSERT_EQ(capacity.heard.size(), 2u);
  EXPECT_TRUE(capacity.heard[0].empty());
}

// The limit here is the table's maximum of 10, not the current capacity of 8. The kinds run 1 to 8
// and then 1 to 4, so the tenth entry is kind 2. Kind 3 stood at places 3 and 11 and is counted
// once after the cut, while the stored text keeps all 12 entries.
TEST_F(Store, StoredQueueLongerThanTheCapacityTableIsCutFromTheTail) {
  std::string text = "[";
  for (int i = 0; i < 12; ++i) text += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i % 8 + 1) + R"(,"grade":1})";
  text += "]";
  eng::Prefs::SetString("BUG_DATA_LIST", text);
  ASSERT_EQ(Q().size(), 10u);
  EXPECT_EQ(Q().back(), BugData(2, 1));  // entries 11 and 12 (kinds 3 and 4) are gone
  EXPECT_EQ(S().GetBugCount(3, 1), 1);
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), text);
}

TEST_F(Store, QueueEditsKeepTheGradeCountsAndSaveOnlyWhenAsked) {
  S().PushBugData(2, 1, false);
  S().AddBugData(2, 1, 0, false);
  // Index 1 puts this bug behind the kind 2 just added at the head. Saving writes the whole queue,
  // so the two unsaved edits before it reach the store as well; the push that follows does not,
  // which is why the text below has four entries and the queue five.
  S().AddBugData(3, 2, 1, true);
  S().PushBugData(2, 1, false);
  EXPECT_EQ(Q(), (std::vector<BugData>{{2, 1}, {3, 2}, {1, 1}, {2, 1}, {2, 1}}));
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"),
            R"([{"id":2,"grade":1},{"id":3,"grade":2},{"id":1,"grade":1},{"id":2,"grade":1}])");
  EXPECT_EQ(S().GetBugCount(2, 1), 3);
  // The matching places come lowest first and stop at the number asked for. With fewer matches
  // than that the list is empty, not partial: the one bug of kind 3 has grade 2, so grade 1 finds
  // nothing.
  EXPECT_EQ(S().GetBugSynthesisIndexs(2, 1, 3), (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(S().GetBugSynthesisIndexs(2, 1, 2), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(S().GetBugSynthesisIndexs(3, 1, 3), (std::vector<int32_t>{}));

  // Places shift after each removal. Taking place 3 out of five leaves the last kind 2 there, and
  // taking place 0 then moves the rest up by one.
  S().RemoveBugData(3, true);
  S().RemoveBugData(0, false);
  S().RemoveBugData(9, true);  // outside the queue: logged, nothing changes
  EXPECT_EQ(Q(), (std::vector<BugData>{{3, 2}, {1, 1}, {2, 1}}));
  EXPECT_EQ(S().GetBugCount(2, 1), 1);
  EXPECT_EQ(S().GetBugCount(3, 2), 1);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
  // Three bugs are left, so five more reach the starting capacity of 8.
  for (int i = 0; i < 5; ++i) S().PushBugData(1, 1, false);
  EXPECT_FALSE(S().HasIdleCapacity());
}

// Three bugs arrive for one free place: the first goes to the head of the queue and the other two
// become one bag entry. GetBugCount() looks at the queue alone, hence 1 and not 3. Both lists are
// stored although the call has no save flag.
TEST_F(Store, RewardBugsFillTheQueueHeadThenOverflowIntoTheBag) {
  for (int i = 0; i < 6; ++i) S().PushBugData(1, 1, false);  // 7 of 8 places taken
  S().TakeRewardBug(5, 1, 3);
  EXPECT_EQ(Q().size(), 8u);
  EXPECT_EQ(Q().front(), BugData(5, 1));
  EXPECT_EQ(S().GetBugCount(5, 1), 1);
  EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{51, 2}}));
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), R"([{"bugData":{"id":5,"grade":1},"num":2}])");
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST").substr(0, 20), R"([{"id":5,"grade":1},)");
}

// Kind 7 finds no greater kind and goes last. Kind 3 at grade 2 goes before 7 and so behind the
// kind 3 already there, because the place is chosen by kind and not by grade.
TEST_F(Store, NewBagEntriesGoBeforeTheFirstGreaterKind) {
  S().AddBugToBag(3, 1, 1);
  S().AddBugToBag(1, 1, 1);
  S().AddBugToBag(7, 1, 1);
  S().AddBugToBag(3, 2, 1);
  S().AddBugToBag(1, 1, 2);  // an existing entry only counts up
  EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{11, 3}, {31, 1}, {32, 1}, {71, 1}}));
  BagItemData unsaved{BugData(2, 3), 4};
  S().AddBugToBag(unsaved);
  EXPECT_EQ(Bag()[1], (std::pair<int, int>{23, 4}));
}

// FindBugOfBag() hands out the bag's own entry, so the caller lowers num in place and then calls
// RemoveBagItemData(), which erases the entry when nothing is left and writes the bag in either
// case. Without that call the new count would stay out of the store.
TEST_F(Store, BagEntriesLeaveOnlyWhenEmptiedAndTheBagIsWrittenEveryTime) {
  S().AddBugToBag(2, 1, 2);
  BagItemData* e = S().FindBugOfBag(2, 1);
  ASSERT_NE(e, nullptr);
  e->num -= 1;
  // A marker text: if the next call skipped writing because one bug is left, it would still be
  // here.
  eng::Prefs::SetString("BAG_DATA_LIST", "stale");
  S().RemoveBagItemData(*e);
  EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{21, 1}}));
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), R"([{"bugData":{"id":2,"grade":1},"num":1}])");
  e = S().FindBugOfBag(2, 1);
  e->num -= 1;
  S().RemoveBagItemData(*e);
  EXPECT_TRUE(Bag().empty());
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), "[]");
  EXPECT_EQ(S().FindBugOfBag(2, 1), nullptr);
}

// Kind 2 costs 15 gold. Recycling cuts fractions off: grade 2 gives 15 * 4.5 = 67.5, paid as 67,
// and grade 3 gives 15 * 13.5 = 202.5, paid as 202. Grades outside 1 to 3 pay 0.
TEST_F(Store, PricesOfRecyclingAndCards) {
  struct Case {
    int grade, dustbin;
  };
  for (const Case c : {Case{1, 15}, Case{2, 67}, Case{3, 202}, Case{0, 0}, Case{4, 0}})
    EXPECT_EQ(S().GetDustbinPrice(2, c.grade), c.dustbin) << c.grade;
  struct Card {
    int price, grade, expected;
  };
  // Cards cost 1, 1.5 and 4.5 times the price at grades 1 to 3, and here a half goes up: 22.5
  // becomes 23 and 67.5 becomes 68. Grade 0 leaves the price as it is, and a product too large for
  // 32 bits stops at INT32_MAX.
  for (const Card c : {Card{100, 1, 100}, Card{100, 2, 150}, Card{100, 3, 450}, Card{15, 2, 23}, Card{15, 3, 68},
                       Card{100, 0, 100}, Card{100, 30, INT32_MAX}})
    EXPECT_EQ(BugCardData::GetPrice(c.price, c.grade), c.expected) << c.price << " at grade " << c.grade;
}

TEST_F(Store, LookupsOutsideTheTablesLogAndGiveNothing) {
  struct Case {
    bool found;
    std::string error;
  };
  // The lookups run while this array is filled, so every message is already in the log when the
  // loop looks for it. The numbers lie just outside the tables: kinds end at 8 and capacity rows
  // at 10.
  const Case cases[] = {
      {S().GetRoleUnlockData(0) != nullptr, "not found RoleUnlockData with id=0"},
      {S().GetRoleUnlockData(9) != nullptr, "not found RoleUnlockData with id=9"},
      {S().GetLuckyDrawData(-1) != nullptr, "not found LuckyDrawData with id=-1"},
      {S().GetBugCapacityData(11) != nullptr, "not found BugCapacityData with number=11"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.found) << c.error;
    EXPECT_TRUE(eng::Log::Contains(c.error)) << c.error;
  }
  EXPECT_EQ(S().GetBugCapacityData(9)->diamonds, 50);
  EXPECT_EQ(S().GetRoleUnlockData(8)->name, "gnat");
  EXPECT_EQ(S().GetRewardLvDatas(2001).size(), 3u);
  EXPECT_EQ(S().GetRewardLvDatas(2001)[1].reward, 20);
  EXPECT_TRUE(S().GetRewardLvDatas(77).empty());
}

// Each currency announces on its own message type: after four rewards every listener has heard
// exactly one message, carrying the amount now held.
TEST_F(Store, RewardsAndCurrencyShortcutsPayAndAnnounce) {
  Listener gold(ECustomMessageType::UPDATE_GOLD), gems(ECustomMessageType::UPDATE_DIAMOND);
  const auto pool = S().GetRewardLvDatas(2001);
  S().TakenReward(pool[0]);  // 300 gold
  S().TakenReward(pool[1]);  // 20 diamonds
  S().TakenReward(pool[2]);  // an unknown type pays nothing
  S().TakenReward(S().GetRewardLvDatas(3)[0]);  // a moth at the head of the queue
  EXPECT_EQ(S().GoldNum(), 300);
  EXPECT_EQ(eng::Prefs::GetInt("新金币"), 300);
  EXPECT_EQ(S().GemNum(), 20);
  EXPECT_EQ(Q().front(), BugData(3, 1));
  ASSERT_EQ(gold.heard.size(), 1u);
  EXPECT_EQ(framework::MsgParam<int32_t>(gold.heard[0], 0), 300);
  EXPECT_TRUE(framework::MsgParam<bool>(gold.heard[0], 1));
  ASSERT_EQ(gems.heard.size(), 1u);
  EXPECT_EQ(framework::MsgParam<int32_t>(gems.heard[0], 0), 20);

  // The amount replaces the 300 held instead of being added to it, and a negative one is held as
  // 0.
  S().SetGoldNum(-20);  // announces what is held: 0
  EXPECT_EQ(S().GoldNum(), 0);
  EXPECT_EQ(framework::MsgParam<int32_t>(gold.heard.back(), 0), 0);
}

// The first read is also a write: with no key stored, CurrentLv() puts 1 there.
TEST_F(Store, CurrentLevelDefaultsToOneAndIsStored) {
  EXPECT_FALSE(eng::Prefs::HasKey("普通过关"));
  EXPECT_EQ(S().CurrentLv(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("普通过关"), 1);
  S().SetCurrentLv(6);
  EXPECT_EQ(S().CurrentLv(), 6);
}

// An empty slot is stored as null, so the cards after it keep their index when the row is read
// back.
TEST_F(Store, CardsKeepTheirSlotsThroughTheStore) {
  std::vector<std::optional<BugCardData>> cards{BugCardData{3, 1, false, true}, std::nullopt, BugCardData{2, 2, true, false}};
  S().SaveBugCardDataList(cards);
  EXPECT_EQ(eng::Prefs::GetString("BUG_CARD_DATA_LIST"),
            R"([{"id":3,"grade":1,"focusFlag":false,"videoFlag":true},null,{"id":2,"grade":2,"focusFlag":true,"videoFlag":false}])");
  auto back = S().ReadBugCardDataList();
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 3u);
  EXPECT_FALSE((*back)[1].has_value());
  EXPECT_EQ((*back)[0]->id, 3);
  EXPECT_TRUE((*back)[0]->videoFlag);
  EXPECT_EQ((*back)[2]->grade, 2);
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", "");
  EXPECT_FALSE(S().ReadBugCardDataList().has_value());
}

// Unlike a first launch, falling back to the starting bug does not write it, so the damaged text
// survives until a real change. The second case is valid JSON but an object, which counts as
// unreadable too.
TEST_F(Store, UnreadableStoredListsFallBackToDefaultsAndKeepTheirTextUntilTheNextChange) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {{"BUG_DATA_LIST", "[{\"id\":2,"},
                        {"BUG_DATA_LIST", "{\"id\":2,\"grade\":1}"},
                        {"BAG_DATA_LIST", "not json"},
                        {"BUG_CARD_DATA_LIST", "[null,null"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    SnakeInfoManager::ResetInstance();
    eng::Prefs::OpenInMemory();
    // Exactly one error is expected per case, so those of the case before have to go.
    eng::Log::ClearCapture();
    eng::Prefs::SetString(c.key, c.text);
    S();
    const bool cards = std::string(c.key) == "BUG_CARD_DATA_LIST";
    // The card row is read from the store when asked for, not with the queue and bag, so its error
    // needs this call.
    if (cards) {
      EXPECT_FALSE(S().ReadBugCardDataList().has_value());
    }
    auto errors = eng::Log::Lines(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("\"") + c.key + "\""), std::string::npos) << errors[0];
    EXPECT_EQ(Q(), (std::vector<BugData>{{1, 1}}));
    EXPECT_TRUE(S().GetBagItemDatas().empty());
    EXPECT_EQ(eng::Prefs::GetString(c.key), c.text);  // left alone
    // the next real change writes the list again
    if (cards) S().SaveBugCardDataList({std::nullopt});
    else if (std::string(c.key) == "BAG_DATA_LIST") S().AddBugToBag(2, 1, 1);
    else S().PushBugData(2, 1, true);
    EXPECT_NE(eng::Prefs::GetString(c.key), c.text);
    EXPECT_TRUE(eng::ParseJson(eng::Prefs::GetString(c.key)).value.is_array());
  }
}

// Four queue entries go: kinds 9 and 0 lie outside the 8 known ones, grade 4 is above 3, and "x"
// is no object. The remaining two keep their order. Each dropped entry logs one error that quotes
// the key of its list.
TEST_F(Store, StoredEntriesOfUnknownKindsOrGradesAreDropped) {
  eng::Prefs::SetString("BUG_DATA_LIST",
                        R"([{"id":9,"grade":1},{"id":2,"grade":4},{"id":2,"grade":2},"x",{"id":0,"grade":1},{"id":8,"grade":3}])");
  eng::Prefs::SetString("BAG_DATA_LIST",
                        R"([{"bugData":{"id":3,"grade":1},"num":2},{"bugData":{"id":12,"grade":1},"num":1},{"bugData":{"id":4,"grade":0},"num":1}])");
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([{"id":30,"grade":1},null,{"id":2,"grade":1}])");
  EXPECT_EQ(Q(), (std::vector<BugData>{{2, 2}, {8, 3}}));
  EXPECT_EQ(Bag(), (std::vector<std::pair<int, int>>{{31, 2}}));
  auto cards = S().ReadBugCardDataList();
  ASSERT_TRUE(cards.has_value());
  ASSERT_EQ(cards->size(), 3u);  // a bad card leaves its slot empty, the row keeps its length
  EXPECT_FALSE((*cards)[0].has_value());
  EXPECT_EQ((*cards)[2]->id, 2);
  int queueErrors = 0, bagErrors = 0;
  for (const auto& line : eng::Log::Lines(eng::LogLevel::Error)) {
    queueErrors += line.find("\"BUG_DATA_LIST\"") != std::string::npos;
    bagErrors += line.find("\"BAG_DATA_LIST\"") != std::string::npos;
  }
  EXPECT_EQ(queueErrors, 4);
  EXPECT_EQ(bagErrors, 2);

  // A list whose every entry is unusable gives the starting bug.
  SnakeInfoManager::ResetInstance();
  eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":99,"grade":1}])");
  EXPECT_EQ(Q(), (std::vector<BugData>{{1, 1}}));
}

}  // namespace

namespace {
// The factor is the screen's width over height divided by 9/16, and never more than 1: 1080x2400
// gives 0.45 / 0.5625 = 0.8, while the wider 1200x1920 stays at 1. A screen of no size gives 1 as
// well.
TEST(StoreScaleFactor, OnlyScreensNarrowerThanNineBySixteenShrink) {
  struct Case {
    int w, h;
    float factor;
  };
  for (const Case c : {Case{1080, 1920, 1.f}, Case{1080, 2400, 0.8f}, Case{1200, 1920, 1.f}, Case{1920, 1080, 1.f},
                       Case{0, 0, 1.f}})
    EXPECT_NEAR(SnakeInfoManager::ScaleFactorFor(c.w, c.h), c.factor, 1e-6) << c.w << "x" << c.h;
}
}  // namespace
