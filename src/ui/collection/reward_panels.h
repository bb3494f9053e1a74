// RewardBugController and RewardMoreController: the level reward panels the settlement opens
// over the main screen ("Prefab/Snack/RewardBug" for a new bug, "Prefab/Snack/RewardMore" for a
// box of several rewards), with the box (RewardMoreBox) and slot (RewardMoreItem) they are made of.
//
// The rewards themselves are drawn and paid by LevelRewards when the level is passed; Init
// shows that draw (and draws and pays only when no pass prepared one). Timings of the box:
// the free slot opens 0.35 s after Init, the others 1 s later; a slot shows 0.5 s after its
// box bursts; the panel closes only once every slot is shown. An advert slot pays only for an
// advert watched to its end, and its button works once.
#pragma once
#include <string>
#include <vector>

#include "collection/bug_data.h"
#include "collection/level_rewards.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Button;
class Text;
class SkeletonAnimation;
}  // namespace eng
class BugGradeController;

inline constexpr const char* kRewardBugTemplate = "Prefab/Snack/RewardBug";
inline constexpr const char* kRewardMoreTemplate = "Prefab/Snack/RewardMore";
inline constexpr const char* kRibbonTemplate = "Prefab/VFX/ribbon";

class RewardBugController : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> bugSkeleton;
  eng::Ref<eng::Text> bugNameText, detailText;
  eng::Ref<eng::Button> bgBtn;
  RewardLvData rewardLvData;  // the row paid
  eng::Ref<BugGradeController> bugGradeController;

  void Awake() override;
  void Start() override;
  void Init(int rewardId);
  void Close();
};

class RewardMoreBox : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> boxSkeleton;
  void Awake() override;
  void Boom();
};

class RewardMoreItem : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> bugSkeleton;
  eng::Ref<eng::GameObject> goldIconObj, gemIconObj, rightObj, takeTipsObj;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Button> adBtn;
  RewardMoreItemData data;
  eng::Ref<BugGradeController> bugGradeController;

  void Awake() override;
  void SetData(const RewardMoreItemData& d);
  void OnAdButton();
  void Redraw();
};

class RewardMoreController : public eng::Component {
 public:
  std::vector<eng::Ref<RewardMoreBox>> rewardMoreBoxes;
  std::vector<eng::Ref<RewardMoreItem>> rewardMoreItems;
  eng::Ref<eng::GameObject> boxsObj, itemsObj, boxTouchTipsObj, touchTipsObj;
  eng::Ref<eng::Button> bgBtn;
  int freeIdx = -1;

  void Awake() override;
  void Start() override;
  void Init(int rewardId);
  void Close();
  // Every slot is shown and the panel can be closed.
  bool AllRevealed() const;

 private:
  eng::Routine RevealFree();
  eng::Routine OpenSlot(int i);
};

namespace ui::rewardpanels {
void RegisterTemplates();
// The reward box's look as a child of parent (the settlement shows the box a level leads to):
// its SkeletonAnimation plays "open" to lift the lid.
eng::GameObject* MakeRewardBox(eng::Transform* parent, const std::string& name, eng::Vec2 pos, float scale);
}
