// The seven-day sign-in: its calendar, its payments and its cycles, on the server clock (set
// here by feeding the clock a reply) in UTC. Fixture days: 500 gold, 20 diamonds, 2 bugs of
// kind 2, 100 gold, 5 diamonds, 1 bug of kind 3, 1000 gold.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "framework/ad_mediation_service.h"
#include "progression/money_controller.h"
#include "support/fake_time_server.h"
#include "support/rewards_fixture.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/rewards/reward_bug_figure.h"

namespace {

// 2025-01-08 is a Wednesday; 2025-01-06 a Monday.
const int64_t kWednesday = test::RewardsTest::Utc(2025, 1, 8);
// Two days before kWednesday, so a cycle that began here has reached day 3 on that Wednesday.
const int64_t kMonday = test::RewardsTest::Utc(2025, 1, 6);

class DailySign : public test::RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
    ui::rewardsui::RegisterTemplates();
    rewards::showTip = [this](const std::string& t) { tips.push_back(t); };
    canvas = &eng::Ui::CreateCanvas("Canvas-UIMain", 10)->gameObject();
  }
  void Sync(int64_t now) { ServerTimeManager::Instance().OnServerTime(now); }
  DailySignInfoManager& M() { return DailySignInfoManager::Instance(); }
  DailySignController* Open() {
    eng::GameObject* g = eng::Instantiate(kDailySignTemplate, &canvas->transform());
    Frames(2);
    return g ? g->GetComponent<DailySignController>() : nullptr;
  }
  DailySignRewardController* Reward() {
    eng::Transform* t = canvas->transform().Find("SignedReward(Clone)");
    return t ? t->gameObject().GetComponent<DailySignRewardController>() : nullptr;
  }
  static bool Shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
  eng::GameObject* canvas = nullptr;
};

