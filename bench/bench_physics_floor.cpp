// The physics floor: what the fight's physics costs in a bare Box2D world, with none of the
// engine or the game around it, so that a fight benchmark's frame can be read against it in the
// same run. The world holds what the fight needs Box2D for and nothing more:
// - the arena: four static wall boxes just outside the field (grown by √(N/110) when spread);
// - N monsters of the fight's mixed kinds: dynamic circles of the kinds' body radii, linear
//   damping 6, fixed rotation, mass 1, never asleep, moved the way the game moves them (their
//   transform set to where their heading and speed take them before each step); chasers head
//   for the leader, runners go straight and turn back at the walls, still kinds stand (shields and auras are left
//   out: the game tests them itself, outside Box2D, and that pass is part of its overhead);
// - the leader: a dynamic circle with its hit area, steered round the arena at the bot's pace;
// - 40 companions on the leader's trail: one kinematic body each carrying its hit area and its
//   weapon's search circle at its resting radius (it grows only while no monster is in it) as
//   sensors that meet monsters only;
// - the live shots: kinematic bodies with a small sensor, placed each step where the shots'
//   speed takes them from the chain (as the game moves them), meeting monsters only.
// The step is the game's: 0.02 s, 8 velocity and 3 position iterations, continuous collision off
// (the game turns it on only for steps where a solid body could cross the thinnest shape), run
// by an accumulator under 60 Hz frames. Only the frames' steps and the moves before them are
// timed, in the thread's CPU time as the fight's frames are. Counters: frame_ms (mean 60 Hz frame), worst_ms, step_ms (mean step), bodies,
// contacts (Box2D's, mean), shots.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/arena.h"
#include "monsters/monster_kinds.h"
#include "frame_clock.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;
constexpr int kCompanions = 40;
constexpr int kWarmUpFrames = 60, kMeasuredFrames = 60 * 20;
constexpr float kLeaderSpeed = 5.27f;  // the bot's mean pace in the fight
constexpr float kShotSpeed = 15;
constexpr float kWallThickness = 1;
constexpr float kLeaderRadius = 0.28f, kLeaderHitRadius = 0.3f;
constexpr float kCompanionHitRadius = 0.22f, kSearchRadius = 0.2f, kShotRadius = 0.12f;
constexpr float kTrailGap = 0.5f;  // world units between companions on the trail

enum Category : uint16 { kWall = 1, kMonster = 2, kLeader = 4, kCompanion = 8, kShot = 16 };

b2Filter Filter(uint16 category, uint16 mask) {
  b2Filter f;
  f.categoryBits = category;
  f.maskBits = mask;
  return f;
}

struct Monster {
  b2Body* body;
  float speed;
  bool chaser;
  b2Vec2 heading;  // a runner's
  bool still;  // a runner's
};

struct Shot {
  b2Body* body;
  b2Vec2 velocity;
};

class FloorWorld {
 public:
  FloorWorld(int monsters, float scale, int shots) : world_({0, 0}), rng_(7) {
    world_.SetContinuousPhysics(false);
    halfW_ = core::arena::kHalfWidth * scale;
    halfH_ = core::arena::kHalfHeight * scale;
    BuildWalls();
    BuildLeader();
    for (int i = 0; i < kCompanions; ++i) BuildCompanion(i);
    for (int i = 0; i < monsters; ++i) BuildMonster(scale);
    for (int i = 0; i < shots; ++i) BuildShot();
  }

  // One 60 Hz frame: the steps its time allows, each after the moves the game makes before it.
  void Frame() {
    accumulator_ += 1.f / 60.f;
    while (accumulator_ + 1e-7f >= kStep) {
      accumulator_ -= kStep;
      Move();
      world_.Step(kStep, kVelocityIterations, kPositionIterations);
      ++steps_;
    }
  }

  int steps() const { return steps_; }
  int bodies() const { return world_.GetBodyCount(); }
  int contacts() const { return world_.GetContactCount(); }

