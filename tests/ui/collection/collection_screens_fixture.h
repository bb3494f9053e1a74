// The collection screens' fixture: a headless world with every game template registered (once
// per test program) and a fresh collection store for each test.
#pragma once
#include "support/headless.h"

class BugLuckyController;

namespace test {

class CollectionScreens : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The lucky-draw screen as a player opens it: the normal fight's main screen, then the draw
// button of its bar. Null when the bar or the screen is not there.
BugLuckyController* OpenLuckyScreen(Headless& world);

}  // namespace test
