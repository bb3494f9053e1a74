// A headless arena of moving trigger circles: one fixed step and one update per frame, every
// overlap reported to a component. Reports the cost of a frame and its share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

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

namespace {
// Walks up its own axis and takes a new heading at every wall, like a straight-running monster.
struct Runner : eng::Component {
  float speed = 2;
  void Update() override { transform().Translate(eng::Vec2{0, speed * eng::Time::deltaTime}); }
  void OnCollisionEnter2D(const eng::Collision2D& c) override {
    if (c.gameObject->CompareTag("airwall")) transform().SetRotation(eng::DirToHeading(c.normal));
  }
};

// Flies straight and dies at the arena's edge or on its first monster, like a plain shot.
struct Shot : eng::Component {
  eng::Vec2 velocity;
  void Update() override {
    eng::Vec2 p = transform().position() + velocity * eng::Time::deltaTime;
    transform().SetPosition(p);
    if (std::fabs(p.x) > kArenaW / 2 || std::fabs(p.y) > kArenaH / 2) Respawn();
  }
  void OnTriggerEnter2D(eng::Collider2D& other) override {
    ++g_overlaps;
    if (other.gameObject().CompareTag("Monster")) Respawn();
  }
  void Respawn() {  // from somewhere along the chain
    transform().SetPosition({eng::Random::Range(-5.f, 7.f), eng::Random::Range(-4.5f, -3.f)});
    velocity = eng::HeadingToDir(eng::Random::Range(0.f, 360.f)) * 15.f;
  }
};

// The fight's layer matrix: shots meet only monsters, companions meet no companion.
constexpr int kMonster = 0, kHero = 9, kShot = 10, kWall = 13;

void BuildFight(int monsters, int companions, int shots) {
  eng::ResetWorld();
  eng::Random::InitState(7);
  eng::Physics2D::ResetLayerCollisions();
  for (int other : {kHero, kShot, kWall}) eng::Physics2D::IgnoreLayerCollision(kShot, other);
  for (int other : {kHero, kWall}) eng::Physics2D::IgnoreLayerCollision(kHero, other);
  const eng::Vec2 walls[] = {{0, kArenaH / 2 + 0.5f}, {0, -kArenaH / 2 - 0.5f}, {kArenaW / 2 + 0.5f, 0}, {-kArenaW / 2 - 0.5f, 0}};
  for (eng::Vec2 w : walls) {
    eng::GameObject* g = eng::CreateGameObject("wall");
    g->tag = "airwall";
    g->layer = kWall;
    g->transform().SetPosition(w);
    g->AddComponent<eng::BoxCollider2D>()->size = w.x == 0 ? eng::Vec2{kArenaW + 2, 1} : eng::Vec2{1, kArenaH + 2};
  }
  for (int i = 0; i < monsters; ++i) {
    eng::GameObject* g = eng::CreateGameObject("monster");
    g->tag = "Monster";
    g->layer = kMonster;
    g->transform().SetPosition({eng::Random::Range(-9.f, 9.f), eng::Random::Range(-14.f, 14.f)});
    g->transform().SetRotation(eng::Random::Range(0.f, 360.f));
    g->AddComponent<eng::CircleCollider2D>()->radius = 0.35f;
    g->AddComponent<eng::Rigidbody2D>()->constraints = eng::RigidbodyConstraints2D::FreezeRotation;
    g->AddComponent<Runner>()->speed = eng::Random::Range(1.f, 3.f);
  }
  for (int i = 0; i < companions; ++i) {  // a chain with a hit area each
    eng::GameObject* g = eng::CreateGameObject("companion");
    g->layer = kHero;
    g->transform().SetPosition({-5 + 0.6f * float(i % 20), -3.f - 0.6f * float(i / 20)});
    g->AddComponent<eng::Rigidbody2D>()->constraints = eng::RigidbodyConstraints2D::FreezeRotation;
    eng::GameObject* hit = eng::CreateGameObject("myhitMon", &g->transform());
    hit->layer = kHero;
    auto* c = hit->AddComponent<eng::CircleCollider2D>();
    c->radius = 0.25f;
    c->isTrigger = true;
    auto* seek = g->AddComponent<eng::CircleCollider2D>();  // the shooter's search circle
    seek->radius = 2.5f;
    seek->isTrigger = true;
  }
  for (int i = 0; i < shots; ++i) {
    eng::GameObject* g = eng::CreateGameObject("shot");
    g->layer = kShot;
    auto* c = g->AddComponent<eng::CircleCollider2D>();
    c->radius = 0.12f;
    c->isTrigger = true;
    g->AddComponent<Shot>()->Respawn();
  }
}

// The endless mode's worst case: 110 monsters, a 40-companion chain, 300 shots in flight.
void BM_PhysicsFightLoad(benchmark::State& state) {
  eng::Log::SetEcho(false);
  BuildFight(110, 40, 300);
  for (int i = 0; i < 10; ++i) eng::RunFrame(0.02f);
  g_overlaps = 0;
  int64_t frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::RunFrame(0.02f);
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  eng::ResetWorld();
  eng::Physics2D::ResetLayerCollisions();
  double perFrame = frames ? seconds / double(frames) : 0;
  state.counters["trigger_reports_per_frame"] = frames ? double(g_overlaps) / double(frames) : 0;
  state.counters["frame_ms"] = perFrame * 1e3;
  state.counters["budget_pct"] = perFrame / kFrameBudget * 100;
}
BENCHMARK(BM_PhysicsFightLoad)->Unit(benchmark::kMillisecond);
}  // namespace
