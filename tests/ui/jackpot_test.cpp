// The idle-income jackpot on the start panel, against a fake game server whose clock the test
// sets, with the phone's clock set by the test too (tables: 60 s, 10 gold, cap 3600 s).
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/fake_time_server.h"
#include "support/rewards_fixture.h"
#include "ui/rewards/hang_up_controller.h"

namespace {

using test::FakeTimeServer;

class Jackpot : public test::RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    UseServer(fake.url());
    fake.SetTime(kServerStart);
    eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas-UIMain", 10);
    ui::rewardsui::BuildHangUp(&canvas->transform());
    panel = canvas->transform().Find("hangUp")->gameObject().GetComponent<HangUpController>();
    Frames(1);  // Start: the idle income starts on the first reply
    EXPECT_TRUE(Pump([] { return HangUpInfoManager::Instance().IsShowHangUp(); }));
  }
  HangUpInfoManager& M() { return HangUpInfoManager::Instance(); }
  // Both clocks `s` seconds after the start.
  void After(int64_t s) {
    phone = kPhoneStart + s;
    fake.SetTime(kServerStart + s);
    panel->Refresh();
  }
  std::string Gold() { return panel->goldNumText->text; }
  std::string Progress() { return panel->progressText->text; }

  static constexpr int64_t kServerStart = 1'800'000'000;
  static constexpr int64_t kPhoneStart = 1'700'000'000;
  FakeTimeServer fake;
  eng::Ref<HangUpController> panel;
};

TEST_F(Jackpot, StartsOnTheFirstReplyAndStoresBothClocks) {
  EXPECT_EQ(M().StartServerTime(), kServerStart);
  EXPECT_EQ(M().StartLocalTime(), kPhoneStart);
  EXPECT_EQ(eng::Prefs::GetString("HANG_UP_TIME_OF_SERVER"), "1800000000");
  EXPECT_EQ(eng::Prefs::GetString("HANG_UP_TIME_OF_LOCAL"), "1700000000");
  EXPECT_TRUE(panel->frameObj->activeSelf());
  EXPECT_EQ(Gold(), "x0");
}

TEST_F(Jackpot, FillsByThePhonesClockInStepsOfAnInterval) {
  struct Case { int64_t after; const char* gold; const char* progress; bool canTake; bool ring; } cases[] = {
      {59, "x0", "1.6%", false, true},
      {150, "x20", "4.2%", true, true},
      {5 * 3600, "x600", "已满", true, false},
      {-100, "x0", "0.0%", false, true},  // the phone's clock set back before the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    After(c.after);
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(Progress(), c.progress);
    EXPECT_EQ(panel->takeBtn->interactable(), c.canTake);
    EXPECT_EQ(panel->cdSkeleton->gameObject().activeSelf(), c.ring);
  }
  EXPECT_FLOAT_EQ(panel->progressImage->fillAmount, 0.f);
}

TEST_F(Jackpot, CollectingPaysWholeIntervalsOnTheServersClockAndRestartsThere) {
  After(150);
  const int before = M().GoldNum();
  panel->takeBtn->Press();
  panel->takeBtn->Press();  // pressed again while the first press is answered
  panel->frameBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), before + 20);
  EXPECT_EQ(HangUpInfoManager::paidThisRun, 20);
  EXPECT_EQ(fake.requests(), 2) << "the start and one collection";
  // the 30 s of the unfinished interval are gone: the next interval counts from the collection
  EXPECT_EQ(M().StartServerTime(), kServerStart + 150);
  EXPECT_EQ(eng::Prefs::GetString("HANG_UP_TIME_OF_SERVER"), std::to_string(kServerStart + 150));
  EXPECT_EQ(Gold(), "x0");
}

TEST_F(Jackpot, CollectingIntoAFullPurseKeepsItFull) {
  M().SetGoldNum(INT32_MAX - 3);
  After(150);
  panel->takeBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), INT32_MAX) << "10 + 2147483647 once wrapped to 0";
}

