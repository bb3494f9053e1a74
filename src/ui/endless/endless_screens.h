// The endless mode's screens around the fight: the interface canvas (start screen, experience
// bar, hearts, pause control, edge warnings), the game-over and results panel, the level-up and
// level-saved banners, the pass panel, and `EndlessFlow`, which joins them to the runner.
#pragma once
#include <functional>

#include "engine/object.h"
#include "engine/routine.h"

inline constexpr const char* kEndlessGameOverTemplate = "Prefab/ui/EndlessGameOver";
inline constexpr const char* kEndlessPauseTemplate = "Prefab/ui/EndlessPause";
inline constexpr const char* kEndlessPassTemplate = "Prefab/ui/EndlessPass";

// Joins the endless interface to the runner: the start button starts the mode, the experience
// bar shows the runner's level and progress, and the end of a game brings the start screen back.
// The look "endless_tab" (--show) ("player", "skill", "companions" or "money") opens that tab of
// the start screen when the scene starts (to look at a board).
class EndlessFlow : public eng::Component {
 public:
  static inline eng::Ref<EndlessFlow> _me;
  eng::Ref<eng::GameObject> joystick, hearts, pause, startScreen;
  eng::Ref<eng::GameObject> fightHud;  // the run's coins and the boss watch

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The start button's delay has run out: the run begins.
  void StartRun();
  // A game has ended (results closed or ended from the pause menu): back to the start state.
  void BackToStart();
  // The normal mode's main screen.
  void BackToNormal();
  int games = 0;  // games started in this scene

 private:
  // The look "endless_look" = "cap" (--show): each run starts at the monster cap with a full
  // chain of 40 mixed companions, an invincible leader and a buff every two seconds (a look at
  // the busiest field the mode makes).
  eng::Routine CapLook();
};

namespace ui::endlessui {
void RegisterTemplates();
// The interface canvas and its panels (after the runner and the leader exist).
void BuildInterface();
}  // namespace ui::endlessui
