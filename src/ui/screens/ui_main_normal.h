// The normal mode's screen manager and the main screen: the opening image, the level strip,
// the start panel, the five-button bar, and the flow of one level (start, pass, pause, abandon,
// back to the main screen).
//
// Object paths other code relies on:
//   "Canvas-UIMain"                          the manager's canvas (`UiMainNormal`)
//   "Canvas-UIMain/Settlement-image(Clone)"  the settlement, "Canvas-UIMain/Gold&Diamonds(Clone)" the
//                                            currency bar, "Canvas-UIMain/UI4button50C" the button bar's parent
//
// [SECTION] UiMainNormal   [SECTION] start panel   [SECTION] button bar   [SECTION] level strip
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Animator;
class Button;
class Text;
struct PointerEventData;
}  // namespace eng

// The screen the player is on (for the run report and whatever plays the screens).
enum class Screen { Main, Fight, Paused, Settlement, GameOver, Finished };
const char* ScreenName(Screen s);

// ---------------------------------------------------------------------------------------------
// [SECTION] UiMainNormal
// ---------------------------------------------------------------------------------------------
class UiMainNormal : public eng::Component {
 public:
  static inline eng::Ref<UiMainNormal> _uiMain;
  // levels passed and revives used in this run (the run report)
  static inline int passedThisRun = 0;
  static inline int revivesThisRun = 0;

  eng::Ref<eng::GameObject> Start_Image, UI_level_Image, UI_logo_Image, UI_Gold_Diamonds, UI_5buttonS, UI_Joy, UI_HP,
      UISettlement, UIPause_Panel, CMvcam1, UI4button50C, UI_Finished;
  eng::Ref<eng::GameObject> UI_Progress, UI_Boss;  // the fight's level and waves, and its boss watch

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  // Starts the stored level. A level that cannot be played is refused before anything of the
  // main screen is taken down: a notice says why, or the finished-game screen shows when every
  // level is passed; the start stays ready. Returns whether the fight started.
  bool StartGame();
  // The gold the pass of the stored level pays (the checkpoint table's), what the fight's gold
  // counter shows.
  static int LevelGold();
  // Shows the finished-game screen over the main screen (once).
  void ShowFinished();
  void PassLevel();
  void PauseButton();
  void OutLevel();
  void StartNextLevel();
  static void DestroyAllCloneS();

  // The screen now shown (derived from what is open).
  Screen CurrentScreen() const;
  // The share of the view's height, from the top, that the fight HUD covers (0 off a fight).
  float HudCoveredTop() const;
  // The follow camera's lens size.
  float LensSize() const;
  void SetLensSize(float s);

  static constexpr float kMainLens = 5.2f;
  static constexpr float kFightLens = 10.f;

 private:
  eng::Routine OrderedLoading();
  eng::Routine ZoomOut();
  eng::GameObject* Create(const std::string& path, eng::Transform* parent);
  void ResetLeader();
  eng::RoutineHandle zoom_;
  int paidGold_ = 0, paidDiamonds_ = 0;  // what the last pass paid, until the main screen is back
};

// ---------------------------------------------------------------------------------------------
// [SECTION] start panel
// ---------------------------------------------------------------------------------------------
class StartPanel : public eng::Component {
 public:
  eng::Ref<eng::Button> startButton, achievementbutton, qqButton;
  eng::Ref<eng::GameObject> qqun, ceshi100;
  void Awake() override;
  void Start() override;
  void Startgame();
  // Makes start work again after a refused start.
  void Rearm();
  void Achievementbutton();
  void QQButton();
  // a drag anywhere over the panel starts the game
  void OnDragged();

 private:
  bool started_ = false;
};

// The test-result panel: closes itself when clicked or after 3 s.
class TestResultPanel : public eng::Component {
 public:
  void Start() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] button bar
// ---------------------------------------------------------------------------------------------
class MainButtonBar : public eng::Component {
 public:
  eng::Ref<eng::Button> b1, b2, b3, b4, b5, backBotton;
  eng::Ref<eng::GameObject> p1, p2, p3, p4, p5, outP;
  eng::Ref<eng::GameObject> g1, g2, g3, g4, g5;
  eng::Ref<eng::GameObject> luckyHighlight;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Meikaifang();
  void B2();
  void B3();
  void B4();
  void B5();
  void BackBotton();
  void ButtonColorTeplace(eng::GameObject* anchor);

 private:
  void CheckOpen();
  void CloseAll();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] level strip
// ---------------------------------------------------------------------------------------------
class LevelStrip : public eng::Component {
 public:
  eng::Ref<eng::Text> Textmain, Textmain_1, Textmain1, Textmain2;
  eng::Ref<eng::GameObject> boss, boss_1, boss1, boss2, image_1, gang2, gang3;
  eng::Ref<eng::Animator> Myanimator;
  void Start() override;
  void ShowLevelText(int level);  // pops in with the level's numbers
  void ShowLevelNow(int level);   // the same numbers at once: whole, unfaded, no pop
  void ShowPassAnim();
  void ShowEndAnim();
  void ShowLater();  // shows the current level 0.3 s after it is called

 private:
  eng::Routine LinkLater();
  eng::Routine ShowAfter();
};

// The simpler strip: numbers only.
class SimpleLevelStrip : public eng::Component {
 public:
  eng::Ref<eng::Text> Textmain, Textmain_1, Textmain1, Textmain2;
  eng::Ref<eng::GameObject> image_1;
  void OnEnable() override;
  void Show(int level);
};

// Removes its object one second after it starts (the opening image).
class StartLogo : public eng::Component {
 public:
  void Start() override;
};

namespace ui::mainscreen {
inline constexpr const char* kStartImageTemplate = "Prefab/ui/Start_Image";
inline constexpr const char* kLevelImageTemplate = "Prefab/ui/LevelImage";
inline constexpr const char* kLogoImageTemplate = "Prefab/ui/logo-Image";
inline constexpr const char* kFiveButtonsTemplate = "Prefab/ui/5button";
inline constexpr const char* kTestResultTemplate = "Prefab/Ui/ceshi100Image";
// Registers the main screen's templates and the flow's hooks into the level runner.
void RegisterTemplates();
// The scene part: the manager's canvas.
void BuildMainScreen();
// Whether a level is a boss level in the checkpoint table.
bool IsBossLevel(int level);
}  // namespace ui::mainscreen
