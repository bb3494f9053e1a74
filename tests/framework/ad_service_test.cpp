// The rewarded-video service and its local provider: readiness, the countdown that alone
// pays, the close button that forfeits, the not-ready banner, the events and their log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "framework/ad_mediation_service.h"
#include "support/headless.h"
#include "ui/kit/banner_tips.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {

// The service is made on first use. Tests that change a setting therefore write it before their
// first call of Service(), so the service starts with it.
class Ads : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
  }
  void TearDown() override {
    // The time scale is global and one test sets it to 0, so it is put back to 1 before the next
    // test runs.
    Time::timeScale = 1;
    Headless::TearDown();
  }
  AdMediationService& Service() { return *AdMediationService::Instance(); }
  // Null while no video is shown, which the tests use as the sign that none is up; check it before
  // using the result.
  framework::ads::AdvertOverlay* Overlay() { return Service().provider().overlay(); }
  std::vector<std::string> InfoLines() { return Log::Lines(LogLevel::Info); }
  // Compares whole lines at any log level, so a line that only begins with the text does not
  // count.
  bool Logged(const std::string& line) {
    for (const auto& l : Log::Captured())
      if (l.text == line) return true;
    return false;
  }
};

TEST_F(Ads, AWatchedVideoPaysOnceItsCountdownEnds) {
  int paid = 0;
  Service().ShowRewardedVideo([&] { ++paid; });
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(Service().provider().showing());
  EXPECT_FALSE(Service().IsRewardedVideoReady());  // one video at a time
  EXPECT_EQ(Overlay()->countdownText->text, "5");
  Seconds(2.5);
  EXPECT_EQ(paid, 0);
  // After 2.5 of 5 seconds the text reads 3, so the time left is rounded up.
  EXPECT_EQ(Overlay()->countdownText->text, "3");
  // Brings the total to 5.1 s, just past the end of the countdown.
  Seconds(2.6);
  EXPECT_EQ(paid, 1);
  // The overlay gets a frame to disappear after the payment, and both the provider's pointer and
  // the object must then be gone.
  Frames(1);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(FindObjectOfType<framework::ads::AdvertOverlay>(), nullptr);
  for (const char* line : {"RewardedVideo showed: 6379", "RewardedVideo started: 6379", "RewardedVideo ended: 6379",
                           "RewardedVideo rewarded: 6379", "RewardedVideo closed: 6379"})
    EXPECT_TRUE(Logged(line)) << line;
  // a started service is an info line, not an error
  EXPECT_TRUE(Logged("RewardedVideo init success"));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_TRUE(Service().IsRewardedVideoReady());
}

TEST_F(Ads, TheCountdownRunsOnRealTimeWhileTheGameStandsStill) {
  Time::timeScale = 0;
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  // No scaled time passes at a scale of 0, so a countdown that used it would never reach its end.
  Seconds(5.1);
  EXPECT_TRUE(paid);
}

TEST_F(Ads, ClosingEarlyForfeitsTheReward) {
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  // Half a second before the end: nearly the whole video has been watched and still nothing may be
  // paid.
  Seconds(4.5);
  ASSERT_NE(Overlay(), nullptr);
  Overlay()->closeButton->Press();
  EXPECT_FALSE(Service().provider().showing());
  // The total is now 6.5 s, so a countdown that survived the close button would have paid by this
  // point.
  Seconds(2);
  EXPECT_FALSE(paid);
  EXPECT_TRUE(Logged("RewardedVideo closed: 6379"));
  EXPECT_FALSE(Logged("RewardedVideo rewarded: 6379"));
  EXPECT_FALSE(Logged("RewardedVideo ended: 6379"));
  EXPECT_EQ(FindObjectOfType<framework::ads::AdvertOverlay>(), nullptr);
}

TEST_F(Ads, OfTwoRequestsOnlyThePaidOneRunsItsStep) {
  std::vector<int> paid;
  Service().ShowRewardedVideo([&] { paid.push_back(1); });
  Seconds(1);
  Overlay()->closeButton->Press();
  // Lets the closed overlay go before the next request, since only one video can be shown at a
  // time.
  Frames(1);
  Service().ShowRewardedVideo([&] { paid.push_back(2); });
  // By now 6.2 s have passed since the first request, so a callback left over from it would show
  // up as a 1 in the list.
  Seconds(5.2);
  EXPECT_EQ(paid, std::vector<int>{2});
}

