// The level panel: creating, loading and saving levels and waves, deleting the last wave, the
// background choice, the read-only editor and a failed save.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "editor/editor_fixture.h"
#include "editor/placement_tools.h"
#include "editor/level_editor.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "levels/level_bounds.h"
#include "levels/level_json.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"

namespace {

// Tests the level panel mostly by filling its fields with Set and calling the button handlers
// directly, which skips pointer and typing input. Sys dereferences the panel's static handle, so a
// test must call Open first.
class LevelPanel : public test::EditorScene {
 protected:
  LevelEditor& Sys() { return *LevelEditor::_sysEditor.get(); }
  void LoadLevel(const std::string& n) {
    Set("SysEditor/inputLevel", n);
    Sys().ReadGuanka();
  }
  void LoadWave(const std::string& b) {
    Set("SysEditor/inputBo", b);
    Sys().ReadBOButton();
  }
  // Keeps the file's order, so tests can compare whole waves and index single entries.
  std::vector<SpawnEntry> Wave(const LevelFileData& d, int w) {
    std::vector<SpawnEntry> out;
    for (const SpawnEntry& m : d.Mons)
      if (m.bo_ID == w) out.push_back(m);
    return out;
  }
};

// A new level lives in the editor with two empty waves (the second after the default wait,
// inside the runner's bound) and is written only when a wave of it is saved.
TEST_F(LevelPanel, TheHighestLevelPlusOneIsMadeInTheEditorAndWrittenOnlyWhenSaved) {
  for (int n = 1; n <= 3; ++n) WriteLevel(test::SmallLevel(n, 2));
  Open();
  EXPECT_EQ(TextOf("SysEditor/maxLevel"), "最大关卡:3");
  LoadLevel("4");
  EXPECT_TRUE(Logged("执行新建关卡逻辑"));
  EXPECT_FALSE(Level(4)) << "no file before the designer saves";
  // Stops here when no level is loaded, since the comparison below dereferences levelData.
  ASSERT_TRUE(Sys().levelData);
  LevelFileData want;
  want.lv = 4;
  want.beijing = 1;
  want.lv_bo = {0.1f, editor::kDefaultWaveWait};
  EXPECT_EQ(*Sys().levelData, want) << "no placeholder monster";
  EXPECT_LE(editor::kDefaultWaveWait, levels::LevelBounds{}.maxSeconds);
  EXPECT_EQ(TextOf("SysEditor/maxLevel"), "最大关卡:3");
  EXPECT_EQ(TextOf("SysEditor/nowLevel"), "当前关卡:4");
  EXPECT_EQ(TextOf("SysEditor/nowleve2"), "4");
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:2");
  EXPECT_EQ(Sys().selectLevel, 4);
  // deleting a wave of the unsaved level writes nothing either
  Sys().DelBoButton();
  EXPECT_FALSE(Level(4));
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:1");
  // saving wave 1 writes the level
  LoadWave("1");
  // Places kind 3 straight at (1, 2), without a click or a chosen shape.
  editor::PlaceMonster(3, {1, 2});
  Sys().SaveBoButton();
  auto d = Level(4);
  ASSERT_TRUE(d);
  // The second wave was deleted before the save, so just the first wave's 0.1 s wait reaches the
  // file.
  EXPECT_EQ(d->lv_bo, std::vector<float>{0.1f});
  ASSERT_EQ(d->Mons.size(), 1u);
  EXPECT_EQ(d->Mons[0].MonID, 3);
  EXPECT_EQ(TextOf("SysEditor/maxLevel"), "最大关卡:4");
}

// With level 1 alone on disk, 2 would be the next new level, so 7 is too high. Zero and negative
// numbers share one message, and 99999999999, which does not fit a 32-bit int, is reported like 7.
// A refused number leaves no level selected.
TEST_F(LevelPanel, LevelNumbersOutsideTheLevelsAreRefused) {
  WriteLevel(test::SmallLevel(1, 1));
  Open();
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"", "关卡输入为空"},        {"7", "超出最大关卡数"},         {"0", "别瞎几把填了????"},
      {"-3", "别瞎几把填了????"}, {"99999999999", "超出最大关卡数"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Drops the lines of the previous case, as two cases expect the same text and an old line
    // could satisfy the check.
    eng::Log::ClearCapture();
    LoadLevel(c.typed);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(Sys().selectLevel, 0);
    EXPECT_FALSE(Sys().levelData);
  }
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/Datas")) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"Lv1.txt"}) << "no input names another file";
}

