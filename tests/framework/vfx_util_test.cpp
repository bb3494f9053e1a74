// Flying stars and jewels, effects over an element, and local dates of time stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "framework/vfx_util.h"
#include "support/headless.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {

class Vfx : public test::Headless {
 protected:
  // The templates are registered before a test plays an effect, and the canvas and element names
  // form the paths the tests pass, such as "Canvas-UIMain/From".
  void SetUp() override {
    Headless::SetUp();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
    Canvas* c = Ui::CreateCanvas("Canvas-UIMain");
    from = Ui::CreateElement("From", &c->transform(), {-100, 0}, {10, 10});
    // 6.3 units to the right of From, so a speed of 6.3 gives a flight of exactly one second.
    to = Ui::CreateElement("To", &c->transform(), {-100 + 6.3f, 0}, {10, 10});
  }
  RectTransform* from = nullptr;
  RectTransform* to = nullptr;
};

TEST_F(Vfx, AStarFliesItsDistanceAtItsSpeedThenCallsItsAction) {
  int calls = 0;
  GameObject* star = VFXUtil::PlayStar("Canvas-UIMain/From", "Canvas-UIMain/To", 1, 6.3f, [&] { ++calls; });
  ASSERT_NE(star, nullptr);
  // Follows the object's life and turns false once it is destroyed, where the raw pointer would
  // dangle.
  Ref<GameObject> ref(star);
  EXPECT_EQ(star->transform().parent(), VFXUtil::EffectLayer());
  EXPECT_NEAR(star->transform().position().x, from->transform().position().x, 1e-3);
  Seconds(0.5);
  EXPECT_EQ(calls, 0);
  // Half a second at 6.3 units per second covers 3.15; the tolerance of 0.2 allows about 0.03 s of
  // frame rounding.
  EXPECT_NEAR(star->transform().position().x, from->transform().position().x + 3.15f, 0.2);
  // Brings the total to 1.02 s, just past the arrival at 1 s.
  Seconds(0.52);
  EXPECT_EQ(calls, 1);
  Frames(1);
  EXPECT_FALSE(ref);
  // A further second shows that the action does not run again after the arrival.
  Seconds(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Vfx, JewelsAndScales) {
  GameObject* jewel = VFXUtil::PlayJewel("Canvas-UIMain/From", "Canvas-UIMain/To", 2.f);
  ASSERT_NE(jewel, nullptr);
  EXPECT_EQ(jewel->name, "jewel(Clone)");
  ASSERT_GT(jewel->transform().childCount(), 0);
  // The scale goes on the jewel's first child, so the check looks there and not at the root.
  EXPECT_FLOAT_EQ(jewel->transform().GetChild(0)->localScale().x, 2.f);
}

TEST_F(Vfx, AMissingEndIsNamedAndTheActionStillRuns) {
  bool called = false;
  EXPECT_EQ(VFXUtil::PlayStar("Canvas-UIMain/From", "Canvas-UIMain/Nowhere", 1, VFXUtil::MOVE_SPEED, [&] { called = true; }),
            nullptr);
  EXPECT_TRUE(called);
  EXPECT_TRUE(Log::Contains("Canvas-UIMain/Nowhere"));
  // a speed of zero arrives at once instead of never
  called = false;
  VFXUtil::PlayStar("Canvas-UIMain/From", "Canvas-UIMain/To", 1, 0, [&] { called = true; });
  Frames(2);
  EXPECT_TRUE(called);
}

TEST_F(Vfx, AnEffectOverAnElementLastsItsDuration) {
  GameObject* fx = VFXUtil::PlayOnceVFX(VFXUtil::kStarTemplate, &to->transform(), 0.5f, {0, 40}, 1.5f);
  ASSERT_NE(fx, nullptr);
  Ref<GameObject> ref(fx);
  EXPECT_NEAR(fx->transform().position().y, to->transform().position().y + 40, 1e-3);
  Seconds(0.4);
  EXPECT_TRUE(ref);
  // 0.4 + 0.2 = 0.6 s, past the 0.5 s duration, so the effect must have removed itself.
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(Vfx, WorldPointsUnderElements) {
  GameObject* camObj = CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  Camera* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 9.6f;
  // Off the origin, so that a conversion ignoring the camera's position would fail the checks for
  // 3 and 4.
  camObj->transform().SetPosition({3, 4});
  // an overlay element at the screen centre lies over the camera's centre
  RectTransform* centre = Ui::CreateElement("Centre", &from->canvas()->transform(), {0, 0}, {10, 10});
  // No camera is passed, unlike in the second call below, so this relies on the one tagged
  // MainCamera.
  const Vec2 p = TransformExtend::GetUIWorldPoint(centre->transform());
  EXPECT_NEAR(p.x, 3, 1e-3);
  EXPECT_NEAR(p.y, 4, 1e-3);
  // a world object is its own world point
  GameObject* thing = CreateGameObject("Thing");
  thing->transform().SetPosition({-2, 7});
  const Vec2 q = TransformExtend::GetUIWorldPoint(thing->transform(), cam);
  EXPECT_NEAR(q.x, -2, 1e-3);
  EXPECT_NEAR(q.y, 7, 1e-3);
}

TEST(DateTimeExtend, EpochAtUtcPlusEight) {
  const char* old = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  // POSIX zone strings count hours west of Greenwich as positive, so "CST-8" means UTC+8. The
  // tzset call makes the C library take up the change.
  setenv("TZ", "CST-8", 1);
  tzset();
  struct Case {
    int64_t seconds;
    int year, mon, mday, hour, min, sec;
  };
  // Second 0 is 08:00 at UTC+8; 16 h later is 16 + 8 = 24, midnight of the next day; 1700000000 is
  // 22:13:20 UTC on 14 November, so 06:13:20 on the 15th.
  for (const Case& c : {Case{0, 1970, 1, 1, 8, 0, 0}, Case{16 * 3600, 1970, 1, 2, 0, 0, 0},
                        Case{1700000000, 2023, 11, 15, 6, 13, 20}}) {
    const std::tm t = DateTimeExtend::UnixTimeStamp2DateTime(c.seconds);
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    EXPECT_EQ(t.tm_year + 1900, c.year) << c.seconds;
    EXPECT_EQ(t.tm_mon + 1, c.mon) << c.seconds;
    EXPECT_EQ(t.tm_mday, c.mday) << c.seconds;
    EXPECT_EQ(t.tm_hour, c.hour) << c.seconds;
    EXPECT_EQ(t.tm_min, c.min) << c.seconds;
    EXPECT_EQ(t.tm_sec, c.sec) << c.seconds;
  }
  // The zone belongs to the whole process, so it is put back for later tests; one that was not set
  // is removed again, not left empty.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
