// The headless fixture: a clean world, a fixed frame time, the log captured and silenced.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace test {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:  // the fixtures' helpers run the world's time through these too
  // Runs n frames of the fixed frame time.
  void Frames(int n);
  // Runs frames until `seconds` of unscaled time have passed.
  void Seconds(double seconds);
  float frameTime = 1.f / 60.f;
};

// Registers every template and scene the game makes (game::RegisterAll), once per test program.
void RegisterGameOnce();

// Path of a fixture under tests/data.
std::string DataPath(const std::string& rel);
// A fresh temporary directory for this test; every one is removed when the test program ends.
std::string TempDir();

}  // namespace test
