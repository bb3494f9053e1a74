// The skill panel of the endless start screen: the six main skills in a folding table
// (`SkillListController` over the engine's recycling table view), each row (`SkillCell`) with
// its three sub-skills (`SkillIcon` and `SkillItem`: level, effect, price, upgrade button).
// The look "skill_panel_open" (--show) (a row from 1) opens that row when the panel starts.
//
// [SECTION] data   [SECTION] SkillIcon, SkillItem   [SECTION] SkillCell   [SECTION] list
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace eng {
class Button;
class Image;
class Text;
class TableView;
class TableViewCell;
}  // namespace eng
struct SkillData;

inline constexpr const char* kSkillPanelTemplate = "Prefab/ui/SkillPanel";
inline constexpr const char* kSkillCellTemplate = "Prefab/ui/SkillCell";

// ---------------------------------------------------------------------------------------------
// [SECTION] data
// ---------------------------------------------------------------------------------------------
struct SkillItemData {
  const SkillData* currentSkillData = nullptr;
  const SkillData* nextSkillData = nullptr;
};
struct SkillCellData {
  bool isFold = true;
  bool isLock = false;
  const SkillData* mainSkillData = nullptr;
  std::array<SkillItemData, 3> skillItemDatas{};
};

// The icon of a skill's sprite stem ("skill_fire" shows the fire badge).
eng::Sprite SkillSprite(const std::string& icon);
eng::Color SkillColor(const std::string& icon);

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillIcon, SkillItem
// ---------------------------------------------------------------------------------------------
class SkillIcon : public eng::Component {
 public:
  eng::Ref<eng::Image> icon, badge;
  eng::Ref<eng::Text> lvText;
  void UpdateView(const SkillItemData& d);
};

class SkillItem : public eng::Component {
 public:
  eng::Ref<eng::Text> nameText, descText, numberText, priceText, noMoneyText;
  eng::Ref<eng::Image> currency;
  eng::Ref<eng::Button> upgradeButton;
  eng::Ref<eng::GameObject> noMoney;
  SkillItemData* data = nullptr;  // owned by the list's rows
  std::function<void()> UpgradeAction;

  void Awake() override;
  void UpdateView();
  void OnClickUpgrade();
  void ShowNoMoney(const std::string& text);

 private:
  eng::Routine NoMoney(std::string text);
  eng::RoutineHandle notice_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillCell
// ---------------------------------------------------------------------------------------------
class SkillCell : public eng::Component {
 public:
  static constexpr float kFolded = 160, kUnfolded = 620;
  eng::Ref<eng::Text> nameText, nameText2, tipsText;
  eng::Ref<eng::Image> icon, badge, arrow;
  eng::Ref<eng::Button> header;
  eng::Ref<eng::GameObject> body;
  std::array<eng::Ref<SkillIcon>, 3> icons;
  std::array<eng::Ref<SkillItem>, 3> items;
  int row = -1;
  SkillCellData* data = nullptr;
  std::function<void(int row, float height)> heightChanged;

  void Awake() override;
  void UpdateView();
  void UpdateArrow();
  void UpdateSkillItem(int index);
  void OnHeader();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] list
// ---------------------------------------------------------------------------------------------
class SkillListController : public eng::Component {
 public:
  eng::Ref<eng::TableView> table;
  std::string cellTemplate = kSkillCellTemplate;

  void Awake() override;
  void SetData(std::vector<SkillCellData> rows);
  int NumberOfRows() const { return int(rows_.size()); }
  float HeightForRow(int row) const;
  eng::TableViewCell* CellForRow(int row);
  void OnCellHeightChanged(int row, float height);
  void ScrollTo(int row);
  void AnimateToScrollY(float y, float time);
  std::vector<SkillCellData>& rows() { return rows_; }
  bool scrolling() const { return scrolling_; }

 private:
  eng::Routine ScrollRoutine(int row);
  eng::Routine Animate(float y, float time);
  void Refresh(int row);
  std::vector<SkillCellData> rows_;
  std::map<int, float> custom_;
  eng::RoutineHandle scroll_;
  bool scrolling_ = false;
};

class SkillPanelController : public eng::Component {
 public:
  eng::Ref<SkillListController> list;
  void Start() override;
  // The panel's rows from the skill table and the player's levels.
  static std::vector<SkillCellData> BuildRows();
};

namespace ui::skillpanel {
void RegisterTemplates();
}
