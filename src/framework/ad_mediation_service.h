// Rewarded videos: revives, tripled payouts, merges and draws paid for by watching an advert.
//
// `AdMediationService` wraps the advert provider behind two operations, is-ready and show
// with a reward step. The provider here is a local one that plays a full-screen advert card
// with a five-second countdown on real time (it runs while the game's time scale is 0) and a
// close button. Its rules:
// - It initialises with the app key of the setting "ad_app_key" (32 letters and digits; the
//   shipped key is the default). The key is never logged or shown.
// - Readiness is the setting "ad_ready": "always" (the default), "never", or "after N seconds"
//   (a video is loaded N real seconds after start-up and N seconds after each shown video).
// - Only a countdown that ran to its end pays: then "ended", "rewarded" and "closed" are
//   reported and the card goes. Closing early reports "closed" alone.
// - Its events reach the service on the main thread, the init result at the next frame.
//
// [SECTION] provider   [SECTION] overlay   [SECTION] service
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "framework/singleton.h"

namespace framework::ads {

// ---------------------------------------------------------------------------------------------
// [SECTION] provider
// ---------------------------------------------------------------------------------------------
constexpr const char* kAppKeySetting = "ad_app_key";
constexpr const char* kReadySetting = "ad_ready";
constexpr const char* kPlacement = "6379";
constexpr float kVideoSeconds = 5;

// The advert's events, as the provider reports them.
struct RewardedVideoEvents {
  std::function<void()> initSuccess;
  std::function<void(const std::string& error)> initFailed;
  std::function<void(bool available)> availabilityChanged;
  std::function<void(const std::string& placement)> showed;
  std::function<void(const std::string& error)> showFailed;
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> ended;
  std::function<void(const std::string& placement)> rewarded;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement)> closed;
};

class AdvertOverlay;

// The shipped app key (the default of "ad_app_key").
const std::string& ShippedAppKey();
// Whether a key has the form the provider accepts: 32 letters and digits.
bool IsWellFormedAppKey(const std::string& key);

// Parsed "ad_ready": mode and, for "after N seconds", N.
struct Readiness {
  enum class Mode { Always, Never, After } mode = Mode::Always;
  float seconds = 0;
  bool valid = true;
};
Readiness ParseReadiness(const std::string& text);

class LocalRewardedVideo {
 public:
  LocalRewardedVideo();
  ~LocalRewardedVideo();
  LocalRewardedVideo(const LocalRewardedVideo&) = delete;
  LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

  // Starts the provider; success or failure is reported through the init events.
  void Init(const std::string& appKey);
  void SetEvents(RewardedVideoEvents events);
  bool IsRewardedVideoAvailable();
  // Opens the advert card for the placement.
  void ShowRewardedVideo(const std::string& placement);
  // Once a frame: delivers pending events, watches readiness and the card.
  void Tick();

  bool initialised() const { return initialised_; }
  bool showing() const { return showing_; }
  AdvertOverlay* overlay() const;

 private:
  void Finish(bool completed);
  void Click();
  Readiness CurrentReadiness();
  RewardedVideoEvents events_;
  bool initialised_ = false;
  bool initReported_ = true;
  std::string initError_;
  bool showing_ = false;
  bool lastAvailable_ = false;
  double loadedAt_ = 0;  // real time from which a video counts as loaded
  double readinessReadAt_ = -1;
  Readiness readiness_;
  std::string placement_;
  eng::Ref<AdvertOverlay> overlay_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] overlay
// ---------------------------------------------------------------------------------------------
// The full-screen advert card with its countdown and close button.
class AdvertOverlay : public eng::Component {
 public:
  float duration = kVideoSeconds;
  eng::Ref<eng::Text> countdownText;
  eng::Ref<eng::Text> hintText;
  eng::Ref<eng::Image> countdownRing;  // a filled ring that empties with the countdown
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> cardButton;  // tapping the advert
  std::function<void()> onComplete, onClose, onClick;

  void Awake() override;
  void Update() override;
  float remaining() const { return duration - elapsed_; }
  // The close button: ends the advert before its end (no reward).
  void Close();

 private:
  void ShowTime();
  float elapsed_ = 0;
  bool done_ = false;
};

// The card's look, registered by the HUD under AdMediationService::kOverlayTemplate
// (ui/advert_overlay_template.cpp).
void BuildAdvertOverlay(eng::GameObject& root);

}  // namespace framework::ads

// ---------------------------------------------------------------------------------------------
// [SECTION] service
// ---------------------------------------------------------------------------------------------
class AdMediationService : public framework::SingletonComponent<AdMediationService> {
 public:
  static constexpr const char* kOverlayTemplate = "Prefab/Ui/RewardedVideo";
  static constexpr const char* kNotReady = "notice.advert_not_ready";  // a key of the text table

  // The reward step of the video now being shown; replaced by each show request.
  std::function<void()> rewardedVideoAction;

  void Awake() override;
  void Update() override;
  bool IsRewardedVideoReady();
  // Shows a video; rewardAction runs once the video has paid out (never for a video that is
  // not ready, fails, or is closed before its end). unpaidAction, when given, runs instead
  // when the video paid nothing: not ready (after the not-ready notice) or closed early.
  void ShowRewardedVideo(std::function<void()> rewardAction, std::function<void()> unpaidAction = nullptr);

  framework::ads::LocalRewardedVideo& provider() { return *provider_; }

 private:
  void Subscribe();
  std::unique_ptr<framework::ads::LocalRewardedVideo> provider_;
  std::function<void()> unpaidAction_;  // of the video now being shown
  bool paid_ = false;                   // the video now being shown has paid
};
