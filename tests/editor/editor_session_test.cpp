// The editor's end-to-end test: a scripted designer session through the real panels, driven by
// pointer presses, typed text and keys. It creates level 51, places a grid and a ring, sets the
// spawn settings, saves wave 1, adds wave 2, saves a preset and loads it back, plays the level
// and finds the level's monsters in the fight.
//
// With SWARMTAIL_EDITOR_SHOT=FILE.png it also saves a picture of the editor after the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/registry.h"
#include "editor/editor_fixture.h"
#include "editor/placement_tools.h"
#include "editor/spawn_nodes.h"
#include "editor/level_editor.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "engine/window.h"
#include "levels/level_json.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "progression/money_controller.h"
#include "progression/normal_level_store.h"
#include "ui/screens/ui_main_normal.h"

namespace {

namespace fs = std::filesystem;

class EditorSession : public test::EditorScene {
 protected:
  void SetUp() override {
    EditorScene::SetUp();
    // the shipped levels, so the next level is 51
    fs::create_directories(dir + "/Datas");
    for (int n = 1; n <= 50; ++n)
      fs::copy_file(std::string(SWARMTAIL_SOURCE_DATA) + "/Datas/Lv" + std::to_string(n) + ".txt",
                    dir + "/Datas/Lv" + std::to_string(n) + ".txt");
  }
};

TEST_F(EditorSession, CreatesPlacesSavesAndPlaysLevel51) {
  const char* shot = std::getenv("SWARMTAIL_EDITOR_SHOT");
  if (shot) {
    ASSERT_TRUE(eng::Display::OpenHeadless(540, 960));
  }
  Open();
  EXPECT_EQ(TextOf("SysEditor/maxLevel"), "最大关卡:50");

  // level 51 is new: made in the editor with two empty waves, written only once saved
  Type("SysEditor/inputLevel", "51");
  ClickPath("SysEditor/readGuanka");
  EXPECT_TRUE(Logged("执行新建关卡逻辑"));
  EXPECT_EQ(TextOf("SysEditor/nowLevel"), "当前关卡:51");
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:2");
  EXPECT_FALSE(LevelJson::IsExistLevelData(51)) << "nothing is written before the designer saves";

  Type("SysEditor/inputBo", "1");
  ClickPath("SysEditor/readBO");
  EXPECT_EQ(TextOf("SysEditor/nowBO"), "当前波次:1");
  EXPECT_TRUE(Placed().empty()) << "no placeholder monster";

  // a 3 x 3 grid of kind 3 and a ring of kind 5
  ClickPath("Kinds/b3");
  Type("Shapes/interval", "1.4");
  Key("p");
  ClickWorld({-3, 8});
  EXPECT_EQ(PlacedOfKind(3), 9);
  ClickPath("Kinds/b5");
  Key("[");
  ClickWorld({2, -5});
  EXPECT_EQ(PlacedOfKind(5), 12);
  EXPECT_TRUE(UnsavedWarning::_unsavedWarning->showing()) << "placing shows the unsaved-changes warning";

  // the ring's node is chosen: two copies each, the first after 1.5 s, then every 0.5 s
  Type("Settings/waitTime", "1.5");
  Type("Settings/count", "2");
  Type("Settings/repeatTime", "0.5");
  ClickPath("Settings/apply");
  Seconds(0.5);  // the node pushes its settings to its monsters
  for (eng::GameObject* g : Placed()) {
    const MonsterHealth* hp = g->GetComponent<MonsterHealth>();
    if (hp->id != 5) continue;
    EXPECT_FLOAT_EQ(hp->WaitTimeS, 1.5f);
    EXPECT_EQ(hp->CountS, 2);
    EXPECT_FLOAT_EQ(hp->RepeatCountTime, 0.5f);
  }

  ClickPath("SysEditor/saveBo");
  EXPECT_TRUE(Logged("第 51 关,背景:1, 第 1 波,共加入 21  只怪"));
  EXPECT_EQ(TextOf("SysEditor/maxLevel"), "最大关卡:51") << "saved, the level counts";
  EXPECT_FALSE(UnsavedWarning::_unsavedWarning->showing());
  if (shot) {
    Frames(2);
    EXPECT_TRUE(eng::Display::SaveScreenshot(shot));
    eng::Display::Close();
  }
  auto saved = LevelJson::GetLevelData(51);
  ASSERT_TRUE(saved);
  int wave1 = 0;
  for (const SpawnEntry& m : saved->Mons) wave1 += m.bo_ID == 1;
  EXPECT_EQ(wave1, 21);

  // a preset of the scene's nodes (the grid and the ring)
  Type("Presets/jiedianName", "bot");
  ClickPath("Presets/SaveJiedianButton");
  auto presets = LevelJson::GetSpawnNodePresets();
  ASSERT_TRUE(presets && presets->size() == 1u);
  EXPECT_EQ(presets->front().name, "bot");
  ASSERT_EQ(presets->front().nodeStates.size(), 2u);
  EXPECT_TRUE(Logged("共保存了:1个,节点"));

  // the new level's empty wave 2 goes, and comes back as a new wave waiting 20 s at most
  ClickPath("SysEditor/delBo");
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:1");
  EXPECT_TRUE(Placed().empty()) << "the level is loaded again";
  Type("SysEditor/inputBo", "2");
  Type("SysEditor/inputTxtTime", "20");
  ClickPath("SysEditor/readBO");
  EXPECT_TRUE(Logged("新建波次,等待时间20"));
  EXPECT_EQ(TextOf("SysEditor/maxBO"), "总共波数:2");

  // the preset, loaded back into the scene, becomes wave 2
  ClickPath("Presets/List/Content/JiedianRow(Clone)/Loadjiedian");
  EXPECT_EQ(PlacedOfKind(3), 9);
  EXPECT_EQ(PlacedOfKind(5), 12);
  ClickPath("SysEditor/saveBo");
  EXPECT_TRUE(Logged("第 51 关,背景:1, 第 2 波,共加入 21  只怪"));
  saved = LevelJson::GetLevelData(51);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->lv_bo, (std::vector<float>{0.1f, 20.f}));

