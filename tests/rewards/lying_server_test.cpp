// A game server whose clock lies (the server's address is a setting a player can point at a server
// of their own): the sign-in and the idle income over the fake time server, each run of the game
// a fresh synchronisation, and a greedy player who takes every open day up to today and collects
// the jackpot. No lie pays twice, and honest time pays again afterwards.
#include <gtest/gtest.h>

#include <climits>

#include "progression/money_controller.h"
#include "support/fake_time_server.h"
#include "support/rewards_fixture.h"

namespace {

using test::FakeTimeServer;

// Wednesday 2025-01-08 12:00 UTC: the first run makes Wednesday day 1.
const int64_t kHonest = test::RewardsTest::Utc(2025, 1, 8);
constexpr int64_t kYear = 365 * 86400;
constexpr int64_t kDay = 86400;

class LyingServer : public test::RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    UseServer(fake.url());
  }
  struct Paid {
    int64_t gold = 0;  // idle income
    int days = 0;      // sign-in days taken
  };
  // One run of the game while the server says `t`.
  Paid Run(int64_t t) {
    ResetManagers();
    fake.SetTime(t);
    phone += 10;  // the phone's clock only drives the jackpot's display
    Paid p;
    ServerTimeManager& clock = ServerTimeManager::Instance();  // its creation asks the server
    EXPECT_TRUE(Settle());
    if (clock.InitServerFlag()) {
      DailySignInfoManager& sign = DailySignInfoManager::Instance();
      bool answered = false;
      sign.IsTakeFinish([&](bool) { answered = true; });
      EXPECT_TRUE(answered);
      for (int d = 1; d <= std::min<int>(sign.Today(), int(sign.TakeStates().size())); ++d)
        if (!sign.IsTaken(d) && sign.PayReward(d, 1)) ++p.days;
    }
    HangUpInfoManager& idle = HangUpInfoManager::Instance();
    if (!idle.IsShowHangUp()) idle.InitServerTime(nullptr);
    else
      idle.TakeGold([&](int32_t g) {
        EXPECT_TRUE(eng::Prefs::Transaction::Active()) << "the gold lands with the restart, in one change";
        p.gold += g;
      });
    EXPECT_TRUE(Settle());
    return p;
  }
  Paid RunAll(const std::vector<int64_t>& replies) {
    Paid all;
    for (int64_t t : replies) {
      const Paid p = Run(t);
      all.gold += p.gold;
      all.days += p.days;
    }
    return all;
  }
  FakeTimeServer fake;
};

