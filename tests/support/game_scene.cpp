/*
 * Brings the state that outlives a single test to a known start before the game's real scenes run,
 * and clears it again afterwards. The base fixture's SetUp goes first and its TearDown last, so
 * the world reset encloses everything done here.
 */
#include "support/game_scene.h"

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "core/run_options.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "fight/hero_system.h"
#include "levels/level_json.h"
#include "progression/skill_info_manager.h"

namespace test {

void GameScene::SetUp() {
  Headless::SetUp();
  core::fightreg::RestoreDefaults();
  HeroSystem::_me.reset();
  eng::Prefs::OpenInMemory();
  eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
  SnakeInfoManager::ResetInstance();
  SkillInfoManager::Reset();
  core::game::SetRunOptions({});
  game::RegisterAll();
}

void GameScene::TearDown() {
  LevelJson::SetDataFolder("");
  core::game::SetRunOptions({});
  SnakeInfoManager::ResetInstance();
  SkillInfoManager::Reset();
  core::fightreg::RestoreDefaults();
  // The time scale is static, so a test that changed it must not pass it on to the next.
  eng::Time::timeScale = 1;
  Headless::TearDown();
}

}  // namespace test
