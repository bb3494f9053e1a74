// The companion chain: layout (places, scales, draw orders), the seeded path, the rise into
// view, the head colours, and the followers' list, blink and shield looks.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "fight/follow_player.h"
#include "fight/hero_controller.h"
#include "fight/hero_system.h"
#include "support/headless.h"

namespace {

using eng::Vec2;

std::vector<ChainEntry> Queue(size_t n, int grade = 1) { return std::vector<ChainEntry>(n, {1, grade}); }

TEST(ChainLayout, ScalesByPlaceAndGrade) {
  struct Case {
    std::vector<ChainEntry> queue;
    std::vector<float> scales;
  };
  const Case cases[] = {
      {{{4, 1}}, {1.2f}},                          // a single bug: the head's 1.2
      {{{4, 3}}, {1.2f * 1.38f}},                  // times its grade's factor
      {{{2, 2}, {5, 1}, {7, 3}}, {1.2f * 1.15f, 1.f, 1.38f}},
      {{{1, 1}, {1, 2}}, {1.2f, 1.15f}},
  };
  for (const Case& c : cases) {
    const auto places = herochain::LayOut(c.queue);
    ASSERT_EQ(places.size(), c.scales.size());
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_NEAR(places[i].scale, c.scales[i], 1e-5) << i;
      EXPECT_TRUE(places[i].gradeKnown);
    }
  }
  const auto bad = herochain::LayOut({{1, 1}, {3, 4}});
  EXPECT_FALSE(bad[1].gradeKnown);
  EXPECT_EQ(bad[1].scale, 1.f);  // the template's scale stays
}

TEST(ChainLayout, SortingOrdersRunDownTo18) {
  const auto places = herochain::LayOut(Queue(25));
  ASSERT_EQ(places.size(), 25u);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(places[size_t(i)].sortingOrder, 39 - i) << i;
  for (int i = 21; i < 25; ++i) EXPECT_EQ(places[size_t(i)].sortingOrder, 18) << i;  // the last four
}

TEST(ChainLayout, PlacesStartBelowTheScreenAndStepByGrade) {
  const auto places = herochain::LayOut({{1, 1}, {2, 3}, {3, 2}, {4, 1}});
  const float ys[] = {-6.f, -6.518f, -7.172f, -7.758f};  // steps of grade x 0.068 + 0.45
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(places[i].position.x, 0);
    EXPECT_NEAR(places[i].position.y, ys[i], 1e-4) << i;
  }
}

TEST(ChainLayout, SeededPathAndRise) {
  const auto track = herochain::SeedTrack(3);
  ASSERT_EQ(track.size(), 150u);
  EXPECT_EQ(track.front(), Vec2(0, 0));
  EXPECT_NEAR(track[1].y, -0.05f, 1e-6);
  EXPECT_NEAR(track.back().y, -0.05f * 149, 1e-4);
  for (const Vec2& p : track) EXPECT_EQ(p.x, 0);
  EXPECT_TRUE(herochain::SeedTrack(0).empty());

  float total = 0;
  for (int pass = 1; pass <= herochain::kRisePasses; ++pass) total += herochain::RiseStep(pass);
  EXPECT_NEAR(total, 6.f, 1e-4);
  EXPECT_EQ(herochain::RiseStep(10), 0.05f);
  EXPECT_EQ(herochain::RiseStep(11), 0.12f);
  EXPECT_EQ(herochain::RiseStep(30), 0.18f);
  EXPECT_EQ(herochain::RiseStep(40), 0.25f);
}

TEST(ChainLayout, HeadColourTables) {
  struct Case {
    int id;
    uint32_t snake;     // ChangeSnakeColor, by the first queue entry
    int64_t endless;    // SetHeadColor; -1: unchanged
  };
  const Case cases[] = {
      {1, 0xFFD100, 0xFFD100}, {2, 0x1DBDF3, 0x1DBDF3}, {3, 0x25D12B, 0xC05DF5},
      {4, 0xC05DF5, 0xFC2500}, {5, 0xFC2500, 0x25D12B}, {6, 0xFFD100, -1},
      {15, 0xFFD100, -1},      {0, 0xFFD100, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(herochain::SnakeColorFor(c.id), eng::Color::Hex(c.snake)) << c.id;
    const auto head = herochain::HeadColorFor(c.id);
    if (c.endless < 0) {
      EXPECT_FALSE(head.has_value()) << c.id;
    } else {
      ASSERT_TRUE(head.has_value()) << c.id;
      EXPECT_EQ(*head, eng::Color::Hex(uint32_t(c.endless))) << c.id;
    }
  }
}

TEST(FollowSpeed, ByDistanceToTheGap) {
  const float T = 0.6f, s = 4.8f;
  struct Case {
    float d, factor;
  };
  const Case cases[] = {
      {1.0f, 1.4f},  {0.8f, 1.3f},      {0.75f, 1.2f},      {0.7f, 1.1f},       {0.6f, 1.f},
      {0.65f, 1.f},  {0.5f, 0.5f},      {0.25f, 1 / 3.f},   {0.15f, 0.25f},     {0.11f, 0.2f},
      {0.095f, 1 / 6.f}, {0.08f, 1 / 7.f}, {0.07f, 0.125f}, {0.062f, 1 / 9.f}, {0.055f, 0.1f},
      {0.01f, 0.05f},
  };
  for (const Case& c : cases) EXPECT_NEAR(followmath::FollowSpeed(c.d, T, s), s * c.factor, 1e-4) << c.d;
}

}  // namespace
