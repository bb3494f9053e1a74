// [SECTION] looks   [SECTION] projectiles   [SECTION] special weapons   [SECTION] field skills
#include "fight/weapon_templates.h"

#include <cmath>

#include "core/layers.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/field_skills.h"
#include "fight/player_bullets.h"
#include "fight/special_bullets.h"
#include "fight/follow_target.h"
#include "monsters/monster_status.h"

namespace fight::weapons {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] looks
// ---------------------------------------------------------------------------------------------
constexpr int kOrder = 60;  // projectiles draw above monsters and companions

// A look that animates itself over its object's life: spin, pulse, growth and fade.
class FxLook : public eng::Component {
 public:
  // A negative value turns the other way: -540 on the tornado's ring is one and a half turns a
  // second.
  float spin = 0;          // degrees per second
  // The wobble is a share of the current size, so 0.12 swings it between 0.88 and 1.12 of that
  // size. Zero switches the wobble off.
  float pulse = 0;         // relative size wobble
  // This feeds a sine in radians, so 10 gives one full wobble about every 0.63 seconds.
  float pulseSpeed = 10;
  // Both are factors on the scale the object starts with, not sizes in units. Equal ends keep the
  // size steady.
  float growFrom = 1, growTo = 1;
  // Both are factors on the colour's own alpha, so a look built with alpha 0.8 still starts at 0.8
  // when `fadeFrom` is 1.
  float fadeFrom = 1, fadeTo = 1;
  // Once this time has passed, growth and fade hold their end values while spin and pulse go on.
  // Zero or less jumps straight to the end values.
  float life = 1;          // seconds over which growth and fade run
  // Takes the colour and scale found at the start as the base for every later frame. Anything else
  // that changes them afterwards is overwritten by the next `Update`.
  void Start() override {
    if (auto* r = GetComponent<eng::SpriteRenderer>()) base_ = r->color;
    rest_ = transform().localScale();
  }
  void Update() override {
    age_ += eng::Time::deltaTime;
    float t = life > 0 ? eng::Mathf::Clamp01(age_ / life) : 1;
    // For the burst's ring, growing from 0.3 to 1.05 over 0.75 seconds, an age of 0.375 gives t =
    // 0.5 and s = 0.675.
    float s = growFrom + (growTo - growFrom) * t;
    if (pulse != 0) s *= 1 + pulse * std::sin(age_ * pulseSpeed);
    // The scale is worked out from the resting scale each time. Multiplying the current scale
    // instead would compound from frame to frame.
    transform().SetLocalScale(rest_ * s);
    // Unlike scale and alpha, the turn is added to the current rotation, so a rotation the object
    // already had is kept as the starting angle.
    if (spin != 0) transform().Rotate(spin * eng::Time::deltaTime);
    if (auto* r = GetComponent<eng::SpriteRenderer>()) r->color = base_.WithAlpha(base_.a * (fadeFrom + (fadeTo - fadeFrom) * t));
  }

 private:
  float age_ = 0;
  eng::Color base_;
  eng::Vec2 rest_{1, 1};
};

// Adds one drawn layer as a child object. Because it is a child, the layer can be offset, scaled
// and spun without disturbing the colliders, which sit on the root. The renderer is returned so
// that `Fx` can animate just this layer.
eng::SpriteRenderer* Look(eng::GameObject& root, eng::Sprite sprite, eng::Vec2 size, eng::Color color,
                          eng::Vec2 at = {}, int order = kOrder, const char* name = "look") {
  eng::GameObject* g = eng::CreateGameObject(name, &root.transform());
  g->transform().SetLocalPosition(at);
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}
// The animation goes on the layer's own object, not on the template's root. Its defaults change
// nothing, so callers set only the fields they want to animate.
FxLook* Fx(eng::SpriteRenderer* r) { return r->gameObject().AddComponent<FxLook>(); }