 private:
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  void BuildWalls() {
    const float t = kWallThickness;
    struct Side { b2Vec2 at, half; };
    const Side sides[] = {{{0, halfH_ + t / 2}, {halfW_ + t, t / 2}},
                          {{0, -halfH_ - t / 2}, {halfW_ + t, t / 2}},
                          {{-halfW_ - t / 2, 0}, {t / 2, halfH_ + t}},
                          {{halfW_ + t / 2, 0}, {t / 2, halfH_ + t}}};
    for (const Side& s : sides) {
      b2BodyDef def;
      def.position = s.at;
      b2Body* b = world_.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(s.half.x, s.half.y);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.filter = Filter(kWall, kMonster | kLeader);
      b->CreateFixture(&fd);
    }
  }

  b2Body* Dynamic(b2Vec2 at, float damping) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.gravityScale = 0;
    def.linearDamping = damping;
    return world_.CreateBody(&def);
  }

  b2Body* Kinematic(b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = at;
    def.allowSleep = false;
    return world_.CreateBody(&def);
  }

  static void Circle(b2Body* b, float r, bool sensor, b2Filter filter) {
    b2CircleShape c;
    c.m_radius = r;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.isSensor = sensor;
    fd.density = 1;
    fd.filter = filter;
    b->CreateFixture(&fd);
  }

  static void MassOne(b2Body* b) {
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0) md.I *= 1 / md.mass;
    md.mass = 1;
    b->SetMassData(&md);
  }

  void BuildLeader() {
    leader_ = Dynamic({0, 0}, 2);
    Circle(leader_, kLeaderRadius, false, Filter(kLeader, kWall | kMonster));
    Circle(leader_, kLeaderHitRadius, true, Filter(kLeader, kMonster));
    MassOne(leader_);
  }

  void BuildCompanion(int i) {
    b2Body* b = Kinematic({0, -kTrailGap * float(i + 1)});
    Circle(b, kCompanionHitRadius, true, Filter(kCompanion, kMonster));
    Circle(b, kSearchRadius, true, Filter(kCompanion, kMonster));
    companions_.push_back(b);
  }

  void BuildMonster(float scale) {
    int kind = std::uniform_int_distribution<int>(1, 8)(rng_);
    if (kind == 6) kind = 7;  // as the fight's horde: the laser boss is not part of it
    const monsters::MonsterKind* k = monsters::FindMonsterKind(kind);
    const float radius = k ? k->radius * 0.9f : 0.32f;
    b2Body* b = Dynamic({Uniform(-8, 8) * scale, Uniform(-14, 14) * scale}, 6);
    Circle(b, radius, false, Filter(kMonster, kWall | kMonster | kLeader | kCompanion | kShot));
    MassOne(b);
    const bool runner = k && k->movement == monsters::MoveKind::Runner;
    const float a = Uniform(0, 2 * b2_pi);
    const bool still = k && k->movement == monsters::MoveKind::Still;
    monsters_.push_back({b, k && k->speed ? *k->speed : 1.f, !runner, {std::cos(a), std::sin(a)}, still});
  }

  void BuildShot() {
    b2Body* b = Kinematic({0, 0});
    Circle(b, kShotRadius, true, Filter(kShot, kMonster));
    shots_.push_back({b, {0, 0}});
    Respawn(shots_.back());
  }

  void Respawn(Shot& s) {
    const b2Body* from = companions_[std::uniform_int_distribution<size_t>(0, companions_.size() - 1)(rng_)];
    const float a = Uniform(0, 2 * b2_pi);
    s.velocity = {kShotSpeed * std::cos(a), kShotSpeed * std::sin(a)};
    s.body->SetTransform(from->GetPosition(), 0);
  }

  // The moves of one step: the leader and its trail placed, monsters placed where their heading
  // takes them, shots leaving the arena sent again from the chain.
  void Move() {
    // the leader sweeps the field on a wide loop at the bot's pace
    const float loopW = std::max(halfW_ - 2, 1.f), loopH = std::max(halfH_ - 2, 1.f);
    const float loopLength = 2 * b2_pi * std::sqrt((loopW * loopW + loopH * loopH) / 2);
    phase_ += kLeaderSpeed * kStep / loopLength * 2 * b2_pi;
    const b2Vec2 leaderAt{loopW * std::sin(phase_), loopH * std::sin(2 * phase_) / 2};
    leader_->SetTransform(leaderAt, 0);
    trail_.insert(trail_.begin(), leaderAt);
    const size_t gapSteps = size_t(std::max(1.f, kTrailGap / (kLeaderSpeed * kStep)));
    if (trail_.size() > gapSteps * (companions_.size() + 1)) trail_.pop_back();
    for (size_t i = 0; i < companions_.size(); ++i) {
      const size_t at = std::min(trail_.size() - 1, gapSteps * (i + 1));
      companions_[i]->SetTransform(trail_[at], 0);
    }
    for (Monster& m : monsters_) {
      if (m.still) continue;
      b2Vec2 p = m.body->GetPosition();
      b2Vec2 dir = m.heading;
      if (m.chaser) {
        dir = leaderAt - p;
        const float len = dir.Normalize();
        if (len == 0) dir = {0, 1};
      } else {
        if (std::fabs(p.x) > halfW_ - 0.5f) m.heading.x = std::copysign(std::fabs(m.heading.x), -p.x);
        if (std::fabs(p.y) > halfH_ - 0.5f) m.heading.y = std::copysign(std::fabs(m.heading.y), -p.y);
        dir = m.heading;
      }
      m.body->SetTransform(p + (m.speed * kStep) * dir, 0);
    }
    for (Shot& s : shots_) {
      const b2Vec2 p = s.body->GetPosition() + kStep * s.velocity;
      if (std::fabs(p.x) > halfW_ || std::fabs(p.y) > halfH_) Respawn(s);
      else s.body->SetTransform(p, 0);
    }
  }

  b2World world_;
  std::mt19937 rng_;
  float halfW_ = 0, halfH_ = 0;
  float accumulator_ = 0, phase_ = 0;
  int steps_ = 0;
  b2Body* leader_ = nullptr;
  std::vector<b2Body*> companions_;
  std::vector<b2Vec2> trail_;
  std::vector<Monster> monsters_;
  std::vector<Shot> shots_;
};

