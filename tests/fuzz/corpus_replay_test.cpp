// Replays every input the fuzzers keep (tests/data/fuzz/<target>/, seeded from the shipped files
// and holding every input that ever crashed a reader) through the readers: quick, no fuzzing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/targets.h"
#include "support/headless.h"

namespace {
namespace fs = std::filesystem;

class FuzzCorpus : public test::Headless {};

TEST_F(FuzzCorpus, EveryKeptInputGoesThroughItsReaderCleanly) {
  fuzzing::Prepare();
  for (const fuzzing::Target& t : fuzzing::Targets()) {
    SCOPED_TRACE(t.name);
    const fs::path dir = test::DataPath(std::string("fuzz/") + t.name);
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(e.path().filename().string());
      EXPECT_EQ(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus of " << t.name << " is empty";
  }
}

}  // namespace
