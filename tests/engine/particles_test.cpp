// Particles: bursts and rates, dying out and stop actions, scale, local and world simulation.
#include "engine/particles.h"

#include "support/headless.h"

namespace {

// Checks particle emitters frame by frame through the headless fixture, without drawing. Each test
// sets plain fields on fresh emitters, lets frames pass, then reads counters and particles. The
// expected numbers rest on 60 frames a second.
class ParticlesTest : public test::Headless {
 protected:
  eng::ParticleEmitter* Emitter(const char* name = "Sparks") {
    return eng::CreateGameObject(name)->AddComponent<eng::ParticleEmitter>();
  }
};

TEST_F(ParticlesTest, BurstEmitsAtOnceAndTheEffectDiesOutThenDestroysItself) {
  auto* e = Emitter("Blast");
  e->duration = 0.2f;
  e->bursts = {{0, 20}, {0.1f, 5}};
  e->startLifetime = {0.4f, 0.5f};
  e->stopAction = eng::ParticleEmitter::StopAction::Destroy;
  // The Ref can still be asked after the object is destroyed; e must not be touched from then on.
  eng::Ref<eng::GameObject> obj(&e->gameObject());
  Frames(1);
  EXPECT_EQ(e->particleCount(), 20);
  Frames(6);  // past 0.1 s
  EXPECT_EQ(e->emittedTotal(), 25);
  EXPECT_TRUE(e->isPlaying());
  Frames(12);  // 0.32 s: no longer emitting, particles alive
  EXPECT_FALSE(e->isEmitting());
  EXPECT_GT(e->particleCount(), 0);
  // The last burst comes at 0.1 s and lives at most 0.5 s, so by 49 frames (0.82 s) every particle
  // is dead.
  Frames(30);
  EXPECT_FALSE(obj);  // gone with its last particle
}

TEST_F(ParticlesTest, RateEmitsOverTheDurationAndLoopsKeepGoing) {
  auto* once = Emitter("Once");
  once->rateOverTime = 60;
  once->duration = 1;
  auto* looping = Emitter("Loop");
  looping->rateOverTime = 30;
  looping->loop = true;
  looping->bursts = {{0, 3}};
  looping->duration = 0.5f;
  Seconds(2);
  EXPECT_NEAR(once->emittedTotal(), 60, 1);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  // 2 s holds four cycles of 0.5 s: 60 by rate plus 12 from bursts. With an exact rate, one lost
  // burst gives 69 and fails.
  EXPECT_NEAR(looping->emittedTotal(), 60 + 4 * 3, 2);  // a burst every cycle
  looping->Stop();
  EXPECT_TRUE(looping->isPlaying());  // what was emitted lives on
  Seconds(1.1);
  EXPECT_FALSE(looping->isPlaying());
  looping->Play();
  // Passing true also drops live particles, so playing ends without waiting for them.
  looping->Stop(true);
  EXPECT_EQ(looping->particleCount(), 0);
  EXPECT_FALSE(looping->isPlaying());
}

TEST_F(ParticlesTest, ScaleMultipliesSizeAndSpeed) {
  auto* a = Emitter("A");
  auto* b = Emitter("B");
  for (auto* e : {a, b}) {
    e->bursts = {{0, 1}};
    e->startSpeed = 2;
    e->startSize = 0.5f;
    e->spread = 0;  // straight up
  }
  b->scale = 2;
  Frames(31);  // half a second of flight after the first frame
  ASSERT_EQ(a->particleCount(), 1);
  ASSERT_EQ(b->particleCount(), 1);
  // Thirty frames at speed 2 give 1 unit; scale 2 doubles the speed, hence 2 units for b.
  EXPECT_NEAR(a->particles()[0].position.y, 1, 0.02f);
  EXPECT_NEAR(b->particles()[0].position.y, 2, 0.04f);
  EXPECT_FLOAT_EQ(b->particles()[0].size, 1);
  EXPECT_NEAR(a->particles()[0].position.x, 0, 1e-4);
}

TEST_F(ParticlesTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollow) {
  auto* local = Emitter("Local");
  auto* world = Emitter("World");
  world->simulationSpace = eng::ParticleEmitter::Space::World;
  for (auto* e : {local, world}) {
    e->bursts = {{0, 1}};
    e->startSpeed = 0;
    e->startLifetime = 5;
  }
  Frames(1);
  local->transform().SetPosition({10, 0});
  world->transform().SetPosition({10, 0});
  Frames(1);
  // A local particle keeps its place relative to the emitter, so it has to go through the
  // transform to be compared in world space.
  EXPECT_EQ(local->transform().TransformPoint(local->particles()[0].position), (eng::Vec2{10, 0}));
  EXPECT_EQ(world->particles()[0].position, (eng::Vec2{0, 0}));
}

TEST_F(ParticlesTest, ScaledTimeZeroFreezesUnlessUnscaled) {
  eng::Time::timeScale = 0;
  auto* frozen = Emitter("Frozen");
  auto* menu = Emitter("Menu");
  for (auto* e : {frozen, menu}) {
    e->rateOverTime = 100;
    e->duration = 1;
  }
  menu->useUnscaledTime = true;
  Frames(30);
  EXPECT_EQ(frozen->emittedTotal(), 0);
  // 30 frames are 0.5 s of unscaled time, at 100 a second.
  EXPECT_NEAR(menu->emittedTotal(), 50, 1);
}

}  // namespace