// Adds a collider that reports contacts without pushing bodies apart. With `enabled` false it is
// built switched off and reports nothing until something enables it, as with the ray and the field
// skills.
template <class C>
C* Trigger(eng::GameObject& root, bool enabled = true) {
  auto* c = root.AddComponent<C>();
  c->isTrigger = true;
  if (!enabled) c->SetEnabled(false);
  return c;
}
// The circle is centred on the root. The ball templates move it afterwards through its offset.
eng::CircleCollider2D* Circle(eng::GameObject& root, float r, bool enabled = true) {
  auto* c = Trigger<eng::CircleCollider2D>(root, enabled);
  c->radius = r;
  return c;
}
// Must run before anything that looks up the Animator on the root: `SkillLook` uses that component
// straight away.
void Bullet(eng::GameObject& root) {
  root.layer = core::layers::PlayerBullet;
  root.AddComponent<eng::Animator>();
}

const eng::Color kGold = eng::Color::Hex(0xFFC83D), kIce = eng::Color::Hex(0x7FE3FF), kPoison = eng::Color::Hex(0x6BE36B),
                 kFire = eng::Color::Hex(0xFF7A2E), kVoid = eng::Color::Hex(0x8E5CFF), kSpark = eng::Color::Hex(0xBFEFFF),
                 kPink = eng::Color::Hex(0xFF6FB5), kTeal = eng::Color::Hex(0x3FE0C5), kWhite = eng::Color::White();
// The dark rim round every shot's core: a bright core in a dark rim stands out on the light
// meadow and dunes as well as on the night grove.
const eng::Color kShotInk = eng::Color::Hex(0x2A1533);

// The blast effect's look: its colour and size follow the blast kind the animator names.
void BlastLook(eng::GameObject& root) {
  // The ring is drawn above the core, and both are white until the callback below tints them.
  auto* ring = Look(root, eng::Sprite::Ring(0.18f), {0.9f, 0.9f}, kWhite, {}, kOrder + 2, "ring");
  auto* core = Look(root, eng::Sprite::Glow(), {1.1f, 1.1f}, kWhite.WithAlpha(0.8f), {}, kOrder + 1, "core");
  // The Animator must already be on the root, which is why the blast template adds it before
  // calling this function.
  auto* anim = root.GetComponent<eng::Animator>();
  // The callback runs long after this function has returned, so the age lives in shared state that
  // the callback keeps alive.
  struct State { float age = 0; };
  auto st = std::make_shared<State>();
  // The callback holds references rather than plain pointers, so it can test whether each renderer
  // still exists before touching it.
  eng::Ref<eng::SpriteRenderer> rRing(ring), rCore(core);
  anim->AddLook([st, rRing, rCore](eng::Animator& a, float dt) {
    st->age += dt;
    // White stays when no kind is flagged. The tests form one chain, so if several flags are set
    // the first in the chain decides the colour.
    eng::Color c = kWhite;
    if (a.GetBool("fireball_blast")) c = kGold;
    else if (a.GetBool("icaball_blast")) c = kIce;
    else if (a.GetBool("lightning_blast")) c = kSpark;
    else if (a.GetBool("firepillar_blast")) c = kFire;
    else if (a.GetBool("poison_blast")) c = kPoison;
    // The blast plays over 0.45 seconds. At 0.225 seconds t is 0.5: the ring has alpha 0.5 at
    // scale 1.0, the core alpha 0.4 at scale 0.55. After that t stays at 1 and both are fully
    // transparent.
    float t = eng::Mathf::Clamp01(st->age / 0.45f);
    if (rRing) {
      rRing->color = c.WithAlpha(1 - t);
      rRing->transform().SetLocalScale(0.4f + 1.2f * t);
    }
    if (rCore) {
      rCore->color = c.WithAlpha(0.8f * (1 - t));
      rCore->transform().SetLocalScale(0.8f - 0.5f * t);
    }
  });
}

