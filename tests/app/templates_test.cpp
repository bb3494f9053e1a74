// Every template the game instantiates is registered once the game has registered everything.
//
// The paths come from the game's source: every "Prefab/..." and "UIupdate/..." text in src/
// (a text that is only the start of a path built at run time, followed by `+` or held by a
// `k...Prefix` constant, is left out; the monster kinds' templates come from their table, the
// backgrounds' from levels::BackgroundTemplate). A screen that a coming change builds
// sits on the expected-missing list below until it lands: whoever registers one removes it
// from the list, and the test fails while a registered template is still listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "boot.h"
#include "core/registry.h"
#include "engine/runtime.h"
#include "levels/level_scene.h"
#include "monsters/monster_kinds.h"
#include "support/headless.h"

namespace {
namespace fs = std::filesystem;

// Templates a coming screen will register, with the issue that builds it.
const std::map<std::string, int> kExpectedMissing = {};

// The template paths written in the game's source, each with the first file naming it.
std::map<std::string, std::string> PathsInSource() {
  const fs::path src = fs::path(SWARMTAIL_SOURCE_DATA).parent_path() / "src";
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string code = line.substr(0, line.find("//"));
      for (size_t open = code.find('"'); open != std::string::npos;) {
        const size_t close = code.find('"', open + 1);
        if (close == std::string::npos) break;
        const std::string text = code.substr(open + 1, close - open - 1);
        const size_t next = code.find_first_not_of(" \t", close + 1);
        const bool builtAtRunTime = (next != std::string::npos && code[next] == '+') || text.ends_with('_') ||
                                    text.ends_with('/') || text.find("...") != std::string::npos ||
                                    code.find("Prefix = ") != std::string::npos;
        if ((text.starts_with("Prefab/") || text.starts_with("UIupdate/")) && !builtAtRunTime)
          found.emplace(text, fs::relative(entry.path(), src).string());
        open = code.find('"', close + 1);
      }
    }
  }
  return found;
}

class Templates : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    core::fightreg::RestoreDefaults();
    game::RegisterAll();
  }
  void TearDown() override {
    core::fightreg::RestoreDefaults();
    Headless::TearDown();
  }
};

TEST_F(Templates, EveryInstantiatedPathIsRegistered) {
  std::map<std::string, std::string> paths = PathsInSource();
  ASSERT_GT(paths.size(), 50u) << "the source scan found the game's templates";
  for (const monsters::MonsterKind& k : monsters::MonsterKinds()) paths.emplace(k.templatePath, "monsters/monster_kinds.cpp");
  for (int b = 0; b < levels::kBackgroundCount; ++b) paths.emplace(levels::BackgroundTemplate(b), "levels/level_scene.cpp");
  for (const auto& [path, file] : paths) {
    if (kExpectedMissing.count(path)) continue;
    EXPECT_TRUE(eng::Templates::Has(path)) << "\"" << path << "\" (named in src/" << file << ") is not registered";
  }
  for (const auto& [path, issue] : kExpectedMissing)
    EXPECT_FALSE(eng::Templates::Has(path))
        << "\"" << path << "\" is registered now: remove it from the expected-missing list (issue " << issue << ")";
}

}  // namespace
