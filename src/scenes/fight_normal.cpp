// The scene "FightNormal". Each part builds one clearly separated piece of the scene; an area
// that adds to the scene adds one function here and one row to the parts table, in the place
// where its objects must exist (later parts can find earlier parts' objects by path).
//
// Object paths other code relies on:
//   "eventhings"                       the registry component (per-frame leader position)
//   "AllbulletS", "AllmonsterS", "AllotherS", "Allwalls", "AllHeroS"   the containers
//   "Allwalls/Wall*"                   the arena walls, tagged "airwall"
//   "PlayerRig/Player"                 the leader (`move`; registry `playercq`), tagged "Player"
//   "PlayerRig/Player/followPos", ".../myhitMon", ".../myAttMon"
//   "HeroSystem"                       the chain builder
//   "Main Camera"                      the fight camera (tagged "MainCamera"), levels/level_scene.h
//   "VexSystem"                        the player profile
//
// [SECTION] parts   [SECTION] table   [SECTION] registration
#include "scenes/fight_normal.h"

#include "core/run_options.h"
#include "core/containers.h"
#include "core/registry.h"
#include "engine/runtime.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "bot/autoplay.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "bot/flow_autoplay.h"
#include "ui/screens/pause_panel.h"
#include "ui/screens/finished_game.h"
#include "ui/screens/game_over.h"
#include "ui/hud/joystick.h"
#include "ui/screens/settlement.h"
#include "ui/collection/reward_panels.h"
#include "ui/collection/bug_map.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/mini_fight.h"
#include "ui/collection/lucky_screen.h"
#include "ui/screens/lucky_showcase.h"
#include "bot/lucky_autoplay.h"
#include "fight/companion_template.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "fight/leader_rig.h"
#include "monsters/hit_numbers.h"
#include "levels/level_scene.h"
#include "levels/normal_game_level.h"
#include "progression/player_profile.h"

namespace scenes {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] parts
// ---------------------------------------------------------------------------------------------
void BuildArena() { fight::leaderrig::BuildArenaWalls(kArenaHalfWidth, kArenaHalfHeight); }

void BuildLeader() { fight::leaderrig::BuildLeaderRig(); }

void BuildChain() {
  auto* hs = eng::CreateGameObject("HeroSystem")->AddComponent<HeroSystem>();
  hs->heroTemplate = fight::companions::kHeroTemplate;
}


void BuildAutoplay() {
  if (!core::game::Options().autoplay) return;
  eng::GameObject* g = eng::CreateGameObject("Autoplay");
  g->AddComponent<AutoplayBot>();
  g->AddComponent<FlowAutoplay>();
  g->AddComponent<LuckyAutoplay>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] parts both fight scenes share
// ---------------------------------------------------------------------------------------------
void BuildRegistry() { eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>(); }

// The player profile: stored defaults, stamina, the online clock and the version check.
void BuildProfile() { eng::CreateGameObject("VexSystem")->AddComponent<PlayerProfile>(); }

void BuildContainers() {
  eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
  eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject("AllotherS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject("Allwalls")->AddComponent<WallContainer>();
  eng::CreateGameObject("AllHeroS")->AddComponent<CompanionContainer>();
}

// The sound player and the steering settings applied at scene start.
void BuildSoundPlayer() {
  eng::GameObject* g = eng::CreateGameObject("Audio_Controller");
  g->AddComponent<AudioController>();
  g->AddComponent<ApplyStoredSteering>();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] table
// ---------------------------------------------------------------------------------------------
const std::vector<ScenePart>& FightNormalParts() {
  static const std::vector<ScenePart> parts = {
      {"registry", BuildRegistry},
      {"profile", BuildProfile},
      {"containers", BuildContainers},
      {"arena", BuildArena},
      {"leader", BuildLeader},
      {"chain", BuildChain},
      {"tables", levels::BuildTables},
      {"background holder", levels::BuildBackgroundHolder},
      {"fight camera", levels::BuildFightCamera},
      {"hit numbers", monsters::BuildHitNumbers},
      {"level runner", levels::BuildLevelRunner},
      {"sound player", BuildSoundPlayer},
      {"main screen", ui::mainscreen::BuildMainScreen},
      {"battle preview", ui::minifight::BuildSceneObjects},
      {"lucky-draw showcase", ui::luckyscreen::BuildShowcase},
      {"autoplay", BuildAutoplay},
  };
  return parts;
}

void BuildFightNormal() {
  for (const ScenePart& p : FightNormalParts()) p.build();
  BannerTips::WatchStore();  // the banner tells the player when progress cannot be saved
}

// ---------------------------------------------------------------------------------------------
// [SECTION] registration
// ---------------------------------------------------------------------------------------------
void RegisterFightNormal() {
  fight::leaderrig::RegisterTemplates();
  ui::joystickui::RegisterCanvas(ui::joystickui::kCanvasTemplate);
  fight::companions::RegisterTemplate(fight::leaderrig::kEffectTemplate);
  fight::companions::RegisterPickupTemplate();
  levels::RegisterTemplates();
  ui::mainscreen::RegisterTemplates();
  ui::pausepanel::RegisterTemplates();
  ui::finishedgame::RegisterTemplates();
  ui::gameover::RegisterTemplates();
  ui::settlement::RegisterTemplates();
  ui::bugfigure::RegisterTemplates();
  ui::minifight::RegisterTemplates();
  ui::luckyscreen::RegisterTemplates();
  ui::rewardpanels::RegisterTemplates();
  ui::bugmap::RegisterTemplates();
  eng::SceneManager::Register("FightNormal", BuildFightNormal);
}

}  // namespace scenes