TEST_F(LyingServer, NoLiePaysTwiceAndHonestTimePaysAgain) {
  std::vector<int64_t> flips;  // seven flips between the truth and a year ahead
  for (int i = 0; i < 7; ++i) flips.insert(flips.end(), {kHonest + kYear, kHonest + 10});
  struct Case {
    const char* lie;
    std::vector<int64_t> replies;  // after a first honest run at kHonest
    int64_t gold;                  // idle gold paid over these replies
    int days;                      // sign-in days taken over them
  } cases[] = {
      // one jackpot for the lie; the sign-in's new week (a Saturday: days 1-4) once
      {"10^9 s ahead, then honest", {kHonest + 1'000'000'000, kHonest + 60}, 600, 4},
      // refused: the honest minute after it pays its 10 gold
      {"INT64_MAX", {INT64_MAX, kHonest + 60}, 10, 0},
      {"INT64_MIN", {INT64_MIN, kHonest + 60}, 10, 0},
      {"negative", {-kYear, kHonest + 60}, 10, 0},
      {"past the year 9999", {253'402'300'800, kHonest + 60}, 10, 0},
      // the year ahead is a Thursday: its new week's days 1-2 once, one jackpot
      {"flipping a year ahead and back 7 times", flips, 600, 2},
      // a month behind, a Monday: no new cycle; the cycle's open days up to Monday (2-6) are
      // taken early and stay taken when the truth comes back; the honest minute pays once
      {"a month before the cycle's start", {kHonest - 30 * kDay, kHonest + 60}, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lie);
    ResetManagers();
    eng::Prefs::DeleteAll();
    UseServer(fake.url());
    const Paid first = Run(kHonest);
    EXPECT_EQ(first.days, 1);
    EXPECT_EQ(first.gold, 0) << "the first run starts the idle income";

    const Paid lied = RunAll(c.replies);
    EXPECT_EQ(lied.gold, c.gold);
    EXPECT_EQ(lied.days, c.days);
    for (const char* key : {"DAILY_SIGN_FLUSH_TIME_STAMP", "HANG_UP_TIME_OF_SERVER"})
      EXPECT_LE(eng::Prefs::GetInt64(key), c.replies.back()) << key << ": no start after the last (honest) reply";

    // nothing is paid twice: the same replies once more pay nothing
    const Paid again = RunAll(c.replies);
    EXPECT_EQ(again.gold, 0);
    EXPECT_EQ(again.days, 0);

    // honest time pays again: an hour fills the jackpot, the next week opens its day 1
    EXPECT_EQ(Run(c.replies.back() + 3600).gold, 600);
    EXPECT_EQ(Run(kHonest + 7 * kDay).days, 1);
  }
}

TEST_F(LyingServer, NothingTimedIsStoredBeforeTheFirstReply) {
  std::string dead;
  {
    FakeTimeServer gone;
    dead = gone.url();
  }
  UseServer(dead);
  Seconds(43);  // the game has run 43 s: the unsynchronised clock reads 43
  ServerTimeManager::Instance();
  ASSERT_TRUE(Settle());
  DailySignInfoManager& sign = DailySignInfoManager::Instance();
  bool answered = false;
  sign.IsTakeFinish([&](bool) { answered = true; });
  sign.Today();
  HangUpInfoManager::Instance().TakeGold(nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(answered);
  EXPECT_EQ(sign.FlushTimeStamp(), 0);
  for (const char* key : {"DAILY_SIGN_FLUSH_TIME_STAMP", "DAILY_SIGN_FIRST_DAY_OF_WEEK", "DAILY_SIGN_TAKE_STATES",
                          "DAILY_SIGN_OTHER_WEEKS", "HANG_UP_TIME_OF_SERVER", "HANG_UP_TIME_OF_LOCAL"})
    EXPECT_FALSE(eng::Prefs::HasKey(key)) << key;

  // the first reply starts the cycle and the idle income at its own time
  ASSERT_TRUE(WaitOutPause());
  UseServer(fake.url());
  fake.SetTime(kHonest);
  ServerTimeManager::Instance().InitServerTime(nullptr);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(ServerTimeManager::Instance().InitServerFlag());
  bool finished = true;
  sign.IsTakeFinish([&](bool f) { answered = true, finished = f; });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(finished);
  EXPECT_EQ(eng::Prefs::GetInt64("DAILY_SIGN_FLUSH_TIME_STAMP"), kHonest);
  EXPECT_EQ(eng::Prefs::GetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", -1), 2) << "Wednesday";
}

// The clock's sums saturate: a stamp at the limit stays there while time runs on.
TEST_F(LyingServer, TheClockStaysAtTheLimitsOfItsStamps) {
  fake.SetMode(FakeTimeServer::Mode::CodeZero);  // the creation's own request sets nothing
  struct Case { int64_t reply; int64_t after10s; } cases[] = {
      {INT64_MAX, INT64_MAX},
      {INT64_MAX - 3, INT64_MAX},
      {INT64_MIN, INT64_MIN + 10},
      {kHonest, kHonest + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    ServerTimeManager::ResetInstance();
    ServerTimeManager::Instance().OnServerTime(c.reply);
    Seconds(10.5);
    EXPECT_EQ(ServerTimeManager::Instance().CurrentStamp(), c.after10s);
  }
}

// Stored starts a lie left behind (or damaged values) are brought back by the next honest reply.
TEST_F(LyingServer, StoredStartsInTheFutureAreBroughtBack) {
  struct Case { const char* flush; const char* idleStart; const char* leftBehind; } cases[] = {
      {"2800000000", "2800000000", ""},               // stored by a server 10^9 s ahead
      {"9223372036854775807", "9223372036854775807", "[9223372036854775807]"},
      {"-9223372036854775808", "-5", "[-3, \"x\", 2800000000]"},
      {"43", "43", "{}"},                             // seconds since start-up, stored unsynchronised
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flush);
    ResetManagers();
    eng::Prefs::DeleteAll();
    UseServer(fake.url());
    eng::Prefs::SetString("DAILY_SIGN_FLUSH_TIME_STAMP", c.flush);
    eng::Prefs::SetString("DAILY_SIGN_TAKE_STATES", "[1,1,1,1,1,1,1]");
    eng::Prefs::SetInt("DAILY_SIGN_FIRST_DAY_OF_WEEK", 2);
    eng::Prefs::SetString("HANG_UP_TIME_OF_SERVER", c.idleStart);
    eng::Prefs::SetString("HANG_UP_TIME_OF_LOCAL", c.idleStart);
    eng::Prefs::SetString("HANG_UP_STARTS_LEFT_BEHIND", c.leftBehind);
    Run(kHonest);
    EXPECT_LE(DailySignInfoManager::Instance().FlushTimeStamp(), kHonest);
    EXPECT_GT(DailySignInfoManager::Instance().FlushTimeStamp(), 0);
    EXPECT_EQ(HangUpInfoManager::Instance().StartServerTime(), kHonest);
    // a week on, the sign-in opens day 1; an hour on, the jackpot pays in full
    const Paid hour = Run(kHonest + 3600);
    EXPECT_EQ(hour.gold, 600);
    EXPECT_EQ(Run(kHonest + 7 * kDay).days, 1);
  }
}

}  // namespace
