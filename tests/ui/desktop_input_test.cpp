// The normal mode's screens played through the input layer as a desktop player does: the stick
// after a fight is interrupted mid-drag, panels that cover what is under them, the pause keys
// and button, and buttons that look alive only while they work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "boot.h"
#include "core/registry.h"
#include "core/stick_state.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "levels/camera_follow.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"
#include "ui/kit/back_key.h"
#include "ui/hud/joystick.h"
#include "ui/kit/ui_style.h"
#include "ui/screens/settlement.h"
#include "ui/screens/ui_main_normal.h"

namespace {

using eng::Input;
using eng::Vec2;

class DesktopInput : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Input::Reset();
    test::RegisterGameOnce();
    Load(1);
  }
  // The fight scene on the main screen of `level` (the button bar shows from level 2).
  void Load(int level) {
    NormalGameLevel::SetLevel(level);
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
    ASSERT_GT(core::stick::h, 0.9f) << "the drag steers";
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
    EXPECT_EQ(core::stick::h, 0) << "a hidden stick lets go";
    EXPECT_EQ(core::stick::v, 0);
    Input::InjectMouseButton(0, false, from + Vec2{320, 0});  // over the panel
    Frames(2);
    if (passed) {
      auto* s = Main().UISettlement->GetComponent<SettlementPanel>();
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
    EXPECT_EQ(core::stick::h, 0);
    EXPECT_EQ(core::stick::v, 0);
    JoyStick* js = JoyStick::Live();
    ASSERT_NE(js, nullptr);
    EXPECT_FALSE(js->meONDrag);
    Input::InjectKeyDown("d");
    Frames(3);
    EXPECT_NEAR(core::stick::h, 1, 1e-4) << "the keys steer again";
    Input::InjectKeyUp("d");
    Frames(3);
    EXPECT_EQ(core::stick::h, 0);
    // back to a clean main screen for the next case
    Main().OutLevel();
    Seconds(1);
  }
}

// Esc and P pause a fight, as the HUD's pause button does: one panel however often pressed.
// Esc closes the top panel (the confirmation before the panel), P resumes a paused fight.
TEST_F(DesktopInput, ThePauseButtonEscAndPPauseTheFight) {
  StartFight();
  eng::GameObject* joy = Main().UI_Joy.get();
  eng::Button* pause = ButtonAt(joy, "JoyPause");
  ASSERT_NE(pause, nullptr) << "the fight HUD shows a pause button";
  ASSERT_TRUE(pause->gameObject().activeInHierarchy());
  struct Case {
    const char* open;
    const char* close;
  };
  const Case cases[] = {{"button", "escape"}, {"escape", "p"}, {"p", "escape"}, {"button", "p"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " then " + c.close);
    if (std::string(c.open) == "button") {
      // pressed twice in one frame, and once more after: still one panel
      Input::InjectMouseButton(0, true, pause->transform().position());
      Input::InjectMouseButton(0, false, pause->transform().position());
      Click(pause);
    } else {
      Key(c.open);
    }
    Frames(1);
    EXPECT_EQ(Now(), Screen::Paused);
    EXPECT_EQ(eng::Time::timeScale, 0);
    int panels = 0;
    for (int i = 0; i < Main().transform().childCount(); ++i)
      panels += Main().transform().GetChild(i)->gameObject().name == "Pause_Panel(Clone)";
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(joy->activeSelf()) << "the stick and the button hide under the panel";
    Key(c.close);
    Frames(1);
    EXPECT_EQ(Now(), Screen::Fight);
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_TRUE(joy->activeSelf());
  }
  // Esc over the end-game confirmation dismisses it back to the pause menu; the next Esc resumes
  Key("escape");
  Click(ButtonAt(Main().UIPause_Panel.get(), "Card/endGameButton"));
  EXPECT_TRUE(Find(Main().UIPause_Panel.get(), "querenUI")->activeSelf());
  Key("escape");
  Frames(1);
  EXPECT_FALSE(Find(Main().UIPause_Panel.get(), "querenUI")->activeSelf());
  EXPECT_EQ(Now(), Screen::Paused);
  Key("escape");
  Frames(1);
  EXPECT_EQ(Main().UIPause_Panel.get(), nullptr);
  EXPECT_EQ(Now(), Screen::Fight);
  EXPECT_EQ(eng::Time::timeScale, 1);
}

