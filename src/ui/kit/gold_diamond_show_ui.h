// The main screen's currency bar: gold and diamonds at the top of the screen, rolled up to the
// new balance after a payout (a short pulse of the icon, then 40 steps of 0.01 s).
#pragma once
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/ui.h"

class GoldDiamondShowUI : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Prefab/ui/Gold&Diamonds";
  static constexpr int kRollSteps = 40;
  static constexpr float kRollStepSeconds = 0.01f;

  static inline eng::Ref<GoldDiamondShowUI> _me;

  eng::Ref<eng::Text> mygold;
  eng::Ref<eng::Text> mydiamond;
  eng::Ref<eng::RectTransform> goldAnim;  // the coin icon that pulses when gold rolls
  eng::Ref<eng::RectTransform> diamAnim;  // the gem icon that pulses when diamonds roll

  void Start() override;
  void OnDestroy() override;
  // Both balances at once.
  void ShowMoneyLIKE();
  // The fight's gold: what this fight's settlement will pay, as "+N", until a balance is shown
  // again.
  void ShowFightGold(int gold);
  // The balances less a payout just made (never below 0), for GunGold and GunDiam to roll up.
  void ShowBalancesBefore(int gold, int diamonds);
  // Rolls one counter up to its balance.
  void GunGold();
  void GunDiam();
  // The numbers shown now.
  int shownGold() const { return shownGold_; }
  int shownDiamonds() const { return shownDiamonds_; }

 private:
  eng::Routine Roll(bool gold);
  void Write(bool gold, int value);
  void Pulse(eng::RectTransform* icon);
  int shownGold_ = 0;
  int shownDiamonds_ = 0;
  eng::RoutineHandle goldRoll_, diamRoll_;
};

namespace ui::hud {
void BuildGoldDiamonds(eng::GameObject& root);
}
