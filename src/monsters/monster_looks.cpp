#include "monsters/monster_looks.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"

namespace monsters {
namespace {

constexpr eng::Color kInk = eng::Color::Hex(0x1d1b2a);
constexpr eng::Color kWhite = eng::Color::Hex(0xfafaf5);
constexpr eng::Color kIce = eng::Color::Hex(0x9fe7ff);

// sorting orders in the default layer
constexpr int kOrderShield = 1;
constexpr int kOrderCoin = 2;
// Body parts spread around this value: shadow 0, boss glow 1, horns and spikes 2, silhouettes 3,
// eye whites 4, pupils 5, brows 6. Moving one constant therefore changes how bodies overlap
// shields, coins and rays.
constexpr int kOrderBody = 3;
constexpr int kOrderDeath = 4;
constexpr int kOrderRay = 5;
constexpr int kOrderBullet = 6;

// Position and rotation are local to the parent, so a part follows whatever it hangs from. Callers
// that touch the renderer again in later frames keep it in an `eng::Ref` and not as this raw
// pointer.
eng::SpriteRenderer* Part(eng::GameObject& parent, const char* name, const eng::Sprite& sprite, eng::Vec2 size,
                          eng::Vec2 at = {}, int order = kOrderBody, float rotation = 0) {
  eng::GameObject* g = eng::CreateGameObject(name, &parent.transform());
  g->transform().SetLocalPosition(at);
  g->transform().SetLocalRotation(rotation);
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = order;
  return r;
}

eng::Sprite Outlined(const eng::Sprite& s) { return s.WithOutline(0.07f, kInk); }

constexpr float kHitFlashSeconds = 0.1f;
constexpr float kHitFlashEvery = 0.3f;

// the body's moving parts, kept by the look
struct BodyParts {
  eng::Ref<eng::GameObject> shape;
  std::vector<eng::Ref<eng::SpriteRenderer>> tinted;  // take the hit, freeze and attack tints
  std::vector<eng::Color> base;
  std::vector<eng::Sprite> sprite, white;  // each tinted part's own sprite and its white copy
  std::vector<eng::Color> fill;            // ... and that sprite's colour
  std::vector<eng::Ref<eng::GameObject>> pupils;
  std::vector<eng::Vec2> pupilRest;
  eng::Ref<eng::SpriteRenderer> glow;  // the boss's charging glow
  eng::Ref<MonsterAnim> feed;
  float eyeRange = 0.05f;
  float t = 0;
  float freezeLeft = 0;
  float rayLeft = 0;
  float flashLeft = 0;  // the white flash of a hit
  bool flashing = false;  // the tinted parts show their white copies
  float sinceFlash = 1;
  bool mirrored = false;
  float radius = 0.36f;  // the kind's body radius
};

// Eye parts hang on the body and not on its "shape" child, so the wobble and the mirroring leave
// them alone. The pupil's radius is 0.525 r and it may shift by 0.45 r, which reaches 0.975 r and
// so stays inside the white.
void Eye(eng::GameObject& body, BodyParts& parts, eng::Vec2 at, float r, bool angry) {
  Part(body, "eye", Outlined(eng::Sprite::Circle(kWhite)), {r * 2, r * 2}, at, kOrderBody + 1);
  eng::SpriteRenderer* pupil =
      Part(body, "pupil", eng::Sprite::Circle(kInk), {r * 1.05f, r * 1.05f}, at, kOrderBody + 2);
  parts.pupils.push_back(&pupil->gameObject());
  parts.pupilRest.push_back(at);
  parts.eyeRange = r * 0.45f;
  // The slant follows the side of the body the eye is on. A centred eye, like the boss's at x 0,
  // takes the positive angle.
  if (angry) {
    // a slanted brow over the eye
    float slant = at.x < 0 ? -22.f : 22.f;
    Part(body, "brow", eng::Sprite::Box(kInk, 0.5f), {r * 2.1f, r * 0.45f}, at + eng::Vec2{0, r * 1.05f},
         kOrderBody + 3, slant);
  }
}

// A part that takes the tints; `fill` is its sprite's own colour (a hit draws it white for a moment,
// fading back to that colour).
void Tinted(BodyParts& parts, eng::SpriteRenderer* r, eng::Color fill) {
  parts.tinted.push_back(r);
  parts.base.push_back(r->color);
  parts.sprite.push_back(r->sprite);
  parts.white.push_back(r->sprite.WithColor(eng::Color::White()));
  parts.fill.push_back(fill);
}

// The per-kind silhouette and details under the body's "shape" child.
void BuildShape(eng::GameObject& shape, eng::GameObject& body, int kind, BodyParts& parts) {
  const float r = KindRadius(kind);
  const eng::Color c = KindColor(kind);
  const eng::Color dark = eng::Color::Lerp(c, kInk, 0.35f);
  const eng::Color light = eng::Color::Lerp(c, kWhite, 0.45f);
  const MonsterKind* k = FindMonsterKind(kind);
  switch (k ? k->shape : BodyShape::RoundedSquare) {
    case BodyShape::TwinBlob:  // two fused blobs: it splits in two
      Tinted(parts, Part(shape, "left", Outlined(eng::Sprite::Circle(c)), {r * 1.3f, r * 1.3f}, {-r * 0.42f, 0}), c);
      Tinted(parts, Part(shape, "right", Outlined(eng::Sprite::Circle(c)), {r * 1.3f, r * 1.3f}, {r * 0.42f, 0}), c);
      Part(shape, "seam", eng::Sprite::Box(dark, 0.5f), {r * 0.08f, r * 0.9f}, {0, -r * 0.05f}, kOrderBody);
      Eye(body, parts, {-r * 0.42f, r * 0.12f}, r * 0.24f, false);
      Eye(body, parts, {r * 0.42f, r * 0.12f}, r * 0.24f, false);
      break;
    case BodyShape::Triangle:  // a small triangle, point forward
      Tinted(parts, Part(shape, "tri", Outlined(eng::Sprite::Polygon(3, c)), {r * 2.3f, r * 2.3f}, {0, r * 0.1f}), c);
      Eye(body, parts, {0, 0}, r * 0.38f, false);
      break;
    case BodyShape::HornedDiamond:  // a horned diamond
      Part(shape, "hornL", Outlined(eng::Sprite::FreePolygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.3f, 0.5f}}, dark)),
           {r * 0.7f, r * 0.9f}, {-r * 0.5f, r * 0.8f}, kOrderBody - 1);
      Part(shape, "hornR", Outlined(eng::Sprite::FreePolygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.3f, 0.5f}}, dark)),
           {r * 0.7f, r * 0.9f}, {r * 0.5f, r * 0.8f}, kOrderBody - 1);
      Tinted(parts, Part(shape, "diamond",
                         Outlined(eng::Sprite::FreePolygon({{0, 0.5f}, {0.5f, 0}, {0, -0.5f}, {-0.5f, 0}}, c)),
                         {r * 2.2f, r * 2.4f}), c);
      Eye(body, parts, {-r * 0.3f, r * 0.1f}, r * 0.22f, true);
      Eye(body, parts, {r * 0.3f, r * 0.1f}, r * 0.22f, true);
      break;
    case BodyShape::Hexagon:  // a sturdy hexagon with a plated belly
      Tinted(parts, Part(shape, "hex", Outlined(eng::Sprite::Polygon(6, c)), {r * 2.2f, r * 2.2f}), c);
      Part(shape, "plate", eng::Sprite::Box(light, 0.3f), {r * 1.0f, r * 0.45f}, {0, -r * 0.45f}, kOrderBody + 1);
      Eye(body, parts, {-r * 0.35f, r * 0.22f}, r * 0.22f, false);
      Eye(body, parts, {r * 0.35f, r * 0.22f}, r * 0.22f, false);
      break;
    case BodyShape::Healer: {  // a round healer with a cross
      Tinted(parts, Part(shape, "ball", Outlined(eng::Sprite::Circle(c)), {r * 2.1f, r * 2.1f}), c);
      const eng::Color cross = eng::Color::Hex(0x3ddc84);
      Part(shape, "crossV", eng::Sprite::Box(cross, 0.2f).WithOutline(0.08f, kWhite), {r * 0.28f, r * 0.8f},
           {0, -r * 0.38f}, kOrderBody + 1);
      Part(shape, "crossH", eng::Sprite::Box(cross, 0.2f).WithOutline(0.08f, kWhite), {r * 0.8f, r * 0.28f},
           {0, -r * 0.38f}, kOrderBody + 1);
      Eye(body, parts, {-r * 0.34f, r * 0.28f}, r * 0.2f, false);
      Eye(body, parts, {r * 0.34f, r * 0.28f}, r * 0.2f, false);
      break;
    }
    case BodyShape::BossEye: {  // the boss: a spiked ring round one great eye, a cannon forward
      auto* glow = Part(shape, "glow", eng::Sprite::Glow(eng::Color::Hex(0xff3b30)), {r * 3.4f, r * 3.4f}, {},
                        kOrderBody - 2);
      glow->color = eng::Color(1, 1, 1, 0);
      parts.glow = glow;
      Tinted(parts, Part(shape, "spikes", Outlined(eng::Sprite::Star(10, 0.72f, dark)), {r * 2.5f, r * 2.5f}, {},
                         kOrderBody - 1), dark);
      Tinted(parts, Part(shape, "core", Outlined(eng::Sprite::Polygon(8, c)), {r * 2.0f, r * 2.0f}), c);
      Part(shape, "cannon", Outlined(eng::Sprite::Box(kInk, 0.25f)), {r * 0.42f, r * 0.6f}, {0, r * 1.0f},
           kOrderBody - 1);
      Eye(body, parts, {0, r * 0.05f}, r * 0.48f, true);
      break;
    }
    case BodyShape::Star:  // a five-point star, quick and bright
      Tinted(parts, Part(shape, "star", Outlined(eng::Sprite::Star(5, 0.5f, c)), {r * 2.6f, r * 2.6f}), c);
      Eye(body, parts, {0, -r * 0.02f}, r * 0.3f, false);
      break;
    case BodyShape::RoundedSquare:  // a rounded square with a stripe
      Tinted(parts, Part(shape, "square", Outlined(eng::Sprite::Box(c, 0.28f)), {r * 2.0f, r * 2.0f}), c);
      Part(shape, "stripe", eng::Sprite::Box(light, 0.5f), {r * 1.4f, r * 0.22f}, {0, -r * 0.5f}, kOrderBody + 1);
      Eye(body, parts, {-r * 0.36f, r * 0.2f}, r * 0.24f, false);
      Eye(body, parts, {r * 0.36f, r * 0.2f}, r * 0.24f, false);
      break;
  }
}

