// Spawn nodes: presets saved, listed, loaded and deleted, the preset file missing or unreadable,
// nodes removing themselves, the wave import, and the settings box.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor_fixture.h"
#include "editor/placement_tools.h"
#include "editor/spawn_nodes.h"
#include "editor/level_editor.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "levels/level_json.h"
#include "monsters/monster_health.h"

namespace {

// Drives the spawn node tools through an open level editor: shapes placed by clicks, presets
// written to disk and read back, waves imported, settings applied. Nodes act on their monsters
// only as time runs, so the tests let a fraction of a second pass between placing or clearing and
// looking at nodes. Lists are read from the shown rows and presets from the saved file, so both
// the screen and the disk are checked.
class Nodes : public test::EditorScene {
 protected:
  void SetUp() override {
    EditorScene::SetUp();
    Open();
  }
  SpawnNodePresets& Presets() { return *SpawnNodePresets::_spawnNodePresets.get(); }
  // Kind and shape are chosen before the click, because the click places whatever is selected at
  // that moment.
  void PlaceShape(int shape, int kind, eng::Vec2 at) {
    MonsterKindBar::_editMonSpos->Choose(kind);
    FormationEditor::_formationEditor->Choose(shape);
    ClickWorld(at);
  }
  // Joins the number and name of each row in list order, so one comparison covers both the
  // numbering and the sorting. Each child of the list must carry a SpawnNodeBadge.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    eng::RectTransform* list = Presets().presetList.get();
    for (int i = 0; i < list->transform().childCount(); ++i) {
      auto* r = list->transform().GetChild(i)->gameObject().GetComponent<SpawnNodeBadge>();
      out.push_back(r->id->text + " " + r->myTxt->text);
    }
    return out;
  }
};

TEST_F(Nodes, PresetsAreSavedListedLoadedAndDeleted) {
  EXPECT_TRUE(Logged("没有发现节点"));
  EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1) << "no preset file yet: an error, an empty list";

  Set("Shapes/count", "3");
  PlaceShape(editor::kRow, 2, {0, 5});
  PlaceShape(editor::kSingle, 7, {4, -4});  // no node: not part of a preset
  Seconds(0.3);
  Set("Presets/jiedianName", "");
  Presets().Save();
  ASSERT_TRUE(eng::Files::Exists(LevelJson::SpawnNodePresetsPath())) << "the first save creates the file";
  auto saved = LevelJson::GetSpawnNodePresets();
  ASSERT_TRUE(saved && saved->size() == 1u);
  EXPECT_EQ((*saved)[0].name, "没有名字");
  ASSERT_EQ((*saved)[0].nodeStates.size(), 1u);
  // A copy, kept to compare with the positions that loading restores further down.
  const SpawnNodeState row = (*saved)[0].nodeStates[0];
  EXPECT_EQ(row.MonID, 2);
  EXPECT_EQ(row.repeatCount, 1);
  ASSERT_EQ(row.MonsPosS.size(), 3u);

  LevelEditor::ClearPlacedMonsters();
  // Time for the row's node to remove itself, so that the second preset is saved from the grid
  // alone.
  Seconds(0.5);
  PlaceShape(editor::kGrid, 8, {-3, -3});
  Seconds(0.3);
  Set("Presets/jiedianName", "grid");
  Presets().Save();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 grid", "2 没有名字"})) << "a new preset is number 1";
  EXPECT_TRUE(Logged("共保存了:2个,节点"));

  // loading preset 2 puts the row back where it was, under a node with the preset's settings
  LevelEditor::ClearPlacedMonsters();
  Seconds(0.5);
  // Ends any warning the placements raised, so the one seen next comes from Load.
  UnsavedWarning::_unsavedWarning->WarningEnd();
  // Numbers start at 1 and the newest preset comes first: saving the grid pushed the row from 1 to
  // 2.
  Presets().Load(2);
  EXPECT_TRUE(UnsavedWarning::_unsavedWarning->showing());
  ASSERT_EQ(Placed().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Placed()[i]->GetComponent<MonsterHealth>()->id, 2);
    EXPECT_EQ(Placed()[i]->transform().position(), (eng::Vec2{row.MonsPosS[i].x, row.MonsPosS[i].y}));
    EXPECT_NE(Placed()[i]->transform().parent()->gameObject().GetComponent<SpawnNode>(), nullptr);
  }

  Presets().Delete(1);
  // Deleting number 1 moves the later presets up, so the old number 2 is now 1.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 没有名字"}));
  EXPECT_EQ(LevelJson::GetSpawnNodePresets()->size(), 1u);
  Presets().Load(5);  // not in the list
  EXPECT_EQ(Placed().size(), 3u);
}

TEST_F(Nodes, SavingWithNoNodesWritesNothing) {
  PlaceShape(editor::kSingle, 1, {0, 0});
  Seconds(0.3);
  Presets().Save();
  EXPECT_TRUE(Logged("场上未发现节点"));
  // A single monster has no node, so Save stops at the log message and creates no file.
  EXPECT_FALSE(eng::Files::Exists(LevelJson::SpawnNodePresetsPath()));
}

