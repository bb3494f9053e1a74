// [SECTION] kind styles   [SECTION] drawing
#include "fight/companion_look.h"

#include <array>
#include <cmath>

namespace {

using eng::Color;
using eng::Sprite;
using eng::Vec2;

// ---------------------------------------------------------------------------------------------
// [SECTION] kind styles
// ---------------------------------------------------------------------------------------------
enum class Body { Round, Long, Shield, Hex, Slim, Square };
// Each value is its own bit, so a style can join several with | and the drawing tests them with &.
// For example kLongLegs | kDots is 1024 + 256 = 1280. A new feature needs an unused bit, the next
// being 8192.
enum Feature : unsigned {
  kNone = 0,
  kSpots = 1,        // dark spots on the back
  kFourWings = 2,    // dragonfly wings
  kBigWings = 4,     // moth wings
  kOrbs = 8,         // little orbiting balls
  kGlowTail = 16,    // a glowing tail
  kLongHorns = 32,   // long antennae
  kClaws = 64,       // front claws
  kRings = 128,      // rings across the back
  kDots = 256,       // light dots
  kFlame = 512,      // a flame mark
  kLongLegs = 1024,  // spider legs
  kVoid = 2048,      // a dark core with a ring
  kBlobs = 4096,     // slime blobs
};
// Colours are 0xRRGGBB without alpha; opacity is added when they are drawn. Many parts are placed
// as fractions of size, so changing it moves legs, wings, tail and head along with the body.
struct Style {
  Body body;
  Vec2 size;          // body size in units (the companion is about half a unit across)
  uint32_t color;     // main colour
  uint32_t accent;    // marks, eyes' rims, wings
  unsigned features;
};
// clang-format off
const std::array<Style, fight::bugs::kKinds> kStyles = {{
    {Body::Round,  {0.46f, 0.50f}, 0xFFD100, 0xFF6A00, kFlame},                  // 1 fire beetle
    {Body::Long,   {0.22f, 0.56f}, 0x1DBDF3, 0xCFF4FF, kFourWings},              // 2 ice dragonfly
    {Body::Round,  {0.40f, 0.40f}, 0x25D12B, 0x0B5E14, kLongLegs | kDots},       // 3 poison spider
    {Body::Long,   {0.30f, 0.48f}, 0xC05DF5, 0xFFF27A, kGlowTail},               // 4 thunder firefly
    {Body::Shield, {0.46f, 0.50f}, 0xFC2500, 0xFFB300, kFlame},                  // 5 flame bug
    {Body::Round,  {0.48f, 0.48f}, 0xFF5A36, 0x2B0A00, kSpots},                  // 6 lava ladybug
    {Body::Long,   {0.30f, 0.54f}, 0x9FE8FF, 0x2E6F9E, kLongHorns | kRings},     // 7 frost longhorn
    {Body::Round,  {0.30f, 0.42f}, 0x19C9A0, 0xB9FFF0, kBigWings},               // 8 whirl moth
    {Body::Round,  {0.44f, 0.46f}, 0xE8B923, 0x7FE8FF, kOrbs},                   // 9 orb scarab
    {Body::Hex,    {0.46f, 0.50f}, 0xB5651D, 0xFFE14D, kGlowTail | kRings},      // 10 bombardier
    {Body::Slim,   {0.24f, 0.58f}, 0x8EE53F, 0xFF3B6B, kClaws},                  // 11 laser mantis
    {Body::Round,  {0.46f, 0.46f}, 0xFF6FB5, 0xFFD6EC, kBlobs},                  // 12 slime queen
    {Body::Square, {0.42f, 0.50f}, 0x8A8F3C, 0xE9F7C8, kFourWings | kRings},     // 13 cicada
    {Body::Long,   {0.32f, 0.46f}, 0x9B6BFF, 0xF2E6FF, kDots | kLongLegs},       // 14 spore hopper
    {Body::Round,  {0.48f, 0.48f}, 0x3A2C7A, 0xB48CFF, kVoid},                   // 15 void scarab
}};
// clang-format on

const Style& StyleOf(int kind) {
  // A kind outside 1..15 falls back to kind 1, which keeps the table index within 0..14: kind 15
  // reads index 14, while 0 and 16 both read index 0.
  if (kind < 1 || kind > fight::bugs::kKinds) kind = 1;
  return kStyles[size_t(kind - 1)];
}

// The custom shield spans -0.5 to 0.5 both ways, so the target box stretches it to the style's
// size. Long and Slim share the capsule and differ only by that size.
Sprite BodySprite(Body b) {
  switch (b) {
    case Body::Round: return Sprite::Circle();
    case Body::Long: return Sprite::Capsule();
    case Body::Shield: return Sprite::FreePolygon({{-0.5f, 0.3f}, {0, 0.5f}, {0.5f, 0.3f}, {0.35f, -0.25f}, {0, -0.5f}, {-0.35f, -0.25f}});
    case Body::Hex: return Sprite::Polygon(6);
    case Body::Slim: return Sprite::Capsule();
    case Body::Square: return Sprite::Box(Color::White(), 0.35f);
  }
  // Reached only when b holds none of the named values, because every case above returns.
  return Sprite::Circle();
}

// The tint multiplies the opacity as well as the colour: wings drawn at 0.55 under a tint of alpha
// 0.5 come out at 0.275.
Color Tinted(uint32_t rgb, const Color& tint, float a = 1) { return Color::Hex(rgb, a) * tint; }

}  // namespace

