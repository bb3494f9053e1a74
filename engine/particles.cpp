// The particle emitter: emission, simulation, stop actions and drawing.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace eng {

namespace {
// Simulates short-lived sprites held in one vector: Emit fills it, Simulate moves, ages and
// removes its particles, and Draw turns the rest into sprites. Play restarts the clock, and each
// Update hands its time step to Simulate, which emits until the cycle ends or Stop is called.
// Finish runs the stop action once emission is over and the vector is empty. Awake has to seed the
// random state before the first Emit.
uint32_t g_seed = 0x2545F491u;
}

float ParticleEmitter::Rand01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::Awake() {
  g_seed = g_seed * 1664525u + 1013904223u;
  // The low bit keeps the state from being zero, which the shifts in Rand01 could never leave.
  rng_ = g_seed | 1u;
  // inside an overlay canvas: drawn in screen space with the canvases
  if (Canvas* c = gameObject().GetComponentInParent<Canvas>()) SetOverlay(c->drawingCanvas()->overlay());
}

void ParticleEmitter::OnEnable() {
  if (playOnAwake && !started_) Play();
}

void ParticleEmitter::Play() {
  started_ = true;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  // With particles still alive, Simulate calls Finish later; playing_ keeps a second Stop from
  // repeating the stop action.
  if (particles_.empty() && playing_) Finish();
}

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
  const Transform& t = transform();
  const bool world = simulationSpace == Space::World;
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float heading = (Rand01() - 0.5f) * spread;  // around the emitter's up axis
    Vec2 dir = HeadingToDir(heading);
    // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    float r = radius * scale * std::sqrt(Rand01());
    Vec2 offset = HeadingToDir(Rand01() * 360.f) * r;
    p.position = offset;
    p.velocity = dir * (Range(startSpeed) * scale);
    if (world) {
      p.position = t.TransformPoint(offset);
      p.velocity = t.TransformDirection(p.velocity);
    }
    p.rotation = Range(startRotation);
    p.spin = Range(angularVelocity);
    // The floor also keeps Draw from dividing by a zero lifetime.
    p.lifetime = std::max(0.01f, Range(startLifetime));
    p.size = Range(startSize) * scale;
    float shade = 1 - startColorVariation * Rand01();
    p.color = Color(shade, shade, shade, 1);
    particles_.push_back(p);
    ++emittedTotal_;
  }
}

void ParticleEmitter::Finish() {
  // Cleared before the stop action, so Simulate and Stop cannot start it again.
  playing_ = false;
  switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject().SetActive(false); break;
    case StopAction::Destroy: Destroy(gameObject()); break;
  }
}

void ParticleEmitter::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0 || !playing_) return;
  // move and age what is there
  const bool world = simulationSpace == Space::World;
  Vec2 g{0, -gravity};
  if (!world) {
    // gravity points down the screen whatever the emitter's rotation
    g = transform().InverseTransformPoint(transform().position() + g) - transform().InverseTransformPoint(transform().position());
  }
  // Clamped so a long step stops a particle instead of reversing it: drag 5 over 0.3 s would give
  // -0.5.
  float keep = std::max(0.f, 1 - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Removal comes before emission, so the dead free their places under maxParticles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // emit
  if (emitting_) {
    float before = time_ - startDelay;
    time_ += dt;
    float now = time_ - startDelay;
    if (now >= 0) {
      // Only time after the delay counts: with a delay of 0.5, going from 0.4 to 0.6 emits for 0.1
      // s.
      float from = std::max(0.f, before);
      float cycle = std::max(0.01f, duration);
      if (!loop) now = std::min(now, cycle);
      // bursts whose time falls in (from, now], cycle by cycle; time 0 counts on the first frame
      for (const Burst& b : bursts) {
        // When looping with duration 1, a step from 0.9 to 1.3 covers cycles 0 and 1, so a burst
        // at 0.2 fires at 1.2.
        int c0 = int(std::floor(from / cycle)), c1 = int(std::floor(now / cycle));
        for (int c = c0; c <= c1 && c - c0 < 100; ++c) {
          float at = float(c) * cycle + b.time;
          bool first = before <= 0;  // the first step takes bursts at time 0 too
          if (at <= now && (at > from || (first && at >= from)) && (loop || at < cycle + 1e-6f))
            Emit(b.count);
        }
      }
      // At 10 per second and steps of 0.016 s, each adds 0.16; the seventh reaches 1.12, emits one
      // and carries 0.12.
      rateCarry_ += rateOverTime * std::max(0.f, now - from);
      int n = int(rateCarry_);
      rateCarry_ -= float(n);
      Emit(n);
      if (!loop && time_ - startDelay >= cycle) emitting_ = false;
    }
  }
  // emitting_ stays true through the start delay, so a waiting emitter is not finished early.
  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleEmitter::Draw(DrawList& list) {
  if (particles_.empty()) return;
  if (overlay()) list.SetSpace(DrawList::Space::Screen);
  const bool world = simulationSpace == Space::World;
  if (!world) list.PushTransform(Affine2::Of(transform()));
  for (const auto& p : particles_) {
    float k = Mathf::Clamp01(p.age / p.lifetime);
    Color c = Color::Lerp(startColor, endColor, k) * p.color;
    if (c.a <= 0.002f) continue;
    float s = p.size * Mathf::LerpUnclamped(sizeOverLifeStart, sizeOverLifeEnd, k);
    if (s <= 0) continue;
    // Pushed after both skips above, so each push meets its pop.
    list.PushTransform(Affine2::TRS(p.position, p.rotation, {1, 1}));
    SpriteDrawOptions o;
    o.blend = blend;
    list.DrawSprite(sprite, {-s / 2, -s / 2, s, s}, c, o);
    list.PopTransform();
  }
  if (!world) list.PopTransform();
}

}  // namespace eng
