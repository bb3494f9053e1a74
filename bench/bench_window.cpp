// The window path: the CPU cost of building one busy frame's draw lists and submitting them to
// SDL's renderer in a real (hidden) window, apart from presenting it. The frame is the real
// fight scene "FightNormal" in a level (main camera, backgrounds, the HUD canvas), with 40
// companions of all kinds and grades and monsters of mixed kinds from their templates topped up
// until about 1000 sprites are drawn (some turned, scaled or mirrored), and text labels topped
// up to 200: the monsters' hit points, the HUD, and world labels in Chinese and Latin text of
// varying lengths with and without outlines. In BM_WindowFrame/changing:40, 40 of them change
// every frame (score counters, hit points under fire) and the rest keep their text; in
// /changing:0 every label keeps its text. The world stands still while measured, so
// every frame draws the same load.
//
// Per frame: frame_ms is the thread CPU time (CLOCK_THREAD_CPUTIME_ID) of Display::RenderFrame
// (walk, draw lists, sort, batching, SDL_RenderGeometry calls), wall_ms its wall time,
// present_ms the CPU time of Display::Present; worst_ms the worst frame_ms. sprites are those the frame
// drew on screen (sprites_left_out lay wholly outside the view), labels the texts it drew (labels_by_glyphs the runs of text
// new in the frame, drawn glyph by glyph); batches the geometry calls it made.
//
// Needs a display server (for instance `Xvfb :93 &` and DISPLAY=:93); without one it is
// skipped with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "boot.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "core/run_options.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/window.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "fight_setup.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kSprites = 1000;
constexpr int kLabels = 200;
constexpr int kCompanions = 40;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void SpawnMonster(int i) {
  eng::Transform* box = FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr;
  int kind = i % 8 + 1;
  // inside the camera's view (a little in from its edges), so that every one is drawn
  eng::Vec2 lo{-5.f, -8.f}, hi{5.f, 8.f};
  if (const eng::Camera* cam = eng::Camera::main()) {
    lo = cam->ViewportToWorldPoint({0.08f, 0.08f});
    hi = cam->ViewportToWorldPoint({0.92f, 0.92f});
  }
  eng::Vec2 at{eng::Random::Range(std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
               eng::Random::Range(std::min(lo.y, hi.y), std::max(lo.y, hi.y))};
  eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box);
  if (!m) return;
  if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
  // some turned, some larger or smaller, some mirrored
  if (i % 5 == 1) m->transform().SetRotation(eng::Random::Range(-40.f, 40.f));
  if (i % 4 == 2) {
    float s = eng::Random::Range(0.7f, 1.4f);
    m->transform().SetLocalScale({i % 8 == 2 ? -s : s, s});
  }
}

// World labels of the kinds the game shows: names, notes, damage and reward numbers.
const char* const kPhrases[] = {
    "暴击", "金币 +25", "冰冻", "第 12 关", "Boss", "连击 x3", "闪电链", "MISS", "经验 +120",
    "升级！", "Level up", "护盾", "毒", "Wave 7", "无敌时间", "Combo", "获得新伙伴：小蜜蜂",
    "火焰弹 Lv.3", "x2", "9999"};

const char* const kCounters[] = {"得分 ", "Score ", "HP ", "", "金币 "};