// The look's clock, timers and triggers advance every frame, seen or not; the pose (PoseBody) is
// a function of them, so a body posed only while a camera may see it looks right the frame it
// comes into view.
void AdvanceBody(BodyParts& p, eng::Animator& a, float dt) {
  p.t += dt;
  // a body under a stream of hits blinks rather than staying white: a new flash waits until the
  // last one has been gone a moment
  p.sinceFlash += dt;
  if (a.AnyTriggerSet()) {
    if (a.ConsumeTrigger("freeze")) p.freezeLeft = 2.4f;
    if (a.ConsumeTrigger("Ray")) p.rayLeft = 4.5f;
    if (a.ConsumeTrigger("flash") && p.sinceFlash >= kHitFlashEvery) {
      p.flashLeft = kHitFlashSeconds;
      p.sinceFlash = 0;
    }
  }
  p.freezeLeft = std::max(0.f, p.freezeLeft - dt);
  p.flashLeft = std::max(0.f, p.flashLeft - dt);
  p.rayLeft = std::max(0.f, p.rayLeft - dt);
}

void PoseBody(BodyParts& p, eng::Animator& a, eng::Transform& body) {
  const bool attackState = a.state() == "Attack";
  const bool attacking = attackState || a.GetBool("Attack");
  float wobble = 1 + 0.05f * std::sin(p.t * (attacking ? 16.f : 5.f));
  if (attackState) wobble = 1.12f - 0.1f * std::fabs(std::sin(p.t * 18.f));
  if (eng::GameObject* shape = p.shape.get()) {
    shape->transform().SetLocalScale({wobble, 2 - wobble});
    bool mirror = p.feed && p.feed->mirrored;
    if (mirror != p.mirrored) {
      p.mirrored = mirror;
      for (auto* r : shape->GetComponentsInChildren<eng::SpriteRenderer>()) r->flipX = mirror;
    }
  }

  const bool hit = a.GetBool("Hit");
  for (size_t i = 0; i < p.tinted.size(); ++i) {
    eng::SpriteRenderer* r = p.tinted[i].get();
    if (!r) continue;
    eng::Color c = p.base[i];
    if (p.freezeLeft > 0) c = eng::Color::Lerp(c, kIce, 0.6f);
    if (hit) c = eng::Color::Lerp(c, kWhite, 0.5f);
    if (attacking) c = eng::Color::Lerp(c, eng::Color::Hex(0xff5a5f), 0.25f);
    // a hit turns the body white for a moment: its white copy, tinted back to its colour
    const bool flashing = p.flashLeft > 0;
    if (flashing) c = eng::Color::Lerp(c * p.fill[i], eng::Color::White(), p.flashLeft / kHitFlashSeconds);
    if (flashing != p.flashing) r->sprite = flashing ? p.white[i] : p.sprite[i];
    r->color = c;
  }
  p.flashing = p.flashLeft > 0;
  if (eng::SpriteRenderer* g = p.glow.get()) {
    float alpha = p.rayLeft > 0 ? 0.35f + 0.3f * std::fabs(std::sin(p.t * 9.f)) : 0.f;
    g->color = eng::Color(1, 1, 1, alpha);
  }

  // pupils look towards the leader, in the body's own frame
  eng::Vec2 toLeader{a.GetFloat("x"), a.GetFloat("y")};
  eng::Vec2 local = eng::Rotate(toLeader.normalized(), -body.rotation());
  const bool canAttack = a.GetBool("canAttack");
  float range = p.eyeRange * (canAttack ? 0.4f : 1.f);
  for (size_t i = 0; i < p.pupils.size(); ++i)
    if (eng::GameObject* pupil = p.pupils[i].get()) {
      pupil->transform().SetLocalPosition(p.pupilRest[i] + local * range);
      pupil->transform().SetLocalScale(canAttack ? 1.3f : 1.f);
    }
}

}  // namespace