TEST_F(LevelPanel, WaveNumbersLoadAddOrAreRefused) {
  WriteLevel(test::SmallLevel(1, 2));
  Open();
  LoadLevel("1");
  ASSERT_EQ(Sys().selectLevel, 1);

  LoadWave("2");
  EXPECT_EQ(TextOf("SysEditor/nowBO"), "当前波次:2");
  EXPECT_EQ(TextOf("SysEditor/inputTime"), "等待时间:20");
  ASSERT_EQ(Placed().size(), 2u);
  // Index 1 is the second entry SmallLevel gives wave 2: kind 3 at (-2, 2), waiting 1 s, with a
  // count of 2 spaced 0.5 s apart.
  const MonsterHealth* hp = Placed()[1]->GetComponent<MonsterHealth>();
  EXPECT_EQ(hp->id, 3);
  EXPECT_EQ(hp->CountS, 2);
  EXPECT_FLOAT_EQ(hp->WaitTimeS, 1.f);
  EXPECT_FLOAT_EQ(hp->RepeatCountTime, 0.5f);
  EXPECT_EQ(Placed()[1]->transform().position(), (eng::Vec2{-2, 2}));

  // The cases run in order on one loaded level: 3 and then 4 each add the next wave, so the size
  // grows from 2 to 4. The number 9 skips past the next free wave, 5, and is refused like 0 and
  // the empty input, leaving the size at 4.
  const struct {
    const char* typed;
    const char* time;
    const char* line;
    size_t waves;
  } cases[] = {
      {"3", "", "新建波次,等待时间默认20", 3},
      {"4", "12.5", "新建波次,等待时间12.5", 4},
      {"9", "", "超出最大波数", 4},
      {"0", "", "别瞎几把填了????", 4},
      {"", "", "关卡未输入,或波次未输入", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    eng::Log::ClearCapture();
    Set("SysEditor/inputTxtTime", c.time);
    LoadWave(c.typed);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(Sys().levelData->lv_bo.size(), c.waves);
  }
  // The first two waits come from SmallLevel, the third is the default for an empty time field,
  // and the last is the typed 12.5.
  EXPECT_EQ(Sys().levelData->lv_bo, (std::vector<float>{0.f, 20.f, editor::kDefaultWaveWait, 12.5f}));
  EXPECT_EQ(Level(1)->lv_bo.size(), 2u) << "new waves are written when saved";
  EXPECT_EQ(Placed().size(), 2u) << "a new wave leaves the monsters on screen";
}

TEST_F(LevelPanel, SavingAWaveRewritesOnlyItsOwnEntries) {
  WriteLevel(test::SmallLevel(1, 3));
  // Read back from disk rather than built again, so waves 1 and 3 are compared with what the file
  // really held.
  const LevelFileData before = *Level(1);
  Open();
  LoadLevel("1");

  // an emptied wave 2 loses all its entries
  LoadWave("2");
  LevelEditor::ClearPlacedMonsters();
  Frames(1);
  Sys().SaveBoButton();
  // No wait was typed, so the save falls back to 20 and says so.
  EXPECT_TRUE(Logged("检测你没有输入等待时间,自动设置为20"));
  EXPECT_TRUE(Logged("第 1 关,背景:0, 第 2 波,共加入 0  只怪"));
  LevelFileData after = *Level(1);
  EXPECT_TRUE(Wave(after, 2).empty());
  EXPECT_EQ(Wave(after, 1), Wave(before, 1));
  EXPECT_EQ(Wave(after, 3), Wave(before, 3));

  // wave 1 gets one monster more: its two entries and the new one, with the typed values
  LoadWave("1");
  editor::PlaceMonster(7, {4, 5});
  Set("SysEditor/inputTxtTime", "3.5");
  Set("SysEditor/inputWarring", "3");
  Sys().SaveBoButton();
  EXPECT_TRUE(Logged("警告波为: 3"));
  after = *Level(1);
  ASSERT_EQ(Wave(after, 1).size(), 3u);
  // The new monster comes after the two loaded ones: wave 1, kind 7, no wait, at (4, 5). Its count
  // is 1, where SmallLevel's own first entry has 0.
  EXPECT_EQ(Wave(after, 1)[2], (SpawnEntry{1, 7, 0, 0.f, 4.f, 5.f, 1, 0.f}));
  EXPECT_EQ(after.lv_bo[0], 3.5f);
  EXPECT_EQ(after.warningWave, 3);
  EXPECT_EQ(Wave(after, 3), Wave(before, 3));
}

TEST_F(LevelPanel, TheBackgroundReachesTheFileOnlyAtAWaveSave) {
  WriteLevel(test::SmallLevel(1, 1));
  Open();
  LoadLevel("1");
  ASSERT_TRUE(Sys().nowBackGround);
  EXPECT_EQ(Sys().nowBackGround->name, "Background0(Clone)");
  ClickPath("SysEditor/BackGround2");
  // The click swaps the background object and the static choice at once, while the file keeps
  // SmallLevel's 0 until SaveBoButton runs.
  EXPECT_EQ(Sys().nowBackGround->name, "Background2(Clone)");
  EXPECT_EQ(LevelEditor::beijing, 2);
  EXPECT_EQ(Level(1)->beijing, 0);
  LoadWave("1");
  Sys().SaveBoButton();
  EXPECT_EQ(Level(1)->beijing, 2);
}

// A level without waves stays as it is and logs a line. For a level already on disk the deletion
// is written at once, with no wave save, and the wave selection falls back to 0; a level that was
// never saved gets no file from it.
TEST_F(LevelPanel, DeletingTheLastWave) {
  LevelFileData empty;
  empty.lv = 1;
  WriteLevel(empty);
  WriteLevel(test::SmallLevel(2, 2));
  Open();
  LoadLevel("1");
  Sys().DelBoButton();
  EXPECT_TRUE(Logged("没有了,删不动了"));
  EXPECT_EQ(*Level(1), empty);

  LoadLevel("2");
  LoadWave("2");
  Sys().DelBoButton();
  const LevelFileData d = *Level(2);
  EXPECT_EQ(d.lv_bo.size(), 1u);
  EXPECT_TRUE(Wave(d, 2).empty());
  EXPECT_EQ(Wave(d, 1).size(), 2u);
  EXPECT_EQ(Sys().selectBO, 0);
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:1");
}

TEST_F(LevelPanel, PlacedMonstersStandStill) {
  WriteLevel(test::SmallLevel(1, 1));
  Open();
  LoadLevel("1");
  LoadWave("1");
  ASSERT_FALSE(Placed().empty());
  std::vector<eng::Vec2> at;
  for (eng::GameObject* g : Placed()) at.push_back(g->transform().position());
  // Three seconds would let an active monster walk off; the exact position comparison works
  // because the movement component is present but disabled.
  Seconds(3);
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(Placed()[i]->transform().position(), at[i]);
    EXPECT_FALSE(Placed()[i]->GetComponent<MonsterMovement>()->isActiveAndEnabled());
  }
}

