#include "collection_screens_fixture.h"

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "support/headless.h"

namespace test {

void CollectionScreens::SetUp() {
  Headless::SetUp();
  SnakeInfoManager::ResetInstance();
  test::RegisterGameOnce();
}

void CollectionScreens::TearDown() {
  SnakeInfoManager::ResetInstance();
  Headless::TearDown();
}

}  // namespace test
