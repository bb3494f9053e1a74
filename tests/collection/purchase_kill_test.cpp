// A purchase is one change: a child process makes a burst of purchases (draws, cards, merges,
// queue places, recycles, bag moves) on a store file and is killed with SIGKILL at a random
// moment. The store it leaves must be exactly the state after some number of whole purchases
// of the same burst replayed here: never the price without the goods, never the goods twice.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

using collection::Result;

// Everything a purchase may change in the store.
std::string Snapshot() {
  return std::to_string(eng::Prefs::GetInt("新金币")) + "|" + std::to_string(eng::Prefs::GetInt("新钻石")) + "|" +
         std::to_string(eng::Prefs::GetInt("BUG_CAPACITY")) + "|" + eng::Prefs::GetString("BUG_DATA_LIST") + "|" +
         eng::Prefs::GetString("BAG_DATA_LIST") + "|" + eng::Prefs::GetString("BUG_CARD_DATA_LIST");
}

void Seed() {
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt("新金币", 2000000);
  eng::Prefs::SetInt("新钻石", 5000);
  eng::Prefs::SetInt("普通过关", 6);
  eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":1,"grade":1}])");
  eng::Prefs::SetString("BAG_DATA_LIST", R"([{"bugData":{"id":2,"grade":1},"num":400}])");
}

// The burst: the same purchases in the same order for the same seed. `after` runs after every
// purchase call (whole or refused).
void Burst(int steps, const std::function<void()>& after) {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  eng::Random::InitState(77);
  for (int i = 0; i < steps; ++i) {
    collection::Draw(collection::Deal(s.CurrentLv()));
    after();
    collection::Cards cards = s.ReadBugCardDataList().value_or(collection::Cards{});
    for (size_t k = 0; k < cards.size(); ++k)
      if (cards[k] && !cards[k]->videoFlag) {
        collection::TakeCard(cards, k, collection::CardPrice(*cards[k]));
        after();
        break;
      }
    for (const BugData& tip : collection::MergeTips(s.GetBugDatas())) {
      collection::Merge(tip, collection::MergePrice(tip.id, tip.grade));
      after();
      break;
    }
    if (!s.HasIdleCapacity()) {
      collection::BuyCapacity();
      after();
    }
    if (i % 3 == 0) {
      collection::MoveBagBugToQueue({2, 1}, int32_t(s.GetBugDatas().size()) / 2);
      after();
    }
    if (i % 4 == 1) {
      collection::RecycleBagBug({2, 1});
      after();
    }
    if (i % 5 == 2 && s.GetBugDatas().size() > 3) {
      collection::RecycleQueueBug(int32_t(s.GetBugDatas().size()) - 1);
      after();
    }
  }
}

constexpr int kSteps = 120;

class PurchaseKill : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Resources::SetDataRoot(test::DataPath("collection"));
    SnakeInfoManager::ResetInstance();
  }
  void TearDown() override {
    eng::Prefs::OpenInMemory();
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    Headless::TearDown();
  }
};

TEST_F(PurchaseKill, AKilledBurstLeavesTheStoreAfterAWholeNumberOfPurchases) {
  // the states a sequence of whole purchases passes through
  std::vector<std::string> states;
  Seed();
  states.push_back(Snapshot());
  Burst(kSteps, [&] { states.push_back(Snapshot()); });
  ASSERT_GT(states.size(), size_t(kSteps * 3));
  {
    // the burst really buys: cards, merges, places, recycles
    EXPECT_GT(SnakeInfoManager::Instance().BugCapacity(), 8);
    EXPECT_GT(collection::mergesThisRun, 0);
  }
  const std::string dir = test::TempDir();
  std::mt19937 rng(2024);
  int midway = 0;
  for (int run = 0; run < 10; ++run) {
    const std::string file = dir + "/kill" + std::to_string(run) + ".sqlite";
    eng::Prefs::Open(file);
    Seed();
    eng::Prefs::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      eng::Prefs::Open(file);
      SnakeInfoManager::ResetInstance();
      Burst(kSteps, [] {});
      eng::Prefs::Close();
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 60000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    eng::Prefs::Open(file);
    const std::string left = Snapshot();
    eng::Prefs::Close();
    auto at = std::find(states.begin(), states.end(), left);
    EXPECT_NE(at, states.end()) << "run " << run << " left a state no sequence of whole purchases gives:\n" << left;
    if (at != states.end() && at != states.begin() && at + 1 != states.end()) ++midway;
  }
  // most kills land inside the burst rather than before or after it
  EXPECT_GT(midway, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
