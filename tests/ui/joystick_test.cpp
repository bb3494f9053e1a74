// The stick: its maths (deflection, heading, the inset clamp, the base follow, the pad target),
// the stick on its canvas under a finger and under the keys, and the drag pad.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ui/hud/joystick.h"

#include "core/registry.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "fight/leader_rig.h"
#include "support/headless.h"

namespace {

using eng::Vec2;

TEST(JoystickMaths, DeflectionAndHeadingOfADrag) {
  const float maxDis = 100;
  struct Case {
    Vec2 finger;  // offset from the base centre, pixels
    float h, v, angle;
  };
  const Case cases[] = {
      {{300, 0}, 1, 0, -90},                // 3 x maxDis to the right
      {{-300, 300}, -0.70711f, 0.70711f, 45},  // upper left at 45 degrees beyond maxDis
      {{0, 50}, 0, 0.5f, 0},                // straight up, inside the base
      {{-40, 0}, -0.4f, 0, 90},             // left
      {{0, -100}, 0, -1, 180},              // straight down
      {{0, 0}, 0, 0, 0},                    // centred
  };
  for (const Case& c : cases) {
    const Vec2 knob = ui::joymath::ClampKnob(c.finger, maxDis);
    const Vec2 hv = ui::joymath::Deflection(knob, maxDis);
    EXPECT_NEAR(hv.x, c.h, 1e-4) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(hv.y, c.v, 1e-4) << c.finger.x << "," << c.finger.y;
    EXPECT_LE(hv.magnitude(), 1.f + 1e-6f);
    EXPECT_NEAR(std::fabs(ui::joymath::StickAngle(knob)), std::fabs(c.angle), 1e-3);
    if (std::fabs(c.angle) != 180) {
      EXPECT_NEAR(ui::joymath::StickAngle(knob), c.angle, 1e-3) << c.finger.x << "," << c.finger.y;
    }
  }
}

TEST(JoystickMaths, InsetClampKeepsTwoRadiiFromEachEdgeUpperBoundFirst) {
  const float r = 100;  // childJULI: margins of 200
  struct Case {
    Vec2 in;
    float W, H;
    Vec2 out;
  };
  const Case cases[] = {
      {{540, 960}, 1080, 1920, {540, 960}},    // well inside
      {{10, 1900}, 1080, 1920, {200, 1720}},   // upper-left corner
      {{1075, 5}, 1080, 1920, {880, 200}},     // lower-right corner
      {{1000, 900}, 300, 1920, {200, 900}},    // narrower than 2 margins: the lower bound wins
      {{50, 900}, 300, 1920, {200, 900}},
      {{150, 100}, 1080, 350, {200, 200}},     // and on the vertical axis too
  };
  for (const Case& c : cases) {
    const Vec2 got = ui::joymath::InsetClamp(c.in, r, c.W, c.H);
    EXPECT_EQ(got, c.out) << c.in.x << "," << c.in.y << " on " << c.W << "x" << c.H;
  }
}

TEST(JoystickMaths, BaseTrailsAFingerBeyondEightyPixels) {
  const float r = 100, W = 1080, H = 1920, joyMove = 6.5f;
  const Vec2 stick{500, 800};
  // 80 pixels or less: the base stays; not dragging: stays
  EXPECT_EQ(ui::joymath::FollowStep(stick, {580, 800}, true, r, W, H, 1, joyMove), stick);
  EXPECT_EQ(ui::joymath::FollowStep(stick, {900, 800}, false, r, W, H, 1, joyMove), stick);
  // 81 pixels: lerp 0.2, move 6.5, lerp 0.1 towards the finger
  const Vec2 got = ui::joymath::FollowStep(stick, {581, 800}, true, r, W, H, 1, joyMove);
  float x = 500 + 81 * 0.2f;  // 516.2
  x += 6.5f;                  // 522.7
  x += (581 - x) * 0.1f;      // 528.53
  EXPECT_NEAR(got.x, x, 1e-3);
  EXPECT_EQ(got.y, 800);
  // the stored setting turned trailing off: the base never moves
  EXPECT_EQ(ui::joymath::FollowStep(stick, {1000, 1500}, true, r, W, H, 0, joyMove), stick);
  // a finger at the edge draws the base towards the inset point only
  Vec2 p = stick;
  for (int i = 0; i < 200; ++i) p = ui::joymath::FollowStep(p, {1079, 1919}, true, r, W, H, 1, joyMove);
  EXPECT_NEAR(p.x, 880.f, 1e-3);  // 2 x maxDis from the right edge
  EXPECT_NEAR(p.y, 1720.f, 1e-3);  // and from the top
}

TEST(JoystickMaths, PadTargetIsStartPlusTravelOverPixelsPerUnitPlusCameraShift) {
  EXPECT_EQ(ui::joymath::PadTarget({1, 1}, {300, 500}, {516, 500}, {0, 0}), Vec2(3, 1));
  const Vec2 t = ui::joymath::PadTarget({0, 0}, {0, 0}, {-108, 54}, {0.25f, -1});
  EXPECT_NEAR(t.x, -0.75f, 1e-5);
  EXPECT_NEAR(t.y, -0.5f, 1e-5);
}

}  // namespace

