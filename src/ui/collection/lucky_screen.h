// BugLuckyController: the lucky-draw screen "Prefab/Ui/heCheng/bugLucky" and everything on it:
// the queue column (BugsController, its frame ChainController and counter
// ChainPreviewController, the birth and merge effect BugMergeController, DragEventDelegate),
// the draw (BugLuckyController, its close button BugLuckyUI, the card slots BugCard), the bag
// and dustbin (BagController, BagItem, BugDustbinController, DustbinTipsController,
// NoDustbinTipsController), the merge tips (MergeTipsController, MergeTipsItem,
// MergeDetailController) and the queue capacity (BuyBugCapacityController,
// BuyBugCapacityTipsController).
//
// Every change of the queue, bag, cards, gold or diamonds goes through the collection's
// purchases (collection/purchases.h) first, as one stored change, and is then shown with its
// animation; a press while an animation runs meets the screen's blocker.
//
// Object paths other code relies on: "bugLucky" (the screen's root once open),
// "bugLucky/goldBar/gold", "bugLucky/dustbinTip/frame/gold", "bugLucky/snack/bugs",
// "bugLucky/bag", "bugLucky/dustbin", "bugLucky/luckyStartBtn", "bugLucky/cards/card<i>".
//
// [SECTION] queue column   [SECTION] bag and dustbin   [SECTION] merge tips
// [SECTION] capacity   [SECTION] draw   [SECTION] templates
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "collection/bug_data.h"
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/msg_dispatcher.h"

class Bug;
class BugDustbinController;
class BugLuckyController;
class PriceTag;

// ---------------------------------------------------------------------------------------------
// [SECTION] queue column
// ---------------------------------------------------------------------------------------------
class BugMergeController : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> skeleton;
  void PlayShow(std::function<void()> action);       // "b_birth" once
  void PlayHide(std::function<void()> action);       // "b_birth" once
  void PlaySynthesis(std::function<void()> action);  // "blend" once

 private:
  void Play(const char* anim, std::function<void()> action);
};

class DragEventDelegate : public eng::Component, public eng::PointerHandler {
 public:
  std::function<void(eng::PointerEventData&)> dragBeginAction, dragAction, dragEndAction;
  void OnPointerDown(eng::PointerEventData&) override {}
  void OnBeginDrag(eng::PointerEventData& e) override { if (dragBeginAction) dragBeginAction(e); }
  void OnDrag(eng::PointerEventData& e) override { if (dragAction) dragAction(e); }
  void OnEndDrag(eng::PointerEventData& e) override { if (dragEndAction) dragEndAction(e); }
};

class BugsController : public eng::Component, public framework::MessageReceiver, public framework::MessageSender {
 public:
  eng::Ref<BugDustbinController> bugDustbinController;
  eng::Ref<eng::GameObject> blockObj;
  std::vector<eng::Ref<Bug>> bugList;
  int bugCount = 0;
  float totalLen = 0;
  int prevIndex = -1;
  eng::Ref<Bug> dragBug;
  eng::Ref<eng::GameObject> emptyBugLayerTf;
  std::vector<eng::Ref<eng::GameObject>> emptySlots;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // A new bug at the head (stored), or a merge of three (id, grade) (stored at once, animated).
  void AddBug(int id, int grade, bool synthesisFlag);
  // Shows a bug the store already put at the head (the figure, the slide, the birth effect).
  void ShowNewBug(int id, int grade);
  // Shows a merge the store already made at these positions (head first).
  void ShowMerge(int id, int grade, const std::array<int32_t, 3>& at);
  // Takes a figure over from the bag at index, the store already holding it there.
  void InsertBug(int index, Bug* bug);
  int FindBugIndex(Bug* bug) const;
  void DragMove(float offsetY);
  void UpdateBugs(bool bAnim);
  void UpdateTotalLen();
  // Places the queue's head at the column's top (kTopRoom below its edge).
  void UpdateToTop(bool bAnim);
  static constexpr float kTopRoom = 70;
  void UpdateBugCapacity();
  BugMergeController* GenBugSynthesisController();
  void OnBugDown(Bug* bug);
  void OnBugDrag(Bug* /*bug*/) {}
  void OnBugUp(Bug* bug);
  // The figures' data, head first (tests).
  std::vector<BugData> Shown() const;

