// The level reward panels: what they show and pay, the box's timings, adverts, closing; and a
// reward paid at a pass surviving a kill of the game.
#include "ui/collection/reward_panels.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boot.h"
#include "collection/level_rewards.h"
#include "collection/snake_info_manager.h"
#include "core/fight_tables.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "framework/ad_mediation_service.h"
#include "levels/normal_game_level.h"
#include "progression/money_controller.h"
#include "support/headless.h"
#include "ui/kit/banner_tips.h"
#include "ui/screens/ui_main_normal.h"

namespace {

// Both fixtures call this from SetUp, so the static flag keeps the registration to one run per
// process however many tests are run.
void RegisterOnce() {
  static bool done = false;
  if (!done) {
    game::RegisterAll();
    done = true;
  }
}

// Panels over the fixture tables of tests/data/rewards: pool 3 a bug (the moth first), pool
// 2001 gold 300 (weight 3) or gems 20 (weight 1).
class RewardPanels : public test::Headless {
 protected:
  // The data root is switched before the manager is reset, so the manager that a test goes on to
  // use is made with the fixture tables in place. Pending draws are cleared because a panel shows
  // a draw left by an earlier pass instead of paying a new one.
  void SetUp() override {
    Headless::SetUp();
    RegisterOnce();
    eng::Resources::SetDataRoot(test::DataPath("rewards"));
    SnakeInfoManager::ResetInstance();
    LevelRewards::ClearPending();
    canvas = eng::Ui::CreateCanvas("Canvas-UIMain");
    AdMediationService::Instance();
    Frames(2);  // the advert provider reports its start
  }
  // The data root outlives a test, so it is put back here. Otherwise a later test in the same
  // process would read the fixture pools.
  void TearDown() override {
    LevelRewards::ClearPending();
    Headless::TearDown();
    SnakeInfoManager::ResetInstance();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
  }
  static SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
  // Init is sent by name and has run by the time this returns, so callers can check the payment
  // straight away. The result is null when the template can't be instantiated or carries no T.
  template <class T>
  T* Open(const char* path, int rewardId) {
    eng::GameObject* g = eng::Instantiate(path, &canvas->transform());
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    g->SendMessage("Init", rewardId);
    return g->GetComponent<T>();
  }
  // An unset reference counts as not shown, just like an inactive object. An object that is active
  // itself but sits under an inactive parent is not shown either.
  static bool Shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
  eng::Canvas* canvas = nullptr;
};

TEST_F(RewardPanels, TheBugPanelPaysAndShowsTheFirstRowOfItsPool) {
  auto* p = Open<RewardBugController>(kRewardBugTemplate, 3);
  ASSERT_NE(p, nullptr);
  // Bug 1 is in the queue before anything is won, and a won bug goes in front of it. Paying bug 3
  // therefore gives {3, 1}, {1, 1}, and a second payment would show in the size check at the end.
  EXPECT_EQ(S().GetBugDatas(), (std::vector<BugData>{{3, 1}, {1, 1}})) << "the moth, not the heavier bee row";
  EXPECT_EQ(p->rewardLvData.goods, 3);
  EXPECT_EQ(p->bugNameText->text, "moth");
  EXPECT_EQ(p->detailText->text, "a moth that glows");
  ASSERT_TRUE(p->bugSkeleton);
  EXPECT_EQ(p->bugSkeleton->AnimationName(), "moth_idle");
  EXPECT_TRUE(p->bugSkeleton->GetCurrent()->loop);
  // The close destroys the panel, so p must not be read after the press. The Ref turns false
  // instead.
  eng::Ref<RewardBugController> ref(p);
  Frames(2);
  p->bgBtn->Press();
  Frames(1);
  EXPECT_FALSE(ref) << "a tap anywhere closes it";
  EXPECT_EQ(S().GetBugDatas().size(), 2u) << "paid once";
}

TEST_F(RewardPanels, APanelShowsWhatThePassPaidAndPaysNothingMore) {
  {
    // The inner braces end the transaction before the panel is opened, so the panel meets a pass
    // whose writes are finished.
    eng::Prefs::Transaction tx;
    LevelRewards::PayAtPass(3);
  }
  // The size is already 2 with no panel open, so the pass itself paid. The same size after Open
  // shows that the panel added nothing.
  ASSERT_EQ(S().GetBugDatas().size(), 2u);
  auto* p = Open<RewardBugController>(kRewardBugTemplate, 3);
  EXPECT_EQ(p->rewardLvData.goods, 3);
  EXPECT_EQ(S().GetBugDatas().size(), 2u);

  // A fixed seed makes the weighted draw the same on each run. The box must then show this draw,
  // slot by slot and with the same free index, rather than make one of its own.
  eng::Random::InitState(3);
  const LevelRewardDraw paid = LevelRewards::PayAtPass(2001);
  // The purse is read after the pass has paid and before the box opens, so a change in either
  // number could only come from the box.
  const int gold = S().GoldNum(), gems = S().GemNum();
  auto* box = Open<RewardMoreController>(kRewardMoreTemplate, 2001);
  EXPECT_EQ(box->freeIdx, paid.freeIdx);
  for (int i = 0; i < kRewardMoreSlots; ++i)
    EXPECT_EQ(box->rewardMoreItems[size_t(i)]->data.rewardLvData.reward, paid.slots[size_t(i)].rewardLvData.reward);
  EXPECT_EQ(S().GoldNum(), gold);
  EXPECT_EQ(S().GemNum(), gems);
}

TEST_F(RewardPanels, TheBoxPaysItsFreeSlotAtOnceAndOpensOnTime) {
  auto* p = Open<RewardMoreController>(kRewardMoreTemplate, 2001);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->rewardMoreItems.size(), size_t(kRewardMoreSlots));
  ASSERT_GE(p->freeIdx, 0);
  // The purse starts empty, so gold plus gems equals the free slot's reward whichever row was
  // drawn: 300 + 0 for gold or 0 + 20 for gems. The same sum is used below wherever the kind of
  // reward doesn't matter.
  const auto& free = p->rewardMoreItems[size_t(p->freeIdx)]->data;
  EXPECT_TRUE(free.take_flag);
  EXPECT_FALSE(free.video_flag);
  // paid before anything is revealed
  EXPECT_EQ(S().GoldNum() + S().GemNum(), free.rewardLvData.reward);
  // A box and the slot behind it are separate objects under one index. The box bursts first and
  // its slot appears half a second later: 0.4 s and 0.9 s for the free one, 1.4 s and 1.9 s for
  // the others.
  auto boxShown = [&](int i) { return p->rewardMoreBoxes[size_t(i)]->gameObject().activeInHierarchy(); };
  auto slotShown = [&](int i) { return p->rewardMoreItems[size_t(i)]->gameObject().activeInHierarchy(); };
  // This reads the name of the animation, not whether it is still moving, so a box that burst
  // earlier still counts.
  auto booming = [&](int i) { return p->rewardMoreBoxes[size_t(i)]->boxSkeleton->AnimationName() == "boom"; };
  for (int i = 0; i < kRewardMoreSlots; ++i) {
    EXPECT_TRUE(boxShown(i));
    EXPECT_FALSE(slotShown(i));
    EXPECT_EQ(p->rewardMoreBoxes[size_t(i)]->boxSkeleton->timeScale, 0) << "frozen until it bursts";
  }
  EXPECT_TRUE(Shown(p->boxTouchTipsObj));
  EXPECT_FALSE(Shown(p->touchTipsObj));