float KindRadius(int kind) {
  const MonsterKind* k = FindMonsterKind(kind);
  return k ? k->radius : 0.36f;
}

eng::Color KindColor(int kind) {
  const MonsterKind* k = FindMonsterKind(kind);
  return eng::Color::Hex(k ? k->color : 0x9e9e9e);
}

void BuildBodyLook(eng::GameObject& body, int kind, eng::Animator& anim) {
  auto parts = std::make_shared<BodyParts>();
  eng::GameObject* shape = eng::CreateGameObject("shape", &body.transform());
  parts->shape = shape;
  // a soft shadow under everything
  float r = KindRadius(kind);
  parts->radius = r;
  Part(body, "shadow", eng::Sprite::Glow(eng::Color(0, 0, 0, 0.35f)), {r * 2.6f, r * 1.2f}, {0, -r * 0.8f},
       kOrderBody - 3);
  BuildShape(*shape, body, kind, *parts);
  parts->feed = body.GetComponent<MonsterAnim>();
  eng::Ref<eng::GameObject> self = &body;
  anim.AddLook([parts, self](eng::Animator& a, float dt) {
    eng::GameObject* b = self.get();
    if (!b) return;
    AdvanceBody(*parts, a, dt);
    eng::Transform& t = b->transform();
    // the feed decides once a frame (it feeds only a body some camera may see)
    bool seen;
    if (MonsterAnim* feed = parts->feed.get(); feed && feed->lookRadius > 0) {
      seen = feed->SeenThisFrame();
    } else {
      // the look reaches about twice the radius out (the boss's glow); a camera following the
      // leader moves a little before the frame is drawn
      const eng::Vec2 s = t.lossyScale();
      const float reach = parts->radius * 2 * std::max(std::fabs(s.x), std::fabs(s.y)) + 1.f;
      seen = eng::Camera::AnySees(t.position(), reach, b->layer);
    }
    if (seen) PoseBody(*parts, a, t);
  });
}