namespace fight::bugs {
Color KindColor(int kind) { return Color::Hex(StyleOf(kind).color); }
}  // namespace fight::bugs

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing
// ---------------------------------------------------------------------------------------------
void CompanionLook::Animate(eng::Animator& animator, float dt) {
  // This clock only grows and feeds all the idle motion, so a change of kind or grade does not
  // restart the movement.
  time_ += dt;
  // While the animator has "ID", it overwrites kind at every step, so a kind set by hand lasts
  // only on a look whose animator lacks that parameter.
  if (animator.HasParameter("ID")) kind = int(animator.GetFloat("ID"));
  // Consuming the trigger makes one shot start one recoil; a further shot sets it back to the full
  // 0.15 s. The same step's dt is taken off at once, so with dt 0.015 the first drawing sees 0.135
  // s left, a strength of 0.9.
  if (animator.ConsumeTrigger("Att")) recoil_ = 0.15f;
  recoil_ = std::max(0.f, recoil_ - dt);
}

void CompanionLook::Draw(eng::DrawList& list) {
  // Without a skeleton the bug keeps its own colours. A fully transparent tint leaves before the
  // first push, so pushes and pops stay paired.
  const Color tint = skeleton ? skeleton->color : Color::White();
  if (tint.a <= 0) return;
  list.PushTransform(eng::Affine2::Of(transform()));
  // drawn larger than the chain's spacing: the companions overlap a little, like a caterpillar,
  // and each reads clearly at phone size under the fight's lens
  list.PushTransform(eng::Affine2::Scale({kLookScale, kLookScale}));
  // Seconds left become a strength from 1 down to 0: 0.075 s left gives 0.5.
  fight::bugs::DrawBug(list, kind, grade, time_, recoil_ > 0 ? recoil_ / 0.15f : 0, tint);
  list.PopTransform();
  list.PopTransform();
}

