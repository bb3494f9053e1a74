// BugMapController: the collection map "Prefab/Ui/heCheng/bugMap" (opened by the button bar's
// b2), one card per kind of the role table; BugCardItemController, one card
// ("Prefab/Snack/bugCardItem"); BugDetailController, the detail panel of an unlocked kind
// ("Prefab/Snack/bugDetail") with its live battle preview.
//
// A kind is unlocked once the current normal level reaches its `unlock`. Locked cards are
// faded and show a lock; the next kind to unlock (kind 1, or a kind whose previous kind is
// unlocked) also shows the level that unlocks it. The map is built anew each time it opens,
// one card a frame, and keeps no state of its own. The map leaves the button bar's strip at the
// bottom of the screen uncovered, so the bar still switches screens (and its 图鉴 tab closes the
// map again). The map's × (top right, where every panel has its close) and Esc close it; Esc
// over the detail closes the detail only.
//
// Object paths: "bugMap/Panel/Header/closeBtn", "bugMap/.../bugDetail(Clone)".
#pragma once
#include "collection/bug_data.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Button;
class Image;
class Text;
class RectTransform;
class SkeletonAnimation;
}  // namespace eng
class BugGradeController;

inline constexpr const char* kBugMapTemplate = "Prefab/Ui/heCheng/bugMap";
inline constexpr const char* kBugCardItemTemplate = "Prefab/Snack/bugCardItem";
inline constexpr const char* kBugDetailTemplate = "Prefab/Snack/bugDetail";

class BugMapController : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> contentTf;
  eng::Ref<eng::Text> countText;  // "unlocked n / total"
  eng::Ref<eng::Button> closeBtn;
  void Awake() override;
  void Start() override;
  // Closes the map (through the button bar when there is one, so its tab lets go too).
  void Close();
  // Cards made so far (one a frame after the map starts).
  int cardCount() const { return made_; }

 private:
  eng::Routine BuildCards();
  int made_ = 0;
};

class BugCardItemController : public eng::Component {
 public:
  eng::Ref<eng::Image> bgImage, unlockImage;
  eng::Ref<eng::SkeletonAnimation> bugSkeleton;
  eng::Ref<eng::Text> nameText, unlockText;
  eng::Ref<eng::GameObject> lockObj, unlockObj;
  eng::Ref<eng::Button> cardBtn;
  RoleUnlockData roleUnlockData;
  eng::Ref<BugGradeController> bugGradeController;

  void Awake() override;
  void SetData(const RoleUnlockData& data);
  bool locked() const;
  void OnCard();
};

class BugDetailController : public eng::Component {
 public:
  eng::Ref<eng::Button> bgBtn;
  eng::Ref<eng::RectTransform> battleRect;  // where the live battle shows
  eng::Ref<eng::Text> nameText, detailText;
  void Awake() override;
  void SetData(int bugId);
  void OnDisable() override;
  void OnDestroy() override;
};

namespace ui::bugmap {
void RegisterTemplates();
}
