// The finished-game screen: shown over the main screen to a player who has passed every level
// there is (at the main screen's first showing, after the last settlement, and when start is
// pressed). It congratulates, says what the player achieved and leads to the endless mode;
// closing it leaves the main screen as it was.
#pragma once
#include "engine/object.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class FinishedGamePanel : public eng::Component {
 public:
  eng::Ref<eng::Button> endlessButton, closeButton;
  eng::Ref<eng::Text> levelsText, bugsText, killsText;

  void Awake() override;
  void Start() override;
  // Fills the achievements from the store.
  void ShowAchievements();
  void GoEndless();
  void Close();

 private:
  bool leaving_ = false;
};

namespace ui::finishedgame {
inline constexpr const char* kTemplate = "Prefab/ui/FinishedGame";
void RegisterTemplates();
}  // namespace ui::finishedgame