// Away from a fight Esc closes the top panel and nothing else; a panel with no way out (the
// settlement) stays.
TEST_F(DesktopInput, EscClosesTheTopPanelAndOnlyThat) {
  Load(2);
  ASSERT_EQ(Now(), Screen::Main);
  Key("escape");
  Key("p");
  EXPECT_EQ(Now(), Screen::Main) << "nothing open: nothing happens";
  EXPECT_NE(Main().UI_logo_Image.get(), nullptr);
  // the settings from the button bar
  eng::GameObject* bar = Find(&Main().gameObject(), "UI4button50C/5button(Clone)");
  ASSERT_NE(bar, nullptr);
  Click(ButtonAt(bar, "b5"));
  eng::Transform* settings = Main().transform().Find("Pause_Panel(Clone)");
  ASSERT_NE(settings, nullptr);
  Key("escape");
  Frames(1);
  EXPECT_EQ(Main().transform().Find("Pause_Panel(Clone)"), nullptr);
  EXPECT_EQ(eng::Time::timeScale, 1);
  // the group info
  Click(ButtonAt(Main().UI_logo_Image.get(), "qqButton"));
  ASSERT_NE(Find(Main().UI_logo_Image.get(), "Ui_qq(Clone)"), nullptr);
  Key("escape");
  Frames(1);
  EXPECT_EQ(Find(Main().UI_logo_Image.get(), "Ui_qq(Clone)"), nullptr);
  EXPECT_NE(Main().UI_logo_Image.get(), nullptr) << "one Esc closes one panel";
  // the lucky draw, its capacity panel first
  Click(ButtonAt(bar, "b3"));
  Frames(2);
  eng::GameObject* lucky = eng::Find("bugLucky");
  ASSERT_NE(lucky, nullptr);
  eng::GameObject* buy = Find(lucky, "buyBugCapacity");
  ASSERT_NE(buy, nullptr);
  buy->SetActive(true);
  Key("escape");
  Frames(1);
  EXPECT_FALSE(buy->activeSelf());
  EXPECT_NE(eng::Find("bugLucky"), nullptr);
  Key("escape");
  Frames(2);
  EXPECT_EQ(eng::Find("bugLucky"), nullptr);
  // the settlement has no way out but its button
  StartFight();
  NormalGameLevel::_NormalGameLevel->StopXIECHENG();
  NormalGameLevel::_NormalGameLevel->InTheLevel = false;
  Main().PassLevel();
  Frames(2);
  Key("escape");
  Key("p");
  Frames(1);
  EXPECT_EQ(Now(), Screen::Settlement);
  EXPECT_EQ(eng::Time::timeScale, 1);
}

// A panel that covers the screen takes every pointer inside it: with the group info open, the
// button bar and the currency bar under it are dimmed and a click on 设置 opens nothing.
TEST_F(DesktopInput, AFullScreenPanelTakesThePointersOverTheButtonBar) {
  Load(2);
  eng::GameObject* bar = Find(&Main().gameObject(), "UI4button50C/5button(Clone)");
  ASSERT_NE(bar, nullptr);
  eng::Button* settings = ButtonAt(bar, "b5");
  ASSERT_EQ(eng::EventSystem::RaycastTop(settings->transform().position()), &settings->gameObject());
  Click(ButtonAt(Main().UI_logo_Image.get(), "qqButton"));
  eng::GameObject* qq = Find(Main().UI_logo_Image.get(), "Ui_qq(Clone)");
  ASSERT_NE(qq, nullptr);
  eng::GameObject* mask = Find(qq, "Mask");
  for (Vec2 at : {settings->transform().position(), Vec2{540, 1880}, Vec2{60, 60}}) {
    SCOPED_TRACE(at.x);
    EXPECT_EQ(eng::EventSystem::RaycastTop(at), mask);
  }
  Click(settings);
  Frames(1);
  EXPECT_EQ(Main().transform().Find("Pause_Panel(Clone)"), nullptr);
  EXPECT_NE(Find(Main().UI_logo_Image.get(), "Ui_qq(Clone)"), nullptr);
  // the backdrop draws over the bar: the panel's canvas is above the screen's
  auto* panelCanvas = qq->GetComponent<eng::Canvas>();
  ASSERT_NE(panelCanvas, nullptr);
  EXPECT_GT(panelCanvas->sortingOrder, Main().GetComponent<eng::Canvas>()->sortingOrder);
  EXPECT_TRUE(panelCanvas->overrideSorting);
}

