// The stick's maths: deflection, heading, the inset clamp, the base follow and the pad target.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/joystick.h"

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
    const Vec2 knob = joymath::ClampKnob(c.finger, maxDis);
    const Vec2 hv = joymath::Deflection(knob, maxDis);
    EXPECT_NEAR(hv.x, c.h, 1e-4) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(hv.y, c.v, 1e-4) << c.finger.x << "," << c.finger.y;
    EXPECT_LE(hv.magnitude(), 1.f + 1e-6f);
    EXPECT_NEAR(std::fabs(joymath::StickAngle(knob)), std::fabs(c.angle), 1e-3);
    if (std::fabs(c.angle) != 180) {
      EXPECT_NEAR(joymath::StickAngle(knob), c.angle, 1e-3) << c.finger.x << "," << c.finger.y;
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
    const Vec2 got = joymath::InsetClamp(c.in, r, c.W, c.H);
    EXPECT_EQ(got, c.out) << c.in.x << "," << c.in.y << " on " << c.W << "x" << c.H;
  }
}

TEST(JoystickMaths, BaseTrailsAFingerBeyondEightyPixels) {
  const float r = 100, W = 1080, H = 1920, joyMove = 6.5f;
  const Vec2 stick{500, 800};
  // 80 pixels or less: the base stays; not dragging: stays
  EXPECT_EQ(joymath::FollowStep(stick, {580, 800}, true, r, W, H, 1, joyMove), stick);
  EXPECT_EQ(joymath::FollowStep(stick, {900, 800}, false, r, W, H, 1, joyMove), stick);
  // 81 pixels: lerp 0.2, move 6.5, lerp 0.1 towards the finger
  const Vec2 got = joymath::FollowStep(stick, {581, 800}, true, r, W, H, 1, joyMove);
  float x = 500 + 81 * 0.2f;  // 516.2
  x += 6.5f;                  // 522.7
  x += (581 - x) * 0.1f;      // 528.53
  EXPECT_NEAR(got.x, x, 1e-3);
  EXPECT_EQ(got.y, 800);
  // the stored setting turned trailing off: the base never moves
  EXPECT_EQ(joymath::FollowStep(stick, {1000, 1500}, true, r, W, H, 0, joyMove), stick);
  // a finger at the edge draws the base towards the inset point only
  Vec2 p = stick;
  for (int i = 0; i < 200; ++i) p = joymath::FollowStep(p, {1079, 1919}, true, r, W, H, 1, joyMove);
  EXPECT_NEAR(p.x, 880.f, 1e-3);  // 2 x maxDis from the right edge
  EXPECT_NEAR(p.y, 1720.f, 1e-3);  // and from the top
}

TEST(JoystickMaths, PadTargetIsStartPlusTravelOverPixelsPerUnitPlusCameraShift) {
  EXPECT_EQ(joymath::PadTarget({1, 1}, {300, 500}, {516, 500}, {0, 0}), Vec2(3, 1));
  const Vec2 t = joymath::PadTarget({0, 0}, {0, 0}, {-108, 54}, {0.25f, -1});
  EXPECT_NEAR(t.x, -0.75f, 1e-5);
  EXPECT_NEAR(t.y, -0.5f, 1e-5);
}

}  // namespace