TEST_F(Nodes, AnUnreadablePresetFileIsKeptAside) {
  // JSON cut off after a key, so parsing fails although the file exists.
  ASSERT_TRUE(eng::Files::WriteAtomic(LevelJson::SpawnNodePresetsPath(), "[{\"name\":"));
  Presets().ShowList();
  EXPECT_TRUE(Rows().empty());
  PlaceShape(editor::kColumn, 3, {0, 0});
  Seconds(0.3);
  Presets().Save();
  EXPECT_EQ(LevelJson::GetSpawnNodePresets()->size(), 1u);
  // Saving starts a fresh list with one preset, and the old bytes survive unchanged under the
  // added suffix.
  EXPECT_EQ(eng::Files::ReadAll(LevelJson::SpawnNodePresetsPath() + ".broken"), "[{\"name\":");
}

TEST_F(Nodes, ANodeWhoseMonstersAreAllDeletedGoesWithinAFifthOfASecond) {
  PlaceShape(editor::kRow, 1, {0, 0});
  Seconds(0.3);
  ASSERT_EQ(SpawnNode::All().size(), 1u);
  LevelEditor::ClearPlacedMonsters();
  // Just over the 0.2 seconds a node may take to notice that its monsters are gone.
  Seconds(0.25);
  EXPECT_TRUE(SpawnNode::All().empty());
  // an empty row's node goes the same way
  Set("Shapes/count", "0");
  PlaceShape(editor::kRow, 1, {0, 0});
  // The node exists right after the click even with no monsters; it goes only once time passes.
  EXPECT_EQ(SpawnNode::All().size(), 1u);
  Seconds(0.25);
  EXPECT_TRUE(SpawnNode::All().empty());
}

TEST_F(Nodes, TheWaveImportKeepsEachEntrysOwnSettings) {
  WriteLevel(test::SmallLevel(9, 3));
  Set("Import/level", "");
  Set("Import/bo", "2");
  ClickPath("Import/zhuru");
  EXPECT_TRUE(Logged("输入正确的关卡和波次"));
  Set("Import/level", "9");
  ClickPath("Import/zhuru");
  ASSERT_EQ(Placed().size(), 2u);
  Seconds(0.5);
  const MonsterHealth* a = Placed()[0]->GetComponent<MonsterHealth>();
  const MonsterHealth* b = Placed()[1]->GetComponent<MonsterHealth>();
  // Both entries share id 3 but differ in wait, count and repeat time. Half a second has passed,
  // so a node that spread its own settings would have made them equal by now.
  EXPECT_EQ(a->id, 3);
  EXPECT_FLOAT_EQ(a->WaitTimeS, 1.f);
  EXPECT_EQ(b->id, 3);
  EXPECT_EQ(b->CountS, 2);
  EXPECT_FLOAT_EQ(b->RepeatCountTime, 0.5f);
  EXPECT_EQ(Placed()[1]->transform().position(), (eng::Vec2{-2, 2}));
  EXPECT_FALSE(SpawnNode::All().at(0)->AllEdit);

  // the imported node joins the wave being edited when it is saved
  LevelEditor& sys = *LevelEditor::_sysEditor.get();
  WriteLevel(test::SmallLevel(1, 1));
  Set("SysEditor/inputLevel", "1");
  sys.ReadGuanka();  // loading a level clears the field
  EXPECT_TRUE(Placed().empty());
  Set("SysEditor/inputBo", "1");
  sys.ReadBOButton();
  // The import fields still say level 9, wave 2, so this adds the same two monsters to the wave
  // just read.
  ClickPath("Import/zhuru");
  sys.SaveBoButton();
  int wave1 = 0;
  const auto one = Level(1);
  ASSERT_TRUE(one);
  for (const SpawnEntry& m : one->Mons) wave1 += m.bo_ID == 1;
  // Two imported entries plus the two that wave 1 already held.
  EXPECT_EQ(wave1, 4);

  Set("Import/level", "77");
  ClickPath("Import/zhuru");
  EXPECT_TRUE(Logged("关卡 77 不存在"));
}

TEST_F(Nodes, TheSettingsBoxSetsTheChosenNodeOrMonster) {
  PlaceShape(editor::kRow, 1, {0, 4});
  PlaceShape(editor::kSingle, 2, {0, -4});
  SpawnNodeSettings& box = *SpawnNodeSettings::_settings.get();
  EXPECT_EQ(box.node(), nullptr);
  EXPECT_EQ(box.monster(), Placed().back()) << "the last placement is chosen";
  Set("Settings/waitTime", "2");
  Set("Settings/count", "3");
  Set("Settings/repeatTime", "0.25");
  box.Apply();
  const MonsterHealth* single = Placed().back()->GetComponent<MonsterHealth>();
  EXPECT_FLOAT_EQ(single->WaitTimeS, 2);
  EXPECT_EQ(single->CountS, 3);
  EXPECT_FLOAT_EQ(single->RepeatCountTime, 0.25f);

  ClickWorld(Placed().front()->transform().position());  // a plain click on a badge chooses its node
  ASSERT_NE(box.node(), nullptr);
  Set("Settings/waitTime", "4");
  box.Apply();
  Seconds(0.3);
  // The row's five monsters were placed first, so they are entries 0 to 4. Apply changes the node,
  // and the wait before this loop gives it time to pass the value on.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Placed()[size_t(i)]->GetComponent<MonsterHealth>()->WaitTimeS, 4);
  // The single monster keeps the 2 it was given earlier, because the box now points at the node.
  EXPECT_FLOAT_EQ(single->WaitTimeS, 2);
}

}  // namespace