namespace {
// In a crowd the numbers of untouched monsters would pile over each other and over the bodies
// next to them, and they all read the same for one kind: a monster's number shows once it has
// been hurt (the one the chain is shooting at), a boss's always.
class HPLabelShow : public eng::Component {
 public:
  void Update() override {
    // the label and the health it shows, looked up again only when the label moves to another
    // monster or either of them goes
    eng::Transform* parent = transform().parent();
    eng::WorldText* t = text_.get();
    const MonsterHealth* hp = hp_.get();
    if (!t || parent != parent_ || !hp) {
      parent_ = parent;
      text_ = t = GetComponent<eng::WorldText>();
      hp_ = parent ? parent->gameObject().GetComponent<MonsterHealth>() : nullptr;
      hp = hp_.get();
    }
    if (!t || !hp) return;
    t->SetEnabled(hp->imBoss || hp->myHP < hp->MaxmyHP);
  }

 private:
  eng::Ref<eng::WorldText> text_;
  eng::Ref<MonsterHealth> hp_;
  eng::Transform* parent_ = nullptr;
};
}  // namespace

void BuildHPText(eng::GameObject& text, float radius) {
  auto* t = text.AddComponent<eng::WorldText>();
  // small and outlined: legible over any ground and any neighbour
  t->size = std::max(0.28f, radius * 0.55f);
  t->color = kWhite;
  t->outlineWidth = 0.05f;
  t->outlineColor = kInk;
  t->sortingOrder = 10;
  // Hidden until HPLabelShow has looked at the hit points, so a fresh monster does not flash its
  // number.
  t->SetEnabled(false);
  text.AddComponent<HPLabelShow>();
}