TEST_F(LevelPanel, WithoutDevTheEditorOnlyShowsLevels) {
  Open(false);  // the shipped levels, read as resources
  EXPECT_TRUE(Logged(editor::kReadOnlyNotice));
  const std::string max = TextOf("SysEditor/maxLevel");
  EXPECT_NE(max, "最大关卡:0");
  // Taken from the loaded scene, so the test does not depend on how many levels are shipped.
  const int highest = LevelEditor::nowMaxLevel;
  LoadLevel("1");
  EXPECT_EQ(TextOf("SysEditor/nowLevel"), "当前关卡:1");
  LoadWave("1");
  EXPECT_FALSE(Placed().empty());
  // Opening already logged the read-only notice, so the capture is cleared to prove that the save
  // logs it again.
  eng::Log::ClearCapture();
  Sys().SaveBoButton();
  EXPECT_TRUE(Logged(editor::kReadOnlyNotice));
  EXPECT_FALSE(Logged("第 1 关,背景:0, 第 1 波,共加入 " + std::to_string(Placed().size()) + "  只怪"));
  eng::Log::ClearCapture();
  LoadLevel(std::to_string(highest + 1));
  EXPECT_TRUE(Logged(editor::kReadOnlyNotice));
  // Refusing the new level also drops level 1, which was loaded before.
  EXPECT_FALSE(Sys().levelData);
}

// Spaces around a number are accepted, but the rest must be the number: "1.5" and "5a" give
// nothing instead of 1 and 5. 99999999999 is beyond a 32-bit int. The float parser also refuses
// "inf" and "nan", which the standard conversions accept.
TEST(LevelPanelInputs, NumbersAreWholeNumbersOrNothing) {
  EXPECT_EQ(editor::ParseInt(" 51 "), 51);
  EXPECT_EQ(editor::ParseInt("-3"), -3);
  for (const char* bad : {"", " ", "../1", "1.5", "5a", "99999999999", "0x10"}) EXPECT_FALSE(editor::ParseInt(bad)) << bad;
  EXPECT_EQ(editor::ParseFloat("0.1"), 0.1f);
  for (const char* bad : {"", "abc", "1..2", "inf", "nan"}) EXPECT_FALSE(editor::ParseFloat(bad)) << bad;
}

TEST_F(LevelPanel, AFailedSaveIsAnErrorAndKeepsTheFile) {
  WriteLevel(test::SmallLevel(1, 1));
  const LevelFileData before = *Level(1);
  Open();
  LoadLevel("1");
  LoadWave("1");
  // Empties the wave so that a save that went through would change the file and fail the last
  // comparison.
  LevelEditor::ClearPlacedMonsters();
  Frames(1);
  // the temporary file cannot be written: no file may grow past 0 bytes while saving
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Lowers the soft limit and keeps the hard one, since a process without privileges could not
  // raise a lowered hard limit again.
  const rlimit none{0, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  Sys().SaveBoButton();
  // Restored before the checks, so that later file writes, such as test output, are not cut off.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_FALSE(Logged("第 1 关,背景:0, 第 1 波,共加入 0  只怪"));
  EXPECT_EQ(*Level(1), before);
}

}  // namespace
