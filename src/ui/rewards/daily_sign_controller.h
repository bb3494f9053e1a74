// The daily sign-in's screens: the seven-day calendar (DailySignController on
// "Prefab/ui/DailySign/dailySign", one DailySignItem per day) and the panel showing what was just
// received (DailySignRewardController on "Prefab/Ui/DailySign/SignedReward"), plus the main
// screen's once-per-run offer of the calendar.
//
// Object paths: "dailySign(Clone)/frame" (the calendar), ".../frame/days/day<N>" (the cells),
// ".../frame/take1", ".../frame/take3", ".../frame/close", ".../frame/useUpTips";
// "SignedReward(Clone)/frame/title" (where the ribbon plays), ".../frame/content/goldIcon",
// ".../frame/content/gemIcon" (where the stars and jewels start).
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "rewards/daily_sign_info_manager.h"

class RewardBugFigure;

inline constexpr const char* kDailySignTemplate = "Prefab/ui/DailySign/dailySign";
inline constexpr const char* kSignedRewardTemplate = "Prefab/Ui/DailySign/SignedReward";

class DailySignItem : public eng::Component {
 public:
  eng::Ref<eng::Image> frameImage, dayImage;
  eng::Ref<eng::GameObject> goldIconObj, gemIconObj, rightObj, focusObj, tokenTitleObj, greyObj;
  eng::Ref<eng::Text> rewardNumText, dayText;
  eng::Ref<RewardBugFigure> bugSkeleton;
  // the sprites the cell shows now ("textures/dailySign/..."), for tools and tests
  std::string frameSprite, daySprite;

  void SetBugData(int id, int grade);
  // Draws the cell for day d of a calendar whose today is `today` and focus `focusDay`.
  void Show(const DailySignItemData& item, int today, int focusDay);
};

class DailySignController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> frameObj, useUpTipsObj;
  std::vector<eng::Ref<DailySignItem>> dailySignItems;
  eng::Ref<eng::Button> take3Btn, take1Btn, closeBtn, bgBtn;
  int focusDay = 1;

  void Start() override;
  void Update() override;
  void Draw();
  void Take(int mul);
  void Take3();
  void Close();

 private:
  void ShowChildren(bool on);
  bool shown_ = false;
};

class DailySignRewardController : public eng::Component {
 public:
  static constexpr const char* GoldDetail = "sign.gold_detail";  // a key of the text table
  static constexpr const char* GemDetail = "sign.gem_detail";  // a key of the text table
  static constexpr const char* kStarFrom = "Canvas-UIMain/SignedReward(Clone)/frame/content/goldIcon";
  static constexpr const char* kJewelFrom = "Canvas-UIMain/SignedReward(Clone)/frame/content/gemIcon";
  static constexpr const char* kGoldTo = "Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image";
  static constexpr const char* kGemTo = "Canvas-UIMain/Gold&Diamonds(Clone)/Diamonds-Image/Image";

  eng::Ref<RewardBugFigure> bugSkeleton;
  eng::Ref<eng::Text> numText, nameText, detailText;
  eng::Ref<eng::Button> bgBtn;
  eng::Ref<eng::GameObject> goldIconObj, gemIconObj, titleObj;
  DailySignData dailySignData;
  int rewardNum = 1;
  bool lingle = false;

  void Start() override;
  void Init(int day, int num);
  void Close();

 private:
  eng::Routine Closing();
};

// The main screen's calendar button: opens the calendar at any time (one at once) and wears a
// red dot while a day of the cycle can be taken (today's or a missed one).
class DailySignButton : public eng::Component {
 public:
  eng::Ref<eng::Button> button;
  eng::Ref<eng::GameObject> dot;
  void Awake() override;
  void Update() override;
  void Open();
  // Whether a day up to today is still open (false until the server clock is known).
  static bool AnyDayOpen();

 private:
  float sinceCheck_ = 1e9f;
};

namespace ui::rewardsui {
// Builds the calendar button (and its dot) under parent.
DailySignButton* BuildDailySignButton(eng::Transform* parent, eng::Vec2 pos);
// Registers the sign-in's templates and plugs the banner into the rewards.
void RegisterTemplates();
// The main screen's offer: asks whether today's reward is taken and, when it is open and the
// calendar has not been offered in this run, opens it under the screen manager. With
// `outsideFight`, only while no level is being played.
void OfferDailySign(bool outsideFight);
// the calendar has been offered in this run of the app
inline bool dailySignOffered = false;
}  // namespace ui::rewardsui