 private:
  void Hook(Bug* b);
  void PutBack(Bug* b);
  Bug* MakeFigure(int index, int id, int grade);
  void Capacity() { DispatchMessage(framework::ECustomMessageType::UPDATA_BUG_CAPACITY); }
  bool built_ = false;
};

class ChainController : public eng::Component {
 public:
  eng::Ref<DragEventDelegate> dragEventDelegate;
  eng::Ref<BugsController> bugsController;
  int zoomValue = 100;
  void Awake() override;
  void OnClickZoomIn();
  void OnClickZoomOut();
  void OnClickAddBug();
};

class ChainPreviewController : public eng::Component, public framework::MessageReceiver {
 public:
  eng::Ref<eng::Text> progressText;
  eng::Ref<eng::Button> addCapacityBtn;
  eng::Ref<eng::GameObject> buyBugCapacityObj;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] bag and dustbin
// ---------------------------------------------------------------------------------------------
class BugDustbinController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> normalObj, redObj;
  eng::Ref<eng::RectTransform> rectRtf;
  void Awake() override;
  bool ShowBig() const { return showBig_; }
  // Lights the bin ("松手换金币") or puts it out; putting it out also ends a drag it follows.
  void SetShowBig(bool on);
  // Follows a drag: the bin lights only while the dragged bug is over it and letting go there
  // would recycle it (a reorder of the queue elsewhere leaves it dark).
  void Track(eng::GameObject* dragged, bool canRecycle);
  void Update() override;
  void ToBig();
  void ToNormal();
  bool pointInRect(const eng::Transform& t) const;

 private:
  void Light(bool on);
  bool showBig_ = false;
  bool canRecycle_ = false;
  eng::Ref<eng::GameObject> dragged_;
};

class DustbinTipsController : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Snack/dustbinTip";
  eng::Ref<eng::SkeletonAnimation> bugSkeleton;
  eng::Ref<eng::Text> goldNumText;
  eng::Ref<eng::Button> sureBtn, cancelBtn, bgBtn;
  eng::Ref<class BugGradeController> bugGradeController;
  // true: recycled (the gold is paid inside the same stored change as the recycling), false: cancelled
  std::function<void(bool)> dustbinAction;
  BugData bugData;
  void Awake() override;
  void SetData(const BugData& data);
  void Cancel();
  void Confirm();

 private:
  bool answered_ = false;
};

class NoDustbinTipsController : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Snack/noDustbinTip";
  eng::Ref<eng::Image> iconImage;
  eng::Ref<eng::Button> sureBtn, bgBtn;
  void Awake() override;
  void SetData(const BugData& data);
};

class BagItem : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Snack/bagItem";
  eng::Ref<eng::Text> bugNumText;
  eng::Ref<Bug> showBug;
  BagItemData data;
  std::function<void(Bug*)> down, drag, up;  // the bag's callbacks for its figures
  void SetData(const BagItemData& d);
  void UpdateView();
  void CloneBug();
  void RemoveBug();
  void AddBug();
};

class BagController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> tipsIconObj;
  eng::Ref<eng::RectTransform> bgTf, layoutTf;
  eng::Ref<BugDustbinController> bugDustbinController;
  eng::Ref<BugsController> bugsController;
  eng::Ref<eng::GameObject> blockObj;
  eng::Ref<BugLuckyController> bugLuckyController;
  eng::Ref<BagItem> dragBagItem;
  std::vector<eng::Ref<BagItem>> items;
  void Start() override;
  void Refresh();
  void OnBugDown(Bug* bug);
  void OnBugUp(Bug* bug);

 private:
  eng::Routine FitNextFrame();
  void ReturnToEntry(Bug* bug, BagItem* item, bool openCapacityTips);
  void Vanish(BagItem* item);
  void LayOut();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] merge tips
// ---------------------------------------------------------------------------------------------
class MergeTipsItem : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Snack/hechengTipsItem";
  eng::Ref<eng::Image> bugImage;
  eng::Ref<class BugGradeController> bugGradeController;
  eng::Ref<eng::Button> itemBtn;
  BugData bugData;
  void Awake() override;
  void SetData(const BugData& d);
};

