// The cost of drawing one frame with the software renderer at 540 x 960: 1000 sprites of mixed
// shapes, sizes, tints and orders, and 200 world text labels. Two cases for the labels: texts
// that stay (hit points between hits) and texts that all change every frame (the worst case
// for the string cache). Each is run with the engine's own rasteriser (the headless default) and
// with SDL's software renderer, and with the soft edge fringe of round shapes on and off.
// Reports the frame cost and its share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/window.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;  // 16.7 ms

std::vector<eng::WorldText*> BuildScene(int sprites, int labels) {
  eng::ResetWorld();
  eng::Random::InitState(7);
  auto* camObj = eng::CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<eng::Camera>()->orthographicSize = 9.6f;
  const eng::Sprite looks[] = {
      eng::Sprite::Circle(),           eng::Sprite::Box(),          eng::Sprite::RoundedBox(0.3f),
      eng::Sprite::Star(5, 0.45f),     eng::Sprite::Capsule(),      eng::Sprite::Polygon(6),
      eng::Sprite::Ring(0.25f),        eng::Sprite::Glow(),         eng::Sprite::Circle().WithOutline(0.08f, eng::Color::Black()),
  };
  for (int i = 0; i < sprites; ++i) {
    auto* g = eng::CreateGameObject("sprite");
    g->transform().SetPosition({eng::Random::Range(-5.4f, 5.4f), eng::Random::Range(-9.6f, 9.6f)});
    g->transform().SetRotation(eng::Random::Range(0.f, 360.f));
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->sprite = looks[eng::Random::Range(0, int(std::size(looks)))];
    float s = eng::Random::Range(0.3f, 1.2f);
    r->size = {s, s * eng::Random::Range(0.6f, 1.4f)};
    r->color = eng::Color(eng::Random::value(), eng::Random::value(), eng::Random::value(), eng::Random::Range(0.6f, 1.f));
    r->sortingOrder = eng::Random::Range(0, 40);
  }
  std::vector<eng::WorldText*> texts;
  for (int i = 0; i < labels; ++i) {
    auto* g = eng::CreateGameObject("label");
    g->transform().SetPosition({eng::Random::Range(-5.f, 5.f), eng::Random::Range(-9.f, 9.f)});
    auto* t = g->AddComponent<eng::WorldText>();
    t->text = std::to_string(eng::Random::Range(1, 5000));
    t->size = 0.35f;
    t->sortingOrder = 50;
    texts.push_back(t);
  }
  return texts;
}

void BM_RenderFrame(benchmark::State& state) {
  eng::Log::SetEcho(false);
  const bool changing = state.range(0) != 0;
  const auto raster = state.range(1) ? eng::Display::Raster::SdlSoftware : eng::Display::Raster::Engine;
  eng::DrawList::antialiasing = state.range(2) != 0;
  if (!eng::Display::OpenHeadless(540, 960, raster)) {
    state.SkipWithError("no headless display");
    return;
  }
  auto texts = BuildScene(1000, 200);
  eng::Display::RenderFrame();  // warm the mesh and string caches
  int64_t frames = 0, n = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (changing)
      for (auto* t : texts) t->text = std::to_string(++n % 100000);
    eng::Display::RenderFrame();
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  eng::ResetWorld();
  eng::Display::Close();
  eng::DrawList::antialiasing = true;
  double perFrame = frames ? seconds / double(frames) : 0;
  state.counters["sprites"] = 1000;
  state.counters["labels"] = 200;
  state.counters["frame_ms"] = perFrame * 1e3;
  state.counters["budget_pct"] = perFrame / kFrameBudget * 100;
  state.SetLabel(std::string(changing ? "every label's text changes each frame" : "labels keep their text") +
                 (state.range(1) ? ", SDL software renderer" : ", engine rasteriser") +
                 (state.range(2) ? ", soft edges" : ", hard edges"));
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->ArgNames({"changing", "sdl", "aa"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