// ---- the stick on its canvas ---------------------------------------------------------------

namespace {

class Stick : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    frameTime = 0.02f;
    core::fightreg::RestoreDefaults();
    eng::Input::Reset();
    fight::leaderrig::RegisterTemplates();
    ui::joystickui::RegisterCanvas();
    canvas = eng::Instantiate(ui::joystickui::kCanvasTemplate);
    stick = eng::FindObjectOfType<JoyStick>();
    back = eng::FindObjectOfType<StickBase>();
    Frames(1);
  }
  void TearDown() override {
    eng::EventSystem::CancelAll();
    eng::Input::Reset();
    core::fightreg::RestoreDefaults();
    JoyStick::h = JoyStick::v = JoyStick::angle = 0;
    Headless::TearDown();
  }
  Vec2 StickPos() const { return stick->transform().position(); }
  // a finger drag from `from` through `to`, left down
  void Press(Vec2 from, Vec2 to) {
    eng::EventSystem::PointerDown(1, from);
    eng::EventSystem::PointerMove(1, from + (to - from) * 0.5f);
    eng::EventSystem::PointerMove(1, to);
    Frames(1);
  }
  void Lift(Vec2 at) {
    eng::EventSystem::PointerUp(1, at);
    Frames(1);
  }
  float BaseAlpha() const { return stick->GetComponent<eng::Image>()->color.a; }
  float KnobAlpha() const { return stick->childRectTrans->GetComponent<eng::Image>()->color.a; }
  eng::GameObject* canvas = nullptr;
  JoyStick* stick = nullptr;
  StickBase* back = nullptr;
};

TEST_F(Stick, DragOnTheStickDeflectsAndReleaseHidesIt) {
  ASSERT_TRUE(stick && back);
  EXPECT_EQ(back->childJULI, stick->maxDis);
  struct Case {
    Vec2 to;  // finger offset from the stick centre
    float h, v, angle;
  };
  const Case cases[] = {
      {{3 * 110, 0}, 1, 0, -90},
      {{-300, 300}, -0.70711f, 0.70711f, 45},
      {{0, 55}, 0, 0.5f, 0},
  };
  for (const Case& k : cases) {
    const Vec2 c = StickPos();  // the base trails a far finger, so each press starts afresh
    Press(c, c + k.to);
    EXPECT_TRUE(stick->meONDrag);
    EXPECT_NEAR(JoyStick::h, k.h, 1e-3) << k.to.x;
    EXPECT_NEAR(JoyStick::v, k.v, 1e-3) << k.to.x;
    EXPECT_NEAR(JoyStick::angle, k.angle, 1e-2) << k.to.x;
    EXPECT_GT(BaseAlpha(), 0);
    Lift(c + k.to);
    EXPECT_EQ(JoyStick::h, 0);
    EXPECT_EQ(JoyStick::v, 0);
    EXPECT_EQ(BaseAlpha(), 0);  // hidden until the next drag
    EXPECT_EQ(KnobAlpha(), 0);
    EXPECT_FALSE(stick->meONDrag);
    EXPECT_FALSE(back->onT);
    Frames(2);
    EXPECT_EQ(JoyStick::angle, 0);
  }
}