// The settlement's button shows only once it works (a click meanwhile finds nothing to press),
// and lit; the currency bar shows no "+" that would do nothing.
TEST_F(DesktopInput, ButtonsLookAliveOnlyWhileTheyWork) {
  EXPECT_EQ(Find(Main().UI_Gold_Diamonds.get(), "Gold-Image/Plus"), nullptr);
  EXPECT_EQ(Find(Main().UI_Gold_Diamonds.get(), "Diamonds-Image/Plus"), nullptr);
  StartFight();
  NormalGameLevel::_NormalGameLevel->StopXIECHENG();
  NormalGameLevel::_NormalGameLevel->InTheLevel = false;
  Main().PassLevel();
  Frames(2);
  auto* s = Main().UISettlement->GetComponent<SettlementPanel>();
  eng::Button* pass = ButtonAt(Main().UISettlement.get(), "Card/passLevel");
  ASSERT_NE(pass, nullptr);
  auto* face = dynamic_cast<eng::Image*>(pass->targetGraphic.get());
  ASSERT_NE(face, nullptr);
  for (double t : {0.0, 0.5, 1.0, 1.5}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(pass->gameObject().activeInHierarchy()) << "not offered while the bar fills";
    Seconds(0.5);
  }
  Seconds(1);
  ASSERT_TRUE(s->passBound);
  EXPECT_TRUE(pass->gameObject().activeInHierarchy()) << "shown once it works";
  EXPECT_TRUE(pass->IsInteractable());
  EXPECT_EQ(face->color, ui::uistyle::kGreen) << "lit";
  EXPECT_EQ(eng::EventSystem::RaycastTop(pass->transform().position()), &pass->gameObject());
  Click(pass);
  EXPECT_TRUE(s->imEnd);
}

// The start countdown holds the leader at the start, heading and place alike (it does not slide
// while facing up); the first wave frees both in the same step.
TEST_F(DesktopInput, TheStartCountdownHoldsTheLeadersPlaceAndHeadingTogether) {
  Click(ButtonAt(Main().UI_logo_Image.get(), "startButton"));
  Input::InjectKeyDown("d");
  eng::GameObject* leader = FightRegistry::playercq.get();
  ASSERT_NE(leader, nullptr);
  bool freed = false;
  for (int i = 0; i < 60 * 4 && !freed; ++i) {
    Frames(1);
    const bool moved = leader->transform().position().x > 0.01f;
    const bool turned = std::fabs(leader->transform().rotation()) > 0.01f;
    EXPECT_EQ(moved, turned) << "at " << eng::Time::time;
    freed = moved && turned;
  }
  EXPECT_TRUE(freed);
  EXPECT_NEAR(leader->transform().rotation(), -90, 1e-3);
  Input::InjectKeyUp("d");
}

// Steered into the top wall, the leader stays in the visible field below the fight HUD: the
// camera's confiner keeps the field under the HUD's lowest edge inside the arena.
TEST_F(DesktopInput, AtTheTopWallTheLeaderStaysBelowTheHud) {
  StartFight();
  Seconds(1);
  const float covered = Main().HudCoveredTop();
  EXPECT_GT(covered, 0.1f) << "the currency bar, the hearts and the pause button";
  EXPECT_LT(covered, 0.25f);
  const float hudBottom = eng::kReferenceHeight * (1 - covered);
  eng::GameObject* leader = FightRegistry::playercq.get();
  Input::InjectKeyDown("w");
  float lastY = -1e9f;
  for (int i = 0; i < 40; ++i) {  // until it stands against the wall
    Seconds(0.5);
    const float y = leader->transform().position().y;
    if (std::fabs(y - lastY) < 1e-3f) break;
    lastY = y;
  }
  Seconds(1);  // the camera settles
  Input::InjectKeyUp("w");
  const eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec2 top = cam->WorldToScreenPoint(leader->transform().position() + Vec2{0, 0.5f});
  EXPECT_LT(top.y, hudBottom) << "the leader's head is under the HUD";
  // and the camera did not rise further than it needed: the wall sits at the HUD's edge
  float wallY = -1e9f;
  for (Vec2 p : LeaderCamera::_newCamera->boundingShape()) wallY = std::max(wallY, p.y);
  const Vec2 wall = cam->WorldToScreenPoint({0, wallY});
  EXPECT_NEAR(wall.y, hudBottom, 4);
}

}  // namespace