TEST_F(Ads, NotReadyShowsTheBannerInTheChosenLanguageAndPaysNothing) {
  Prefs::SetString(framework::ads::kReadySetting, "never");
  bool paid = false;
  EXPECT_FALSE(Service().IsRewardedVideoReady());
  Service().ShowRewardedVideo([&] { paid = true; });
  EXPECT_EQ(Overlay(), nullptr);
  ASSERT_TRUE(BannerTips::instance);
  // The banner text goes through NoBreak before it is shown, so the expected text needs the same
  // treatment.
  EXPECT_EQ(BannerTips::instance->tipsText->text, BannerTips::NoBreak("广告还没准备好, 请稍后再试"));
  // the player switches to English: the same refusal now reads in English
  core::text::SetLanguage("en");
  Service().ShowRewardedVideo([&] { paid = true; });
  EXPECT_EQ(BannerTips::instance->tipsText->text,
            BannerTips::NoBreak("The advertisement is not ready yet, Please try again later"));
  // Longer than a whole video, which rules out a reward that merely comes late.
  Seconds(6);
  EXPECT_FALSE(paid);
}

TEST_F(Ads, AVideoLoadsAfterTheSetDelayAndAgainAfterEachShow) {
  Prefs::SetString(framework::ads::kReadySetting, "after 2 seconds");
  // This first use starts the service and with it the two-second delay; the second check comes
  // after 1 s and the third after 2.1 s.
  EXPECT_FALSE(Service().IsRewardedVideoReady());
  Seconds(1);
  EXPECT_FALSE(Service().IsRewardedVideoReady());
  Seconds(1.1);
  EXPECT_TRUE(Service().IsRewardedVideoReady());
  EXPECT_TRUE(Logged("RewardedVideo availability changed: true"));
  int paid = 0;
  Service().ShowRewardedVideo([&] { ++paid; });
  Seconds(5.1);
  EXPECT_EQ(paid, 1);
  // The show took longer than the two-second delay and still no video is ready, so loading starts
  // again when a show ends and not when it begins.
  EXPECT_FALSE(Service().IsRewardedVideoReady());  // the next video is still loading
  Seconds(2.1);
  EXPECT_TRUE(Service().IsRewardedVideoReady());
}