class MergeTipsController : public eng::Component, public framework::MessageReceiver {
 public:
  eng::Ref<eng::Text> mergeNumText;
  eng::Ref<eng::Toggle> eyeToggle;
  eng::Ref<eng::RectTransform> contentTf, frameRTf;
  eng::Ref<eng::Button> mergeBtn;
  float frameStartY = 0;
  std::vector<BugData> tips;  // the list now shown
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Rebuild();

 private:
  eng::Tween move_;
};

class MergeDetailController : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/Snack/hechengDetail";
  eng::Ref<eng::GameObject> topItemtf, item1Tf, item2Tf, item3Tf;  // the places (their transforms)
  eng::Ref<eng::Button> videoBtn, goldBtn, bgBtn;
  eng::Ref<eng::Text> goldText;
  BugData bugData;
  int goldPrice = 0;
  void Awake() override;
  void SetData(const BugData& d);
  void OnGold();
  void OnVideo();

 private:
  bool busy_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] capacity
// ---------------------------------------------------------------------------------------------
class BuyBugCapacityController : public eng::Component {
 public:
  eng::Ref<eng::Button> buyBtn;
  eng::Ref<eng::Text> costText;
  int costNum = 0;
  void Awake() override;
  void OnEnable() override;
  void Buy();
};

class BuyBugCapacityTipsController : public eng::Component {
 public:
  eng::Ref<eng::Button> buyBtn;
  eng::Ref<eng::GameObject> buyBugCapacityObj;
  void Awake() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] draw
// ---------------------------------------------------------------------------------------------
class BugCard : public eng::Component {
 public:
  eng::Ref<eng::Image> cardFrameImage, iconImage, iconGradeImage;
  eng::Ref<eng::SkeletonAnimation> bugSkeleton;
  eng::Ref<eng::Text> goldNumText, nameText;
  eng::Ref<eng::Button> cardBtn;
  eng::Ref<eng::GameObject> cardFocusObj, goldFrameObj, videoIconObj, cardFrameObj, cardFrameLockObj;
  std::function<void(BugCard*)> clickAction;
  std::optional<BugCardData> data;
  eng::Ref<class BugGradeController> bugGradeController;
  eng::Ref<PriceTag> priceTag;  // the card dims while its price cannot be paid
  void Awake() override;
  void SetData(const std::optional<BugCardData>& d);
  void UpdateView();
};

class BugLuckyController : public eng::Component {
 public:
  static constexpr int COST_NUM = 100;
  std::vector<eng::Ref<BugCard>> bugCards;
  eng::Ref<eng::Text> costNumText;
  eng::Ref<eng::Button> zoomInBtn, zoomOutBtn, luckyStartBtn;
  eng::Ref<eng::GameObject> greyBgObj, buyBugCapacityTipsObj, blockObj;
  eng::Ref<eng::Image> bgFrameImage;
  eng::Ref<BugsController> bugsController;
  std::vector<eng::Ref<eng::GameObject>> fxList;
  bool detail_flag = false;
  eng::Ref<BugCard> focusBugCard;
  double touchDownLuckyTime = -1e9;  // never pressed: the first press is always accepted

  void Awake() override;
  void OnDestroy() override;
  void OnClickLuckyStart();
  void OnClickBugCard(BugCard* slot);
  void OnClickGreyBg();
  void UpdateView();
  // The first-time hints of the screen (the draw button, the merge tips), when due.
  void ShowFirstHints();
  // The cards on the table, slot order (for tests and whatever plays the screen).
  std::vector<std::optional<BugCardData>> Cards() const;
  bool dealing() const { return dealing_; }

 private:
  void HandleBuy(BugCard* slot);
  void HandOver(BugCard* slot, int price);
  eng::Routine Deal(std::array<BugCardData, 3> cards);
  bool dealing_ = false;
  bool paying_ = false;  // an advert for a card is on its way
};

class BugLuckyUI : public eng::Component {
 public:
  eng::Ref<eng::Button> closeBtn;
  void Awake() override;
  void Close();
};

namespace ui::luckyscreen {
inline constexpr const char* kScreenTemplate = "Prefab/Ui/heCheng/bugLucky";
inline constexpr const char* kSynthesisTemplate = "Prefab/Snack/bugSynthesis";
inline constexpr const char* kDealFxTemplate = "Prefab/VFX/fx";
inline constexpr int kSortingOrder = 20;
void RegisterTemplates();
// The open screen's controller, or nullptr.
BugLuckyController* Open();
}  // namespace ui::luckyscreen
