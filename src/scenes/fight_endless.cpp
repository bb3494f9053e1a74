// The scene "FightEndless": the arena of the normal fight with the endless runner, the field's
// pick-up bounds, the leader's pick-up sensor, skill target and shock wave, and the endless
// interface instead of the main screen.
//
// Object paths other code relies on (besides those of "FightNormal"):
//   "Allwalls/buffwall*"               the pick-ups' turning bounds, tagged "buffwall"
//   "Allwalls/KillBuffS*"              outside the walls: pick-ups that reach them go, "KillBuffS"
//   "PlayerRig/Player/Getbuff"         the leader's pick-up sensor
//   "PlayerRig/Player/SkillShot"       the leader's skill target finder
//   "PlayerRig/Player/killAllmonster"  the shock wave
//   "HeroSystem"                       the chain builder (the chain starts empty)
//   "GamepLevel"                       the runner with its formations "shua1".."shua4"
//   "makeheroAndbuffPosS", "buffController"   the pick-up points and the skill controller
//   "Canvas-UIEndless"                 the endless interface (start screen, panels)
//
// [SECTION] parts   [SECTION] table   [SECTION] registration
#include "scenes/fight_endless.h"
#include "scenes/fight_normal.h"

#include "core/arena.h"
#include "core/containers.h"
#include "core/layers.h"
#include "core/registry.h"
#include "core/run_options.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "bot/autoplay.h"
#include "fight/buff_controller.h"
#include "fight/companion_template.h"
#include "fight/hero_system.h"
#include "fight/leader_rig.h"
#include "fight/player_bullets.h"
#include "monsters/hit_numbers.h"
#include "levels/camera_follow.h"
#include "levels/endless_runner.h"
#include "levels/level_scene.h"
#include "progression/player_profile.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "bot/endless_autoplay.h"
#include "ui/endless/endless_screens.h"
#include "ui/screens/pause_panel.h"

namespace scenes {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] parts
// ---------------------------------------------------------------------------------------------
void Bound(const char* name, const char* tag, eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* parent = FightRegistry::Allwalls_Object.get();
  eng::GameObject* g = eng::CreateGameObject(name, parent ? &parent->transform() : nullptr);
  g->tag = tag;
  g->layer = core::layers::Wall;  // met by pick-ups, not by shots or companions
  g->transform().SetPosition(at);
  auto* c = g->AddComponent<eng::BoxCollider2D>();
  c->isTrigger = true;
  c->size = size;
}

// The walls, a turning band just inside them and a removal band just outside.
void BuildArena() {
  const float w = core::arena::kHalfWidth, h = core::arena::kHalfHeight;
  fight::leaderrig::BuildArenaWalls(w, h);
  const float in = 0.6f, out = 3;
  Bound("buffwallTop", "buffwall", {0, h - in / 2}, {2 * w, in});
  Bound("buffwallBottom", "buffwall", {0, -h + in / 2}, {2 * w, in});
  Bound("buffwallLeft", "buffwall", {-w + in / 2, 0}, {in, 2 * h});
  Bound("buffwallRight", "buffwall", {w - in / 2, 0}, {in, 2 * h});
  Bound("KillBuffSTop", "KillBuffS", {0, h + out}, {2 * w + 2 * out, 2});
  Bound("KillBuffSBottom", "KillBuffS", {0, -h - out}, {2 * w + 2 * out, 2});
  Bound("KillBuffSLeft", "KillBuffS", {-w - out, 0}, {2, 2 * h + 2 * out});
  Bound("KillBuffSRight", "KillBuffS", {w + out, 0}, {2, 2 * h + 2 * out});
}

void BuildLeader() {
  fight::leaderrig::BuildLeaderRig();
  eng::GameObject* leader = FightRegistry::playercq.get();
  if (!leader) return;
  eng::GameObject* sensor = eng::CreateGameObject("Getbuff", &leader->transform());
  sensor->layer = core::layers::Player;
  auto* s = sensor->AddComponent<eng::CircleCollider2D>();
  s->isTrigger = true;
  s->radius = 0.55f;
  eng::GameObject* target = eng::CreateGameObject("SkillShot", &leader->transform());
  target->layer = core::layers::PlayerBullet;
  auto* t = target->AddComponent<eng::CircleCollider2D>();
  t->isTrigger = true;
  target->AddComponent<SkillShot>()->myCircleCollider2D = t;
  fight::buffs::BuildShockWave(&leader->transform());
}

// One of the level grounds under the fight; the follow camera keeps inside its polygon.
void BuildGround() {
  eng::GameObject* holder = eng::Find("===GameBackground===");
  eng::GameObject* ground = eng::Instantiate(levels::BackgroundTemplate(1), eng::Vec2{}, 0,
                                             holder ? &holder->transform() : nullptr);
  if (!ground) return;
  if (auto* bounds = ground->GetComponent<CameraBounds>(); bounds && LeaderCamera::_newCamera)
    LeaderCamera::_newCamera->SetBoundingShape(bounds->WorldPolygon());
}

// The chain builder: the endless chain starts empty; the start companion and every companion
// picked up join it and the leader's trail lays them.
void BuildChain() {
  auto* hs = eng::CreateGameObject("HeroSystem")->AddComponent<HeroSystem>();
  hs->heroTemplate = fight::companions::kHeroTemplate;
  hs->buildFromQueue = false;
}

void BuildAutoplay() {
  if (!core::game::Options().autoplay) return;
  eng::GameObject* g = eng::CreateGameObject("Autoplay");
  g->AddComponent<AutoplayBot>();
  g->AddComponent<EndlessAutoplay>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] table
// ---------------------------------------------------------------------------------------------
const std::vector<ScenePart>& FightEndlessParts() {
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
      {"ground", BuildGround},
      {"endless runner", levels::BuildEndlessRunner},
      {"sound player", BuildSoundPlayer},
      {"interface", ui::endlessui::BuildInterface},
      {"autoplay", BuildAutoplay},
  };
  return parts;
}

void BuildFightEndless() {
  for (const ScenePart& p : FightEndlessParts()) p.build();
  BannerTips::WatchStore();  // the banner tells the player when progress cannot be saved
}

// ---------------------------------------------------------------------------------------------
// [SECTION] registration
// ---------------------------------------------------------------------------------------------
void RegisterFightEndless() {
  fight::buffs::RegisterTemplates();
  ui::endlessui::RegisterTemplates();
  eng::SceneManager::Register("FightEndless", BuildFightEndless);
}

}  // namespace scenes
