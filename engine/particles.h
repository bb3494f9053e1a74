// Particles: a small emitter for sparks, stars and blasts.
//
// Guarantees:
// - An emitter emits its bursts (at their times in each cycle) and its rate over time while it
//   plays; a non-looping emitter stops emitting after `duration` and stops playing once its last
//   particle has died, then carries out its stop action (disable or destroy its object) once.
// - `scale` multiplies start sizes, speeds and the emission radius (the effect's size setting).
// - Local simulation keeps particles attached to the emitter (they move with it); world
//   simulation leaves them where they were emitted.
// - Under a screen-overlay canvas the emitter draws in screen space above the world, sorted
//   with the canvases by its sorting order (one above its canvas shows on top of it).
// - Each emitter has its own random sequence: effects never disturb the game's random source.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render.h"

namespace eng {

struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant
  constexpr MinMax(float a, float b) : min(a), max(b) {}
};

class ParticleEmitter : public Renderer {
 public:
  enum class Space { Local, World };
  enum class StopAction { None, Disable, Destroy };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
  };
  struct Particle {
    Vec2 position, velocity;
    float rotation = 0, spin = 0;
    float age = 0, lifetime = 1;
    float size = 1;
    Color color = Color::White();
  };

  // emission
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float startDelay = 0;
  float rateOverTime = 0;  // particles per second
  std::vector<Burst> bursts;
  int maxParticles = 400;
  // each particle
  MinMax startLifetime{0.5f, 1.f};
  MinMax startSpeed{2.f, 4.f};       // units per second
  MinMax startSize{0.15f, 0.3f};     // units
  MinMax startRotation{0, 0};        // degrees
  MinMax angularVelocity{0, 0};      // degrees per second
  float spread = 360;                // cone width in degrees around the emitter's up axis
  float radius = 0;                  // emitted from a disc of this radius
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);  // colour over life: from startColor to endColor
  float startColorVariation = 0;     // 0..1: random darkening per particle
  float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
  float gravity = 0;                 // units per second squared, downwards
  float drag = 0;                    // share of speed lost per second
  float scale = 1;
  Space simulationSpace = Space::Local;
  StopAction stopAction = StopAction::None;
  bool useUnscaledTime = false;
  Sprite sprite = Sprite::Circle();
  BlendMode blend = BlendMode::Alpha;

  void Play();
  void Stop(bool clear = false);  // stops emitting (and removes the particles when clear)
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return int(particles_.size()); }
  int emittedTotal() const { return emittedTotal_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Draw(DrawList& list) override;
  // Advances by dt seconds now (the engine does it once a frame).
  void Simulate(float dt);

 private:
  float Rand01();
  float Range(MinMax m) { return m.min + (m.max - m.min) * Rand01(); }
  void Finish();
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, started_ = false;
  float time_ = 0;       // since Play, delay included
  float rateCarry_ = 0;  // fractional particles owed
  int emittedTotal_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace eng