// Dome and rim are dimmed through the renderer's alpha, while the sprites keep their full colour.
// The flashes go into two separate objects so that they can be switched independently; their
// active state is left to the caller.
void BuildShieldLook(eng::GameObject& shield, eng::GameObject& flash01, eng::GameObject& flash02, float radius) {
  const eng::Color gold = eng::Color::Hex(0xffc857);
  auto* fill = Part(shield, "dome", eng::Sprite::Circle(gold), {radius * 2, radius * 2}, {}, kOrderShield);
  fill->color = eng::Color(1, 1, 1, 0.08f);
  auto* rim = Part(shield, "rim", eng::Sprite::Ring(0.06f, gold), {radius * 2, radius * 2}, {}, kOrderShield);
  rim->color = eng::Color(1, 1, 1, 0.45f);
  Part(flash01, "flash", eng::Sprite::Ring(0.16f, eng::Color::Hex(0xfff3b0)), {radius * 2.05f, radius * 2.05f}, {},
       kOrderShield + 1);
  auto* glow = Part(flash02, "flash", eng::Sprite::Glow(gold), {radius * 2.3f, radius * 2.3f}, {}, kOrderShield);
  glow->color = eng::Color(1, 1, 1, 0.5f);
}

// The radius passed in is the drawn radius, as sizes are diameters. Both parts sort below the
// bodies, so the aura does not cover the monsters inside it.
void BuildAuraLook(eng::GameObject& aura, float radius) {
  auto* glow = Part(aura, "glow", eng::Sprite::Glow(eng::Color::Hex(0x3ddc84)), {radius * 2, radius * 2}, {},
                    kOrderShield);
  glow->color = eng::Color(1, 1, 1, 0.35f);
  auto* ring = Part(aura, "ring", eng::Sprite::Ring(0.04f, eng::Color::Hex(0x3ddc84)), {radius * 2, radius * 2}, {},
                    kOrderShield);
  ring->color = eng::Color(1, 1, 1, 0.5f);
}

// The callback owns the burst's state through a shared pointer, and progress k runs from 0 to 1
// over half a second. Sizes, positions and alpha are computed from k, so the frame rate does not
// alter the final spread.
void BuildDeathEffectLook(eng::GameObject& root, eng::Animator& anim) {
  struct Burst {
    eng::Ref<eng::SpriteRenderer> ring;
    std::vector<eng::Ref<eng::SpriteRenderer>> shards;
    eng::Color color = eng::Color::Hex(0xdddddd);
    float t = 0;
  };
  constexpr float kBurstSeconds = 0.5f;
  auto burst = std::make_shared<Burst>();
  burst->ring = Part(root, "ring", eng::Sprite::Ring(0.2f), {0.4f, 0.4f}, {}, kOrderDeath);
  for (int i = 0; i < 8; ++i) {
    // Eight shards at 20, 65, 110 and so on up to 335 degrees; the offset of 20 keeps them off the
    // axes.
    float heading = float(i) * 45.f + 20.f;
    burst->shards.push_back(Part(root, "shard", eng::Sprite::Polygon(3), {0.16f, 0.16f}, {}, kOrderDeath, heading));
  }
  anim.AddLook([burst](eng::Animator& a, float dt) {
    // a burst that has faded out draws nothing more (the effect stays a while longer)
    if (burst->t >= kBurstSeconds) return;
    // The colour may arrive after the effect has been built, as long as the burst is still
    // running. Without a trigger it stays light grey, and if several are set at once the last of
    // these lines wins.
    if (a.ConsumeTrigger("blue")) burst->color = KindColor(1);
    if (a.ConsumeTrigger("green")) burst->color = KindColor(2);
    if (a.ConsumeTrigger("purple")) burst->color = KindColor(3);
    burst->t += dt;
    float k = eng::Mathf::Clamp01(burst->t / kBurstSeconds);
    float fade = 1 - k;
    if (eng::SpriteRenderer* r = burst->ring.get()) {
      // Grows from 0.4 to 1.4 across as k goes from 0 to 1.
      r->size = eng::Vec2{0.4f, 0.4f} * (1 + 2.5f * k);
      r->color = burst->color.WithAlpha(fade);
    }
    for (auto& s : burst->shards)
      if (eng::SpriteRenderer* r = s.get()) {
        eng::Transform& t = r->gameObject().transform();
        // A shard's own rotation doubles as its direction of flight, so it moves up to 0.9 units
        // along the heading it was created with.
        t.SetLocalPosition(eng::HeadingToDir(t.localRotation()) * (0.9f * k));
        r->color = burst->color.WithAlpha(fade);
      }
    // Must happen in the same call that completes the burst, because the next one returns at the
    // top.
    if (k >= 1) {
      if (eng::SpriteRenderer* r = burst->ring.get()) r->SetEnabled(false);
      for (auto& s : burst->shards)
        if (eng::SpriteRenderer* r = s.get()) r->SetEnabled(false);
    }
  });
}