// Parts are painted back to front: glow, legs, wings, rim, body, marks, head, crown. Later parts
// hide the inner ends of earlier ones, so moving a block changes what covers what.
void fight::bugs::DrawBug(eng::DrawList& list, int kind, int grade, float time_, float recoil, eng::Color tint) {
  const Style& st = StyleOf(kind);
  if (tint.a <= 0) return;
  // The shared shapes are built on the first visible drawing and reused by every bug; colour and
  // size are given at each draw.
  static const Sprite circle = Sprite::Circle();
  static const Sprite glow = Sprite::Glow();
  static const Sprite ring = Sprite::Ring(0.18f);
  static const Sprite capsule = Sprite::Capsule();
  static const Sprite star = Sprite::Star(5, 0.5f);
  // Filled once and indexed by the Body value, so the array size and the loop bound must match
  // that enum. The first entry being set stands for all six being ready.
  static std::array<Sprite, 6> bodies;
  if (!bodies[0]) {
    for (int b = 0; b < 6; ++b) bodies[size_t(b)] = BodySprite(Body(b));
  }
  // Turns a centre and a size into a corner-based rectangle: centre {0, 0} with size {0.2, 0.16}
  // starts at {-0.1, -0.08}.
  auto box = [](Vec2 c, Vec2 s) { return eng::Rect{c.x - s.x / 2, c.y - s.y / 2, s.x, s.y}; };

  // The head points to +y, so a negative shift moves the whole bug backwards, by 0.04 at full
  // recoil. It stays pushed until the last line of this function.
  const float kick = -0.04f * recoil;  // pushed back while firing
  list.PushTransform(eng::Affine2::Translation({0, kick}));
  const float wiggle = std::sin(time_ * 14) * 0.02f;
  const Vec2 bs = st.size;
  const Color dark = Color::Hex(0x1A1A2E, 0.9f) * tint;

  // grade 3: a warm glow beneath
  if (grade >= 3) list.DrawSprite(glow, box({0, 0}, bs * 2.2f), Color::Hex(0xFFE680, 0.55f) * tint);

  // legs (and spider legs)
  const int pairs = (st.features & kLongLegs) ? 4 : 3;
  const float legLen = (st.features & kLongLegs) ? 0.2f : 0.12f;
  // each leg starts well under the body's edge and bends once at a knee, so it stays joined
  // to the body at any size
  for (int i = 0; i < pairs; ++i) {
    // Spreads the pairs evenly from front to back. With a body height of 0.5, three pairs sit at
    // 0.1, 0 and -0.1. The inner condition keeps the divisor at 1 or more.
    const float y = bs.y * (0.25f - 0.5f * float(i) / float(pairs - 1 > 0 ? pairs - 1 : 1)) * 0.8f;
    // Neighbouring pairs swing in opposite directions, while the left and right legs of one pair
    // move together.
    const float w = (i % 2 ? wiggle : -wiggle);
    // The front feet reach forward and the rear feet backward; pairs between them stay level.
    const float reach = i == 0 ? 0.05f : (i == pairs - 1 ? -0.05f : 0.f);
    for (float side : {-1.f, 1.f}) {
      // With a width of 0.46 and short legs, the right hip is at x 0.092, the knee at 0.284 and
      // the foot at 0.35. The body edge is at 0.23, so the hip is covered when the body is
      // painted.
      const Vec2 hip{side * bs.x * 0.2f, y};
      const Vec2 knee{side * (bs.x * 0.5f + legLen * 0.45f), y + 0.02f + w};
      const Vec2 foot{side * (bs.x * 0.5f + legLen), y + reach + w - 0.03f};
      list.Line(hip, knee, 0.05f, dark);
      list.Line(knee, foot, 0.04f, dark);
    }
  }

  // wings under the body
  if ((st.features & kFourWings) || grade >= 2) {
    // Grade 2 gives every kind the front pair of wings; the rear pair needs kFourWings, at
    // whatever grade. The flap only stretches the width, between 0.92 and 1.08.
    const Color wing = Tinted(st.accent, tint, 0.55f);
    const float flap = 1 + std::sin(time_ * 20) * 0.08f;
    for (float side : {-1.f, 1.f}) {
      list.PushTransform(eng::Affine2::TRS({side * bs.x * 0.55f, bs.y * 0.08f}, side * -25.f, {flap, 1}));
      list.DrawSprite(capsule, box({0, 0}, {0.34f, 0.14f}), wing);
      list.PopTransform();
      if (st.features & kFourWings) {
        list.PushTransform(eng::Affine2::TRS({side * bs.x * 0.5f, -bs.y * 0.12f}, side * 20.f, {flap, 1}));
        list.DrawSprite(capsule, box({0, 0}, {0.3f, 0.12f}), wing);
        list.PopTransform();
      }
    }
  }
  if (st.features & kBigWings) {
    const Color wing = Tinted(st.accent, tint, 0.8f);
    const float flap = 1 + std::sin(time_ * 9) * 0.12f;
    for (float side : {-1.f, 1.f}) {
      // The negative x scale mirrors the left wing, so the spot's offset of 0.04 points outward on
      // both sides without separate coordinates.
      list.PushTransform(eng::Affine2::TRS({side * 0.2f, 0.02f}, 0, {side * flap, 1}));
      list.DrawSprite(bodies[size_t(Body::Shield)], box({0, 0}, {0.36f, 0.44f}), wing);
      list.DrawSprite(circle, box({0.04f, 0.04f}, {0.1f, 0.1f}), Tinted(st.color, tint));
      list.PopTransform();
    }
  }

  // the body, with its rim by grade
  const Sprite& bodySprite = bodies[size_t(st.body)];
  // The rim is the same shape painted 0.07 larger before the body, which leaves a border of 0.035
  // on each side. Painted after the body, it would cover it.
  if (grade >= 2) {
    const Color rim = grade >= 3 ? Color::Hex(0xFFD54A) * tint : Color::Hex(0xFFFFFF, 0.95f) * tint;
    list.DrawSprite(bodySprite, box({0, 0}, bs + Vec2{0.07f, 0.07f}), rim);
  }
  list.DrawSprite(bodySprite, box({0, 0}, bs), Tinted(st.color, tint));
  // the back's split line
  list.Line({0, bs.y * 0.3f}, {0, -bs.y * 0.42f}, 0.02f, Color::Hex(0x000000, 0.25f) * tint);

  // marks
  const Color accent = Tinted(st.accent, tint);
  if (st.features & kSpots)
    for (Vec2 p : {Vec2{-0.1f, 0.04f}, Vec2{0.1f, 0.04f}, Vec2{-0.08f, -0.12f}, Vec2{0.08f, -0.12f}})
      list.DrawSprite(circle, box(p, {0.09f, 0.09f}), accent);
  if (st.features & kDots)
    for (Vec2 p : {Vec2{-0.07f, 0.0f}, Vec2{0.07f, -0.05f}, Vec2{0.0f, -0.13f}})
      list.DrawSprite(circle, box(p, {0.06f, 0.06f}), accent);
  // The heights are written for a body 0.5 tall and scaled to the real one: at 0.54, -0.05 becomes
  // -0.054. The opacity is given outright, so the tint's alpha is multiplied in to let the rings
  // fade with the bug.
  if (st.features & kRings)
    for (float y : {-0.05f, -0.14f})
      list.DrawSprite(capsule, box({0, y * bs.y / 0.5f}, {bs.x * 0.85f, 0.035f}), accent.WithAlpha(0.8f * tint.a));
  if (st.features & kFlame)
    list.DrawSprite(star, box({0, -0.06f}, {0.2f, 0.2f}), accent);
  if (st.features & kGlowTail) {
    // The pulse runs from 0.5 to 1, so the glow is 0.17 to 0.34 wide; the solid ball over it keeps
    // its size.
    const float pulse = 0.75f + 0.25f * std::sin(time_ * 6);
    list.DrawSprite(glow, box({0, -bs.y * 0.45f}, {0.34f * pulse, 0.34f * pulse}), accent.WithAlpha(0.9f * tint.a));
    list.DrawSprite(circle, box({0, -bs.y * 0.42f}, {0.12f, 0.12f}), accent);
  }
  // The blobs use the body's colour and are centred near its edge, so they read as bulges of the
  // body and cover parts of the rim.
  if (st.features & kBlobs)
    for (Vec2 p : {Vec2{-0.2f, -0.14f}, Vec2{0.21f, -0.1f}, Vec2{0.0f, -0.24f}})
      list.DrawSprite(circle, box(p, {0.12f, 0.12f}), Tinted(st.color, tint));
  if (st.features & kVoid) {
    list.DrawSprite(circle, box({0, -0.04f}, {0.24f, 0.24f}), Color::Hex(0x07040F) * tint);
    // The ring is wider than tall, which makes its turning visible; at 90 degrees a second, one
    // turn takes 4 s.
    list.PushTransform(eng::Affine2::Rotation(time_ * 90));
    list.DrawSprite(ring, box({0, 0}, {0.36f, 0.24f}), accent);
    list.PopTransform();
  }
  if (st.features & kOrbs) {
    for (int i = 0; i < 3; ++i) {
      // 2.094 is about a third of a full circle in radians, so the three orbs stay evenly spaced.
      // Their orbit of 0.34 lies outside the kOrbs body, whose half size is at most 0.23.
      const float a = time_ * 3 + float(i) * 2.094f;
      const Vec2 p{std::cos(a) * 0.34f, std::sin(a) * 0.34f};
      list.DrawSprite(glow, box(p, {0.16f, 0.16f}), accent);
      list.DrawSprite(circle, box(p, {0.07f, 0.07f}), Color::White() * tint);
    }
  }
  if (st.features & kClaws)
    for (float side : {-1.f, 1.f}) {
      // Each claw goes outward to x 0.2 and then bends back in to 0.1. On a body 0.58 tall the tip
      // is at y 0.394, ahead of the body's edge at 0.29.
      list.Line({side * 0.06f, bs.y * 0.38f}, {side * 0.2f, bs.y * 0.55f}, 0.04f, Tinted(st.color, tint));
      list.Line({side * 0.2f, bs.y * 0.55f}, {side * 0.1f, bs.y * 0.68f}, 0.04f, Tinted(st.color, tint));
    }

  // head, eyes and antennae at the front
  const Vec2 head{0, bs.y * 0.5f};
  // The antennae are painted before the head, which hides their roots; only the tips sway with the
  // wiggle.
  const float horn = (st.features & kLongHorns) ? 0.34f : 0.14f;
  for (float side : {-1.f, 1.f})
    list.Line(head + Vec2{side * 0.05f, 0.02f}, head + Vec2{side * 0.13f, horn + wiggle}, 0.025f, dark);
  list.DrawSprite(circle, box(head, {0.2f, 0.16f}), Color::Hex(0x1A1A2E) * tint);
  for (float side : {-1.f, 1.f}) {
    // The pupil is painted over the white and sits 0.01 further forward, so the bug looks ahead.
    list.DrawSprite(circle, box(head + Vec2{side * 0.055f, 0.01f}, {0.075f, 0.075f}), Color::White() * tint);
    list.DrawSprite(circle, box(head + Vec2{side * 0.055f, 0.02f}, {0.035f, 0.035f}), Color::Hex(0x101018) * tint);
  }

  // grade 3: a little crown on the back
  if (grade >= 3) list.DrawSprite(star, box({0, bs.y * 0.12f}, {0.16f, 0.16f}), Color::Hex(0xFFD54A) * tint);
  // Undoes the recoil shift, leaving the caller's transform as it was.
  list.PopTransform();
}
