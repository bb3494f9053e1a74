// First-time hints: the first fight's steering hint and the lucky-draw screen's bubbles show
// once per profile (the "seen" flags live in the store and outlast a restart of it), go when
// steered, tapped or used, are counted for the run report, and the look `hints` of a run
// shows none or every one again without touching the store.
#include <gtest/gtest.h>

#include <string>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/run_options.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/collection/collection_screens_fixture.h"
#include "ui/collection/lucky_screen.h"
#include "ui/collection/mini_fight.h"
#include "ui/hud/joystick.h"
#include "ui/kit/first_hints.h"
#include "ui/screens/steer_hint.h"
#include "ui/screens/ui_main_normal.h"

namespace {

class FirstHints : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    test::RegisterGameOnce();
    file_ = test::TempDir() + "/prefs.sqlite";
    ASSERT_TRUE(eng::Prefs::Open(file_));
    SnakeInfoManager::ResetInstance();
  }
  void TearDown() override {
    MiniFightControl::CloseBattle();
    eng::EventSystem::CancelAll();
    eng::Input::Reset();
    core::game::SetRunOptions({});
    eng::Time::timeScale = 1;
    eng::ResetWorld();
    eng::Prefs::Close();
    SnakeInfoManager::ResetInstance();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    Headless::TearDown();
  }
  // The game closes and opens again on the same store.
  void Restart() {
    eng::ResetWorld();
    eng::Prefs::Close();
    SnakeInfoManager::ResetInstance();
    ASSERT_TRUE(eng::Prefs::Open(file_));
  }
  UiMainNormal& Main() { return *UiMainNormal::_uiMain.get(); }
  // The main screen, then start pressed.
  void StartLevel() {
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
    ASSERT_TRUE(Main().StartGame());
    Frames(1);
  }
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    eng::EventSystem::PointerDown(1, from);
    for (int i = 1; i <= 6; ++i) {
      eng::EventSystem::PointerMove(1, from + (to - from) * (float(i) / 6.f));
      Frames(1);
    }
    eng::EventSystem::PointerUp(1, to);
    Frames(1);
  }
  static void Look(const std::string& value) {
    core::game::RunOptions o;
    o.show["hints"] = value;
    core::game::SetRunOptions(o);
  }
  BugLuckyController* OpenLucky() {
    eng::Prefs::SetInt("普通过关", 6);
    return test::OpenLuckyScreen(*this);
  }
  static HintBubble* Bubble(const char* name) {
    eng::GameObject* g = eng::Find(std::string("bugLucky/") + name);
    return g ? g->GetComponent<HintBubble>() : nullptr;
  }
  std::string file_;
};

TEST_F(FirstHints, TheFirstFightTeachesSteeringUntilTheFirstDragAndNeverAgain) {
  const int shown = ui::hints::ShownThisRun();
  StartLevel();
  SteerHint* hint = SteerHint::live.get();
  ASSERT_NE(hint, nullptr) << "a fresh profile's level 1 shows the hint";
  EXPECT_EQ(ui::hints::ShownThisRun(), shown + 1);
  Seconds(3);
  ASSERT_TRUE(SteerHint::live) << "it waits for the player";
  EXPECT_FLOAT_EQ(hint->fade->alpha, 1);
  eng::Time::timeScale = 0;  // a pause hides it
  Frames(1);
  EXPECT_FLOAT_EQ(hint->fade->alpha, 0);
  eng::Time::timeScale = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(hint->fade->alpha, 1);
  EXPECT_NE(eng::Prefs::GetInt(ui::hints::kSteer), 1) << "not seen before the player steers";

  Drag({540, 700}, {760, 700});
  Seconds(SteerHint::kFadeSeconds + 0.1);
  EXPECT_FALSE(SteerHint::live) << "gone at the first drag";
  EXPECT_EQ(eng::Prefs::GetInt(ui::hints::kSteer), 1);

  // the game starts again on the same store, still on level 1: no hint
  Restart();
  StartLevel();
  EXPECT_EQ(NormalGameLevel::Level(), 1);
  EXPECT_FALSE(SteerHint::live);
  EXPECT_EQ(ui::hints::ShownThisRun(), shown + 1);
}

// The steering keys teach as well as a drag; a level left before any steering keeps the hint
// due, and it shows on level 1 only.
TEST_F(FirstHints, KeysAlsoDismissALevelLeftUnsteeredKeepsItDueAndOnlyLevelOneShowsIt) {
  StartLevel();
  ASSERT_TRUE(SteerHint::live);
  NormalGameLevel::_NormalGameLevel->StopXIECHENG();
  NormalGameLevel::_NormalGameLevel->InTheLevel = false;  // the level ends (given up, lost)
  Seconds(SteerHint::kFadeSeconds + 0.1);
  EXPECT_FALSE(SteerHint::live) << "the hint goes with the level";
  EXPECT_NE(eng::Prefs::GetInt(ui::hints::kSteer), 1) << "still due";

  StartLevel();
  ASSERT_TRUE(SteerHint::live) << "shown again at the next start";
  eng::Input::InjectKeyDown("d");
  Frames(2);
  eng::Input::InjectKeyUp("d");
  Seconds(SteerHint::kFadeSeconds + 0.1);
  EXPECT_FALSE(SteerHint::live);
  EXPECT_EQ(eng::Prefs::GetInt(ui::hints::kSteer), 1);

  Restart();
  eng::Prefs::SetInt("普通过关", 2);
  Look("always");
  StartLevel();
  EXPECT_FALSE(SteerHint::live) << "level 2 teaches nothing, whatever the look";
}

