/*
 * Checks what is stored about a player: the defaults of a first start, the gold and diamond
 * balances, stamina that refills with time, and the version check with its update panel. Most
 * tests put values into an in-memory eng::Prefs store, run the code and read the keys back. Time
 * comes from PlayerProfile::Now, which the fixture points at its own clock, so hours away need no
 * waiting. PlayerProfile also keeps static state, such as the start-up mark and the stamina
 * countdown, which has to be reset before each test. Two tests without the fixture cover plain
 * text formatting.
 */
#include <functional>
#include <limits>
#include <string>

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/web.h"
#include "core/fight_tables.h"
#include "framework/stored_value.h"
#include "levels/normal_game_level.h"
#include "progression/money_controller.h"
#include "progression/player_profile.h"
#include "support/headless.h"

namespace {

// A profile component, with a fixed clock, over an empty in-memory store.
class Profile : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    // Start-up runs once per program run, and the mark for it is static. Without this, the first
    // test to make a profile would be the only one to see a start-up.
    PlayerProfile::ForgetStartUp();
    PlayerProfile::waitTimeToVitality = 0;
    PlayerProfile::url.clear();
    now = 1'800'000'000;
    // The lambda reads the fixture's member through this, so it must not outlive the fixture;
    // TearDown replaces it.
    PlayerProfile::Now = [this] { return now; };
  }
  void TearDown() override {
    PlayerProfile::Now = [] { return std::time(nullptr); };
    // Start-up switches multi-touch off for the whole engine, so it is switched on again for the
    // tests that follow.
    eng::Input::multiTouchEnabled = true;
    Headless::TearDown();
  }
  // Adding the component already runs the start-up, so the stored keys can be checked right after
  // this call without running a frame.
  PlayerProfile* MakeProfile() { return eng::CreateGameObject("VexSystem")->AddComponent<PlayerProfile>(); }
  std::time_t now;
};

TEST_F(Profile, FirstStartStoresTheDefaults) {
  MakeProfile();
  struct Key {
    const char* key;
    int value;
  };
  for (const Key k : {Key{"游戏次数", 1}, Key{"体力", 5}, Key{"无尽等级", 1}, Key{"普通过关", 1}, Key{"新金币", 0},
                      Key{"新钻石", 0}, Key{"单局复活", 0}, Key{"最大复活", 0}}) {
    // GetInt gives 0 for a key that is absent, so for the defaults of 0 only HasKey shows that
    // they were really stored.
    EXPECT_TRUE(eng::Prefs::HasKey(k.key)) << k.key;
    EXPECT_EQ(eng::Prefs::GetInt(k.key), k.value) << k.key;
  }
  EXPECT_EQ(eng::Prefs::GetString("次留时间"), PlayerProfile::FormatDateTime(now));
  EXPECT_TRUE(eng::Log::Contains(PlayerProfile::FormatDateTime(now)));
  EXPECT_EQ(eng::Prefs::GetString("版本号"), PlayerProfile::AppVersion());
  EXPECT_FALSE(eng::Input::multiTouchEnabled);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(Profile, LaterStartsCountUpAndKeepWhatIsStored) {
  // A start count that is already stored makes this a later start: the count goes up by one and
  // the other keys are not reset to their defaults.
  eng::Prefs::SetInt("游戏次数", 4);
  eng::Prefs::SetInt("普通过关", 12);
  eng::Prefs::SetInt("新金币", 900);
  eng::Prefs::SetInt("体力", 9);  // above the ceiling: lowered
  MakeProfile();
  EXPECT_EQ(eng::Prefs::GetInt("游戏次数"), 5);
  EXPECT_EQ(eng::Prefs::GetInt("普通过关"), 12);
  EXPECT_EQ(eng::Prefs::GetInt("新金币"), 900);
  EXPECT_EQ(eng::Prefs::GetInt("体力"), 5);
  EXPECT_FALSE(eng::Prefs::HasKey("次留时间"));
  // a second profile in the same run (the scene built again) does not start up again
  MakeProfile();
  EXPECT_EQ(eng::Prefs::GetInt("游戏次数"), 5);

  PlayerProfile::ForgetStartUp();
  eng::Prefs::SetInt("体力", -3);
  eng::Prefs::SetFloat("退出时倒计时", 4.5f);
  // Creating the profile has already run the start-up, and StartUp is then called again by hand;
  // the values below must hold after both. The stored countdown reaches the static field, and the
  // negative stamina is raised to 0.
  MakeProfile()->StartUp();
  EXPECT_EQ(eng::Prefs::GetInt("体力"), 0);
  EXPECT_DOUBLE_EQ(PlayerProfile::waitTimeToVitality, 4.5);
}

TEST_F(Profile, BalancesNeverGoNegative) {
  EXPECT_EQ(MoneyController::AllGold(), 0);
  EXPECT_TRUE(eng::Prefs::HasKey("新金币"));  // an absent balance is stored when read
  MoneyController::SetAllGold(-20);
  EXPECT_EQ(eng::Prefs::GetInt("新金币"), 0);
  MoneyController::SetAllGold(350);
  MoneyController::SetAllDiamonds(-1);
  EXPECT_EQ(MoneyController::AllGold(), 350);
  EXPECT_EQ(MoneyController::AllDiamonds(), 0);
  MoneyController::SetAllDiamonds(12);
  EXPECT_EQ(eng::Prefs::GetInt("新钻石"), 12);
  // Unlike MoneyController::AllGold(), a plain GetInt does not store an absent key, so the HasKey
  // check after it still finds nothing.
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 0);  // the endless mode's keys are separate
  EXPECT_FALSE(eng::Prefs::HasKey("金币"));
}

