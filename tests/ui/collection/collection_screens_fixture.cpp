/*
 * Resets the collection manager around each test and reaches the draw screen through the real
 * button bar, giving the fight scene 1.6 seconds to build that bar before looking for it.
 */
#include "collection_screens_fixture.h"

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "engine/runtime.h"
#include "support/headless.h"
#include "ui/collection/lucky_screen.h"
#include "ui/screens/ui_main_normal.h"

namespace test {

void CollectionScreens::SetUp() {
  Headless::SetUp();
  SnakeInfoManager::ResetInstance();
  test::RegisterGameOnce();
}

// Drops the manager while the world still stands.
void CollectionScreens::TearDown() {
  SnakeInfoManager::ResetInstance();
  Headless::TearDown();
}

BugLuckyController* OpenLuckyScreen(Headless& world) {
  eng::SceneManager::LoadScene("FightNormal");
  world.Seconds(1.6);
  MainButtonBar* bar = eng::FindObjectOfType<MainButtonBar>();
  if (!bar) return nullptr;
  bar->b3->Press();
  world.Frames(2);
  return ui::luckyscreen::Open();
}

}  // namespace test