// The field-skill object's look: flame, ice, blasts and the freeze block by the animator's cues.
void SkillLook(eng::GameObject& root) {
  // All three layers start with alpha 0, so the object shows nothing until the animator gives its
  // first cue.
  auto* body = Look(root, eng::Sprite::Glow(), {1.4f, 1.4f}, kWhite.WithAlpha(0), {}, kOrder, "body");
  auto* ring = Look(root, eng::Sprite::Ring(0.12f), {1.3f, 1.3f}, kWhite.WithAlpha(0), {}, kOrder + 1, "ring");
  auto* block = Look(root, eng::Sprite::RoundedBox(0.25f).WithOutline(0.06f, kWhite), {1.1f, 1.1f},
                     kIce.WithAlpha(0), {}, kOrder + 2, "block");
  auto* anim = root.GetComponent<eng::Animator>();
  struct State { std::string mode; float age = 0; };
  auto st = std::make_shared<State>();
  eng::Ref<eng::SpriteRenderer> rb(body), rr(ring), rk(block);
  anim->AddLook([st, rb, rr, rk](eng::Animator& a, float dt) {
    // Each cue is used up as it is read and restarts the age, so a mode's timing counts from its
    // own cue. If several arrive in one frame, the last in this list wins.
    for (const char* m : {"IMskill01", "flame", "iceberg", "tornado_blast", "bullet_blast"})
      if (a.ConsumeTrigger(m)) { st->mode = m; st->age = 0; }
    // The freeze is a held flag, not a one-time cue, so the mode is compared first; otherwise the
    // age would restart every frame. While held it overrides the cues above. Clearing the flag
    // does not end the mode, which stays until another cue arrives.
    if (a.GetBool("freeze") && st->mode != "freeze") { st->mode = "freeze"; st->age = 0; }
    st->age += dt;
    if (!rb || !rr || !rk) return;
    const float t = st->age;
    // Every frame starts with all layers hidden at normal scale. A mode therefore names only what
    // it shows, and nothing of the previous mode lingers.
    eng::Color body = kWhite.WithAlpha(0), ring = kWhite.WithAlpha(0), block = kIce.WithAlpha(0);
    float bs = 1, rs = 1;
    // The sine makes the body flicker quickly between scales 0.30 and 0.40.
    if (st->mode == "IMskill01") { body = kGold; bs = 0.35f + 0.05f * std::sin(t * 40); ring = kWhite.WithAlpha(0.8f); rs = 0.25f; }
    else if (st->mode == "flame") { body = kFire.WithAlpha(0.85f * (1 - t / 0.8f)); bs = 1 + 0.15f * std::sin(t * 30); ring = kGold.WithAlpha(0.7f * (1 - t / 0.8f)); rs = 0.6f + t; }
    else if (st->mode == "iceberg") { body = kIce.WithAlpha(0.6f * (1 - t / 1.6f)); block = kIce.WithAlpha(0.75f * (1 - t / 1.6f)); bs = 1.1f; }
    else if (st->mode == "tornado_blast") { ring = kWhite.WithAlpha(1 - t / 0.75f); rs = 0.5f + 1.5f * t; body = kWhite.WithAlpha(0.4f * (1 - t / 0.75f)); }
    else if (st->mode == "bullet_blast") { ring = kGold.WithAlpha(1 - t / 0.34f); rs = 0.3f + 1.2f * t; body = kGold.WithAlpha(0.6f * (1 - t / 0.34f)); bs = 0.5f; }
    else if (st->mode == "freeze") { block = kIce.WithAlpha(0.7f); bs = 1; body = kIce.WithAlpha(0.25f); }
    rb->color = body; rb->transform().SetLocalScale(bs);
    rr->color = ring; rr->transform().SetLocalScale(rs);
    // The iceberg stands the block on its corner. The angle is written in every mode, so a later
    // freeze on the same object gets an upright block again.
    rk->color = block; rk->transform().SetLocalRotation(st->mode == "iceberg" ? 45.f : 0.f);
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] projectiles
// ---------------------------------------------------------------------------------------------
void RegisterProjectiles() {
  eng::Templates::Register(kBullet01Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<StraightBullet>();
    Circle(r, 0.12f);
    // One order below the core, so the glow stays behind it whichever of the two is created first.
    Look(r, eng::Sprite::Glow(), {0.6f, 0.8f}, kGold.WithAlpha(0.55f), {}, kOrder - 1, "glow");
    Look(r, eng::Sprite::Capsule().WithOutline(0.07f, kShotInk), {0.2f, 0.46f}, eng::Color::Hex(0xFFC928));
  });
  eng::Templates::Register(kBulletIce02Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<IceBullet>();
    Circle(r, 0.14f);
    Look(r, eng::Sprite::Glow(), {0.65f, 0.8f}, kIce.WithAlpha(0.5f), {}, kOrder - 1, "glow");
    Look(r, eng::Sprite::FreePolygon({{0, 0.5f}, {-0.5f, 0}, {0, -0.5f}, {0.5f, 0}}).WithOutline(0.07f, kShotInk), {0.28f, 0.48f}, kIce);
  });
  eng::Templates::Register(kBulletPoison05Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<PoisonBullet>();
    Circle(r, 0.13f);
    Look(r, eng::Sprite::Glow(), {0.5f, 0.5f}, kPoison.WithAlpha(0.5f), {}, kOrder - 1, "glow");
    // Only the drawn core pulses, between about 0.28 and 0.36 wide. The hit circle is on the root
    // and keeps its radius of 0.13.
    Fx(Look(r, eng::Sprite::Circle().WithOutline(0.08f, kShotInk), {0.32f, 0.32f}, kPoison))->pulse = 0.12f;
  });
  eng::Templates::Register(kBullet6715Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<PiercingBullet>();
    auto* sk = r.AddComponent<eng::SkeletonAnimation>();
    for (const char* a : {"flame_bullet", "iceberg_bullet", "blackhole_bullet"}) sk->DefineAnimation(a, 0.6f);
    Circle(r, 0.18f);
    Look(r, eng::Sprite::Glow(), {0.8f, 0.8f}, kWhite.WithAlpha(0.5f), {}, kOrder - 1, "glow");
    Fx(Look(r, eng::Sprite::Star(6, 0.55f).WithOutline(0.06f, kShotInk), {0.46f, 0.46f}, kWhite))->spin = 360;
  });
  eng::Templates::Register(kTornadoTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<Tornado>();
    Circle(r, 0.3f);
    // This layer makes 1.5 turns a second and the swirl 2.5 in the same direction, so the swirl
    // gains one full turn a second on the ring.
    Fx(Look(r, eng::Sprite::Ring(0.25f), {0.7f, 0.7f}, eng::Color::Hex(0xE8F4FF, 0.85f)))->spin = -540;
    Fx(Look(r, eng::Sprite::Star(3, 0.35f), {0.5f, 0.5f}, eng::Color::Hex(0xB8D8F0, 0.9f), {}, kOrder + 1, "swirl"))->spin = -900;
  });
  // The hit area has a collider but no drawn layer of its own.
  eng::Templates::Register(kFireHitTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<FireArea>();
    Circle(r, 0.6f);
  });
  eng::Templates::Register(kIceHitTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<IceArea>();
    Circle(r, 0.6f);
  });
  // The beam gets neither an Animator nor a collider here, so it sets its layer directly instead
  // of going through `Bullet`.
  eng::Templates::Register(kFlame04Template, [](eng::GameObject& r) {
    r.layer = core::layers::PlayerBullet;
    r.AddComponent<FlameBeam>();
    // a beam whose base sits on the shooter: 1/0.158 units tall before the flame's scale
    const float h = 1 / 0.158f;
    // The height is about 6.33, and the centre is raised by half of it, so the lower edge lies on
    // the root's origin. Scaling or turning the root then keeps that end in place, and a vertical
    // scale of 0.158 makes the beam one unit long.
    Look(r, eng::Sprite::LinearGradient(kFire.WithAlpha(0.9f), kGold.WithAlpha(0.15f), 0), {0.5f, h}, kWhite, {0, h / 2},
         kOrder - 2, "beam");
  });
  eng::Templates::Register(core::templates::kAoeBulletTemplate, [](eng::GameObject& r) {
    r.layer = core::layers::PlayerBullet;
    r.AddComponent<eng::Animator>();
    r.AddComponent<BlastBullet>();
    BlastLook(r);
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] special weapons
// ---------------------------------------------------------------------------------------------
void RegisterSpecials() {
  eng::Templates::Register(kLightNodeTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<LightningNode>();
    Circle(r, 1.8f);  // the reach of a jump
    Fx(Look(r, eng::Sprite::Star(4, 0.3f), {0.3f, 0.3f}, kSpark))->spin = 720;
  });
  eng::Templates::Register(kLightBoltTemplate, [](eng::GameObject& r) {
    r.layer = core::layers::PlayerBullet;
    r.AddComponent<LightningBolt>();
    // With this height a vertical scale of 0.52 draws a bolt one unit long, so 0.52 times a
    // distance spans that distance.
    const float h = 1 / 0.52f;
    // Raised by half its height like the flame, so the bolt starts at the root and stretches away
    // from it.
    Look(r, eng::Sprite::Glow(), {0.45f, h}, kSpark.WithAlpha(0.6f), {0, h / 2}, kOrder - 1, "halo");
    Look(r, eng::Sprite::Box(), {0.07f, h}, kWhite, {0, h / 2}, kOrder, "bolt");
    // At scale zero the bolt cannot be seen until something gives it a real length.
    r.transform().SetLocalScale({0, 0});
  });
  // Returns a builder for one ball weapon level. The numbers are captured by copy because `balls`
  // has already returned when the builder runs.
  auto balls = [](int count, float radius, float size) {
    return [=](eng::GameObject& r) {
      Bullet(r);
      r.AddComponent<BallBullet>();
      for (int i = 0; i < count; ++i) {
        // Spreads the balls evenly round the root, starting straight up. With three balls the
        // angles are 0, 120 and 240 degrees; with two they are opposite each other.
        eng::Vec2 at = eng::Rotate({0, radius}, 360.f * i / count);
        // The circles sit on the root and are moved by offset, so turning the root carries them
        // round together with their looks. The radius is half the ball's drawn size, 0.16 for a
        // size of 0.32.
        auto* c = Circle(r, size / 2);
        c->offset = at;
        Look(r, eng::Sprite::Glow(), {size * 2.2f, size * 2.2f}, kVoid.WithAlpha(0.5f), at, kOrder - 1, "glow");
        Fx(Look(r, eng::Sprite::Circle().WithOutline(0.07f, kShotInk), {size, size}, eng::Color::Hex(0xC9A6FF), at))->pulse = 0.1f;
      }
    };
  };
  // Each level adds a ball, widens the orbit and enlarges the balls.
  eng::Templates::Register(kBullet09lv1Template, balls(2, 1.0f, 0.32f));
  eng::Templates::Register(kBullet09lv2Template, balls(3, 1.15f, 0.36f));
  eng::Templates::Register(kBullet09lv3Template, balls(4, 1.3f, 0.4f));
  eng::Templates::Register(kBullet10baozhaTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<BurstBullet>();
    // This is half the 2.4 size of the looks. The ring is drawn out from 0.3 to 1.05 of that size,
    // while the hit circle built here has its full radius from the start.
    Circle(r, 1.2f);
    auto* ring = Fx(Look(r, eng::Sprite::Ring(0.1f), {2.4f, 2.4f}, kGold));
    ring->growFrom = 0.3f; ring->growTo = 1.05f; ring->fadeTo = 0; ring->life = 0.75f;
    auto* core = Fx(Look(r, eng::Sprite::RadialGradient(kGold.WithAlpha(0.6f), kFire.WithAlpha(0)), {2.4f, 2.4f}, kWhite,
                         {}, kOrder - 1, "core"));
    core->growFrom = 0.2f; core->growTo = 1; core->fadeTo = 0; core->life = 0.75f;
  });
  eng::Templates::Register(kBulletRay11Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<RayBullet>();
    // The ray's box is built switched off, so the beam can be visible without hitting anything
    // until the box is enabled.
    auto* box = Trigger<eng::BoxCollider2D>(r, false);
    box->size = {0.5f, 3};
    // Half the length of 3, so the box, like both beam layers, begins at the root and reaches
    // forward.
    box->offset = {0, 1.5f};
    auto* beam = Fx(Look(r, eng::Sprite::LinearGradient(kPink, kPink.WithAlpha(0.1f), 0), {0.5f, 3}, kWhite, {0, 1.5f}));
    beam->fadeTo = 0; beam->life = 1.4f;
    auto* core = Fx(Look(r, eng::Sprite::Box(), {0.12f, 3}, kWhite.WithAlpha(0.9f), {0, 1.5f}, kOrder + 1, "core"));
    // The bright core is gone after 0.6 seconds, while the wider beam takes 1.4 to fade out.
    core->fadeTo = 0; core->life = 0.6f;
  });
  eng::Templates::Register(kBullet12Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<MergeShot>();
    Circle(r, 0.16f);
    Look(r, eng::Sprite::Glow(), {0.6f, 0.6f}, kPink.WithAlpha(0.5f), {}, kOrder - 1, "glow");
    Fx(Look(r, eng::Sprite::Star(5, 0.45f).WithOutline(0.06f, kShotInk), {0.42f, 0.42f}, kPink))->spin = 400;
  });
  eng::Templates::Register(kHit12Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<MergeArea>();
    Circle(r, 1.0f);
    auto* ring = Fx(Look(r, eng::Sprite::Ring(0.08f), {2, 2}, kPink));
    // This ring closes inwards: over one second it shrinks from 2.2 units wide to 0.4. The hit
    // circle does not follow it.
    ring->growFrom = 1.1f; ring->growTo = 0.2f; ring->life = 1.0f;
    Look(r, eng::Sprite::RadialGradient(kPink.WithAlpha(0.35f), kPink.WithAlpha(0)), {2, 2}, kWhite, {}, kOrder - 1, "core");
  });
  // The marker has no collider and no bullet layer, so it is purely a sign and cannot hit
  // anything.
  eng::Templates::Register(kSuoding12Template, [](eng::GameObject& r) {
    r.AddComponent<MergeLockMarker>();
    Fx(Look(r, eng::Sprite::Ring(0.1f), {0.8f, 0.8f}, kPink))->spin = 180;
  });
  // The wave's root has neither collider nor look. Both belong to the wave hit template that
  // follows.
  eng::Templates::Register(kBullet13Template, [](eng::GameObject& r) {
    r.layer = core::layers::PlayerBullet;
    r.AddComponent<WaveBullet>();
  });
  eng::Templates::Register(kWave13HitTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<WaveHit>();
    auto* box = Trigger<eng::BoxCollider2D>(r);
    // The box is slightly taller than the drawn capsule, 0.22 against 0.18, and just as wide.
    box->size = {0.6f, 0.22f};
    Look(r, eng::Sprite::Capsule().WithOutline(0.05f, kShotInk), {0.6f, 0.18f}, kTeal);
    Look(r, eng::Sprite::Glow(), {0.8f, 0.4f}, kTeal.WithAlpha(0.4f), {}, kOrder - 1, "glow");
  });
  eng::Templates::Register(kBullet14Template, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<ZoneBullet>();
    Circle(r, 1.0f);
    // the first child is the zone's effect, scaled by the weapon's area
    eng::GameObject* fx = eng::CreateGameObject("effect", &r.transform());
    // Both layers hang under the effect object, so scaling that one object resizes them together
    // and leaves the root's hit circle alone.
    auto* disc = Fx(Look(*fx, eng::Sprite::RadialGradient(kPoison.WithAlpha(0.45f), kPoison.WithAlpha(0)), {2, 2}, kWhite,
                         {}, kOrder - 3, "disc"));
    // The disc spreads from a radius of 0.6 to 1.0, ending level with the hit circle at its
    // unscaled size just as it has faded out.
    disc->growFrom = 0.6f; disc->growTo = 1; disc->fadeFrom = 1; disc->fadeTo = 0; disc->life = 1.5f;
    auto* rim = Fx(Look(*fx, eng::Sprite::Ring(0.05f), {2, 2}, kPoison.WithAlpha(0.8f), {}, kOrder - 2, "rim"));
    rim->spin = 90; rim->fadeTo = 0; rim->life = 1.5f;
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] field skills
// ---------------------------------------------------------------------------------------------
void RegisterFieldSkills() {
  // One builder serves two template paths, so a change here affects both.
  auto fireAndIce = [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<FieldSkill>();
    // Switched off at first: the object must not hit anything before its collider is enabled.
    Circle(r, 0.6f, false);
    SkillLook(r);
  };
  eng::Templates::Register(core::templates::kFireAndIceTemplate, fireAndIce);
  eng::Templates::Register(kBulletSkill01Template, fireAndIce);
  // The hole carries only behaviour and a hit circle; its picture is the separate effect template
  // below, which in turn has no collider.
  eng::Templates::Register(kHeiGateTemplate, [](eng::GameObject& r) {
    Bullet(r);
    r.AddComponent<BlackHole>();
    Circle(r, 0.8f);
  });
  eng::Templates::Register(kBlackHoleEffectTemplate, [](eng::GameObject& r) {
    r.AddComponent<eng::Animator>();
    Look(r, eng::Sprite::RadialGradient(eng::Color::Hex(0x12002A), kVoid.WithAlpha(0)), {2.2f, 2.2f}, kWhite, {},
         kOrder - 3, "well");
    Fx(Look(r, eng::Sprite::Star(7, 0.3f), {1.4f, 1.4f}, kVoid.WithAlpha(0.8f), {}, kOrder - 2, "swirl"))->spin = 300;
    Fx(Look(r, eng::Sprite::Ring(0.1f), {1.7f, 1.7f}, eng::Color::Hex(0xC9A6FF), {}, kOrder - 1, "rim"))->pulse = 0.06f;
  });
  eng::Templates::Register(core::templates::kAddHealTemplate, [](eng::GameObject& r) {
    r.AddComponent<StickToTarget>();
    // The upright and the level bar share one offset and one lifetime, so they read as a single
    // plus sign and fade together.
    auto* plus1 = Fx(Look(r, eng::Sprite::Box(), {0.14f, 0.42f}, kPoison, {0.35f, 0.3f}, kOrder + 5, "plusV"));
    plus1->fadeTo = 0; plus1->life = 1.2f;
    auto* plus2 = Fx(Look(r, eng::Sprite::Box(), {0.42f, 0.14f}, kPoison, {0.35f, 0.3f}, kOrder + 5, "plusH"));
    plus2->fadeTo = 0; plus2->life = 1.2f;
    auto* glow = Fx(Look(r, eng::Sprite::Glow(), {1.4f, 1.4f}, kPoison.WithAlpha(0.45f), {}, kOrder + 4, "glow"));
    glow->fadeTo = 0; glow->growTo = 1.3f; glow->life = 1.2f;
  });
}

}  // namespace

// Must run before anything creates an object from these paths. The hooks receive an object that
// has already been spawned and fill in its component; an object without the expected component is
// left as it is.
void RegisterWeaponTemplates() {
  // the monsters' status effects spawn three of these templates and set them up through here
  StatusLinks::fireBlast = [](eng::GameObject& blast, eng::GameObject& monster) {
    if (auto* a = blast.GetComponent<BlastBullet>()) {
      a->aoeID = 4;
      a->targetMon = &monster;
    }
  };
  StatusLinks::iceBlock = [](eng::GameObject& ice) {
    if (auto* s = ice.GetComponent<FieldSkill>()) s->ID = 41;
  };
  StatusLinks::healEffect = [](eng::GameObject& effect, eng::GameObject& monster) {
    if (auto* f = effect.GetComponent<StickToTarget>()) f->target = &monster;
  };
  core::layers::Setup();
  RegisterProjectiles();
  RegisterSpecials();
  RegisterFieldSkills();
}

}  // namespace fight::weapons
