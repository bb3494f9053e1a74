// The collection screens' fixture: a headless world with every game template registered (once
// per test program) and a fresh collection store for each test.
#pragma once
#include "support/headless.h"

namespace test {

class CollectionScreens : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace test