void BM_PhysicsFloor(benchmark::State& state) {
  const int monsters = int(state.range(0));
  const bool spread = state.range(1) != 0;
  const int shots = int(state.range(2));
  const float scale = spread ? std::sqrt(float(monsters) / 110.f) : 1.f;
  double total = 0, worst = 0, contactSum = 0;
  int64_t frames = 0, steps = 0;
  int bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<FloorWorld>(monsters, scale, shots);
    for (int f = 0; f < kWarmUpFrames; ++f) w->Frame();
    const int stepsBefore = w->steps();
    state.ResumeTiming();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      const double t0 = bench::ThreadSeconds();
      w->Frame();
      const double dt = bench::ThreadSeconds() - t0;
      total += dt;
      worst = std::max(worst, dt);
      contactSum += w->contacts();
      ++frames;
    }
    state.PauseTiming();
    steps += w->steps() - stepsBefore;
    bodies = w->bodies();
    w.reset();
    state.ResumeTiming();
  }
  const double n = double(std::max<int64_t>(frames, 1));
  state.counters["frame_ms"] = total / n * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["step_ms"] = steps > 0 ? total / double(steps) * 1e3 : 0;
  state.counters["bodies"] = bodies;
  state.counters["contacts"] = contactSum / n;
  state.counters["shots"] = shots;
}
BENCHMARK(BM_PhysicsFloor)
    ->ArgNames({"", "spread", "shots"})
    ->ArgsProduct({{110, 220, 440, 880}, {0, 1}, {0, 60}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
