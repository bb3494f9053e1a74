// The three grounds of the normal levels. Each is a flat, friendly scene drawn from simple
// shapes: an outer ground that fills the camera's bounding polygon, the arena floor inside the
// walls (9 x 15 from the centre), scattered details and a border that marks the walls.
//   0: meadow (rectangle polygon)   1: dunes (a wider rectangle)   2: night grove (octagon)
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/arena.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "levels/camera_follow.h"
#include "levels/level_scene.h"

namespace levels {
namespace {

using eng::Color;
using eng::Sprite;
using eng::Vec2;

constexpr float kArenaHalfW = core::arena::kHalfWidth, kArenaHalfH = core::arena::kHalfHeight;

// A small fixed sequence for placing details, so every copy of a background looks the same
// and the game's random source is left alone.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : s_(seed) {}
  float Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return float(s_ >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint32_t s_;
};

eng::SpriteRenderer* Piece(eng::GameObject& root, const char* name, Sprite sprite, Vec2 at, Vec2 size, int order,
                           float rotation = 0) {
  eng::GameObject* g = eng::CreateGameObject(name, &root.transform());
  g->transform().SetLocalPosition(at);
  g->transform().SetLocalRotation(rotation);
  auto* r = g->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->sortingOrder = order;
  return r;
}

struct Palette {
  Color outer, floor, floorEdge, border;
};

void Base(eng::GameObject& root, const Palette& p, std::vector<Vec2> polygon) {
  root.AddComponent<CameraBounds>()->myPolygonCollider2D = std::move(polygon);
  Piece(root, "ground", Sprite::Box(p.outer), {0, 0}, {30, 44}, -100);
  Piece(root, "floorEdge", Sprite::Box(p.floorEdge, 0.04f), {0, 0}, {2 * kArenaHalfW + 0.8f, 2 * kArenaHalfH + 0.8f},
        -99);
  Piece(root, "floor", Sprite::LinearGradient(p.floor, p.floor * Color(0.93f, 0.93f, 0.93f)), {0, 0},
        {2 * kArenaHalfW, 2 * kArenaHalfH}, -98);
}

// The walls stand just outside the field, 1 unit thick: the border dresses them in the
// background's own colours (drawn over the walls' plain look, under everything that plays).
constexpr float kWallThickness = 1;
constexpr int kBorderOrder = -45;

void Border(eng::GameObject& root, Color c) {
  const float inset = 0.3f, t = kWallThickness + inset;
  const float cx = kArenaHalfW + kWallThickness / 2 - inset / 2, cy = kArenaHalfH + kWallThickness / 2 - inset / 2;
  const float w = 2 * (kArenaHalfW + kWallThickness), h = 2 * (kArenaHalfH + kWallThickness);
  Piece(root, "borderTop", Sprite::Box(c, 0.3f), {0, cy}, {w, t}, kBorderOrder);
  Piece(root, "borderBottom", Sprite::Box(c, 0.3f), {0, -cy}, {w, t}, kBorderOrder);
  Piece(root, "borderLeft", Sprite::Box(c, 0.3f), {-cx, 0}, {t, h}, kBorderOrder);
  Piece(root, "borderRight", Sprite::Box(c, 0.3f), {cx, 0}, {t, h}, kBorderOrder);
}

// A point on the middle line of the border, walking round it (t from 0 to 1).
Vec2 OnBorder(float t) {
  const float cx = kArenaHalfW + kWallThickness / 2 - 0.15f, cy = kArenaHalfH + kWallThickness / 2 - 0.15f;
  const float per = 4 * (cx + cy), d = t * per;
  if (d < 2 * cx) return {-cx + d, cy};
  if (d < 2 * cx + 2 * cy) return {cx, cy - (d - 2 * cx)};
  if (d < 4 * cx + 2 * cy) return {cx - (d - 2 * cx - 2 * cy), -cy};
  return {-cx, -cy + (d - 4 * cx - 2 * cy)};
}

Vec2 InsideArena(Scatter& s, float margin) {
  return {s.Range(-kArenaHalfW + margin, kArenaHalfW - margin), s.Range(-kArenaHalfH + margin, kArenaHalfH - margin)};
}

Vec2 OutsideArena(Scatter& s) {
  for (;;) {
    Vec2 p{s.Range(-12.5f, 12.5f), s.Range(-19.5f, 19.5f)};
    if (std::fabs(p.x) > kArenaHalfW + 0.8f || std::fabs(p.y) > kArenaHalfH + 0.8f) return p;
  }
}

// 0: a meadow of soft greens with grass tufts and small flowers, hedges along the walls.
void Meadow(eng::GameObject& root) {
  Base(root, {Color::Hex(0x4E8F45), Color::Hex(0x86C971), Color::Hex(0x6DB15E), Color::Hex(0x2F6B35)},
       {{-10.5f, -16.5f}, {10.5f, -16.5f}, {10.5f, 16.5f}, {-10.5f, 16.5f}});
  Scatter s(11);
  for (int i = 0; i < 46; ++i) {
    const float r = s.Range(0.35f, 0.8f);
    Piece(root, "tuft", Sprite::Circle(Color::Hex(0x72BA62)), InsideArena(s, 0.6f), {r, r * 0.7f}, -97);
  }
  // clover patches in the grass's own tones: soft, round and low in contrast, so nothing on
  // the ground reads like a pick-up or a shot
  for (int i = 0; i < 22; ++i) {
    const Vec2 at = InsideArena(s, 0.8f);
    const float turn = s.Range(0, 120);
    const Color leaf = Color::Hex(i % 2 ? 0x9AD67F : 0x93CF7A);
    for (int k = 0; k < 3; ++k) {
      const float a = (turn + 120.f * float(k)) * 3.14159265f / 180.f;
      Piece(root, "clover", Sprite::Circle(leaf), at + Vec2{std::cos(a), std::sin(a)} * 0.12f, {0.22f, 0.22f}, -96);
    }
    Piece(root, "cloverHeart", Sprite::Circle(Color::Hex(0xB5E096)), at, {0.1f, 0.1f}, -96);
  }
  for (int i = 0; i < 40; ++i) {
    const float r = s.Range(0.8f, 1.6f);
    Piece(root, "bush", Sprite::Circle(Color::Hex(0x3F7F3A)), OutsideArena(s), {r, r}, -97);
  }
  Border(root, Color::Hex(0x2F6B35));
  for (int i = 0; i < 64; ++i) {
    const float r = s.Range(0.9f, 1.3f);
    Piece(root, "hedge", Sprite::Circle(Color::Hex(i % 2 ? 0x3A7D3F : 0x336F38)), OnBorder(float(i) / 64.f), {r, r},
          kBorderOrder + 1);
  }
}

// 1: warm dunes with pebbles and a few cacti, a rim of stones along the walls.
void Dunes(eng::GameObject& root) {
  Base(root, {Color::Hex(0xC99A5B), Color::Hex(0xEED69A), Color::Hex(0xDDBB78), Color::Hex(0x8C6B45)},
       {{-11, -17}, {11, -17}, {11, 17}, {-11, 17}});
  Scatter s(23);
  for (int i = 0; i < 12; ++i) {
    const Vec2 at = InsideArena(s, 1.2f);
    Piece(root, "dune", Sprite::Capsule(Color::Hex(0xE4C785)), at, {s.Range(2.5f, 4.5f), s.Range(0.6f, 1.0f)}, -97,
          s.Range(-20, 20));
  }
  for (int i = 0; i < 36; ++i) {
    const float r = s.Range(0.18f, 0.42f);
    Piece(root, "pebble", Sprite::Polygon(6, Color::Hex(0xB98C55)), InsideArena(s, 0.5f), {r, r * 0.8f}, -96,
          s.Range(0, 60));
  }
  for (int i = 0; i < 14; ++i) {
    const Vec2 at = OutsideArena(s);
    Piece(root, "cactus", Sprite::Capsule(Color::Hex(0x5E9E5B)), at, {0.55f, 1.6f}, -96);
    Piece(root, "cactusArm", Sprite::Capsule(Color::Hex(0x548F51)), at + Vec2{0.35f, 0.2f}, {0.35f, 0.8f}, -96);
  }
  Border(root, Color::Hex(0x8C6B45));
  for (int i = 0; i < 56; ++i) {
    const float r = s.Range(0.9f, 1.3f);
    Piece(root, "rimStone", Sprite::Polygon(6, Color::Hex(i % 2 ? 0x9E7B52 : 0x8A6A47)), OnBorder(float(i) / 56.f),
          {r, r * 0.85f}, kBorderOrder + 1, s.Range(0, 60));
  }
}

// 2: a night grove in deep violets with glowing mushrooms, dark stones along the walls.
void NightGrove(eng::GameObject& root) {
  Base(root, {Color::Hex(0x1D1630), Color::Hex(0x3A2E63), Color::Hex(0x2C2350), Color::Hex(0x120C22)},
       {{-10, -17}, {10, -17}, {11, -16}, {11, 16}, {10, 17}, {-10, 17}, {-11, 16}, {-11, -16}});
  Scatter s(37);
  for (int i = 0; i < 30; ++i) {
    const float r = s.Range(0.25f, 0.6f);
    Piece(root, "moss", Sprite::Circle(Color::Hex(0x43376F)), InsideArena(s, 0.6f), {r, r}, -97);
  }
  // mushrooms with a faint glow: a muted cap on a stem, dim enough that no one reads them as a
  // pick-up or a shot
  for (int i = 0; i < 18; ++i) {
    const Vec2 at = InsideArena(s, 0.9f);
    const Color c = i % 2 ? Color::Hex(0x4E9FA8) : Color::Hex(0x9A5A98);
    Piece(root, "mushroomGlow", Sprite::Glow(c.WithAlpha(0.22f)), at, {0.9f, 0.9f}, -96);
    Piece(root, "mushroomStem", Sprite::Box(Color::Hex(0x6E6390), 0.4f), at + Vec2{0, -0.08f}, {0.08f, 0.16f}, -95);
    Piece(root, "mushroom", Sprite::Capsule(c), at + Vec2{0, 0.02f}, {0.3f, 0.14f}, -95);
  }
  for (int i = 0; i < 34; ++i) {
    const float r = s.Range(0.9f, 1.7f);
    Piece(root, "tree", Sprite::Circle(Color::Hex(0x150F26)), OutsideArena(s), {r, r}, -97);
  }
  Border(root, Color::Hex(0x120C22));
  for (int i = 0; i < 48; ++i) {
    const float r = s.Range(0.8f, 1.2f);
    Piece(root, "stone", Sprite::Polygon(5, Color::Hex(0x1E1538)), OnBorder(float(i) / 48.f), {r, r},
          kBorderOrder + 1, s.Range(0, 72));
    if (i % 2 == 0)
      Piece(root, "wallLight", Sprite::Glow(Color::Hex(0x7B5CFF, 0.7f)), OnBorder((float(i) + 0.5f) / 48.f),
            {0.6f, 0.6f}, kBorderOrder + 2);
  }
}

}  // namespace

void RegisterBackgrounds() {
  eng::Templates::Register(BackgroundTemplate(0), Meadow);
  eng::Templates::Register(BackgroundTemplate(1), Dunes);
  eng::Templates::Register(BackgroundTemplate(2), NightGrove);
}

}  // namespace levels