  // play it: the played level is 51, the player's stored progress stays where it was
  eng::Prefs::SetInt("普通过关", 7);
  const int gold = MoneyController::AllGold();
  ClickPath("SysEditor/testThisLevel");
  Frames(3);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "FightNormal");
  EXPECT_EQ(eng::Prefs::GetInt("普通过关"), 7);
  EXPECT_EQ(NormalGameLevel::Level(), 51);
  Seconds(1.5);
  UiMainNormal* main = UiMainNormal::_uiMain.get();
  ASSERT_NE(main, nullptr);
  eng::GameObject* logo = main->UI_logo_Image.get();
  ASSERT_NE(logo, nullptr);
  eng::Button* start = logo->GetComponent<StartPanel>()->startButton.get();
  ASSERT_NE(start, nullptr);
  const eng::Rect r = start->GetComponent<eng::RectTransform>()->worldBounds();
  Click({r.x + r.w / 2, r.y + r.h / 2});

  // every spawn of wave 1 comes where it was placed
  std::multiset<std::pair<int, std::pair<int, int>>> expected, seen;
  auto key = [](int kind, float x, float y) {
    return std::make_pair(kind, std::make_pair(int(std::lround(x * 100)), int(std::lround(y * 100))));
  };
  for (const SpawnEntry& m : saved->Mons)
    if (m.bo_ID == 1) {
      for (int c = 0; c < std::max(1, m.repeatCount); ++c) expected.insert(key(m.MonID, m.x, m.y));
    }
  // each monster once, known by its generation-checked identity: a new monster may take a
  // dead one's memory (and its slot), never its identity
  std::set<uint64_t> known;
  for (int f = 0; f < 60 * 9; ++f) {
    Frames(1);
    eng::GameObject* box = FightRegistry::AllmonsterS_Object.get();
    if (!box) continue;
    for (MonsterHealth* hp : box->GetComponentsInChildren<MonsterHealth>(false)) {
      if (!known.insert(hp->instanceId()).second) continue;
      const eng::Vec2 p = hp->transform().position();
      seen.insert(key(hp->id, p.x, p.y));
    }
  }
  // (wave 2 repeats the same spots: it may have begun too)
  EXPECT_TRUE(std::includes(seen.begin(), seen.end(), expected.begin(), expected.end()))
      << expected.size() << " spawns expected, " << seen.size() << " seen";

  // passing the test level moves the play on in memory; the store keeps the player's level and
  // balances
  NormalGameLevel::_NormalGameLevel->StopXIECHENG();
  NormalGameLevel::_NormalGameLevel->InTheLevel = false;
  main->PassLevel();
  Frames(2);
  EXPECT_EQ(NormalGameLevel::Level(), 52);
  EXPECT_EQ(eng::Prefs::GetInt("普通过关"), 7);
  EXPECT_EQ(MoneyController::AllGold(), gold);
  // back in the editor the test play is over: the game reads the stored level again
  eng::SceneManager::LoadScene("EditScene");
  Frames(2);
  EXPECT_FALSE(progression::testplay::Active());
  EXPECT_EQ(NormalGameLevel::Level(), 7);
}

}  // namespace
