// The normal mode's screens played through the input layer as a desktop player does: the stick
// after a fight is interrupted mid-drag, panels that cover what is under them, the pause keys
// and button, and buttons that look alive only while they work.
#include <gtest/gtest.h>

#include "boot.h"
#include "core/registry.h"
#include "core/stick_state.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/joystick.h"
#include "ui/settlement.h"
#include "ui/ui_main_normal.h"

namespace {

using eng::Input;
using eng::Vec2;

class DesktopInput : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Input::Reset();
    static bool registered = false;
    if (!registered) {
      game::RegisterAll();
      registered = true;
    }
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
  }
  void TearDown() override {
    eng::EventSystem::CancelAll();
    Input::Reset();
    eng::Time::timeScale = 1;
    Headless::TearDown();
  }
  UiMainNormal& Main() { return *UiMainNormal::_uiMain.get(); }
  Screen Now() { return Main().CurrentScreen(); }
  eng::GameObject* Find(eng::GameObject* root, const char* path) {
    if (!root) return nullptr;
    eng::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  eng::Button* ButtonAt(eng::GameObject* root, const char* path) {
    eng::GameObject* g = Find(root, path);
    return g ? g->GetComponent<eng::Button>() : nullptr;
  }
  // A plain mouse click: press and release between two frames, as the window delivers it.
  void Click(Vec2 at) {
    Input::InjectMouseButton(0, true, at);
    Input::InjectMouseButton(0, false, at);
    Frames(1);
  }
  void Click(eng::Button* b) {
    ASSERT_NE(b, nullptr);
    Click(b->transform().position());
  }
  void Key(const char* name) {
    Input::InjectKeyDown(name);
    Input::InjectKeyUp(name);
    Frames(1);
  }
  void StartFight() {
    Click(ButtonAt(Main().UI_logo_Image.get(), "startButton"));
    Seconds(3.5);
    ASSERT_EQ(Now(), Screen::Fight);
  }
};

// Holding the stick when the level is passed or the leader dies, and letting go over the panel,
// leaves the next fight's stick at rest and the keys steering.
TEST_F(DesktopInput, ReleasingOverAnInterruptingPanelLeavesTheNextFightsStickAtRest) {
  for (bool passed : {true, false}) {
    SCOPED_TRACE(passed ? "the level is passed" : "the leader dies");
    StartFight();
    const Vec2 from{540, 700};
    Input::InjectMouseButton(0, true, from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      Input::InjectPointerMove(0, from + Vec2{80.f * i, 0});
      Frames(1);
    }
    ASSERT_GT(stick::h, 0.9f) << "the drag steers";
    if (passed) {
      NormalGameLevel::_NormalGameLevel->StopXIECHENG();
      NormalGameLevel::_NormalGameLevel->InTheLevel = false;
      Main().PassLevel();
    } else {
      PlayerHP::_playerHP->myNowMeHP = 0;
      PlayerHP::_playerHP->ImDead = true;
      eng::Instantiate(PlayerHP::gameOverPanel, &Main().transform());
    }
    Frames(2);
    EXPECT_EQ(stick::h, 0) << "a hidden stick lets go";
    EXPECT_EQ(stick::v, 0);
    Input::InjectMouseButton(0, false, from + Vec2{320, 0});  // over the panel
    Frames(2);
    if (passed) {
      auto* s = Main().UISettlement->GetComponent<UI_Settlement>();
      Seconds(3);
      ASSERT_TRUE(s->passBound);
      Click(ButtonAt(Main().UISettlement.get(), "Card/passLevel"));
      Seconds(2.5);
      ASSERT_EQ(Now(), Screen::Main);
      StartFight();
    } else {
      eng::Transform* panel = Main().transform().Find("GameOver-Image(Clone)");
      ASSERT_NE(panel, nullptr);
      eng::Button* again = ButtonAt(&panel->gameObject(), "Card/again_DI");
      if (!again || !again->gameObject().activeInHierarchy()) again = ButtonAt(&panel->gameObject(), "Card/again_gameMid");
      Click(again);
      Seconds(4);
      ASSERT_EQ(Now(), Screen::Fight);
    }
    EXPECT_EQ(stick::h, 0);
    EXPECT_EQ(stick::v, 0);
    JoyStick* js = JoyStick::Live();
    ASSERT_NE(js, nullptr);
    EXPECT_FALSE(js->meONDrag);
    Input::InjectKeyDown("d");
    Frames(3);
    EXPECT_NEAR(stick::h, 1, 1e-4) << "the keys steer again";
    Input::InjectKeyUp("d");
    Frames(3);
    EXPECT_EQ(stick::h, 0);
    // back to a clean main screen for the next case
    Main().OutLevel();
    Seconds(1);
  }
}

}  // namespace