TEST_F(Jackpot, TooEarlyByThePhoneTellsTheSecondsLeftWithoutAsking) {
  After(40);
  EXPECT_FALSE(panel->takeBtn->interactable());
  panel->frameBtn->Press();  // the frame still collects, and says how long to wait
  Frames(2);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], "还剩 20 秒可领取金币");
  EXPECT_EQ(fake.requests(), 1) << "the start only";
}

TEST_F(Jackpot, ThePhoneCannotCreateGoldTheServerHasNotSeen) {
  // the phone says 2 hours, the server 30 s: the server decides
  phone = kPhoneStart + 7200;
  fake.SetTime(kServerStart + 30);
  panel->Refresh();
  EXPECT_EQ(Gold(), "x600");
  const int before = M().GoldNum();
  panel->takeBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), before);
  EXPECT_EQ(tips, std::vector<std::string>{"还剩 30 秒可领取金币"});
  EXPECT_EQ(M().StartServerTime(), kServerStart);

  // a reply older than the start pays nothing and never counts backwards
  tips.clear();
  fake.SetTime(kServerStart - 5000);
  panel->takeBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), before);
  EXPECT_EQ(tips, std::vector<std::string>{"还剩 60 秒可领取金币"});
}

TEST_F(Jackpot, ServerTroubleWhileCollectingPaysNothingAndTheGameGoesOn) {
  struct Case { FakeTimeServer::Mode mode; bool failureBanner; } cases[] = {
      {FakeTimeServer::Mode::Slow, true},       // 5 s late: past the client's time-out
      {FakeTimeServer::Mode::Megabytes, true},
      {FakeTimeServer::Mode::Status500, false},
      {FakeTimeServer::Mode::NotJson, false},
      {FakeTimeServer::Mode::CodeZero, false},
  };
  After(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    ASSERT_TRUE(WaitOutPause());  // a failure before paces the next request
    tips.clear();
    longestFrame = 0;
    framesPumped = 0;
    fake.SetMode(c.mode);
    const int before = M().GoldNum();
    panel->takeBtn->Press();
    ASSERT_TRUE(Settle(15));
    EXPECT_EQ(M().GoldNum(), before);
    EXPECT_EQ(M().StartServerTime(), kServerStart);
    EXPECT_EQ(tips.size(), c.failureBanner ? 1u : 0u);
    if (c.failureBanner) {
      EXPECT_EQ(tips[0], "领取失败, 请检查网络后重试");
    }
    // the frames kept coming while the request was out: none waited for it
    EXPECT_LT(longestFrame, 0.5) << framesPumped << " frames";
  }
  // and a good reply afterwards pays as usual
  ASSERT_TRUE(WaitOutPause());
  fake.SetMode(FakeTimeServer::Mode::Time);
  const int before = M().GoldNum();
  panel->takeBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), before + 50);
}

TEST_F(Jackpot, AServerThatIsDownShowsTheFailureAndPaysNothing) {
  std::string dead;
  {
    FakeTimeServer gone;
    dead = gone.url();
  }
  UseServer(dead);
  After(300);
  const int before = M().GoldNum();
  panel->takeBtn->Press();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(M().GoldNum(), before);
  EXPECT_EQ(tips, std::vector<std::string>{"领取失败, 请检查网络后重试"});
  EXPECT_LT(longestFrame, 0.5);
}

class JackpotOverflow : public test::RewardsTest {
 public:
  JackpotOverflow() { dataFolder = "timed_rewards_overflow"; }
};

TEST_F(JackpotOverflow, AHugeRowPaysTheLargestAmountNeverANegativeOne) {
  HangUpInfoManager& m = HangUpInfoManager::Instance();  // 2,000,000,000 gold a second
  EXPECT_EQ(m.CalGold(3), INT32_MAX);
  EXPECT_EQ(m.CalGold(int64_t(1) << 40), INT32_MAX);
  EXPECT_EQ(m.CalGold(-5), 0);
  EXPECT_EQ(m.CalGold(1), 2'000'000'000);
}

}  // namespace
