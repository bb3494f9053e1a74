// The endless mode's interface: the start screen (money, best kill and stamina texts, four tabs
// with their boards, the affordability marks, the start button that slides the screen away and
// starts the run), the sliding skill-point panel, and the rising text.
//
// [SECTION] EndlessStartScreen   [SECTION] SkillLevelUp   [SECTION] TextFly
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "fight/companion_template.h"
#include "ui/kit/screen_links.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessStartScreen
// ---------------------------------------------------------------------------------------------
class EndlessStartScreen : public eng::Component {
 public:
  static constexpr const char* kTemplate = ui::links::kEndlessStartTemplate;
  static constexpr int kNothingLeft = 9999999;  // the price of nothing left to buy
  static inline eng::Ref<EndlessStartScreen> _uIstat;
  // The button sound of the tabs (the audio controller plugs it in).
  static inline std::function<void()> buttonSound;
  // Starts the endless runner's first level (the endless runner plugs it in).
  static inline std::function<void()> startEndlessLevel;

  eng::Ref<eng::Button> buttonStrat;
  eng::Ref<eng::Button> Playerbutton1, Skillbutton2, HeroSbutton3, Moneybutton4;
  eng::Sprite PlayerSpriteA, PlayerSpriteB, SkillSpriteA, SkillSpriteB, HeroSpriteA, HeroSpriteB, MoneySpriteA,
      MoneySpriteB;
  eng::Ref<eng::GameObject> playerUPbroad_Image, skillUPbroad_Image, heroUPbroad_Image, moneyUPbroad_Image;
  eng::Ref<eng::Text> coinTxt, DiamondsTxt, topKill, vitalityTxt;
  eng::Ref<eng::RectTransform> allbutton;  // the start screen's button group
  eng::Vec2 uiPosition;                    // its home position
  eng::Ref<eng::Image> logo;
  eng::Ref<eng::GameObject> startScreen;   // what the start button hides
  eng::Ref<eng::GameObject> fightUI;
  eng::Ref<eng::Text> levelText;           // the experience bar's level
  eng::Ref<eng::Image> expBar;             // the experience bar's fill
  std::string heroTemplate = fight::companions::kHeroTemplate;
  eng::Ref<eng::GameObject> heroMark, skillMark;  // "you can afford one" marks
  int bbNeedCoin = 0;
  int skillNeedCoin = 0;
  std::string activeScene;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowCoinVitalityTxtvitality();
  void UIreduction();
  // Shows or hides the money, best-kill and stamina row (hidden while a run starts and plays).
  void ShowStats(bool on);
  void buttonAll();
  // The start button.
  void StartButton();
  // A tab: 0 player, 1 skill, 2 companions, 3 money.
  void Tab(int index);
  // The prices the marks compare with (read from the stored counters).
  static int NextCompanionPrice();
  static int NextSkillPrice();
  bool starting() const { return starting_; }

 private:
  eng::Routine SlideAway();
  void SetLogoAlpha(float a);
  void GoOn();
  bool starting_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillLevelUp
// ---------------------------------------------------------------------------------------------
class SkillLevelUp : public eng::Component {
 public:
  static constexpr const char* kTemplate = ui::links::kSkillLevelUpTemplate;
  static inline eng::Ref<SkillLevelUp> _LevelupForSkill;
  static constexpr float kSlideStep = 9;       // units per step
  static constexpr float kSlidePeriod = 0.05f;
  static constexpr float kSlideSeconds = 1;

  eng::Ref<eng::RectTransform> uilevelupskill;  // the panel that slides
  eng::Ref<eng::Button> button1, button2, button3;
  eng::Ref<eng::Text> text_skillpoint;
  int skillpoint = 0;

  void Start() override;
  void OnDestroy() override;
  void upUI();
  void levelupUI();
  static std::string PointsText(int points);

 private:
  eng::Routine Slide(float dir);
  eng::RoutineHandle slide_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] TextFly
// ---------------------------------------------------------------------------------------------
// Rises 60 units a second (one a frame at 60 frames a second, at any frame rate, paused or
// not) and removes itself 2.8 s after it starts.
class TextFly : public eng::Component {
 public:
  static constexpr const char* kTemplate = ui::links::kTextFlyTemplate;
  static constexpr float kLife = 2.8f;
  static constexpr float kRise = 60.f;  // units a second
  void Start() override;
  void Update() override;
};

namespace ui::hud {
// Registers the endless start screen, the skill level-up panel and the rising text.
void RegisterEndlessHud();
void BuildEndlessStart(eng::GameObject& root);
void BuildLevelupForSkill(eng::GameObject& root);
void BuildTextFly(eng::GameObject& root);
}