  // The waits add up from the opening, and most moments are checked 0.1 s before and again when
  // due. Changing one wait shifts all the checks after it.
  Seconds(0.3);
  EXPECT_FALSE(booming(p->freeIdx));
  p->bgBtn->Press();  // too early: nothing happens
  Seconds(0.1);       // 0.4 s: the free box bursts
  EXPECT_TRUE(booming(p->freeIdx));
  EXPECT_FALSE(Shown(p->boxTouchTipsObj));
  Seconds(0.4);  // 0.8 s
  EXPECT_FALSE(slotShown(p->freeIdx));
  Seconds(0.1);  // 0.9 s: its slot shows
  EXPECT_TRUE(slotShown(p->freeIdx));
  for (int i = 0; i < kRewardMoreSlots; ++i)
    if (i != p->freeIdx) {
      EXPECT_FALSE(booming(i));
    }
  // This press falls between the free slot's appearance and the close hint. The checks at 1.3 s
  // and 1.4 s show that it neither closes the box nor brings the other bursts forward.
  p->bgBtn->Press();
  Seconds(0.4);  // 1.3 s
  EXPECT_FALSE(Shown(p->touchTipsObj));
  Seconds(0.1);  // 1.4 s: the others burst, the close hint shows
  EXPECT_TRUE(Shown(p->touchTipsObj));
  for (int i = 0; i < kRewardMoreSlots; ++i) EXPECT_TRUE(booming(i));
  Seconds(0.5);  // 1.9 s
  for (int i = 0; i < kRewardMoreSlots; ++i) EXPECT_TRUE(slotShown(i)) << i;
  for (int i = 0; i < kRewardMoreSlots; ++i) {
    auto* it = p->rewardMoreItems[size_t(i)].get();
    // The advert button and the rightObj mark exclude each other: the paid slot has the mark, the
    // others the button. Type 2 goes with the gold icon and type 3 with the gem icon, and a reward
    // of 300 reads "x300".
    EXPECT_EQ(it->adBtn->gameObject().activeInHierarchy(), i != p->freeIdx);
    EXPECT_EQ(Shown(it->rightObj), i == p->freeIdx);
    EXPECT_EQ(Shown(it->goldIconObj), it->data.rewardLvData.type == 2);
    EXPECT_EQ(Shown(it->gemIconObj), it->data.rewardLvData.type == 3);
    EXPECT_EQ(it->nameText->text, "x" + std::to_string(it->data.rewardLvData.reward));
  }
  eng::Ref<RewardMoreController> ref(p);
  EXPECT_TRUE(ref) << "the early presses did nothing";
  p->bgBtn->Press();
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(RewardPanels, AnAdvertSlotPaysOnlyForAWatchedAdvertAndOnlyItself) {
  auto* p = Open<RewardMoreController>(kRewardMoreTemplate, 2001);
  // All slots are open by 1.9 s, so the advert buttons can be pressed from here on.
  Seconds(2);
  std::vector<RewardMoreItem*> ads;
  for (auto& it : p->rewardMoreItems)
    if (!it->data.take_flag) ads.push_back(it.get());
  ASSERT_EQ(ads.size(), 2u);
  // The free slot was paid on opening and is already in this sum, so any later difference comes
  // from an advert.
  const int before = S().GoldNum() + S().GemNum();

  // the first advert is closed early: nothing paid, a banner says why, and the slot keeps its
  // offer while adverts are ready
  ads[0]->adBtn->Press();
  ads[0]->adBtn->Press();  // pressed twice: one advert
  EXPECT_FALSE(ads[0]->adBtn->interactable()) << "one advert at a time";
  Seconds(1);
  auto* overlay = AdMediationService::Instance()->provider().overlay();
  ASSERT_NE(overlay, nullptr);
  // The advert has run for one second here. The one watched below is still unpaid after three, so
  // this close comes well before its end.
  overlay->Close();
  Seconds(1);
  EXPECT_EQ(S().GoldNum() + S().GemNum(), before);
  EXPECT_FALSE(ads[0]->data.take_flag);
  EXPECT_TRUE(ads[0]->adBtn->gameObject().activeInHierarchy());
  EXPECT_TRUE(ads[0]->adBtn->interactable()) << "the offer stays";
  ASSERT_TRUE(BannerTips::instance);
  // The banner stores its text after NoBreak has treated it, so the expected string has to go
  // through the same function to compare equal.
  EXPECT_EQ(BannerTips::instance->tipsText->text, BannerTips::NoBreak(core::text::Get("reward.advert_closed_early")));
  EXPECT_TRUE(BannerTips::instance->playing());

  // the second is watched to its end: it pays its own row once
  ads[1]->adBtn->Press();
  // The two waits bracket the end of the advert: nothing is paid at 3 s, and the reward is there
  // by 6 s. With 300 before and a slot worth 20, the sum becomes 320.
  Seconds(3);
  EXPECT_EQ(S().GoldNum() + S().GemNum(), before) << "not before the advert ends";
  Seconds(3);
  EXPECT_EQ(S().GoldNum() + S().GemNum(), before + ads[1]->data.rewardLvData.reward);
  EXPECT_TRUE(ads[1]->data.take_flag);
  EXPECT_TRUE(ads[1]->rightObj->activeInHierarchy());
  EXPECT_FALSE(ads[1]->adBtn->gameObject().activeInHierarchy());
  EXPECT_FALSE(ads[0]->data.take_flag);
}

// With nothing to draw, the box logs the pool, pays nothing and accepts the closing press after
// two frames, without the wait that a filled box imposes.
TEST_F(RewardPanels, ABoxWhosePoolHasNoWeightOpensOntoNothingAndCanBeClosed) {
  auto* p = Open<RewardMoreController>(kRewardMoreTemplate, 4001);
  EXPECT_TRUE(eng::Log::Contains("reward pool 4001"));
  EXPECT_EQ(S().GoldNum() + S().GemNum(), 0);
  eng::Ref<RewardMoreController> ref(p);
  Frames(2);
  p->bgBtn->Press();
  Frames(1);
  EXPECT_FALSE(ref);
}

// ---------------------------------------------------------------------------------------------
// A kill while the reward is on its way: the game dies (SIGKILL, nothing flushed or closed) at
// the pass or with the reward panel open; the next start finds the pass and its reward, once.
// ---------------------------------------------------------------------------------------------
class KillAtPass : public test::Headless, public ::testing::WithParamInterface<const char*> {
 protected:
  // These tests use the default tables and a prefs file in a directory of their own. An in-memory
  // store would die with the killed process and leave the next start nothing to find.
  void SetUp() override {
    Headless::SetUp();
    RegisterOnce();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    FightTables::LoadDefaultTables();
    SnakeInfoManager::ResetInstance();
    LevelRewards::ClearPending();
    dir = test::TempDir();
    file = dir + "/prefs.sqlite";
  }
  // Prefs move to memory before the directory is removed, so the store no longer has the file open
  // when it is deleted.
  void TearDown() override {
    Headless::TearDown();
    eng::Prefs::OpenInMemory();
    SnakeInfoManager::ResetInstance();
    std::filesystem::remove_all(dir);
  }
  // This plays one launch of the game. The child runs it before the kill and the parent runs it
  // again on the same file as the next start.
  void StartGame() {
    eng::Prefs::Open(file);
    SnakeInfoManager::ResetInstance();
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
  }
  std::string dir, file;
};

TEST_P(KillAtPass, TheNextStartFindsThePassAndItsRewardOnce) {
  const std::string when = GetParam();
  // The row supplies the expected gold, diamonds and reward pool, so the test follows the table.
  // The range check on jiangli matters because the test later looks for a bug panel and a bug in
  // the queue.
  const auto row = FightTables::GetLevelcheckpoint(2);
  ASSERT_TRUE(row);
  ASSERT_GE(row->jiangli, 1);
  ASSERT_LE(row->jiangli, 1999) << "level 2 rewards a bug";
  eng::Prefs::Open(file);
  // The store is set to level 2 and closed before the fork, because an open SQLite connection must
  // not be carried into a child process.
  eng::Prefs::SetInt("普通过关", 2);
  eng::Prefs::Close();

  // The parent can't see a failed expectation in the child, so the child reports by exit code: 3
  // when the level didn't come up, 4 when the panel never appeared, 5 when it outlived the kill.
  // _exit also skips the exit handlers inherited from the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartGame();
    UiMainNormal* m = UiMainNormal::_uiMain.get();
    if (!m || NormalGameLevel::Level() != 2) _exit(3);
    // In the "at the pass" case no frame runs between this call and the kill, so the pass and its
    // reward must be stored by the time PassLevel returns.
    m->PassLevel();
    if (when == std::string("with the panel open")) {
      // The wait ends at the first frame that has the panel, and 600 frames is the limit that
      // keeps a missing panel from hanging the test.
      for (int i = 0; i < 600 && !m->transform().Find("RewardBug(Clone)"); ++i) Frames(1);
      if (!m->transform().Find("RewardBug(Clone)")) _exit(4);
    }
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the game did not get to the moment (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

  StartGame();
  // A bug pool pays its first row, so front() is the bug that the killed game must have given.
  const RewardLvData first = SnakeInfoManager::Instance().GetRewardLvDatas(row->jiangli).front();
  EXPECT_EQ(NormalGameLevel::Level(), 3);
  EXPECT_EQ(MoneyController::AllGold(), row->gold) << "the level's gold is paid with the pass, once";
  EXPECT_EQ(MoneyController::AllDiamonds(), row->diamond);
  const std::vector<BugData> queue = SnakeInfoManager::Instance().GetBugDatas();
  EXPECT_EQ(queue, (std::vector<BugData>{{first.goods, 1}, {1, 1}})) << "the reward, once, at the head";
  // The extra seconds give a late panel or settlement time to appear. The queue and the gold are
  // then compared again to catch a second payment.
  Seconds(3);
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->transform().Find("RewardBug(Clone)"), nullptr) << "no panel pays again";
  EXPECT_EQ(SnakeInfoManager::Instance().GetBugDatas(), queue);
  EXPECT_EQ(MoneyController::AllGold(), row->gold) << "the settlement only shows what was paid";
}

// A test name can't contain the spaces of the parameter strings, so the generator names each case
// by its index.
INSTANTIATE_TEST_SUITE_P(Moments, KillAtPass, ::testing::Values("at the pass", "with the panel open"),
                         [](const auto& info) { return std::string(info.index == 0 ? "AtThePass" : "WithThePanelOpen"); });

}  // namespace