void BuildCoinLook(eng::GameObject& root) {
  eng::GameObject* face = eng::CreateGameObject("face", &root.transform());
  Part(*face, "disc", Outlined(eng::Sprite::Circle(eng::Color::Hex(0xffc300))), {0.32f, 0.32f}, {}, kOrderCoin);
  Part(*face, "inner", eng::Sprite::Ring(0.18f, eng::Color::Hex(0xe09f00)), {0.22f, 0.22f}, {}, kOrderCoin + 1);
  Part(*face, "shine", eng::Sprite::Star(4, 0.35f, kWhite), {0.12f, 0.12f}, {-0.05f, 0.05f}, kOrderCoin + 1);
  (void)face;  // the coin turns its face itself (MonsterCoin), without an animator per coin
}

// Sprites are placed by their centre, so the offset of half the length makes the line start at the
// root: length 10 is centred at 5 and spans 0 to 10. Turning the root swings the line about its
// start.
void BuildWarningLineLook(eng::GameObject& root, float length) {
  auto* line = Part(root, "line", eng::Sprite::Box(eng::Color::Hex(0xff3b30)), {0.08f, length}, {0, length / 2},
                    kOrderRay);
  auto* band = Part(root, "band", eng::Sprite::Box(eng::Color::Hex(0xff3b30)), {0.6f, length}, {0, length / 2},
                    kOrderRay - 1);
  eng::Ref<eng::SpriteRenderer> lineRef = line, bandRef = band;
  auto t = std::make_shared<float>(0.f);
  root.AddComponent<eng::Animator>()->AddLook([lineRef, bandRef, t](eng::Animator&, float dt) {
    *t += dt;
    // The phase grows with the square of time, so the blinking quickens: 4 radians after half a
    // second, 10 after one. Blink itself stays between 0 and 1.
    float blink = 0.5f + 0.5f * std::sin(*t * (6.f + *t * 4.f));
    if (lineRef) lineRef->color = eng::Color(1, 1, 1, 0.5f + 0.5f * blink);
    if (bandRef) bandRef->color = eng::Color(1, 1, 1, 0.08f + 0.12f * blink);
  });
}

void BuildRayLook(eng::GameObject& root, float length, float width) {
  auto* glow = Part(root, "glow", eng::Sprite::Box(eng::Color::Hex(0xff6b6b), 0.5f), {width * 1.8f, length},
                    {0, length / 2}, kOrderRay);
  glow->color = eng::Color(1, 1, 1, 0.45f);
  Part(root, "beam", eng::Sprite::Box(eng::Color::Hex(0xfff0f0), 0.5f), {width * 0.8f, length}, {0, length / 2},
       kOrderRay + 1);
  Part(root, "muzzle", eng::Sprite::Glow(eng::Color::Hex(0xffb3b3)), {width * 3, width * 3}, {0, 0.6f}, kOrderRay + 1);
}

// The ball's drawn radius equals the radius passed in; the glow reaches twice as far.
void BuildBulletLook(eng::GameObject& bullet, float radius) {
  Part(bullet, "glow", eng::Sprite::Glow(eng::Color::Hex(0xff7b00)), {radius * 4, radius * 4}, {}, kOrderBullet);
  Part(bullet, "ball", Outlined(eng::Sprite::Circle(eng::Color::Hex(0xff3b30))), {radius * 2, radius * 2}, {},
       kOrderBullet + 1);
  Part(bullet, "core", eng::Sprite::Circle(eng::Color::Hex(0xffe066)), {radius * 0.9f, radius * 0.9f}, {},
       kOrderBullet + 2);
}

}  // namespace monsters