TEST_F(FirstHints, TheLuckyScreenPointsAtTheDrawAndTheMergeTipsTheFirstTimeItOpens) {
  const int shown = ui::hints::ShownThisRun();
  ASSERT_NE(OpenLucky(), nullptr);
  HintBubble* draw = Bubble("hintDraw");
  HintBubble* merge = Bubble("hintMerge");
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(ui::hints::ShownThisRun(), shown + 2);
  EXPECT_EQ(eng::Prefs::GetInt(ui::hints::kLuckyDraw), 1) << "stored as it shows";
  EXPECT_EQ(eng::Prefs::GetInt(ui::hints::kLuckyMerge), 1);
  // the draw bubble sits beside the draw button, the merge bubble under the tips' list
  const eng::Vec2 button = eng::Find("bugLucky/luckyStartBtn")->transform().position();
  const eng::Vec2 tips = eng::Find("bugLucky/hechengTips/window")->transform().position();
  EXPECT_GT(draw->transform().position().x, button.x);
  EXPECT_NEAR(draw->transform().position().y, button.y, HintBubble::kBob + 1);
  EXPECT_LT(merge->transform().position().y, tips.y);
  // over the cards, under the queue's panels
  const int drawAt = draw->transform().GetSiblingIndex();
  EXPECT_GT(drawAt, eng::Find("bugLucky/cards")->transform().GetSiblingIndex());
  EXPECT_LT(drawAt, eng::Find("bugLucky")->transform().Find("buyBugCapacity")->GetSiblingIndex()) << "(the panel waits hidden)";

  // a tap on the bubble puts it away; using the tips puts theirs away
  draw->GetComponent<eng::Button>()->Press();
  eng::Find("bugLucky/hechengTips/hechengBtn")->GetComponent<eng::Button>()->Press();
  Seconds(HintBubble::kFadeSeconds + 0.1);
  EXPECT_EQ(Bubble("hintDraw"), nullptr);
  EXPECT_EQ(Bubble("hintMerge"), nullptr);

  // opened again, and after a restart of the store: no hints
  ASSERT_NE(OpenLucky(), nullptr);
  EXPECT_EQ(Bubble("hintDraw"), nullptr);
  Restart();
  ASSERT_NE(OpenLucky(), nullptr);
  EXPECT_EQ(Bubble("hintDraw"), nullptr);
  EXPECT_EQ(Bubble("hintMerge"), nullptr);
  EXPECT_EQ(ui::hints::ShownThisRun(), shown + 2);
}

TEST_F(FirstHints, ABubbleGoesWhenWhatItPointsAtIsUsed) {
  eng::Prefs::SetInt("新金币", 5000);
  BugLuckyController* lucky = OpenLucky();
  ASSERT_NE(lucky, nullptr);
  ASSERT_NE(Bubble("hintDraw"), nullptr);
  lucky->luckyStartBtn->Press();
  Seconds(HintBubble::kFadeSeconds + 0.1);
  EXPECT_EQ(Bubble("hintDraw"), nullptr) << "the draw was used";
  EXPECT_NE(Bubble("hintMerge"), nullptr) << "the other hint stays";
  // a card's preview covers the screen: the bubble steps aside meanwhile
  Seconds(1.5);
  ASSERT_TRUE(lucky->bugCards[0]->data) << "dealt";
  lucky->bugCards[0]->cardBtn->Press();
  Frames(1);
  EXPECT_FLOAT_EQ(Bubble("hintMerge")->fade->alpha, 0);
  lucky->OnClickGreyBg();
  Frames(1);
  EXPECT_FLOAT_EQ(Bubble("hintMerge")->fade->alpha, 1);
}

// The look is a run option: it shows or hides the hints and leaves the store as it was.
TEST_F(FirstHints, TheLookShowsNoneOrEveryHintAgainWithoutTouchingTheStore) {
  Look("off");
  StartLevel();
  EXPECT_FALSE(SteerHint::live);
  ASSERT_NE(OpenLucky(), nullptr);
  EXPECT_EQ(Bubble("hintDraw"), nullptr);
  for (const char* key : {ui::hints::kSteer, ui::hints::kLuckyDraw, ui::hints::kLuckyMerge})
    EXPECT_FALSE(eng::Prefs::HasKey(key)) << key;

  for (const char* key : {ui::hints::kSteer, ui::hints::kLuckyDraw, ui::hints::kLuckyMerge}) eng::Prefs::SetInt(key, 1);
  Look("always");
  ASSERT_NE(OpenLucky(), nullptr);
  EXPECT_NE(Bubble("hintDraw"), nullptr);
  EXPECT_NE(Bubble("hintMerge"), nullptr);
}

}  // namespace
