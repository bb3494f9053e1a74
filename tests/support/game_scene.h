// A test of the game's real scenes: the fight registry at its defaults, a store in memory, the
// shipped data, the collection and skill managers fresh, no run options and every game template
// registered; all of it put back afterwards.
#pragma once
#include "support/headless.h"

namespace test {

class GameScene : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace test
