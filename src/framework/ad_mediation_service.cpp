/*
 * Shows rewarded videos as a countdown card run by the game itself, and runs a reward step when
 * the countdown is watched to its end. The service owns the provider, passes it a show request and
 * drives it once a frame. The provider opens the card and hangs its own callbacks on it; the card
 * reports completion or closing back, and the provider turns that into events. The service
 * subscribes to those events to log them and to run the caller's steps. Initialisation must come
 * before a show, because an uninitialised provider reports that nothing is available.
 */
#include "framework/ad_mediation_service.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "core/run_options.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "framework/notice.h"

using namespace eng;

namespace framework::ads {

// ---------------------------------------------------------------------------------------------
// [SECTION] provider
// ---------------------------------------------------------------------------------------------
const std::string& ShippedAppKey() {
  // A static, because callers receive a reference that has to stay valid after the function
  // returns.
  static const std::string key = "7c1e4b9a2f6d3085e1b7c4a9d2f60e38";
  return key;
}

// Checks only the form: exactly 32 letters or digits. An empty key already fails on its length.
bool IsWellFormedAppKey(const std::string& key) {
  if (key.size() != 32) return false;
  // The character is read as unsigned because `isalnum` is undefined for negative values, which
  // plain characters outside ASCII can have.
  for (unsigned char c : key)
    if (!std::isalnum(c)) return false;
  return true;
}

// Turns the setting's text into a readiness. An empty text counts as "always"; anything
// unrecognised comes back with `valid` false, leaving the caller to choose the fallback.
Readiness ParseReadiness(const std::string& text) {
  Readiness r;
  if (text.empty() || text == "always") return r;
  if (text == "never") {
    r.mode = Readiness::Mode::Never;
    return r;
  }
  // "after N seconds" (also "after N second", "after Ns", "after N s" and "after N")
  constexpr std::string_view kAfter = "after ";
  if (text.size() > kAfter.size() && text.compare(0, kAfter.size(), kAfter) == 0) {
    const char* begin = text.c_str() + kAfter.size();
    char* end = nullptr;
    const float n = std::strtof(begin, &end);
    // Refuses text without a number, infinities, NaN and negative waits. These fall through to the
    // invalid result.
    if (end != begin && std::isfinite(n) && n >= 0) {
      std::string unit(end);
      // One space before the unit is allowed. "after 30 s" leaves "s" and passes, while two spaces
      // leave " s" and make the text invalid.
      if (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
      if (unit.empty() || unit == "s" || unit == "second" || unit == "seconds") {
        r.mode = Readiness::Mode::After;
        r.seconds = n;
        return r;
      }
    }
  }
  r.valid = false;
  return r;
}

LocalRewardedVideo::LocalRewardedVideo() = default;

LocalRewardedVideo::~LocalRewardedVideo() {
  // the card outlives this frame: it must not call back into a provider that is gone
  if (AdvertOverlay* o = overlay_.get()) {
    o->onComplete = o->onClose = o->onClick = nullptr;
    o->gameObject().SetActive(false);
    Destroy(&o->gameObject());
  }
}

AdvertOverlay* LocalRewardedVideo::overlay() const { return overlay_.get(); }

// Only records the outcome. Success or failure is reported by the next `Tick`, so events may be
// set after this call and still receive it.
void LocalRewardedVideo::Init(const std::string& appKey) {
  initReported_ = false;
  if (!IsWellFormedAppKey(appKey)) {
    initialised_ = false;
    initError_ = appKey.empty() ? "no app key is set" : "the app key is not 32 letters and digits";
    return;
  }
  initialised_ = true;
  initError_.clear();
  // The wait of an "after N seconds" setting counts from here for the first video.
  loadedAt_ = Time::realtimeSinceStartup;
}

void LocalRewardedVideo::SetEvents(RewardedVideoEvents events) { events_ = std::move(events); }

Readiness LocalRewardedVideo::CurrentReadiness() {
  // the setting is read again at most once a second of real time
  if (readinessReadAt_ < 0 || Time::realtimeSinceStartup - readinessReadAt_ >= 1) {
    readinessReadAt_ = Time::realtimeSinceStartup;
    const std::string text = Prefs::GetString(kReadySetting, "always");
    readiness_ = ParseReadiness(text);
    if (!readiness_.valid) {
      // Remembers the last bad text, so the same mistake is logged once and not at every re-read;
      // a different bad text is logged again.
      static std::string warned;
      if (warned != text) {
        warned = text;
        Log::Warning("The advert readiness \"" + text + "\" is not always, never or after N seconds: always is used");
      }
      readiness_ = Readiness{};
    }
  }
  return readiness_;
}

// Answers false while a card is open, so two videos cannot overlap.
bool LocalRewardedVideo::IsRewardedVideoAvailable() {
  if (!initialised_ || showing_) return false;
  readinessReadAt_ = -1;  // an explicit question reads the setting as it stands
  const Readiness r = CurrentReadiness();
  switch (r.mode) {
    case Readiness::Mode::Always: return true;
    case Readiness::Mode::Never: return false;
    // With a wait of 30 and loading begun at 100, the video is ready from 130. The tiny allowance
    // keeps rounding from delaying it by a frame.
    case Readiness::Mode::After: return Time::realtimeSinceStartup - loadedAt_ >= double(r.seconds) - 1e-6;
  }
  return false;
}

void LocalRewardedVideo::ShowRewardedVideo(const std::string& placement) {
  if (!IsRewardedVideoAvailable()) {
    // Availability is false for several reasons; `showing_` tells an open card apart from a video
    // that is not there.
    if (events_.showFailed) events_.showFailed(showing_ ? "a video is already showing" : "no video is loaded");
    return;
  }
  GameObject* g = Instantiate(AdMediationService::kOverlayTemplate);
  AdvertOverlay* o = g ? g->GetComponent<AdvertOverlay>() : nullptr;
  if (!o) {
    if (g) Destroy(g);
    if (events_.showFailed) events_.showFailed("the advert card could not be opened");
    return;
  }
  // Keeps the card through a scene change while the video runs.
  DontDestroyOnLoad(g);
  showing_ = true;
  placement_ = placement;
  overlay_ = o;
  o->onComplete = [this] { Finish(true); };
  o->onClose = [this] { Finish(false); };
  o->onClick = [this] { Click(); };
  if (events_.showed) events_.showed(placement_);
  if (events_.started) events_.started(placement_);
  // Opening the card makes the video unavailable. Reporting it here keeps `lastAvailable_` in
  // step, since `Tick` skips its availability check while a card is showing.
  if (lastAvailable_) {
    lastAvailable_ = false;
    if (events_.availabilityChanged) events_.availabilityChanged(false);
  }
}

void LocalRewardedVideo::Click() {
  if (showing_ && events_.clicked) events_.clicked(placement_);
}

// The one place where a showing ends. The event order is ended, rewarded, closed when completed,
// and just closed otherwise.
void LocalRewardedVideo::Finish(bool completed) {
  // A second report for the same card is ignored, so it cannot pay twice.
  if (!showing_) return;
  showing_ = false;
  loadedAt_ = Time::realtimeSinceStartup;  // the next video starts loading now
  if (AdvertOverlay* o = overlay_.get()) {
    o->onComplete = o->onClose = o->onClick = nullptr;
    Destroy(&o->gameObject());
  }
  overlay_.reset();
  // Copied because a callback may start another video, which overwrites `placement_`.
  const std::string placement = placement_;
  if (completed) {
    if (events_.ended) events_.ended(placement);
    if (events_.rewarded) events_.rewarded(placement);
  }
  if (events_.closed) events_.closed(placement);
}

void LocalRewardedVideo::Tick() {
  if (!initReported_) {
    initReported_ = true;
    if (initialised_) {
      if (events_.initSuccess) events_.initSuccess();
    } else if (events_.initFailed) {
      events_.initFailed(initError_);
    }
  }
  // a card taken away by something else (the world was cleared) counts as closed unpaid
  if (showing_ && !overlay_) Finish(false);
  if (!initialised_ || showing_) return;
  const Readiness r = CurrentReadiness();
  bool available = false;
  switch (r.mode) {
    case Readiness::Mode::Always: available = true; break;
    case Readiness::Mode::Never: available = false; break;
    case Readiness::Mode::After: available = Time::realtimeSinceStartup - loadedAt_ >= double(r.seconds) - 1e-6; break;
  }
  // Only a change is reported, not the state of every frame.
  if (available != lastAvailable_) {
    lastAvailable_ = available;
    if (events_.availabilityChanged) events_.availabilityChanged(available);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] overlay
// ---------------------------------------------------------------------------------------------
void AdvertOverlay::Awake() {
  if (closeButton) {
    closeButton->onClick.AddListener([this] { Close(); });
    // an unattended run watches every advert to its end
    if (core::game::Options().autoplay) closeButton->gameObject().SetActive(false);
  }
  // The callback is looked up at the moment of the click, because the provider sets it only after
  // the card has been created.
  if (cardButton) cardButton->onClick.AddListener([this] {
    if (onClick) onClick();
  });
  ShowTime();
}

void AdvertOverlay::Update() {
  if (done_) return;
  elapsed_ += Time::unscaledDeltaTime;  // real seconds: the game may stand still behind the card
  // The small allowance ends the countdown despite rounding in the summed frame times. The elapsed
  // time is then set to exactly the duration, so the final display shows zero.
  if (elapsed_ >= duration - 1e-4f) {
    elapsed_ = duration;
    done_ = true;
    ShowTime();
    // Calls a copy, because the provider clears `onComplete` while this call is still running.
    if (auto fn = onComplete) fn();
    return;
  }
  ShowTime();
}

// Has no effect once the countdown has finished or the card has been closed. The card does not
// remove itself; the provider destroys it on this report.
void AdvertOverlay::Close() {
  if (done_) return;
  done_ = true;
  if (auto fn = onClose) fn();
}

void AdvertOverlay::ShowTime() {
  // Rounds up, so 4.2 seconds left shows 5 and zero appears only at the end. Taking off 0.0001
  // first keeps 5.00005 from showing as 6.
  const int left = int(std::ceil(std::max(0.f, remaining()) - 1e-4f));
  if (countdownText) countdownText->text = std::to_string(left);
  if (hintText)
    hintText->text = left > 0 ? core::text::Format("advert.watch_more", {std::to_string(left)}) : core::text::Get("advert.paid");
  // A duration of zero would divide by zero, so the ring is simply empty then.
  if (countdownRing) countdownRing->fillAmount = duration > 0 ? std::max(0.f, remaining()) / duration : 0;
}

}  // namespace framework::ads

// ---------------------------------------------------------------------------------------------
// [SECTION] service
// ---------------------------------------------------------------------------------------------
void AdMediationService::Awake() {
  // The service starts its provider once, when it is first used.
  provider_ = std::make_unique<framework::ads::LocalRewardedVideo>();
  // The stored setting takes precedence over the built-in key.
  const std::string key = Prefs::GetString(framework::ads::kAppKeySetting, framework::ads::ShippedAppKey());
  provider_->Init(key);
  Subscribe();
}

void AdMediationService::Subscribe() {
  framework::ads::RewardedVideoEvents e;
  // A successful start is an info line; only a failure is an error.
  e.initSuccess = [] { Log::Info("RewardedVideo init success"); };
  e.initFailed = [](const std::string& error) { Log::Error("RewardedVideo init failed: " + error); };
  e.availabilityChanged = [](bool available) {
    Log::Info(std::string("RewardedVideo availability changed: ") + (available ? "true" : "false"));
  };
  e.showed = [](const std::string& p) { Log::Info("RewardedVideo showed: " + p); };
  e.showFailed = [](const std::string& error) { Log::Info("RewardedVideo show failed: " + error); };
  e.started = [](const std::string& p) { Log::Info("RewardedVideo started: " + p); };
  e.ended = [](const std::string& p) { Log::Info("RewardedVideo ended: " + p); };
  e.rewarded = [this](const std::string& p) {
    Log::Info("RewardedVideo rewarded: " + p);
    paid_ = true;
    if (rewardedVideoAction) {
      auto action = rewardedVideoAction;  // the step may start another video
      action();
    }
  };
  e.clicked = [](const std::string& p) { Log::Info("RewardedVideo clicked: " + p); };
  e.closed = [this](const std::string& p) {
    Log::Info("RewardedVideo closed: " + p);
    auto unpaid = std::move(unpaidAction_);
    unpaidAction_ = nullptr;
    if (!paid_ && unpaid) unpaid();
  };
  provider_->SetEvents(std::move(e));
}

// The provider gets no frame updates of its own; without this call no start result or availability
// change would be reported.
void AdMediationService::Update() { provider_->Tick(); }

bool AdMediationService::IsRewardedVideoReady() { return provider_->IsRewardedVideoAvailable(); }

// When no video is ready, the player sees a notice and the unpaid step runs at once, before this
// returns. Otherwise the steps are stored for the provider's events.
void AdMediationService::ShowRewardedVideo(std::function<void()> rewardAction, std::function<void()> unpaidAction) {
  if (!IsRewardedVideoReady()) {
    framework::notice::Show(core::text::Get(kNotReady));
    if (unpaidAction) unpaidAction();
    return;
  }
  // The steps are stored before the provider is called, because it raises events during the call.
  rewardedVideoAction = std::move(rewardAction);
  unpaidAction_ = std::move(unpaidAction);
  paid_ = false;
  provider_->ShowRewardedVideo(framework::ads::kPlacement);
}
