// The fight's bosses on the HUD: a warning banner before a boss and a health bar while one lives.
//
// - The banner shows for `kBannerSeconds` (fight time), with the siren, when a wave that brings a
//   boss begins in the normal fight (a boss kind among the wave's monsters, or the wave the
//   designer marked as the level's warning wave); in the endless fight when its runner sends a
//   boss on its way (`EndlessRunner::kBossLead` before it comes); and when a boss appears that
//   nothing announced.
// - The bar sits at the top under the HUD's rows while a living boss is in the field: the boss's
//   name from the text table ("monster.<kind>.name"), its hit points as a filled bar and a
//   number; it follows the hit points every frame and goes the moment the boss dies or leaves.
// - The field is searched for a boss every `kLookPeriod` seconds while none is followed.
#pragma once
#include "engine/object.h"
#include "engine/ui.h"

class MonsterHealth;

class BossWatch : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/BossWatch";
  static constexpr float kBannerSeconds = 3.f;
  static constexpr float kLookPeriod = 0.25f;

  eng::Ref<eng::GameObject> banner, bar;
  eng::Ref<eng::Text> bannerName, barName, barNumber;
  eng::Ref<eng::Image> barFill;

  // Shows the banner (kind: the boss kind coming, 0 when the wave does not say).
  void Announce(int kind);
  void Update() override;

  MonsterHealth* followed() const;
  bool bannerShowing() const { return bannerLeft_ > 0; }
  bool barShowing() const;
  // The bar's share of hit points shown now.
  float barShare() const;
  // Banners shown so far (tests).
  int announced() const { return announced_; }

 private:
  void WatchWaves();
  void FindBoss();
  void ShowBar();
  eng::Ref<MonsterHealth> boss_;
  eng::Ref<MonsterHealth> announcedBoss_;
  float bannerLeft_ = 0, look_ = 0;
  int wave_ = 0, announced_ = 0, kind_ = 0;
  int64_t shownHP_ = -1;
  bool comingAnnounced_ = false;  // the endless runner's boss on its way was announced
};

namespace ui::hud {
void BuildBossWatch(eng::GameObject& root);
}  // namespace ui::hud