// The stick's release may never arrive once it is out of reach (a panel hides it mid-drag):
// hidden, disabled or destroyed, it lets go at once.
TEST_F(Stick, AStickOutOfReachLetsGo) {
  struct Case {
    const char* how;
    std::function<void()> cut, restore;
  };
  const Case cases[] = {
      {"canvas hidden", [&] { canvas->SetActive(false); }, [&] { canvas->SetActive(true); }},
      {"stick disabled", [&] { stick->SetEnabled(false); }, [&] { stick->SetEnabled(true); }},
      {"area hidden", [&] { back->gameObject().SetActive(false); }, [&] { back->gameObject().SetActive(true); }},
      {"canvas destroyed", [&] { eng::Destroy(canvas); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const Vec2 at = StickPos();
    eng::Input::InjectPointerDown(1, at);
    eng::Input::InjectPointerMove(1, at + Vec2{300, 0});
    Frames(1);
    ASSERT_NEAR(JoyStick::h, 1, 1e-4);
    c.cut();
    Frames(1);
    EXPECT_EQ(JoyStick::h, 0);
    EXPECT_EQ(JoyStick::v, 0);
    eng::Input::InjectPointerUp(1, at + Vec2{300, 0});  // never reaches the stick
    Frames(1);
    c.restore();
    Frames(1);
    if (!eng::FindObjectOfType<JoyStick>()) continue;
    EXPECT_FALSE(stick->meONDrag);
    EXPECT_FALSE(back->onT);
    EXPECT_EQ(BaseAlpha(), 0);
    eng::Input::InjectKeyDown("a");  // the keys are not locked out by a stale finger
    Frames(2);
    EXPECT_NEAR(JoyStick::h, -1, 1e-4);
    eng::Input::InjectKeyUp("a");
    Frames(2);
    EXPECT_EQ(JoyStick::h, 0);
  }
}

TEST_F(Stick, TouchOnTheAreaMovesTheStickUnderTheFingerAndTheBaseTrails) {
  const Vec2 down{300, 1200};
  eng::EventSystem::PointerDown(1, down);
  EXPECT_EQ(StickPos(), down);
  EXPECT_EQ(back->v2StartDrag, down);
  // within 80 pixels: the base stays
  eng::EventSystem::PointerMove(1, down + Vec2{40, 0});
  eng::EventSystem::PointerMove(1, down + Vec2{80, 0});
  Frames(5);
  EXPECT_TRUE(back->onT);
  EXPECT_EQ(StickPos(), down);
  EXPECT_NEAR(JoyStick::h, 80.f / 110, 1e-3);
  // at 81 pixels it starts to follow
  eng::EventSystem::PointerMove(1, down + Vec2{81, 0});
  Frames(1);
  EXPECT_GT(StickPos().x, down.x);
  Lift(down + Vec2{81, 0});
  EXPECT_FALSE(back->onT);
}

TEST_F(Stick, WithTheSettingOffTheBaseNeverTrails) {
  FightRegistry::joyMoveControl = 0;
  const Vec2 down{500, 900};
  Press(down, down + Vec2{400, 300});
  Frames(20);
  EXPECT_EQ(StickPos(), down);
  EXPECT_NEAR(JoyStick::h, 0.8f, 1e-3);  // the knob behaves as usual
  EXPECT_NEAR(JoyStick::v, 0.6f, 1e-3);
  EXPECT_NEAR(JoyStick::angle, eng::Vec2::SignedAngle({0, 1}, {0.8f, 0.6f}), 1e-2);
}

TEST_F(Stick, AFingerAtTheEdgeDrawsTheBaseNoCloserThanTwoRadii) {
  const Vec2 down{500, 900};
  Press(down, {1075, 1915});
  Frames(150);
  EXPECT_NEAR(StickPos().x, 1080 - 2 * stick->maxDis, 0.5f);
  EXPECT_NEAR(StickPos().y, 1920 - 2 * stick->maxDis, 0.5f);
}

TEST_F(Stick, KeysDeflectTheStickFully) {
  struct Case {
    std::vector<const char*> keys;
    float h, v, angle;
  };
  const Case cases[] = {
      {{"d"}, 1, 0, -90},
      {{"left"}, -1, 0, 90},
      {{"w"}, 0, 1, 0},
      {{"down"}, 0, -1, 180},
      {{"w", "a"}, -0.70711f, 0.70711f, 45},
      {{"up", "right"}, 0.70711f, 0.70711f, -45},
  };
  for (const Case& c : cases) {
    for (const char* k : c.keys) eng::Input::InjectKeyDown(k);
    Frames(2);
    EXPECT_NEAR(JoyStick::h, c.h, 1e-3) << c.keys[0];
    EXPECT_NEAR(JoyStick::v, c.v, 1e-3) << c.keys[0];
    EXPECT_NEAR(std::fabs(eng::Mathf::DeltaAngle(JoyStick::angle, c.angle)), 0, 1e-2) << c.keys[0];
    for (const char* k : c.keys) eng::Input::InjectKeyUp(k);
    Frames(2);
    EXPECT_EQ(JoyStick::h, 0) << c.keys[0];  // let go: the stick springs back
    EXPECT_EQ(JoyStick::v, 0) << c.keys[0];
  }
}

TEST_F(Stick, KeysDriveTheLeaderLikeAThumb) {
  eng::GameObject* leader = fight::leaderrig::BuildLeaderRig();
  Frames(1);
  eng::Input::InjectKeyDown("d");
  Frames(51);
  eng::Input::InjectKeyUp("d");
  EXPECT_NEAR(leader->transform().position().x, 5.18f, 0.15f);  // a full deflection's speed
  EXPECT_NEAR(leader->transform().rotation(), -90, 1e-2);
}

class Pad : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    frameTime = 0.02f;
    core::fightreg::RestoreDefaults();
    StickPad::Moving = false;
    eng::Canvas* c = eng::Ui::CreateCanvas("PadCanvas");
    eng::Image* img = eng::Ui::CreateImage("Pad", &c->transform(), {0, 0}, {1080, 1920}, eng::Color::Clear());
    pad = img->gameObject().AddComponent<StickPad>();
    Frames(1);
  }
  void TearDown() override {
    eng::EventSystem::CancelAll();
    StickPad::Moving = false;
    StickPad::newPos2 = {};
    core::fightreg::RestoreDefaults();
    Headless::TearDown();
  }
  StickPad* pad = nullptr;
};

