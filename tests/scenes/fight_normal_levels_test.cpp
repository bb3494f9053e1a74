// The levels' parts inside the real fight scene.
#include <gtest/gtest.h>

#include "boot.h"
#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "core/fight_tables.h"
#include "levels/camera_follow.h"
#include "levels/fight_camera.h"
#include "ui/screens/ui_main_normal.h"
#include "levels/normal_game_level.h"
#include "support/headless.h"

namespace {

class LevelScene : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    core::fightreg::RestoreDefaults();
    game::RegisterAll();
  }
  void TearDown() override {
    test::Headless::TearDown();
    core::fightreg::RestoreDefaults();
  }
};

TEST_F(LevelScene, TheFightSceneRunsTheStoredLevel) {
  eng::Prefs::SetInt("普通过关", 11);
  eng::SceneManager::LoadScene("FightNormal");
  NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->thisLevel.lv, 11);
  EXPECT_EQ(runner->MonS.size(), 8u);
  // level 11 stands on the night grove, whose polygon now bounds the camera
  ASSERT_TRUE(runner->nowBG);
  EXPECT_EQ(runner->nowBG->name, "Background2(Clone)");
  EXPECT_EQ(runner->nowBG->transform().parent(), &eng::Find("===GameBackground===")->transform());
  ASSERT_TRUE(LeaderCamera::_newCamera);
  EXPECT_EQ(LeaderCamera::_newCamera->boundingShape().size(), 8u);
  ASSERT_TRUE(FightCamera::_fightCamera);
  EXPECT_EQ(eng::Camera::main(), FightCamera::_fightCamera->camera());
  EXPECT_GT(FightTables::GetMonsterHP(11, 1).hp, 0);  // the tables are read

  // the main screen waits for the player's start
  EXPECT_FALSE(runner->InTheLevel);
  ASSERT_TRUE(UiMainNormal::_uiMain);
  UiMainNormal::_uiMain->StartGame();
  EXPECT_TRUE(runner->InTheLevel);
  Seconds(3.1);
  EXPECT_EQ(runner->boci, 1);
  Seconds(1.5);
  EXPECT_GT(NormalGameLevel::CountMonsters(), 0);
  // the camera keeps its view inside the background
  const eng::Rect view = eng::Camera::main()->WorldBounds();
  EXPECT_GE(view.x, -11.01f);
  EXPECT_LE(view.x + view.w, 11.01f);
  EXPECT_GE(view.y, -17.01f);
  EXPECT_LE(view.y + view.h, 17.01f);
}

}  // namespace
