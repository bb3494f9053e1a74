// The fight's progress on the HUD.
//
// - FightProgress (the normal fight): one compact row under the currency bars, between the
//   hearts and the pause button: the level number, a bar of the waves cleared of the level's
//   waves with their count, and a boss mark at the bar's end on a level whose last waves bring a
//   boss. It reads the level runner every frame and writes its texts only when they change.
// - RunCoinCounter (the endless fight): the coins the leader has picked up in this run, which the
//   run's settlement pays, beside the hearts.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/ui.h"

class FightProgress : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/FightProgress";
  eng::Ref<eng::Text> levelText, waveText;
  eng::Ref<eng::Image> waveFill;
  eng::Ref<eng::GameObject> bossMark;

  void Update() override;
  // What the row shows now (tests, tools).
  int shownLevel() const { return level_; }
  int shownCleared() const { return cleared_; }
  int shownWaves() const { return waves_; }

 private:
  int level_ = -1, cleared_ = -1, waves_ = -1, language_ = -1;
};

class RunCoinCounter : public eng::Component {
 public:
  eng::Ref<eng::Text> number;
  void Update() override;
  int shown() const { return shown_; }

 private:
  int shown_ = -1, language_ = -1;
};

namespace ui::hud {
// The endless fight's own rows: the run's coins beside the hearts and the boss watch.
inline constexpr const char* kEndlessFightHudTemplate = "Prefab/ui/EndlessFightHud";
void BuildFightProgress(eng::GameObject& root);
void BuildEndlessFightHud(eng::GameObject& root);
}  // namespace ui::hud