void BM_WindowFrame(benchmark::State& state) {
  const int kChanging = int(state.range(0));
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display server (DISPLAY is unset): run under Xvfb, e.g. `Xvfb :93 &` and DISPLAY=:93");
    return;
  }
  eng::Log::SetEcho(false);
  static bool registered = false;
  if (!registered) {
    core::game::RunOptions o;
    o.autoplay = true;
    core::game::SetRunOptions(o);
    game::RegisterAll();
    registered = true;
  }
  eng::WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  if (!eng::Display::OpenWindow(wo)) {
    state.SkipWithError("no window could be opened on this display");
    return;
  }
  bench::LoadFreshFight();
  bench::RunUntilInTheLevel();
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
  bench::AddCompanions(kCompanions);
  eng::RunFrame(1.f / 60.f);
  // monsters until the frame draws the sprites wanted
  for (int i = 0; i < 400; ++i) {
    eng::Display::RenderFrame();
    const eng::Display::FrameStats drawn = eng::Display::LastFrameStats();
    if (drawn.sprites - drawn.spritesLeftOut >= kSprites) break;
    for (int k = 0; k < 4; ++k) SpawnMonster(4 * i + k);
  }
  eng::RunFrame(1.f / 60.f);  // the new monsters start and take their looks
  eng::Display::RenderFrame();
  // labels until the frame draws the texts wanted
  std::vector<eng::WorldText*> changing;
  int added = 0;
  for (int need = kLabels - eng::Display::LastFrameStats().texts; added < need; ++added) {
    auto* g = eng::CreateGameObject("label");
    g->transform().SetPosition({eng::Random::Range(-4.5f, 4.5f), eng::Random::Range(-8.5f, 8.5f)});
    if (added % 6 == 3) g->transform().SetRotation(eng::Random::Range(-25.f, 25.f));
    auto* t = g->AddComponent<eng::WorldText>();
    t->size = eng::Random::Range(0.3f, 0.6f);
    t->color = eng::Color(eng::Random::Range(0.6f, 1.f), eng::Random::Range(0.6f, 1.f), eng::Random::Range(0.6f, 1.f));
    t->sortingOrder = 20;
    if (added % 3 == 0) {
      t->outlineWidth = 0.04f;
      t->outlineColor = eng::Color::Hex(0x1d1b2a);
    }
    if (int(changing.size()) < kChanging) {
      t->text = std::string(kCounters[changing.size() % std::size(kCounters)]) + "0";
      changing.push_back(t);
    } else {
      t->text = kPhrases[added % std::size(kPhrases)];
    }
  }
  eng::Display::RenderFrame();
  eng::Display::Present();
  const eng::Display::FrameStats load = eng::Display::LastFrameStats();
  // SWARMTAIL_WINDOW_SHOT=FILE.png saves the measured frame (to compare pictures across builds)
  if (const char* shot = std::getenv("SWARMTAIL_WINDOW_SHOT"); shot && *shot)
    eng::Display::SaveScreenshot(std::string(shot) + "-" + std::to_string(kChanging) + ".png");

  double cpu = 0, wall = 0, present = 0, worst = 0, byGlyphs = 0;
  int64_t frames = 0, score = 0;
  for (auto _ : state) {
    ++score;
    for (size_t i = 0; i < changing.size(); ++i)
      changing[i]->text = kCounters[i % std::size(kCounters)] + std::to_string(score * 37 + int64_t(i) * 1013);
    double c0 = ThreadCpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    eng::Display::RenderFrame();
    double c1 = ThreadCpuSeconds();
    auto w1 = std::chrono::steady_clock::now();
    eng::Display::Present();
    double c2 = ThreadCpuSeconds();
    cpu += c1 - c0;
    worst = std::max(worst, c1 - c0);
    wall += std::chrono::duration<double>(w1 - w0).count();
    present += c2 - c1;
    byGlyphs += eng::Display::LastFrameStats().textsByGlyphs;
    ++frames;
  }
  const std::string renderer = eng::Display::RendererName();
  eng::ResetWorld();
  eng::Display::Close();
  const double n = double(std::max<int64_t>(frames, 1));
  state.counters["frame_ms"] = cpu / n * 1e3;
  state.counters["wall_ms"] = wall / n * 1e3;
  state.counters["present_ms"] = present / n * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["share_of_16.7ms"] = cpu / n * 1e3 / kFrameBudgetMs;
  state.counters["sprites"] = load.sprites - load.spritesLeftOut;  // drawn: on screen
  state.counters["sprites_left_out"] = load.spritesLeftOut;  // submitted, wholly outside the view
  state.counters["labels"] = load.texts;
  state.counters["labels_changing"] = double(changing.size());
  state.counters["labels_by_glyphs"] = byGlyphs / n;
  state.counters["batches"] = load.batches;
  state.counters["vertices"] = load.vertices;
  state.counters["text_cache_mb"] = double(eng::Display::LastFrameStats().textCacheBytes) / (1024.0 * 1024.0);
  state.SetLabel("SDL renderer: " + renderer);
}
BENCHMARK(BM_WindowFrame)->ArgName("changing")->Arg(40)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
