// The one-line banner notice shown on top of everything ("Not yet open", "Insufficient gold",
// the advert's not-ready notice). One banner lives for the whole run on its own overlay canvas;
// a new message restarts its show-and-fade from the beginning.
#pragma once
#include <string>

#include "engine/object.h"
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

  // Shows text on the banner (creating the banner on first use).
  static void Show(const std::string& text);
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
  bool playing_ = false;
  float time_ = 0;
};

namespace ui::hud {
void BuildBannerTips(eng::GameObject& root);
}
