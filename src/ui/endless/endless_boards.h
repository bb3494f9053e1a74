// The endless start screen's 角色 and 伙伴 boards: one row per upgrade or recruit (a badge,
// the name, what it does or gives next, its level or state, and a buy button with the price in
// the endless gold). A press buys through the progression rules; too little gold shows the
// banner and pays nothing.
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

inline constexpr const char* kLeaderBoardTemplate = "Prefab/ui/EndlessLeaderBoard";
inline constexpr const char* kRecruitBoardTemplate = "Prefab/ui/EndlessRecruitBoard";

class BoardRow : public eng::Component {
 public:
  eng::Ref<eng::Image> badge;
  eng::Ref<eng::Text> nameText, effectText, stateText, priceText;
  eng::Ref<eng::Image> coin;
  eng::Ref<eng::Button> buyButton;
  eng::Ref<eng::GameObject> figure;  // a recruit's companion figure in the badge
};

class EndlessBoard : public eng::Component {
 public:
  enum class Kind { Leader, Recruits };
  Kind kind = Kind::Leader;
  std::vector<eng::Ref<BoardRow>> rows;

  void Start() override;
  void OnEnable() override;
  // Shows every row as the store holds it now.
  void Refresh();
  // The row's buy button.
  void Press(size_t row);
};

namespace ui::endlessboards {
void RegisterTemplates();
}