TEST_F(Pad, TargetIsTheStartPlusTheFingersTravel) {
  FightRegistry::playerPos = {1, -2};
  eng::EventSystem::PointerDown(1, {300, 600});
  eng::EventSystem::PointerMove(1, {400, 600});
  eng::EventSystem::PointerMove(1, {516, 600});
  EXPECT_TRUE(StickPad::Moving);
  EXPECT_EQ(StickPad::angle, Vec2(116, 0));
  Frames(2);
  EXPECT_NEAR(StickPad::newPos2.x, 3, 1e-4);  // 216 pixels: 2 units
  EXPECT_NEAR(StickPad::newPos2.y, -2, 1e-4);
  eng::EventSystem::PointerUp(1, {516, 600});
  EXPECT_FALSE(StickPad::Moving);
  EXPECT_EQ(pad->startV2, Vec2(0, 0));
  EXPECT_EQ(pad->onV2, Vec2(0, 0));
}

TEST_F(Pad, ADragBegunWhileFrozenNeverMoves) {
  FightRegistry::PlayerAllSpeed = 0;
  eng::EventSystem::PointerDown(1, {300, 600});
  eng::EventSystem::PointerMove(1, {500, 600});
  FightRegistry::PlayerAllSpeed = 1;  // unfreezing mid-drag does not start it either
  eng::EventSystem::PointerMove(1, {600, 600});
  Frames(2);
  EXPECT_FALSE(StickPad::Moving);
  eng::EventSystem::PointerUp(1, {600, 600});
  EXPECT_EQ(pad->startV2, Vec2(0, 0));
  EXPECT_EQ(pad->onV2, Vec2(0, 0));
}

}  // namespace
