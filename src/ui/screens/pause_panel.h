// Pause and settings: the normal mode's panel (pause menu in a fight, settings on the main
// screen), the endless mode's pause control, the steering settings applied at scene start,
// and the joystick canvas's pause button.
//
// Stored keys: "音乐" and "音效" (1 on), "遥感" (1: the stick base stays where the touch went
// down), "重力" (1: tilt steering), "震动" (1: vibrate on hits), "language" ("zh" or "en").
#pragma once
#include "ui/screens/screen_paths.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

// Switch looks and the shared setting logic of both panels.
class PauseSettings : public eng::Component {
 public:
  eng::Ref<eng::Button> backToGameButton, backToGameButton2, endGameButton, yes_button, no_button;
  eng::Ref<eng::GameObject> querenUI;
  eng::Ref<eng::Button> joyMove1, joyMove2, zhongli, musicBack, musicAtts, zhendong;
  eng::Ref<eng::Image> zhongliImage, musicBackImage, musicAttsImage, zhendongImage;
  eng::Ref<eng::GameObject> pos1, pos2;
  bool joyMove = true;

  // Shows every switch from the stored keys, applying the steering ones.
  void ShowAll();
  void ShowJoy();
  void ShowTilt();
  void ToggleMusic();
  void ToggleSound();
  void ToggleTilt();
  void ToggleVibration();
  void ToggleJoyMode();

 protected:
  void BindToggles(bool withVibration);
  static void ShowSwitch(const eng::Ref<eng::Button>& b, const eng::Ref<eng::Image>& img, bool on);
};

class NormalPausePanel : public PauseSettings {
 public:
  // The language row (shown away from a fight): its button names the language shown.
  eng::Ref<eng::GameObject> languageRow;
  eng::Ref<eng::Button> languageButton;
  void Awake() override;
  void Start() override;
  void Resume();
  void EndStep1();
  void Confirm();
  void Dismiss();
  // Switches between Chinese and English and builds the scene's screens again (away from a
  // fight only).
  void SwitchLanguage();

 private:
  bool switching_ = false;
  static bool FightRunning();
  void ShowJoystick(bool on);
};

// The endless interface's pause control.
class EndlessPauseControl : public PauseSettings {
 public:
  eng::Ref<eng::Button> myPauseButton;
  eng::Ref<eng::GameObject> PauseUI;
  void Awake() override;
  // Esc and P: pause as the pause button would (only while nothing covers it), resume from the
  // menu; Esc over the confirmation dismisses it.
  void Update() override;
  void Pause();
  void Resume();
  void EndStep1();
  void Dismiss();
  void Confirm();
};

// Applies the stored steering settings 0.3 s after the scene starts.
class ApplyStoredSteering : public eng::Component {
 public:
  void Start() override;
  void Apply();
};

namespace ui::pausepanel {
// Sets the leader's tilt flag.
void SetTilt(bool on);
void RegisterTemplates();
}  // namespace ui::pausepanel
