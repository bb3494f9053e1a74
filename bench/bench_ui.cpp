// The fight's interface under a finger, as a player steers on a phone: the real fight scene
// "FightNormal" in a level (the bot pressed start), 40 companions and 110 monsters, and one
// finger held down on the stick and moved round it every frame. Two costs are measured apart
// from the rest of the frame, each per frame:
// - pointer_ms: the event system handling one move of the finger (the topmost hit through
//   every canvas, the drag offered to its handlers);
// - draw_ms: building the draw lists of every screen canvas (the walk over the HUD: groups,
//   masks, pressed buttons, drawables), without submitting them to a window.
// Counters: pointer_ms, draw_ms, worst_ms (the worst of their sum), ui_objects (objects under
// the canvases), share_of_16.7ms (of their sum).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "boot.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "core/run_options.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "ui/hud/joystick.h"
#include "fight_setup.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kCompanions = 40;
constexpr int kMonsters = 110;
constexpr int kMeasuredFrames = 60 * 10;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void TopUpMonsters() {
  if (!FightRegistry::AllmonsterS_Object) return;
  eng::Transform* box = &FightRegistry::AllmonsterS_Object->transform();
  int alive = 0;
  for (eng::Transform* t : box->children())
    if (auto* hp = t->gameObject().GetComponent<MonsterHealth>(); hp && !hp->Imdead && t->gameObject().activeSelf()) ++alive;
  for (; alive < kMonsters; ++alive) {
    int kind = eng::Random::Range(1, 9);
    if (kind == 6) kind = 7;  // no laser boss in the horde
    eng::Vec2 at{eng::Random::Range(-8.f, 8.f), eng::Random::Range(-14.f, 14.f)};
    if (eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box))
      if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
  }
}

int UiObjects() {
  int n = 0;
  for (eng::Canvas* c : eng::Canvas::TopmostFirst())
    c->gameObject().VisitHierarchy(false, [&](eng::GameObject&) { return ++n, true; });
  return n;
}

void BM_UiUnderFinger(benchmark::State& state) {
  eng::Log::SetEcho(false);
  static bool registered = false;
  if (!registered) {
    core::game::RunOptions o;
    o.autoplay = true;  // the bot presses start
    core::game::SetRunOptions(o);
    game::RegisterAll();
    registered = true;
  }
  double pointer = 0, draw = 0, worst = 0;
  int64_t frames = 0;
  int uiObjects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::LoadFreshFight();
    bench::RunUntilInTheLevel();
    bench::AddCompanions(kCompanions);
    TopUpMonsters();
    eng::RunFrame(1.f / 60.f);
    // the finger goes down on the stick (or, without one, low on the screen where it sits)
    eng::Vec2 centre{eng::kReferenceWidth / 2, eng::kReferenceHeight * 0.8f};
    if (JoyStick* s = JoyStick::Live())
      if (auto* rt = s->GetComponent<eng::RectTransform>()) centre = rt->worldBounds().center();
    eng::EventSystem::PointerDown(1, centre);
    uiObjects = UiObjects();
    eng::DrawList list;
    state.ResumeTiming();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;  // the leader stays in the fight
      eng::RunFrame(1.f / 60.f);
      TopUpMonsters();
      const float a = float(f) * 0.1f;
      const eng::Vec2 at = centre + eng::Vec2{std::cos(a), std::sin(a)} * 90.f;
      auto t0 = std::chrono::steady_clock::now();
      eng::EventSystem::PointerMove(1, at);
      auto t1 = std::chrono::steady_clock::now();
      list.Begin(eng::Affine2::Scale({1, 1}), eng::Affine2::Scale({1, 1}), {eng::kReferenceWidth, eng::kReferenceHeight},
                 {0, 0, int(eng::kReferenceWidth), int(eng::kReferenceHeight)}, nullptr);
      for (eng::Canvas* c : eng::Canvas::TopmostFirst())
        if (c->overlay()) {
          list.BeginItem(c->sortingLayerValue(), c->sortingOrder, 0, c->submissionIndex());
          c->Draw(list);
        }
      list.Clear();
      auto t2 = std::chrono::steady_clock::now();
      pointer += Seconds(t0, t1);
      draw += Seconds(t1, t2);
      worst = std::max(worst, Seconds(t0, t2));
      ++frames;
    }
    state.PauseTiming();
    eng::EventSystem::PointerUp(1, centre);
    state.ResumeTiming();
  }
  const double n = double(std::max<int64_t>(frames, 1));
  state.counters["pointer_ms"] = pointer / n * 1e3;
  state.counters["draw_ms"] = draw / n * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["share_of_16.7ms"] = (pointer + draw) / n / kFrameBudget;
  state.counters["ui_objects"] = uiObjects;
}
BENCHMARK(BM_UiUnderFinger)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
