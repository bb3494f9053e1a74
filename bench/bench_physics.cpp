// A headless arena of moving trigger circles: one fixed step and one update per frame, every
// overlap reported to a component. Reports the cost of a frame and its share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace {

constexpr float kArenaW = 20, kArenaH = 30;
constexpr double kFrameBudget = 1.0 / 60.0;  // 16.7 ms

long g_overlaps = 0;

// Drifts in a straight line and turns back at the arena's edge, like a projectile or a monster
// moved by its transform; counts every trigger report it hears.
struct Drifter : eng::Component {
  eng::Vec2 velocity;
  void Update() override {
    eng::Transform& t = transform();
    eng::Vec2 p = t.position() + velocity * eng::Time::deltaTime;
    if (p.x < -kArenaW / 2 || p.x > kArenaW / 2) velocity.x = -velocity.x;
    if (p.y < -kArenaH / 2 || p.y > kArenaH / 2) velocity.y = -velocity.y;
    t.SetPosition(p);
  }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++g_overlaps; }
  void OnTriggerStay2D(eng::Collider2D&) override { ++g_overlaps; }
};

void BuildArena(int count) {
  eng::ResetWorld();
  eng::Random::InitState(42);
  for (int i = 0; i < count; ++i) {
    eng::GameObject* g = eng::CreateGameObject("mover");
    g->transform().SetPosition({eng::Random::Range(-kArenaW / 2, kArenaW / 2), eng::Random::Range(-kArenaH / 2, kArenaH / 2)});
    auto* c = g->AddComponent<eng::CircleCollider2D>();
    c->radius = eng::Random::Range(0.1f, 0.5f);
    c->isTrigger = true;
    auto* d = g->AddComponent<Drifter>();
    d->velocity = eng::HeadingToDir(eng::Random::Range(0.f, 360.f)) * eng::Random::Range(1.f, 6.f);
  }
}

void BM_PhysicsTriggerArena(benchmark::State& state) {
  eng::Log::SetEcho(false);
  const int count = int(state.range(0));
  BuildArena(count);
  for (int i = 0; i < 10; ++i) eng::RunFrame(0.02f);  // settle: bodies made, first contacts found
  g_overlaps = 0;
  int64_t frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::RunFrame(0.02f);  // one fixed step and one update
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  eng::ResetWorld();
  double perFrame = frames ? seconds / double(frames) : 0;
  state.counters["colliders"] = count;
  state.counters["overlaps_per_frame"] = frames ? double(g_overlaps) / double(frames) : 0;
  state.counters["frame_ms"] = perFrame * 1e3;
  state.counters["budget_pct"] = perFrame / kFrameBudget * 100;
}
BENCHMARK(BM_PhysicsTriggerArena)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// One circle query in the same arena, the way area skills look for monsters.
void BM_PhysicsOverlapCircle(benchmark::State& state) {
  eng::Log::SetEcho(false);
  BuildArena(500);
  for (int i = 0; i < 10; ++i) eng::RunFrame(0.02f);
  size_t found = 0;
  for (auto _ : state) {
    auto hits = eng::Physics2D::OverlapCircleAll({0, 0}, 3);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  eng::ResetWorld();
  state.counters["found_per_query"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_PhysicsOverlapCircle)->Unit(benchmark::kMicrosecond);
}  // namespace
