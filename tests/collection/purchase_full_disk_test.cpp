// Purchases on a disk that fills and frees: a purchase the store cannot save is refused
// (NotSaved) and changes nothing, in the store or in the collection's own copies; one it can
// save is whole. Twenty bursts of draws, cards, merges, queue places, recycles and bag moves,
// the disk full before a third of the purchases at random: after every purchase the collection's
// copies agree with the store, and the store file afterwards holds what the run last showed.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/json.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/faulty_disk.h"
#include "support/headless.h"

namespace {

using collection::Result;
using test::FaultyDisk;

// Everything a purchase may change in the store.
std::string Stored() {
  return std::to_string(eng::Prefs::GetInt("新金币")) + "|" + std::to_string(eng::Prefs::GetInt("新钻石")) + "|" +
         std::to_string(eng::Prefs::GetInt("BUG_CAPACITY")) + "|" + eng::Prefs::GetString("BUG_DATA_LIST") + "|" +
         eng::Prefs::GetString("BAG_DATA_LIST") + "|" + eng::Prefs::GetString("BUG_CARD_DATA_LIST");
}

// The collection's own copies, as they would be stored.
std::string InMemory() {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  return std::to_string(s.GoldNum()) + "|" + std::to_string(s.GemNum()) + "|" + std::to_string(s.BugCapacity()) + "|" +
         eng::ToJsonText(s.GetBugDatas()) + "|" + eng::ToJsonText(s.GetBagItemDatas()) + "|" +
         eng::Prefs::GetString("BUG_CARD_DATA_LIST");
}

void Seed() {
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt("新金币", 2000000);
  eng::Prefs::SetInt("新钻石", 5000);
  eng::Prefs::SetInt("BUG_CAPACITY", 8);
  eng::Prefs::SetInt("普通过关", 6);
  eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":1,"grade":1}])");
  eng::Prefs::SetString("BAG_DATA_LIST", R"([{"bugData":{"id":2,"grade":1},"num":400}])");
}

class PurchaseFullDisk : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Resources::SetDataRoot(test::DataPath("collection"));
    SnakeInfoManager::ResetInstance();
  }
  void TearDown() override {
    FaultyDisk::full = false;
    eng::Prefs::OpenInMemory();
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    Headless::TearDown();
  }
};

TEST_F(PurchaseFullDisk, APurchaseTheDiskRefusesIsRefusedAndChangesNothing) {
  FaultyDisk disk;
  ASSERT_TRUE(eng::Prefs::Open(test::TempDir() + "/prefs.sqlite"));
  Seed();
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  const std::string before = Stored();
  const int draws = collection::drawsThisRun;

  FaultyDisk::full = true;
  EXPECT_EQ(collection::Draw(collection::Deal(s.CurrentLv())), Result::NotSaved);
  EXPECT_EQ(Stored(), before) << "no price without the dealt cards";
  EXPECT_EQ(InMemory(), Stored());
  EXPECT_EQ(collection::drawsThisRun, draws);
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::DiskFull);

  FaultyDisk::full = false;
  ASSERT_EQ(collection::Draw(collection::Deal(s.CurrentLv())), Result::Done);
  collection::Cards cards = s.ReadBugCardDataList().value_or(collection::Cards{});
  size_t slot = 0;
  while (slot < cards.size() && !(cards[slot] && cards[slot]->grade == 1)) ++slot;
  ASSERT_LT(slot, cards.size()) << "a draw deals a grade-1 card";
  const collection::Cards shown = cards;
  const std::string drawn = Stored();

  FaultyDisk::full = true;  // taking the card: its price, the bug in the queue, the card gone
  EXPECT_EQ(collection::TakeCard(cards, slot, collection::CardPrice(*cards[slot])), Result::NotSaved);
  EXPECT_EQ(eng::ToJsonText(cards), eng::ToJsonText(shown)) << "the card stays on the table";
  EXPECT_EQ(Stored(), drawn);
  EXPECT_EQ(InMemory(), Stored()) << "the queue's copy went back with the store";

  FaultyDisk::full = false;
  EXPECT_EQ(collection::TakeCard(cards, slot, collection::CardPrice(*cards[slot])), Result::Done);
  EXPECT_FALSE(cards[slot]);
  EXPECT_EQ(InMemory(), Stored());
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::None);
  eng::Prefs::Close();
}

TEST_F(PurchaseFullDisk, TwentyBurstsOnAFillingDiskKeepPriceAndGoodsTogether) {
  FaultyDisk disk;
  std::mt19937 rng(35);
  int refused = 0, done = 0;
  for (int trial = 0; trial < 20; ++trial) {
    const std::string path = test::TempDir() + "/prefs.sqlite";
    ASSERT_TRUE(eng::Prefs::Open(path));
    Seed();
    SnakeInfoManager::ResetInstance();
    SnakeInfoManager& s = SnakeInfoManager::Instance();
    eng::Random::InitState(uint64_t(trial) + 1);
    // one purchase on a disk full a third of the time: refused and unchanged, or whole
    auto buy = [&](auto&& purchase) {
      FaultyDisk::full = rng() % 3 == 0;
      const std::string before = Stored();
      const Result r = purchase();
      FaultyDisk::full = false;
      if (r == Result::NotSaved) {
        ++refused;
        ASSERT_EQ(Stored(), before) << "trial " << trial << ": a refused purchase changed the store";
      } else if (r == Result::Done) {
        ++done;
      }
      ASSERT_EQ(InMemory(), Stored()) << "trial " << trial << ": the collection disagrees with the store";
    };
    for (int i = 0; i < 30; ++i) {
      buy([&] { return collection::Draw(collection::Deal(s.CurrentLv())); });
      collection::Cards cards = s.ReadBugCardDataList().value_or(collection::Cards{});
      for (size_t k = 0; k < cards.size(); ++k)
        if (cards[k] && !cards[k]->videoFlag) {
          buy([&] { return collection::TakeCard(cards, k, collection::CardPrice(*cards[k])); });
          break;
        }
      for (const BugData& tip : collection::MergeTips(s.GetBugDatas())) {
        buy([&] { return collection::Merge(tip, collection::MergePrice(tip.id, tip.grade)); });
        break;
      }
      if (!s.HasIdleCapacity()) buy([] { return collection::BuyCapacity(); });
      if (i % 3 == 0) buy([&] { return collection::MoveBagBugToQueue({2, 1}, int32_t(s.GetBugDatas().size()) / 2); });
      if (i % 4 == 1) buy([] { return collection::RecycleBagBug({2, 1}); });
      if (i % 5 == 2 && s.GetBugDatas().size() > 3)
        buy([&] { return collection::RecycleQueueBug(int32_t(s.GetBugDatas().size()) - 1); });
    }
    const std::string last = InMemory();
    eng::Prefs::Close();
    ASSERT_TRUE(eng::Prefs::Open(path));
    EXPECT_EQ(Stored(), last) << "trial " << trial << ": the file holds another state than the run showed";
    eng::Prefs::Close();
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(done, 500);
}

}  // namespace
