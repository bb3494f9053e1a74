/*
 * Gives each test a newly reset SnakeInfoManager inside a headless world, while template
 * registration runs once for the whole process.
 */
#include "collection_screens_fixture.h"

#include "boot.h"
#include "collection/snake_info_manager.h"

namespace test {

void CollectionScreens::SetUp() {
  Headless::SetUp();
  SnakeInfoManager::ResetInstance();
  static bool registered = false;
  if (!registered) {
    game::RegisterAll();
    registered = true;
  }
}

void CollectionScreens::TearDown() {
  SnakeInfoManager::ResetInstance();
  Headless::TearDown();
}

}  // namespace test
