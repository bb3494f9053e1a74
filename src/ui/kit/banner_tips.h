// The one-line banner notice shown on top of everything ("Not yet open", "Insufficient gold",
// the advert's not-ready notice). One banner lives for the whole run on its own overlay canvas;
// a new message restarts its show-and-fade from the beginning.
//
// It also watches the settings store: while progress cannot be saved (a full disk, the save
// file locked by another program, read-only or unusable) it says so and why as soon as the
// banner is free, and again every half minute until the store can save again, which it says too.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/storage.h"
#include "engine/ui.h"

class BannerTips : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Ui/bannerTips";
  static constexpr const char* no_breaking_space = "\u00A0";
  // How the banner plays: it pops in, stays, then fades out (real seconds).
  static constexpr float kPopIn = 0.18f;
  static constexpr float kHold = 1.6f;
  static constexpr float kFadeOut = 0.45f;

  static inline eng::Ref<BannerTips> instance;

  eng::Ref<eng::RectTransform> tipsTf;  // the banner's plate
  eng::Ref<eng::Text> tipsText;
  eng::Ref<eng::CanvasGroup> fade;      // the plate's alpha
  eng::Ref<eng::Image> accent;

  // How often a lasting store trouble is told again (real seconds).
  static constexpr float kRetell = 30.f;

  // Shows text on the banner (creating the banner on first use).
  static void Show(const std::string& text);
  // Makes the banner (hidden) so that it watches the store from the first frame of a scene.
  static void WatchStore();
  // Why the store cannot save, in the player's language ("the disk is full").
  static std::string TroubleText(eng::Prefs::Trouble trouble);
  // Says that a purchase was undone because the store could not save it, and why.
  static void ShowNotSaved();
  // Every space as a no-break space, so the line never breaks at a space.
  static std::string NoBreak(const std::string& text);

  void Awake() override;
  void Update() override;
  // Stops the animation and plays it from the start.
  void Restart();
  // Sizes the plate to the line.
  void Fit();
  bool playing() const { return playing_; }
  float animTime() const { return time_; }  // real seconds since the banner last started

 private:
  void Pose();
  void TellStoreTrouble();
  bool playing_ = false;
  float time_ = 0;
  eng::Prefs::Trouble told_ = eng::Prefs::Trouble::None;  // the store trouble last told
  float sinceTold_ = 0;
};

namespace ui::hud {
void BuildBannerTips(eng::GameObject& root);
}
