// The level file migration from the "old" folder to the "new" one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "editor/editor_fixture.h"
#include "editor/level_editor.h"
#include "editor/level_file_migration.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "levels/level_json.h"

namespace {

// Drives the migration tool on level files made by the test: Old fills the source folder, Run
// presses the button and waits, and Folder reads a folder back for comparison. Tool and Run need
// an opened scene.
class Migration : public test::EditorScene {
 protected:
  LevelFileMigration& Tool() { return *eng::Find("EditorCanvas/Migration")->GetComponent<LevelFileMigration>(); }
  // The file number n and the number stored inside may differ, which lets a test see whether the
  // tool rewrites the inner one.
  void Old(int n, int lvInside) {
    LevelFileData d = test::SmallLevel(lvInside, 1);
    ASSERT_TRUE(eng::Files::WriteAtomic(LevelJson::OldLevelPath(n), levels::ToJson(d)));
  }
  // Runs the tool to its end.
  void Run(const std::string& add, const std::string& jian) {
    Set("Migration/add", add);
    Set("Migration/jian", jian);
    ClickPath("Migration/button");
    // The tool works across frames; the cap of 6000 turns a run that never finishes into a failure
    // instead of a hang.
    for (int i = 0; i < 6000 && Tool().running(); ++i) Frames(1);
    ASSERT_FALSE(Tool().running());
  }
  // The levels of a folder: file number -> the number inside.
  std::map<int, int> Folder(const std::string& name) {
    std::map<int, int> out;
    const std::string path = dir + "/Datas/" + name;
    // A folder that was never created counts as empty.
    if (!std::filesystem::exists(path)) return out;
    for (const auto& e : std::filesystem::directory_iterator(path)) {
      const std::string f = e.path().filename().string();
      if (!f.starts_with("Lv") || !f.ends_with(".txt")) continue;
      // Cuts "Lv" (2 characters) and ".txt" (4): "Lv12.txt" has 8, so 2 characters remain, "12".
      const int n = std::stoi(f.substr(2, f.size() - 6));
      auto d = levels::LevelFromJson(*eng::Files::ReadAll(e.path().string()), f);
      // A file that does not parse is listed as -1, so it shows up in the comparison.
      out[n] = d ? d->lv : -1;
    }
    return out;
  }
};

TEST_F(Migration, MovesEachLevelUnderItsShiftedNumber) {
  // The new number is the old one plus both fields, an empty field adding nothing: with 5 and -2,
  // level 3 becomes 6 and level 7 becomes 10.
  const struct {
    const char* add;
    const char* jian;
    std::map<int, int> moved;  // new folder afterwards
    std::map<int, int> left;   // old folder afterwards
  } cases[] = {
      {"", "", {{3, 3}, {7, 7}}, {{0, 0}, {501, 501}}},
      {"5", "", {{8, 8}, {12, 12}}, {{0, 0}, {501, 501}}},
      {"5", "-2", {{6, 6}, {10, 10}}, {{0, 0}, {501, 501}}},
      {"", "-4", {{3, 3}}, {{0, 0}, {3, 99}, {501, 501}}},  // 3 - 4 is below 1: skipped, kept as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.add) + " / " + c.jian);
    // Clears what the previous case moved; its files would otherwise block destinations or add to
    // the counts.
    std::filesystem::remove_all(dir + "/Datas");
    Open();
    Old(3, 99);  // the number inside is rewritten to the file's new number
    Old(7, 7);
    Old(0, 0);    // outside 1..500: never touched
    Old(501, 501);
    eng::Log::ClearCapture();
    Run(c.add, c.jian);
    EXPECT_EQ(Folder("new"), c.moved);
    EXPECT_EQ(Folder("old"), c.left);
  }
  // The capture is cleared in each case, so these checks see the last one, where 7 - 4 gives 3.
  EXPECT_TRUE(Logged("执行关卡:7  到:3"));
  EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1) << "the skipped level is an error";
}

TEST_F(Migration, AnExistingDestinationIsNeverOverwritten) {
  Open();
  Old(4, 4);
  Old(6, 6);
  // Level 4 shifted by 1 meets this file, whose inner 55 shows afterwards that it was kept. Level
  // 6 still moves to 7, so one collision does not stop the run.
  ASSERT_TRUE(eng::Files::WriteAtomic(LevelJson::NewLevelPath(5), levels::ToJson(test::SmallLevel(55, 2))));
  Run("1", "");
  EXPECT_EQ(Folder("new"), (std::map<int, int>{{5, 55}, {7, 7}}));
  EXPECT_EQ(Folder("old"), (std::map<int, int>{{4, 4}}));
  EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_EQ(Tool().moved(), 1);
}

TEST_F(Migration, APressWhileRunningStartsNothingMore) {
  Open();
  for (int n = 1; n <= 5; ++n) Old(n, n);
  Set("Migration/add", "10");
  ClickPath("Migration/button");
  // The second press proves something only if the first run is still going.
  ASSERT_TRUE(Tool().running());
  ClickPath("Migration/button");
  for (int i = 0; i < 6000 && Tool().running(); ++i) Frames(1);
  EXPECT_EQ(Folder("new").size(), 5u);
  // Levels 1 to 5 shifted by 10 start at 11; a second shift would show up here.
  EXPECT_EQ(Folder("new").begin()->first, 11);
}

TEST_F(Migration, OutsideADevelopmentRunItIsRefused) {
  Open(false);
  ClickPath("Migration/button");
  EXPECT_FALSE(Tool().running());
  EXPECT_TRUE(Logged(editor::kReadOnlyNotice));
}

}  // namespace
