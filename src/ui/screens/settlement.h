// The level settlement: pays the passed level's gold and diamonds at once, shows the progress
// towards the next reward, hands out the reward when this level completes it, and on the pass
// button flies stars and jewels to the currency bar and returns to the main screen.
#pragma once
#include "ui/screens/screen_paths.h"
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "core/fight_tables.h"

namespace eng {
class Button;
class Image;
class Text;
class Animator;
}  // namespace eng

// The progress towards the reward of level R from the previous reward level P, for a pass of
// `level`: the fractions before and after this level.
struct SettlementProgress {
  int P = 0, R = 0;
  float start = 0, end = 0;
};
// Walks the checkpoint table: R is the first level from `level` up with a reward, P the first
// level from level - 1 down to 2 with one (else 0). R is 0 when no later level has a reward.
SettlementProgress ComputeProgress(int level);

class SettlementPanel : public eng::Component {
 public:
  static constexpr float kFadeOut = 0.35f;  // seconds the panel takes to fade out once closed
  int nowlevel = 0;
  std::optional<LevelCheckpointRow> levelstate;
  eng::Ref<eng::Text> gold, diamond, giftNameText, percentageText;
  eng::Ref<eng::GameObject> goldGOB, diamondGOB, midpos, box, boxLid;
  eng::Ref<eng::GameObject> giftJinduTiao;  // its horizontal scale is the progress
  eng::Ref<eng::Image> ShowImage;
  eng::Ref<eng::Button> passLevel;
  eng::Ref<eng::Animator> anim;
  bool imEnd = false;
  bool passBound = false;  // the pass button works (the bar has finished)
  float shownValue = 0;

  void Start() override;
  void OnPassLevel();

 private:
  eng::Routine Progress(float start, float end);
  eng::Routine Closing(bool diamonds);
  eng::Routine OpenBox(int jiangli);
  void ShowPercent(float v);
};

namespace ui::settlement {
void RegisterTemplates();
}
