// The physics gallery scene runs by itself: nothing escapes the box, every zone is visited.
#include "engine/physics_gallery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics.h"
#include "engine/runtime.h"
#include "support/headless.h"

namespace {

// Loads the gallery scene and lets it run for 20 seconds without input, then inspects the zones,
// the movers and the error log.
class PhysicsGalleryTest : public test::Headless {};

TEST_F(PhysicsGalleryTest, MoversStayInTheBoxAndEveryZoneSeesThem) {
  eng::PhysicsGallery::Register();
  eng::SceneManager::LoadScene("PhysicsGallery");
  Seconds(20);
  using eng::PhysicsGallery::ZoneLight;
  auto zones = eng::FindObjectsOfType<ZoneLight>();
  ASSERT_EQ(zones.size(), 4u);
  for (ZoneLight* z : zones) {
    SCOPED_TRACE(z->gameObject().name);
    EXPECT_GT(z->entered, 0);
    EXPECT_GE(z->inside, 0);
  }
  int movers = 0;
  for (eng::GameObject* g : eng::RootObjects()) {
    // Matches names beginning with "Mover" among root objects only, so a mover given a parent
    // would drop out of the count.
    if (g->name.rfind("Mover", 0) != 0) continue;
    ++movers;
    eng::Vec2 p = g->transform().position();
    EXPECT_LT(std::fabs(p.x), eng::PhysicsGallery::kHalfWidth) << g->name;
    EXPECT_LT(std::fabs(p.y), eng::PhysicsGallery::kHalfHeight) << g->name;
  }
  // The exact count keeps the bounds checks above from passing on an empty scene.
  EXPECT_EQ(movers, 28);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

}  // namespace