TEST_F(DailySign, FirstUseOnAWednesdayMakesWednesdayDayOne) {
  Sync(kWednesday);
  DailySignController* c = Open();
  ASSERT_TRUE(c);
  // Weekdays count from Monday as 0, so Wednesday is 2. The default -1 is no weekday and reveals a
  // value that was never stored.
  EXPECT_EQ(eng::Prefs::GetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", -1), 2);
  EXPECT_EQ(M().Today(), 1);
  EXPECT_EQ(c->focusDay, 1);
  DailySignItem* day1 = c->dailySignItems[0].get();
  EXPECT_TRUE(Shown(day1->focusObj));
  EXPECT_EQ(day1->frameSprite, "textures/dailySign/Toreceive");
  // The day that can be taken has a picture of its own with an extra 1 in the name: "DAY 11"
  // belongs to day 1, while the waiting day 2 uses "DAY 2".
  EXPECT_EQ(day1->daySprite, "textures/dailySign/DAY 11");
  EXPECT_EQ(c->dailySignItems[1]->frameSprite, "textures/dailySign/notreceive");
  EXPECT_TRUE(Shown(c->dailySignItems[1]->greyObj));
  EXPECT_EQ(c->dailySignItems[1]->daySprite, "textures/dailySign/DAY 2");
  EXPECT_TRUE(c->take1Btn->gameObject().activeInHierarchy());
  EXPECT_FALSE(Shown(c->useUpTipsObj));
}

TEST_F(DailySign, MissedDaysAreTakenInOrderThenTheCalendarIsUsedUpUntilTomorrow) {
  // day 1 was Monday; today is Wednesday, day 3; nothing taken yet
  eng::Prefs::SetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", 0);
  eng::Prefs::SetString("DAILY_SIGN_FLUSH_TIME_STAMP", std::to_string(kMonday));
  Sync(kWednesday);
  DailySignController* c = Open();
  ASSERT_TRUE(c);
  EXPECT_EQ(M().Today(), 3);
  // The balances are read first, so the checks depend only on what the three days add.
  const int gold = MoneyController::AllGold(), gems = MoneyController::AllDiamonds();
  // Each press takes the earliest open day and the focus moves on by one. Days 1 and 2 pay the 500
  // gold and 20 diamonds checked below, and day 3 pays bugs.
  for (int expectedFocus : {1, 2, 3}) {
    EXPECT_EQ(c->focusDay, expectedFocus);
    c->take1Btn->Press();
    Frames(1);
    ASSERT_TRUE(Reward());
    // The panel is removed at once, so the next Reward() cannot find the old one and pass by
    // mistake.
    eng::DestroyImmediate(&Reward()->gameObject());
  }
  EXPECT_EQ(MoneyController::AllGold(), gold + 500);
  EXPECT_EQ(MoneyController::AllDiamonds(), gems + 20);
  // 8 lies one past the last day and means that nothing can be taken now, although days 4 to 7 are
  // still open.
  EXPECT_EQ(c->focusDay, 8);
  EXPECT_TRUE(Shown(c->useUpTipsObj));
  EXPECT_FALSE(c->take1Btn->gameObject().activeSelf());
  EXPECT_FALSE(c->take3Btn->gameObject().activeSelf());
  EXPECT_EQ(eng::Prefs::GetString("DAILY_SIGN_TAKE_STATES"), "[1,1,1,0,0,0,0]");
  EXPECT_EQ(c->dailySignItems[0]->frameSprite, "textures/dailySign/Havetoreceive");
  EXPECT_TRUE(Shown(c->dailySignItems[0]->rightObj));
  EXPECT_FALSE(c->dailySignItems[0]->rewardNumText->gameObject().activeSelf());

  // tomorrow, day 4 opens
  Sync(kWednesday + 86400);
  // The calendar is drawn again by hand after the clock has moved, so the new day is checked
  // without reopening it.
  c->Draw();
  EXPECT_EQ(c->focusDay, 4);
  EXPECT_FALSE(Shown(c->useUpTipsObj));
}

TEST_F(DailySign, TheAdvertTriplesTheGoldAndThePanelShowsIt) {
  Sync(kWednesday);
  DailySignController* c = Open();
  const int gold = MoneyController::AllGold();
  c->take3Btn->Press();
  c->take3Btn->Press();  // the advert of the first press is on: no second one
  EXPECT_EQ(MoneyController::AllGold(), gold) << "nothing before the advert has run to its end";
  Seconds(framework::ads::kVideoSeconds + 1);
  EXPECT_EQ(MoneyController::AllGold(), gold + 1500);
  ASSERT_TRUE(Reward());
  EXPECT_EQ(Reward()->numText->text, "1500");
  EXPECT_EQ(Reward()->nameText->text, "金币");
  EXPECT_EQ(Reward()->detailText->text, "通用货币");
  EXPECT_TRUE(Reward()->goldIconObj->activeSelf());
  EXPECT_FALSE(Reward()->gemIconObj->activeSelf());
  EXPECT_EQ(M().TakenDays(), 1);
  // closing rolls the counters once, whatever the presses
  Reward()->bgBtn->Press();
  Reward()->bgBtn->Press();
  Seconds(1.2);
  EXPECT_FALSE(Reward());
}

TEST_F(DailySign, AnAdvertClosedEarlyPaysNothing) {
  Sync(kWednesday);
  DailySignController* c = Open();
  const int gold = MoneyController::AllGold();
  c->take3Btn->Press();
  Seconds(1);
  // The overlay must be up after one second, otherwise closing it would test nothing.
  ASSERT_TRUE(AdMediationService::Instance()->provider().overlay());
  AdMediationService::Instance()->provider().overlay()->Close();
  // The full length of the video is waited out, so a payment that ignored the early close would be
  // noticed.
  Seconds(framework::ads::kVideoSeconds + 1);
  EXPECT_EQ(MoneyController::AllGold(), gold);
  EXPECT_EQ(M().TakenDays(), 0);
}

TEST_F(DailySign, BugDaysFillTheQueueHeadThenTheBag) {
  eng::Prefs::SetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", 0);
  eng::Prefs::SetString("DAILY_SIGN_FLUSH_TIME_STAMP", std::to_string(kMonday));
  // Days 1 and 2 are marked as taken, which puts the focus on day 3 and its bugs.
  eng::Prefs::SetString("DAILY_SIGN_TAKE_STATES", "[1,1,0,0,0,0,0]");
  Sync(kWednesday);  // day 3: 2 bugs of kind 2
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  // room for one more in the queue (capacity 8)
  for (int i = 0; i < 6; ++i) s.PushBugData(1, 1, true);
  // The starting bug and six added ones make seven, which leaves one of the eight places free.
  ASSERT_EQ(s.GetBugDatas().size(), 7u);
  DailySignController* c = Open();
  EXPECT_TRUE(c->dailySignItems[2]->bugSkeleton->gameObject().activeInHierarchy());
  EXPECT_EQ(c->dailySignItems[2]->bugSkeleton->kind(), 2);
  c->take1Btn->Press();
  Frames(1);
  // The first of the two bugs goes to the head and fills the queue. The second no longer fits and
  // becomes a bag entry with a count of 1.
  EXPECT_EQ(s.GetBugDatas().front(), (BugData{2, 1}));
  EXPECT_EQ(s.GetBugDatas().size(), 8u);
  ASSERT_EQ(s.GetBagItemDatas().size(), 1u);
  EXPECT_EQ(s.GetBagItemDatas()[0].bugData, (BugData{2, 1}));
  EXPECT_EQ(s.GetBagItemDatas()[0].num, 1);
  ASSERT_TRUE(Reward());
  EXPECT_EQ(Reward()->numText->text, "1");
  EXPECT_EQ(Reward()->nameText->text, s.GetRoleUnlockData(2)->name);
  EXPECT_EQ(Reward()->bugSkeleton->kind(), 2);
}

TEST_F(DailySign, CyclesRestartWhenANewWeekBeginsAcrossTheTurnOfTheYearToo) {
  // weeks begin on the player's first day (Monday = 0; -1: not fixed yet, the cycle's own day);
  // a clock earlier than the start brings the start back to it and keeps the taken days
  struct Case { int64_t flush, now; int first; bool sameWeek; } cases[] = {
      {Utc(2025, 3, 10), Utc(2025, 3, 16, 23, 59), -1, true},   // Monday to Sunday night
      {Utc(2025, 3, 10), Utc(2025, 3, 17, 0, 1), -1, false},    // the next Monday
      {Utc(2025, 3, 12), Utc(2025, 3, 17, 0, 1), 0, false},     // Wednesday, then a Monday week begins
      {Utc(2026, 12, 31), Utc(2027, 1, 2), 0, true},            // Thursday 31 December to Saturday 2 January
      {Utc(2024, 12, 30), Utc(2025, 1, 2), -1, true},           // three days, a new year, the same week
      {Utc(2026, 12, 29), Utc(2027, 1, 4, 23, 0), 1, true},     // a week that starts on Tuesday 29 December
      {Utc(2026, 12, 29), Utc(2027, 1, 5, 0, 1), 1, false},     // ... ends on Monday 4 January
      {Utc(2025, 3, 10, 23, 0), Utc(2025, 3, 10, 1, 0), -1, true},
      {Utc(2025, 3, 10), Utc(2025, 2, 1), -1, true},            // a clock that reads earlier starts no cycle
      {Utc(2058, 3, 10), Utc(2025, 3, 12), 0, true},            // ... nor does a start stored by a server far ahead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    ResetManagers();
    eng::Prefs::DeleteAll();
    eng::Prefs::SetString("DAILY_SIGN_FLUSH_TIME_STAMP", std::to_string(c.flush));
    eng::Prefs::SetString("DAILY_SIGN_TAKE_STATES", "[1,1,0,1,0,0,0]");
    if (c.first >= 0) eng::Prefs::SetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", c.first);
    Sync(c.now);
    bool answered = false, finish = true;
    M().IsTakeFinish([&](bool f) { answered = true, finish = f; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(M().FlushTimeStamp(), c.sameWeek ? std::min(c.flush, c.now) : c.now);
    EXPECT_EQ(eng::Prefs::GetString("DAILY_SIGN_TAKE_STATES"), c.sameWeek ? "[1,1,0,1,0,0,0]" : "[0,0,0,0,0,0,0]");
    if (!c.sameWeek) {
      EXPECT_FALSE(finish);
    }
  }
}

TEST_F(DailySign, WithoutTheServerClockNothingIsShownOrAnswered) {
  std::string dead;
  {
    // The server lives only inside this block. Its address is kept after it has gone, so requests
    // to it get no reply.
    test::FakeTimeServer gone;
    dead = gone.url();
  }
  UseServer(dead);
  eng::GameObject* g = eng::Instantiate(kDailySignTemplate, &canvas->transform());
  bool answered = false;
  M().IsTakeFinish([&](bool) { answered = true; });
  ASSERT_TRUE(Settle());
  Frames(3);
  auto* c = g->GetComponent<DailySignController>();
  EXPECT_FALSE(c->frameObj->activeSelf());
  // Without a known time the question stays unanswered: the callback is not called with a guess.
  EXPECT_FALSE(answered);
  // once the clock is synchronised the calendar shows itself
  Sync(kWednesday);
  // The calendar that was opened without a clock fills itself in, with no need to open it again.
  Frames(1);
  EXPECT_TRUE(c->frameObj->activeSelf());
  EXPECT_EQ(c->focusDay, 1);
}

TEST_F(DailySign, ADayPaysOnceAndUnreadableStatesReadAsOpen) {
  // The text breaks off inside the array. It must be read as no day taken and leave a line in the
  // log.
  eng::Prefs::SetString("DAILY_SIGN_TAKE_STATES", "[1,oops");
  Sync(kWednesday);
  EXPECT_EQ(M().TakenDays(), 0);
  EXPECT_TRUE(eng::Log::Contains("\"DAILY_SIGN_TAKE_STATES\" is not a JSON array"));
  const int gold = MoneyController::AllGold();
  EXPECT_TRUE(M().PayReward(1, 1));
  // The day is already taken, so asking for three times the reward does not pay either.
  EXPECT_FALSE(M().PayReward(1, 3));
  // The calendar ends at day 7, so day 9 has no entry: it is logged and refused.
  EXPECT_FALSE(M().PayReward(9, 1));
  EXPECT_TRUE(eng::Log::Contains("not found DailySignData with day==>9"));
  EXPECT_EQ(MoneyController::AllGold(), gold + 500);
  // The first payment replaces the unreadable text with a complete list of seven states.
  EXPECT_EQ(eng::Prefs::GetString("DAILY_SIGN_TAKE_STATES"), "[1,0,0,0,0,0,0]");
}

}  // namespace
