/*
 * Builds the levels' objects of the fight scene in code and registers the templates they are
 * instantiated from. The order of calls counts: the runner loads its level while it is being
 * built, so the templates must be registered by then, and the follow camera must exist to be given
 * the background's bounds. Starting the level and filling the report come later, reach the runner
 * through its static reference and cope with there being none. The spawn warning is a template
 * that pairs a timed effect with a small pulse animation.
 */
#include "levels/level_scene.h"

#include <cmath>

#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "core/fight_tables.h"
#include "levels/camera_follow.h"
#include "levels/edge_markers.h"
#include "levels/fight_camera.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_templates.h"

// [SECTION] spawn warning   [SECTION] scene parts   [SECTION] report

namespace levels {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] spawn warning
// ---------------------------------------------------------------------------------------------
// The warning's beat: the ring swells and fades, the mark blinks, for its 1.5 s of life.
class WarningPulse : public eng::Component {
 public:
  eng::Ref<eng::SpriteRenderer> ring, glow;
  eng::Ref<eng::WorldText> mark;
  void Update() override {
    age_ += eng::Time::deltaTime;
    // The beat runs from 0 to 1 every half second. At an age of 0.6 s it is 0.2, which gives a
    // ring scale of 0.8 and a ring alpha of 0.86.
    const float beat = std::fmod(age_, 0.5f) / 0.5f;  // three beats before the monster comes
    if (eng::SpriteRenderer* r = ring.get()) {
      r->gameObject().transform().SetLocalScale(0.7f + 0.5f * beat);
      r->color = r->color.WithAlpha(1.f - 0.7f * beat);
    }
    // The glow is brightest as a beat starts (0.5) and sinks to 0.25 at its end.
    if (eng::SpriteRenderer* g = glow.get()) g->color = g->color.WithAlpha(0.25f + 0.25f * (1.f - beat));
    // The mark is solid for the first 0.3 s of a beat and dim for the remaining 0.2 s.
    if (eng::WorldText* m = mark.get()) m->color = m->color.WithAlpha(beat < 0.6f ? 1.f : 0.35f);
  }

 private:
  float age_ = 0;
};

// The sorting orders 4, 5 and 6 stack the glow under the ring and the ring under the mark.
void BuildSpawnWarning(eng::GameObject& root) {
  const eng::Color red = eng::Color::Hex(0xFF3B30);
  auto* effect = root.AddComponent<TimedFollowEffect>();
  auto* pulse = root.AddComponent<WarningPulse>();

  eng::GameObject* glow = eng::CreateGameObject("glow", &root.transform());
  auto* g = glow->AddComponent<eng::SpriteRenderer>();
  g->sprite = eng::Sprite::Glow(red);
  g->size = {1.6f, 1.6f};
  g->sortingOrder = 4;

  eng::GameObject* ring = eng::CreateGameObject("ring", &root.transform());
  auto* r = ring->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprite::Ring(0.16f, red);
  r->size = {1.3f, 1.3f};
  r->sortingOrder = 5;

  eng::GameObject* mark = eng::CreateGameObject("mark", &root.transform());
  auto* m = mark->AddComponent<eng::WorldText>();
  m->text = "!";
  m->size = 0.8f;
  m->color = eng::Color::White();
  m->outlineWidth = 0.05f;
  m->outlineColor = red;
  m->sortingOrder = 6;

  pulse->ring = r;
  pulse->glow = g;
  pulse->mark = m;
  // TimedFollowEffect enables this component while it has an object to follow. The runner sets no
  // such object on its warnings, so there the pulse simply plays until the warning is removed.
  effect->skeletonAnimation = pulse;
}

}  // namespace

std::string BackgroundTemplate(int index) { return kBackgroundTemplatePrefix + std::to_string(index); }

// Must run before BuildLevelRunner: the runner looks its background up among the registered
// templates as it wakes, and logs an error and shows no ground when it is not there.
void RegisterTemplates() {
  RegisterBackgrounds();
  eng::Templates::Register(kSpawnWarning, BuildSpawnWarning);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scene parts
// ---------------------------------------------------------------------------------------------
void BuildTables() { eng::CreateGameObject("txt_controller")->AddComponent<FightTables>(); }

void BuildBackgroundHolder() { eng::CreateGameObject("===GameBackground==="); }

void BuildFightCamera() {
  eng::GameObject* vcam = eng::CreateGameObject("CMvcam1");
  vcam->AddComponent<LeaderCamera>();

  eng::GameObject* cam = eng::CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  auto* c = cam->AddComponent<eng::Camera>();
  // The lens size comes from the follow camera, which is why that one is built first.
  c->orthographicSize = vcam->GetComponent<LeaderCamera>()->lensOrthographicSize;
  c->backgroundColor = eng::Color::Hex(0x1E2A22);
  cam->AddComponent<FightCamera>();
  cam->AddComponent<EdgeMarkers>()->sortingOrder = 90;
}

void BuildLevelRunner() {
  eng::GameObject* g = eng::CreateGameObject("NormalGameLevel");
  g->SetActive(false);  // the runner loads its level when it wakes: set it up first
  auto* runner = g->AddComponent<NormalGameLevel>();
  // The order of the kinds is part of the data: a spawn entry's MonID k picks index k - 1 of this
  // list.
  for (const monsters::MonsterKind& k : monsters::MonsterKinds()) runner->MonS.push_back(k.templatePath);
  for (int b = 0; b < kBackgroundCount; ++b) runner->bgS.push_back(BackgroundTemplate(b));
  runner->spawnWarning = kSpawnWarning;
  g->SetActive(true);
}

// Does nothing when the scene has no runner.
void StartLevelDirectly() {
  if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get()) runner->NormalLevelStart();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] report
// ---------------------------------------------------------------------------------------------
void FillReport(nlohmann::ordered_json& report) {
  // the stored level, read without storing a default
  report["level"] = eng::Prefs::HasKey("普通过关") ? eng::Prefs::GetInt("普通过关") : 1;
  // Without a runner the report still has all its keys, with zeros and false in place of the
  // level's state.
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  report["wave"] = runner ? runner->boci : 0;
  report["waves"] = runner ? int(runner->thisLevel.lv_bo.size()) : 0;
  report["in_level"] = runner ? runner->InTheLevel : false;
  report["monsters"] = NormalGameLevel::CountMonsters();
}

}  // namespace levels
