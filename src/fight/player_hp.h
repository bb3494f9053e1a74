// The leader's health: a hit point off when a monster, a monster ray or a monster bullet
// touches the leader's hit area, a 1 s immune period after each hit (the companions blink),
// a vibration when the player allows it, and at zero the hand-over to the mode's game-over
// panel. Also the attack-speed button, a timed boost of the projectile speed.
//
// [SECTION] PlayerHP   [SECTION] AttackSpeedButton
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "engine/routine.h"
#include "core/template_paths.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] PlayerHP
// ---------------------------------------------------------------------------------------------
class PlayerHP : public eng::Component {
 public:
  // the normal mode's game-over panel
  static inline std::string gameOverPanel = core::templates::kGameOverTemplate;
  int myNowMeHP = 0;
  // hit points above the registry's for this fight (the endless mode's bought hearts)
  int extraHP = 0;
  int FullHP() const;
  bool ImDead = false;
  bool wudi = false;
  int vibrations = 0;  // phone vibrations this health component asked for
  static inline eng::Ref<PlayerHP> _playerHP;

  // The death could not be handed to a panel (none exists for the scene): the fight stands
  // still. Cleared by a revive or restart (ResetHP).
  static inline bool deathUnhandled = false;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  // a contact with the object carrying the other collider
  void OnContact(eng::GameObject& other);
  // revive and restart: full health, alive again
  void ResetHP();
  // The leader falls at once (every hit point gone) and the mode's game-over panel takes over,
  // as after the last hit (the look that shows the game-over panel).
  void Fall();

 private:
  void StartImmune();
  eng::Routine Immune();
  void HandOver();
  void Vibrate();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] AttackSpeedButton
// ---------------------------------------------------------------------------------------------
// Counted in frames: the boost lasts `skilltime` frames and the button is ready again after
// `CDtime` frames.
class AttackSpeedButton : public eng::Component {
 public:
  bool Onskill = false;
  float CDtime = 2200;
  float skilltime = 2000;
  float CDtime01 = 0;
  float fill = 1;  // the cool-down image's fill amount
  eng::Ref<eng::Button> MyButton;  // the button
  eng::Ref<eng::Image> chidImage;  // the cool-down fill: the first image among the children

  void Awake() override;
  void OnMybutton();
  void Update() override;

 private:
  void ShowFill();
};