TEST_F(Ads, ReadinessTexts) {
  struct Case {
    const char* text;
    framework::ads::Readiness::Mode mode;
    float seconds;
    bool valid;
  };
  using M = framework::ads::Readiness::Mode;
  // An empty text means always. The unit may be "second", "seconds", "s" or missing, and fractions
  // are allowed. A negative number, a word in place of the number or another unit is invalid.
  const std::vector<Case> cases = {
      {"always", M::Always, 0, true},         {"", M::Always, 0, true},
      {"never", M::Never, 0, true},           {"after 3 seconds", M::After, 3, true},
      {"after 1 second", M::After, 1, true},  {"after 2.5s", M::After, 2.5f, true},
      {"after 4", M::After, 4, true},         {"after -1 seconds", M::Always, 0, false},
      {"sometimes", M::Always, 0, false},     {"after x seconds", M::Always, 0, false},
      {"after 3 minutes", M::Always, 0, false},
  };
  for (const Case& c : cases) {
    const framework::ads::Readiness r = framework::ads::ParseReadiness(c.text);
    EXPECT_EQ(r.valid, c.valid) << c.text;
    // For invalid texts only the valid flag is compared; the mode and seconds in those rows are
    // fillers.
    if (!c.valid) continue;
    EXPECT_EQ(r.mode, c.mode) << c.text;
    EXPECT_FLOAT_EQ(r.seconds, c.seconds) << c.text;
  }
  // an unknown setting warns and counts as always
  Prefs::SetString(framework::ads::kReadySetting, "sometimes");
  EXPECT_TRUE(Service().IsRewardedVideoReady());
  // Exactly one warning, although the loop above parsed four invalid texts, so the service gives
  // the warning and the parser itself stays silent.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(Ads, TheAppKeyComesFromItsSettingAndIsNeverLogged) {
  EXPECT_TRUE(framework::ads::IsWellFormedAppKey(framework::ads::ShippedAppKey()));
  // The last two are near misses: one has 32 characters but ends in a sign that is neither letter
  // nor digit, the other is one character too long.
  for (const char* bad : {"", "short", "0123456789abcdef0123456789abcde!", "0123456789abcdef0123456789abcdef0"})
    EXPECT_FALSE(framework::ads::IsWellFormedAppKey(bad)) << bad;

  const std::string wrong = "not-a-key-but-a-secret";
  Prefs::SetString(framework::ads::kAppKeySetting, wrong);
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  Frames(2);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(paid);
  ASSERT_EQ(Log::Count(LogLevel::Error), 1);
  // A result of 0 from rfind with start 0 means that the line begins with this text; what follows
  // it is left open.
  EXPECT_EQ(Log::Lines(LogLevel::Error)[0].rfind("RewardedVideo init failed: ", 0), 0u);
  // Looks through the captured lines of every level, not just the error, for the rejected key.
  for (const auto& l : Log::Captured()) EXPECT_EQ(l.text.find(wrong), std::string::npos) << l.text;

  // another well-formed key starts the provider
  ResetWorld();
  // The world was cleared first so that the service that failed on the wrong key is gone; the next
  // Service() starts another one that reads this setting.
  Prefs::SetString(framework::ads::kAppKeySetting, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  EXPECT_TRUE(Service().IsRewardedVideoReady());
}

TEST_F(Ads, AClearedWorldEndsTheVideoUnpaid) {
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  // Removes the overlay directly, without its close button, so the provider has to notice the loss
  // itself and become ready again.
  Destroy(&Overlay()->gameObject());
  Frames(2);
  EXPECT_FALSE(Service().provider().showing());
  Seconds(6);
  EXPECT_FALSE(paid);
  EXPECT_TRUE(Service().IsRewardedVideoReady());
}

TEST_F(Ads, AServiceThatGoesAwayTakesItsAdvertAndPaysNothing) {
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  // A Ref instead of a plain pointer, because the card is tested after it should have been
  // destroyed.
  Ref<GameObject> card = &Overlay()->gameObject();
  // Only 0.1 s remains when the service is destroyed, so the following second would bring the
  // reward if the countdown outlived its service.
  Seconds(4.9);
  Destroy(&Service().gameObject());
  Seconds(1);
  EXPECT_FALSE(paid);
  EXPECT_FALSE(card);
  // the next use starts a fresh service
  EXPECT_TRUE(Service().IsRewardedVideoReady());
}

TEST_F(Ads, TheAdvertCoversEverythingAndTakesTaps) {
  Service().ShowRewardedVideo([] {});
  framework::ads::AdvertOverlay* o = Overlay();
  ASSERT_NE(o, nullptr);
  Canvas* c = o->GetComponent<Canvas>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sortingOrder, ui::hud::kAdvertSortingOrder);
  EXPECT_TRUE(o->gameObject().dontDestroyOnLoad());
  // a tap anywhere lands on the advert, never on the game beneath it
  GameObject* top = EventSystem::RaycastTop({100, 300});
  ASSERT_NE(top, nullptr);
  // Checks the ancestry and not one particular object, so any part of the advert may take the tap.
  EXPECT_TRUE(top->transform().IsChildOf(&o->transform()));
  o->cardButton->Press();
  EXPECT_TRUE(Logged("RewardedVideo clicked: 6379"));
  EXPECT_TRUE(Service().provider().showing());  // a click does not end the video
}

TEST_F(Ads, AnUnattendedRunWatchesTheWholeAdvert) {
  core::game::RunOptions options = core::game::Options();
  core::game::RunOptions autoplay = options;
  autoplay.autoplay = true;
  // The options are global. A copy with only autoplay changed is set here, and the saved ones go
  // back before the last check.
  core::game::SetRunOptions(autoplay);
  bool paid = false;
  Service().ShowRewardedVideo([&] { paid = true; });
  ASSERT_NE(Overlay(), nullptr);
  // With the close button hidden, an unattended run cannot tap it and forfeit the reward.
  EXPECT_FALSE(Overlay()->closeButton->gameObject().activeInHierarchy());
  Seconds(5.1);
  core::game::SetRunOptions(options);
  EXPECT_TRUE(paid);
}

}  // namespace