TEST(ShortFormat, CutsToOneDecimalWithAUnit) {
  struct Case {
    int64_t num;
    const char* text;
  };
  // Digits are cut off and not rounded, so 999,999 gives 999.9K and not 1M, and a decimal of 0 is
  // left out. Negative numbers get no unit. T is the largest unit, so beyond it the number in
  // front just grows.
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {-5000, "-5000"},
                        {1'000, "1K"},
                        {1'500, "1.5K"},
                        {2'000, "2K"},
                        {999'999, "999.9K"},
                        {1'234'567, "1.2M"},
                        {3'250'000'000, "3.2B"},
                        {1'000'000'000'000, "1T"},
                        {987'654'321'000'000, "987.6T"},
                        {INT64_MAX, "9223372T"}};
  for (const auto& c : cases) EXPECT_EQ(PlayerProfile::ShortFormat(c.num), c.text) << c.num;
}

TEST(ClockText, DecimalMinutesAsMinutesAndSeconds) {
  struct Case {
    const char* minutes;
    const char* text;
  };
  // The part after the point is a fraction of a minute: 3.25 gives 0.25 * 60 = 15 seconds, and
  // 3.05 gives 3, padded to 03. Part seconds are cut off: 0.99 * 60 = 59.4 gives 59. A point with
  // nothing after it counts as whole minutes.
  const Case cases[] = {{"7", "7:00"},   {"12", "12:00"},  {"12.", "12:00"}, {"12. ", "12:00"},
                        {"3.5", "3:30"}, {"3.25", "3:15"}, {"3.05", "3:03"}, {"12.0", "12:00"},
                        {"0.75", "0:45"}, {"9.99", "9:59"}};
  for (const auto& c : cases) EXPECT_EQ(PlayerProfile::ChangeStrToTime(c.minutes), c.text) << c.minutes;
}

TEST_F(Profile, BalancesAndCountersStopAtTheirLimits) {
  constexpr int32_t kMax = 2147483647;
  // Five below the largest 32-bit value, so adding 100 would wrap to a negative balance if the sum
  // were made in 32 bits.
  MoneyController::SetAllGold(kMax - 5);
  MoneyController::AddGold(100);  // a level's pay on a nearly full purse
  EXPECT_EQ(MoneyController::AllGold(), kMax);
  // An amount far beyond 32 bits must be clamped after the sum and not cut down before it. The
  // same amount taken away ends at 0.
  MoneyController::AddGold(int64_t(1) << 50);
  EXPECT_EQ(MoneyController::AllGold(), kMax);
  MoneyController::AddGold(-(int64_t(1) << 50));
  EXPECT_EQ(MoneyController::AllGold(), 0);
  MoneyController::SetAllDiamonds(kMax);
  MoneyController::AddDiamonds(1);
  EXPECT_EQ(MoneyController::AllDiamonds(), kMax);

  // One more start would overflow the counter, so it must stay where it is.
  eng::Prefs::SetInt("游戏次数", kMax);
  MakeProfile();
  EXPECT_EQ(eng::Prefs::GetInt("游戏次数"), kMax);
}

TEST_F(Profile, StoredValuesOfTheWrongTypeOrRangeReadAsTheNearestSaneValue) {
  // Each row stores a bad value under its key and reads it through the code that owns the key. The
  // result must be the sane value, with one error that names the key.
  struct Case {
    const char* key;
    std::function<void()> store;
    std::function<int()> read;
    int sane;
  };
  const Case cases[] = {
      {"普通过关", [] { eng::Prefs::SetString("普通过关", "twelve"); }, [] { return NormalGameLevel::Level(); }, 1},
      {"普通过关", [] { eng::Prefs::SetInt("普通过关", 0); }, [] { return NormalGameLevel::Level(); }, 1},
      {"普通过关", [] { eng::Prefs::SetInt("普通过关", -7); }, [] { return NormalGameLevel::Level(); }, 1},
      {"新金币", [] { eng::Prefs::SetInt("新金币", -500); }, [] { return MoneyController::AllGold(); }, 0},
      {"新钻石", [] { eng::Prefs::SetFloat("新钻石", 3.5f); }, [] { return MoneyController::AllDiamonds(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Drops the errors of earlier rows, so the count of one belongs to this row.
    eng::Log::ClearCapture();
    c.store();
    EXPECT_EQ(c.read(), c.sane);
    auto errors = eng::Log::Lines(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
    // The second read finds the sane value that the first one stored, so it adds no error.
    EXPECT_EQ(c.read(), c.sane);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1) << "the sane value is stored: said once";
  }
  // the level counter stops at its top rather than wrapping
  NormalGameLevel::SetLevel(NormalGameLevel::kMaxLevel);
  NormalGameLevel::SetLevel(framework::stored::SaturatedAdd(NormalGameLevel::Level(), 1));
  EXPECT_EQ(NormalGameLevel::Level(), NormalGameLevel::kMaxLevel);
}

TEST_F(Profile, StaminaClockRejectsOutOfRangeValues) {
  // a stored countdown outside one refill period is clamped, with an error
  for (float bad : {-1e9f, 1e12f, -0.5f}) {
    SCOPED_TRACE(bad);
    eng::Log::ClearCapture();
    PlayerProfile::ForgetStartUp();
    eng::Prefs::SetInt("体力", 2);
    eng::Prefs::SetFloat("退出时倒计时", bad);
    eng::Prefs::SetString("lastTime", PlayerProfile::FormatDateTime(now - 60));
    // A plain local object and not a component on a game object, so no start-up runs and
    // TimeOnline works alone on the keys set above.
    PlayerProfile profile;
    profile.TimeOnline();
    EXPECT_EQ(eng::Prefs::GetInt("体力"), 2) << "one minute away refills nothing";
    EXPECT_TRUE(eng::Log::Contains("退出时倒计时"));
    const float stored = eng::Prefs::GetFloat("退出时倒计时");
    // Both ends are allowed: a value below the range may be held at 0 and one above it at the full
    // refill period.
    EXPECT_TRUE(stored >= 0 && stored <= PlayerProfile::getVitalityTime);
  }
  // dates with fields out of range are no dates
  std::time_t when = 0;
  // One field is wrong in each: month 13, 31 February, hour 25, minute 61, day 0 and a five-digit
  // year. The date accepted below has its day, hour, minute and second at their highest valid
  // values.
  for (const char* text : {"2026/13/01 10:00:00", "2026/02/31 10:00:00", "2026/01/01 25:00:00", "2026/01/01 10:61:00",
                           "2026/00/10 10:00:00", "99999/01/01 10:00:00"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PlayerProfile::ParseDateTime(text, when));
  }
  EXPECT_TRUE(PlayerProfile::ParseDateTime("2026/02/28 23:59:59", when));
  // a century away refills to the ceiling without overflowing the count of points
  eng::Prefs::SetInt("体力", 1);
  eng::Prefs::SetFloat("退出时倒计时", 0);
  // About 30 million minutes before the fixture's clock, which at ten minutes a point is some 3
  // million points; stamina still stops at 5.
  eng::Prefs::SetString("lastTime", "1970/01/02 00:00:00");
  PlayerProfile profile;
  profile.TimeOnline();
  EXPECT_EQ(eng::Prefs::GetInt("体力"), 5);
}

TEST_F(Profile, StaminaCatchUpAfterTimeAway) {
  struct Case {
    int minutesAway;
    int stamina;     // after
    double waiting;  // minutes towards the next point after
  };
  // 2 of 5 with 4 minutes already accumulated: full after 4 + 10 * 2 = 24 minutes.
  const Case cases[] = {{25, 5, 0}, {24, 5, 0}, {23, 4, 3}, {8, 2, 8}, {10, 2, 10}, {11, 3, 1}, {0, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutesAway);
    // TimeOnline changes the stamina and the countdown, so every row sets all its keys again and
    // does not build on the row before.
    eng::Prefs::SetInt("体力", 2);
    eng::Prefs::SetFloat("退出时倒计时", 4);
    eng::Prefs::SetString("lastTime", PlayerProfile::FormatDateTime(now - c.minutesAway * 60));
    PlayerProfile profile;
    EXPECT_NEAR(profile.TimeOnline(), c.minutesAway, 1e-9);
    EXPECT_EQ(eng::Prefs::GetInt("体力"), c.stamina);
    EXPECT_NEAR(PlayerProfile::waitTimeToVitality, c.waiting, 1e-9);
  }
}

TEST_F(Profile, StaminaCatchUpEdges) {
  PlayerProfile profile;
  // full stamina: only the minutes come back
  eng::Prefs::SetInt("体力", 5);
  eng::Prefs::SetString("lastTime", PlayerProfile::FormatDateTime(now - 600));
  // A value the catch-up would not produce by itself, so finding it unchanged shows that full
  // stamina leaves the countdown alone.
  PlayerProfile::waitTimeToVitality = 1.5;
  EXPECT_NEAR(profile.TimeOnline(), 10, 1e-9);
  EXPECT_DOUBLE_EQ(PlayerProfile::waitTimeToVitality, 1.5);
  // never ran the clock: 0 minutes
  eng::Prefs::SetInt("体力", 1);
  eng::Prefs::DeleteKey("lastTime");
  EXPECT_EQ(profile.TimeOnline(), 0);
  EXPECT_EQ(eng::Prefs::GetInt("体力"), 1);
  // a clock set back regains nothing
  eng::Prefs::SetString("lastTime", PlayerProfile::FormatDateTime(now + 3600));
  // The difference is negative here; it counts as 0 minutes, so the player loses no stamina
  // either.
  EXPECT_EQ(profile.TimeOnline(), 0);
  EXPECT_EQ(eng::Prefs::GetInt("体力"), 1);
  // unreadable text: logged, 0 minutes
  eng::Prefs::SetString("lastTime", "yesterday");
  EXPECT_EQ(profile.TimeOnline(), 0);
  EXPECT_TRUE(eng::Log::Contains("\"lastTime\" holds no date-time: yesterday"));
}

TEST_F(Profile, OnlineClockStoresTheTimeAndTheCountdownEverySecond) {
  // Marks this as a later start, so that the first-start defaults do not replace the stamina of 3.
  eng::Prefs::SetInt("游戏次数", 1);
  eng::Prefs::SetInt("体力", 3);
  eng::Prefs::SetString("lastTime", PlayerProfile::FormatDateTime(now - 7 * 60));
  MakeProfile();  // catch-up at start: 7 minutes towards the next point
  EXPECT_NEAR(PlayerProfile::waitTimeToVitality, 7, 1e-9);
  // Two clocks are at work: now moves only when the test moves it, while Seconds() runs the game's
  // frames. After 0.5 s the one-second tick has not come, so lastTime still holds the old text;
  // after 1.1 s it holds the current now.
  now += 5;
  Seconds(0.5);
  EXPECT_EQ(eng::Prefs::GetString("lastTime"), PlayerProfile::FormatDateTime(now - 5 - 7 * 60));
  Seconds(0.6);
  EXPECT_EQ(eng::Prefs::GetString("lastTime"), PlayerProfile::FormatDateTime(now));
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("退出时倒计时"), 7.f);
  // The tick copies this field into the store as it is. Moving now on by a minute changes lastTime
  // but adds nothing to the countdown.
  PlayerProfile::waitTimeToVitality = 2;
  now += 60;
  Seconds(1.0);
  EXPECT_EQ(eng::Prefs::GetString("lastTime"), PlayerProfile::FormatDateTime(now));
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("退出时倒计时"), 2.f);
}

TEST_F(Profile, UpdateGiftOnlyWhenTheStoredVersionDiffers) {
  bool giftMade = false;
  // The callback runs when something instantiates this name, so the flag tells whether the gift
  // panel was made, without the real panel.
  eng::Templates::Register("UIupdate/Ui_500z", [&](eng::GameObject&) { giftMade = true; });
  PlayerProfile profile;
  profile.IsUpdateUser();  // first check: only stores
  EXPECT_FALSE(giftMade);
  EXPECT_EQ(eng::Prefs::GetString("版本号"), PlayerProfile::AppVersion());
  profile.IsUpdateUser();
  EXPECT_FALSE(giftMade);
  // A different stored version brings the gift, and the current version is then stored in its
  // place, so the next check finds them equal.
  eng::Prefs::SetString("版本号", "0.9.0");
  profile.IsUpdateUser();
  EXPECT_TRUE(giftMade);
  EXPECT_EQ(eng::Prefs::GetString("版本号"), PlayerProfile::AppVersion());
}

// Records whether the update panel was switched to its forced form.
struct ForcedProbe : eng::Component {
  // Static because the panel is built inside the code under test, which hands no pointer back to
  // the test.
  static inline int forced = 0;
  void Awake() override {
    // Exposed under the name the update code calls on the panel, so the call lands here and is
    // counted.
    Expose("MustUpate", [] { ++forced; });
  }
};

TEST_F(Profile, VersionListDecidesTheUpdatePanel) {
  int panels = 0;
  eng::Templates::Register("UIupdate/Ui_Upate_Panel", [&](eng::GameObject& root) {
    ++panels;
    root.AddComponent<ForcedProbe>();
  });
  const std::string list = "1.0.0,0\n0.9,1\n0.8,2\n0.7,5\n0.6,1";  // 0.6 has no line feed: not read
  struct Case {
    const char* version;
    int panels, forced;
    bool unknownTypeError;
  };
  // The number after a listed version decides: 0 shows nothing, 1 shows the panel, 2 shows it in
  // its forced form, and any other value, here 5, shows nothing and logs an error. A version that
  // is not found in the list, such as 2.0, shows nothing and logs no such error.
  const Case cases[] = {{"1.0.0", 0, 0, false}, {"0.9", 1, 0, false}, {"0.8", 1, 1, false},
                        {"0.7", 0, 0, true},    {"0.6", 0, 0, false}, {"2.0", 0, 0, false}};
  PlayerProfile profile;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    panels = ForcedProbe::forced = 0;
    eng::Log::ClearCapture();
    // The answer is built by hand and passed straight to the handler, so no request is sent.
    eng::Web::Response answer;
    answer.done = true;
    answer.status = 200;
    answer.body = list;
    profile.OnVersionAnswer(answer, c.version);
    EXPECT_TRUE(eng::Log::Contains("网络连接正常"));
    EXPECT_EQ(panels, c.panels);
    EXPECT_EQ(ForcedProbe::forced, c.forced);
    EXPECT_EQ(eng::Log::Contains("当前版本不在数据库中!!"), c.unknownTypeError);
  }
  // This table is static and outlasts the test, so it is emptied for the tests that follow.
  FightTables::ReadVersionDictionary.clear();
}

TEST_F(Profile, AFailedVersionRequestIsOnlyLogged) {
  PlayerProfile profile;
  eng::Web::Response offline;
  offline.done = true;
  offline.networkError = true;
  offline.error = "connection refused";
  profile.OnVersionAnswer(offline, "1.0.0");
  EXPECT_TRUE(eng::Log::Contains("网络连接失败"));
  // one clean line: the error text (the empty answer leaves no line break behind)
  EXPECT_EQ(eng::Log::Lines(eng::LogLevel::Error), std::vector<std::string>{"connection refused"});

  // Without this the error of the offline case would still be counted below.
  eng::Log::ClearCapture();
  eng::Web::Response missing;
  missing.done = true;
  // Here the server did answer, so this is no network error; the body of a 404 is not taken for a
  // version list, and the status goes into the warning.
  missing.status = 404;
  missing.body = "not here";
  profile.OnVersionAnswer(missing, "1.0.0");
  // a server without a version list: one warning, no error
  EXPECT_TRUE(eng::Log::Lines(eng::LogLevel::Error).empty());
  ASSERT_EQ(eng::Log::Lines(eng::LogLevel::Warning).size(), 1u);
  EXPECT_NE(eng::Log::Lines(eng::LogLevel::Warning)[0].find("HTTP 404"), std::string::npos);
  EXPECT_FALSE(eng::Log::Contains("网络连接正常"));
}

}  // namespace
