#include "levels/edge_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/registry.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"
#include "monsters/monster_looks.h"
#include "support/headless.h"

namespace {

class Markers : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    core::fightreg::RestoreDefaults();
    box = eng::CreateGameObject("AllmonsterS");
    FightRegistry::AllmonsterS_Object = box;
    markers = eng::CreateGameObject("Main Camera")->AddComponent<EdgeMarkers>();
  }
  void TearDown() override {
    test::Headless::TearDown();
    core::fightreg::RestoreDefaults();
  }
  MonsterHealth* Monster(eng::Vec2 at, int kind = 2) {
    eng::GameObject* g = eng::CreateGameObject("m", &box->transform());
    g->transform().SetPosition(at);
    auto* hp = g->AddComponent<MonsterHealth>();
    hp->id = kind;
    return hp;
  }
  // a 540 x 960 view under the fight's lens: half extents 5.625 x 10
  std::vector<EdgeMarkers::Marker> Now(eng::Vec2 centre = {}) { return markers->Markers(centre, {5.625f, 10}); }

  eng::GameObject* box = nullptr;
  EdgeMarkers* markers = nullptr;
};

TEST_F(Markers, PointFromTheViewsEdgeAtMonstersOffScreenInTheirColour) {
  Monster({0, 5});
  Monster({5.9f, 0});  // its body still shows at the edge
  EXPECT_TRUE(Now().empty());

  Monster({20, 0}, 3);
  Monster({0, -30});
  Monster({0, 30});
  auto m = Now();
  ASSERT_EQ(m.size(), 3u);
  // nearest first: right, below, above
  EXPECT_NEAR(m[0].at.x, 5.625f - markers->inset, 1e-4);
  EXPECT_NEAR(m[0].at.y, 0, 1e-4);
  EXPECT_NEAR(m[0].angle, -90, 1e-3);
  EXPECT_EQ(m[0].color, monsters::KindColor(3));
  EXPECT_NEAR(m[1].at.y, -10 + markers->inset, 1e-4);
  EXPECT_NEAR(std::fabs(m[1].angle), 180, 1e-3);
  // the top band under the HUD stays clear
  EXPECT_NEAR(m[2].at.y, 10 - markers->topInset, 1e-4);
  EXPECT_NEAR(m[2].angle, 0, 1e-3);
  // relative to where the view is
  // relative to where the view is: seen from higher up, everything left off screen is below
  // (the one above is in view now)
  auto moved = Now({0, 25});
  ASSERT_FALSE(moved.empty());
  for (const auto& mk : moved) EXPECT_GT(std::fabs(mk.angle), 90) << mk.at.x << ", " << mk.at.y;
}

TEST_F(Markers, AGroupGetsOneMarkerAndTheDeadNone) {
  for (int i = 0; i < 5; ++i) Monster({20 + float(i) * 0.3f, 0.1f * float(i)});
  MonsterHealth* dead = Monster({-20, 0});
  dead->Imdead = true;
  EXPECT_EQ(Now().size(), 1u);
  for (int i = 0; i < 30; ++i) Monster({float(i % 6) * 7 - 20, i < 15 ? 40.f : -40.f});
  EXPECT_LE(int(Now().size()), EdgeMarkers::kMaxMarkers);
}

// A monster just past the edge beside one in view belongs to what the player sees: no marker
// lies among visible monsters; one farther off still gets its marker.
TEST_F(Markers, NoMarkerBesideMonstersInView) {
  Monster({0, 9.6f});   // in view at the top edge (under the HUD band)
  Monster({0.5f, 11});  // just above it
  Monster({-6.5f, 2});  // just left of the view, beside one in view
  Monster({-5.4f, 1.5f});
  EXPECT_TRUE(Now().empty());
  Monster({0, 14.5f});  // well above: its own marker
  auto m = Now();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m[0].angle, 0, 1e-3);
  // a monster in view where the marker would be drawn: the marker would hide it
  Monster({0.2f, 10 - markers->topInset});
  EXPECT_TRUE(Now().empty());
}

}  // namespace
