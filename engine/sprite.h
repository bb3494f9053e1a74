// Sprites: value descriptions of a look. A sprite is either a procedural shape (tessellated
// into triangles on first use and cached) or a PNG texture from the data folder.
//
// Guarantees:
// - A Sprite is a cheap value (a shared, immutable description); copies draw the same.
// - Every procedural shape fills the unit box centred on the origin (-0.5..0.5 on both axes)
//   and is stretched to the size it is drawn at. Round parts (rounded corners, capsule ends)
//   are tessellated for the drawn aspect ratio, so they stay round when stretched.
// - A texture sprite whose file is missing logs one error naming the path and draws nothing;
//   `TextureOr` quietly falls back to another sprite instead.
//
// [SECTION] Sprite   [SECTION] textures
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_types.h"
#include "engine/math.h"

namespace eng {

struct SpriteDesc;  // internal

// ---------------------------------------------------------------------------------------------
// [SECTION] Sprite
// ---------------------------------------------------------------------------------------------
class Sprite {
 public:
  enum class Shape {
    None, Circle, Ring, Box, Capsule, Polygon, FreePolygon, Star,
    LinearGradient, RadialGradient, Glow, Texture
  };

  Sprite() = default;  // draws nothing

  static Sprite Circle(Color c = Color::White());
  // thickness: the ring's width as a fraction of the outer radius (0..1).
  static Sprite Ring(float thickness = 0.2f, Color c = Color::White());
  // cornerRadius: fraction of the shorter side (0 = sharp corners, 0.5 = fully round ends).
  static Sprite Box(Color c = Color::White(), float cornerRadius = 0);
  static Sprite RoundedBox(float cornerRadius = 0.2f, Color c = Color::White()) { return Box(c, cornerRadius); }
  // A stadium: round ends across the shorter side of the drawn size.
  static Sprite Capsule(Color c = Color::White());
  // A regular polygon with `sides` corners, the first pointing up.
  static Sprite Polygon(int sides, Color c = Color::White());
  // Any simple polygon (convex or not), points in the unit box, either winding.
  static Sprite FreePolygon(std::vector<Vec2> points, Color c = Color::White());
  // A star with `points` tips (first up); innerRatio: inner radius / outer radius.
  static Sprite Star(int points = 5, float innerRatio = 0.45f, Color c = Color::White());
  // A box shading from `from` to `to` along the heading angleDeg (0 = bottom to top).
  static Sprite LinearGradient(Color from, Color to, float angleDeg = 0);
  // A disc shading from `inner` at the centre to `outer` at the rim.
  static Sprite RadialGradient(Color inner, Color outer);
  // A soft glow: a disc of colour c fading smoothly to transparent at the rim.
  static Sprite Glow(Color c = Color::White());
  // A PNG under the data folder: "textures/lucky/1" -> <data>/textures/lucky/1.png.
  // pixelsPerUnit sets its native size (pixels / pixelsPerUnit world units).
  static Sprite Texture(std::string path, float pixelsPerUnit = 100);
  // The PNG when present, otherwise `fallback` (no error).
  static Sprite TextureOr(std::string path, Sprite fallback, float pixelsPerUnit = 100);
  // An existing texture (a render target, a text texture): uv rectangle in 0..1, top-left origin.
  static Sprite FromTexture(TextureId tex, Vec2 nativeSize, Rect uv = {0, 0, 1, 1});

  // The same shape with an outline of `width` (fraction of the unit box) drawn around it.
  Sprite WithOutline(float width, Color c) const;
  // The same shape filled with another colour (shapes only; tints still multiply on top).
  Sprite WithColor(Color c) const;

  Shape shape() const;
  bool valid() const { return desc_ != nullptr && shape() != Shape::None; }
  explicit operator bool() const { return valid(); }
  // World units at scale 1: a texture's pixels / pixelsPerUnit; shapes are 1 x 1.
  Vec2 nativeSize() const;
  // The texture path for texture sprites ("" otherwise).
  const std::string& texturePath() const;
  // A number identifying the description (equal sprites built the same way share it).
  uint64_t id() const;
  bool operator==(const Sprite& o) const { return desc_ == o.desc_; }

  const SpriteDesc* desc() const { return desc_.get(); }

 private:
  explicit Sprite(std::shared_ptr<const SpriteDesc> d) : desc_(std::move(d)) {}
  std::shared_ptr<const SpriteDesc> desc_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] textures
// ---------------------------------------------------------------------------------------------
namespace Textures {
// Whether "<data>/<path>.png" exists.
bool Exists(std::string_view path);
// Pixel size of a texture (0, 0 when unknown or not loaded).
int Width(TextureId id);
int Height(TextureId id);
}  // namespace Textures

// An offscreen picture a camera can render into and a RawImage can show. RAII: the texture is
// released with the last copy of the shared_ptr.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  TextureId id() const { return id_; }
  static std::shared_ptr<RenderTexture> Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
  }

 private:
  int width_, height_;
  TextureId id_;
};

}  // namespace eng
