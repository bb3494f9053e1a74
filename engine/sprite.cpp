// Sprites: descriptions, tessellation into cached unit meshes, and the texture registry.
//
// Guarantees:
// - Descriptions built with equal parameters are interned (one shared description), so a look
//   rebuilt every frame still hits the mesh cache.
// - Meshes are cached per description and (for shapes with round corners) per quantised
//   aspect ratio; both caches are bounded.
// - Textures keep their pixels on the CPU; SDL textures are made on the current renderer when
//   first drawn and dropped when the renderer changes, so a display can close and reopen.
//
// [SECTION] descriptions   [SECTION] factories   [SECTION] tessellation   [SECTION] textures
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/log.h"
#include "engine/detail/sprite_internal.h"
#include "engine/sprite.h"
#include "engine/resources.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] descriptions
// ---------------------------------------------------------------------------------------------
struct SpriteDesc {
  Sprite::Shape shape = Sprite::Shape::None;
  Color color = Color::White();
  Color color2 = Color::White();     // gradients: the second colour
  float a = 0, b = 0;                // ring thickness, corner radius, star inner ratio, gradient angle
  int n = 0;                         // sides, star points
  std::vector<Vec2> points;          // free polygon
  float outline = 0;                 // outline width (fraction of the unit box)
  Color outlineColor = Color::Black();
  std::string path;                  // texture
  float ppu = 100;
  // When this is non-zero it wins over path: SpriteTexture and nativeSize both test it first and
  // then never look for a file.
  TextureId tex = 0;                 // FromTexture
  Vec2 native{1, 1};
  Rect uv{0, 0, 1, 1};
  std::shared_ptr<const SpriteDesc> fallback;
  // Given out by Intern and part of every mesh cache key. It stays out of Key, because a
  // description copied from another still carries the old id until Intern overwrites it.
  uint64_t id = 0;
};

namespace {
// Starts at 1 so that 0 stays free for a Sprite without a description, which is what Sprite::id
// returns for one.
uint64_t g_nextDesc = 1;

// Joins the raw bytes of the fields into a lookup key. A new field that changes the look has to be
// added here, or two different looks would share one description and one mesh. Comparison is by
// bytes, so 0.0 and -0.0 count as different and merely cost a second entry.
std::string Key(const SpriteDesc& d) {
  std::string k;
  auto put = [&](const void* p, size_t n) { k.append(static_cast<const char*>(p), n); };
  put(&d.shape, sizeof d.shape);
  put(&d.color, sizeof d.color);
  put(&d.color2, sizeof d.color2);
  put(&d.a, sizeof d.a);
  put(&d.b, sizeof d.b);
  put(&d.n, sizeof d.n);
  put(&d.outline, sizeof d.outline);
  put(&d.outlineColor, sizeof d.outlineColor);
  put(&d.ppu, sizeof d.ppu);
  put(&d.tex, sizeof d.tex);
  put(&d.native, sizeof d.native);
  put(&d.uv, sizeof d.uv);
  uint64_t fb = d.fallback ? d.fallback->id : 0;
  put(&fb, sizeof fb);
  for (Vec2 p : d.points) put(&p, sizeof p);
  k += '|';
  k += d.path;
  return k;
}

// The table holds a reference to each description it stores, so those live until the program ends
// and their ids stay valid as cache keys.
std::shared_ptr<const SpriteDesc> Intern(SpriteDesc d) {
  static std::unordered_map<std::string, std::shared_ptr<const SpriteDesc>> table;
  std::string k = Key(d);
  auto it = table.find(k);
  if (it != table.end()) return it->second;
  d.id = g_nextDesc++;
  auto p = std::make_shared<const SpriteDesc>(std::move(d));
  // Past 8192 entries a new look is still returned but not remembered, so asking for it again
  // yields a fresh id and a separate mesh cache entry.
  if (table.size() < 8192) table.emplace(std::move(k), p);
  return p;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] factories
// ---------------------------------------------------------------------------------------------
Sprite Sprite::Circle(Color c) {
  SpriteDesc d;
  d.shape = Shape::Circle;
  d.color = c;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Ring(float thickness, Color c) {
  SpriteDesc d;
  d.shape = Shape::Ring;
  d.color = c;
  // A fraction of the radius: 0.2 puts the inner edge at 0.5 * (1 - 0.2) = 0.4, and 1 closes the
  // hole entirely. The lower bound keeps the band from vanishing.
  d.a = Mathf::Clamp(thickness, 0.01f, 1.f);
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Box(Color c, float cornerRadius) {
  SpriteDesc d;
  d.shape = Shape::Box;
  d.color = c;
  // A fraction of the shorter side, so 0.5 gives fully round ends. Exactly 0 matters to
  // SpriteMesh, which then uses one mesh for all proportions.
  d.b = Mathf::Clamp(cornerRadius, 0.f, 0.5f);
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Capsule(Color c) {
  SpriteDesc d;
  d.shape = Shape::Capsule;
  d.color = c;
  d.b = 0.5f;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Polygon(int sides, Color c) {
  SpriteDesc d;
  d.shape = Shape::Polygon;
  d.color = c;
  d.n = std::clamp(sides, 3, 128);
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::FreePolygon(std::vector<Vec2> points, Color c) {
  SpriteDesc d;
  // Fewer than three points enclose no area, so the shape becomes None and Build produces an empty
  // mesh for it.
  d.shape = points.size() >= 3 ? Shape::FreePolygon : Shape::None;
  d.color = c;
  d.points = std::move(points);
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Star(int points, float innerRatio, Color c) {
  SpriteDesc d;
  d.shape = Shape::Star;
  d.color = c;
  d.n = std::clamp(points, 2, 64);
  // The lower bound keeps the inner points off the centre; at 1 the inner and outer points lie on
  // the same circle.
  d.a = Mathf::Clamp(innerRatio, 0.05f, 1.f);
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::LinearGradient(Color from, Color to, float angleDeg) {
  SpriteDesc d;
  d.shape = Shape::LinearGradient;
  d.color = from;
  d.color2 = to;
  d.a = angleDeg;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::RadialGradient(Color inner, Color outer) {
  SpriteDesc d;
  d.shape = Shape::RadialGradient;
  d.color = inner;
  d.color2 = outer;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Glow(Color c) {
  SpriteDesc d;
  d.shape = Shape::Glow;
  d.color = c;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::Texture(std::string path, float pixelsPerUnit) {
  SpriteDesc d;
  d.shape = Shape::Texture;
  d.path = std::move(path);
  // Zero, negative and NaN values all fail the comparison and become 100, which protects the
  // division in nativeSize.
  d.ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::TextureOr(std::string path, Sprite fallback, float pixelsPerUnit) {
  // The file is looked for once, at this call. A file that appears later is not noticed by a
  // sprite that already took the fallback.
  if (Textures::Exists(path)) return Texture(std::move(path), pixelsPerUnit);
  return fallback;
}
Sprite Sprite::FromTexture(TextureId tex, Vec2 nativeSize, Rect uv) {
  SpriteDesc d;
  d.shape = tex ? Shape::Texture : Shape::None;
  d.tex = tex;
  d.native = nativeSize;
  d.uv = uv;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::WithOutline(float width, Color c) const {
  if (!desc_) return *this;
  // Interned descriptions are shared and const, so the change is made on a copy and interned
  // again; other sprites with the old look are unaffected.
  SpriteDesc d = *desc_;
  d.outline = Mathf::Clamp(width, 0.f, 0.5f);
  d.outlineColor = c;
  return Sprite(Intern(std::move(d)));
}
Sprite Sprite::WithColor(Color c) const {
  if (!desc_) return *this;
  SpriteDesc d = *desc_;
  // Replaces the first colour only: a gradient keeps color2 and an outline keeps its own colour.
  d.color = c;
  return Sprite(Intern(std::move(d)));
}
Sprite::Shape Sprite::shape() const { return desc_ ? desc_->shape : Shape::None; }
uint64_t Sprite::id() const { return desc_ ? desc_->id : 0; }
const std::string& Sprite::texturePath() const {
  static const std::string empty;
  return desc_ ? desc_->path : empty;
}
Vec2 Sprite::nativeSize() const {
  if (!desc_) return {0, 0};
  if (desc_->shape != Shape::Texture) return {1, 1};
  if (desc_->tex) return desc_->native;
  Rect uv;
  // For a file texture this may load the image, since the size is known only from its pixels. At
  // 100 pixels per unit, a 256 x 128 image measures 2.56 x 1.28; a failed load reports 1 x 1.
  TextureId t = rdetail::SpriteTexture(*this, &uv);
  if (!t) return {1, 1};
  return {float(Textures::Width(t)) / desc_->ppu, float(Textures::Height(t)) / desc_->ppu};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] tessellation
// ---------------------------------------------------------------------------------------------
namespace rdetail {
namespace {
using Contour = std::vector<Vec2>;

// Shapes are built in a space of the drawn proportions (aspect x 1, normalised so the shorter
// side is 1) when they have round corners, then squeezed into the unit box.
Contour RoundedRect(float w, float h, float r, int segs) {
  Contour c;
  // A radius above half the shorter side would make opposite corners overlap.
  r = std::min(r, std::min(w, h) / 2);
  // With no visible rounding, four corners are enough. They run counter-clockwise from the bottom
  // left, the same direction as the rounded case, as Inset needs.
  if (r <= 1e-4f) return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  Vec2 centres[4] = {{w / 2 - r, -h / 2 + r}, {w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}};
  // Arc start angles, matched to the centres: bottom right, top right, top left, bottom left. Each
  // arc turns 90 degrees and includes both ends, so 12 segments per corner give 4 * 13 = 52
  // points; the straight sides are the gaps between arcs.
  float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= segs; ++i) {
      float a = (start[k] + 90.f * float(i) / float(segs)) * kDeg2Rad;
      c.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * r);
    }
  return c;
}
Contour Ellipse(float rx, float ry, int segs) {
  Contour c;
  // The first point is not repeated at the end. Band and Fan close the loop themselves with a
  // modulo index.
  for (int i = 0; i < segs; ++i) {
    float a = 2 * kPi * float(i) / float(segs);
    c.push_back({std::cos(a) * rx, std::sin(a) * ry});
  }
  return c;
}
Contour Regular(int n, float r) {
  Contour c;
  for (int i = 0; i < n; ++i) c.push_back(HeadingToDir(360.f * float(i) / float(n)) * r);
  return c;
}
Contour StarContour(int n, float inner, float r) {
  Contour c;
  // Twice n points at equal angles, even ones on the outer radius and odd ones on the inner. Five
  // points with inner 0.4 and r 0.5 give ten vertices 36 degrees apart, alternating between 0.5
  // and 0.2.
  for (int i = 0; i < 2 * n; ++i) c.push_back(HeadingToDir(180.f * float(i) / float(n)) * (i % 2 ? r * inner : r));
  return c;
}
// Shoelace formula: positive for a counter-clockwise contour, negative for a clockwise one. Build
// uses only the sign.
float SignedArea(const Contour& c) {
  float s = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    Vec2 a = c[i], b = c[(i + 1) % c.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}
// Moves every point inward by d along the miter of its two edges (counter-clockwise contour).
Contour Inset(const Contour& c, float d) {
  Contour out;
  size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = c[(i + n - 1) % n], q = c[i], r = c[(i + 1) % n];
    Vec2 e0 = (q - p).normalized(), e1 = (r - q).normalized();
    Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};  // inward normals of a counter-clockwise contour
    Vec2 m = (n0 + n1).normalized();
    float cosHalf = Vec2::Dot(m, n0);
    // Dividing by the cosine of half the turn keeps the moved edges d away from the old ones: at a
    // square corner the point travels d / 0.707, about 1.41 d. At sharp tips that quotient grows
    // without bound, so it is capped at 4 d.
    float len = cosHalf > 0.25f ? d / cosHalf : d * 4;
    out.push_back(q + m * len);
  }
  return out;
}
bool PointInTri(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
  float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  // The point is outside only if it lies on different sides of different edges. Points on an edge
  // count as inside, and either winding of the triangle works.
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
// Ear clipping of a simple counter-clockwise polygon; indices relative to the contour.
std::vector<uint32_t> EarClip(const Contour& c) {
  std::vector<uint32_t> out, rest(c.size());
  for (uint32_t i = 0; i < rest.size(); ++i) rest[i] = i;
  // Each pass removes one vertex or leaves the loop, so this bound is only a backstop against
  // endless looping.
  int guard = int(c.size() * c.size()) + 8;
  while (rest.size() > 3 && guard-- > 0) {
    bool cut = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      uint32_t ia = rest[(i + rest.size() - 1) % rest.size()], ib = rest[i], ic = rest[(i + 1) % rest.size()];
      Vec2 a = c[ia], b = c[ib], cc = c[ic];
      float cr = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
      // A reflex or straight corner cannot be an ear in a counter-clockwise contour.
      if (cr <= 1e-9f) continue;
      bool inside = false;
      // Cutting an ear that holds another remaining vertex would cover area outside the polygon.
      for (uint32_t k : rest)
        if (k != ia && k != ib && k != ic && PointInTri(c[k], a, b, cc)) { inside = true; break; }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Only the tip goes; its two neighbours stay and form a new edge between them.
      rest.erase(rest.begin() + long(i));
      cut = true;
      break;
    }
    if (!cut) break;  // degenerate: fan the rest
  }
  // Normally three vertices are left and this adds the last triangle, making n - 2 in total. With
  // fewer than three it adds nothing.
  for (size_t i = 1; i + 1 < rest.size(); ++i) out.insert(out.end(), {rest[0], rest[i], rest[i + 1]});
  return out;
}

struct Builder {
  Mesh m;
  Vec2 squeeze{1, 1};  // from the building space to the unit box
  void Fan(const Contour& c, Color centre, Color rim) {
    // Each method of the builder indexes from the current vertex count, so several parts, such as
    // an outline and its fill, can be appended to one mesh.
    uint32_t base = uint32_t(m.v.size());
    // The hub is the origin, so the contour has to be visible from there in every direction; an
    // arbitrary polygon goes through Poly instead.
    m.v.push_back({{0, 0}, centre, {0.5f, 0.5f}});
    for (Vec2 p : c) m.v.push_back({{p.x * squeeze.x, p.y * squeeze.y}, rim, {}});
    uint32_t n = uint32_t(c.size());
    for (uint32_t i = 0; i < n; ++i) m.idx.insert(m.idx.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
  }
  // A convex polygon in one colour as a strip of wide triangles zig-zagging down from its top
  // vertex: far fewer rasterised rows than a fan of thin slices.
  void Convex(const Contour& c, Color col) {
    uint32_t base = uint32_t(m.v.size());
    size_t n = c.size();
    if (n < 3) return;
    for (Vec2 p : c) m.v.push_back({{p.x * squeeze.x, p.y * squeeze.y}, col, {}});
    size_t top = 0;
    for (size_t i = 1; i < n; ++i)
      if (c[i].y > c[top].y) top = i;
    // Takes vertices from both sides of the top in turn. With five points and top 2 the order is
    // 2, 3, 1, 4, 0, giving triangles (2,3,1), (3,1,4), (1,4,0). Their winding alternates, so
    // nothing that reads this mesh may depend on a uniform one.
    std::vector<uint32_t> order{uint32_t(top)};
    size_t fwd = 1, back = 1;
    while (order.size() < n) {
      if (order.size() % 2) order.push_back(uint32_t((top + fwd++) % n));
      else order.push_back(uint32_t((top + n - back++) % n));
    }
    for (size_t k = 0; k + 2 < n; ++k) m.idx.insert(m.idx.end(), {base + order[k], base + order[k + 1], base + order[k + 2]});
    // Records the first vertex and the point count, in contour order. Build later checks these
    // ranges against the index count.
    m.convexParts.emplace_back(base, uint32_t(n));
  }
  void Poly(const Contour& c, Color col) {  // any simple polygon
    uint32_t base = uint32_t(m.v.size());
    for (Vec2 p : c) m.v.push_back({{p.x * squeeze.x, p.y * squeeze.y}, col, {}});
    // EarClip expects counter-clockwise points, which Build ensures for free polygons before
    // calling this.
    for (uint32_t i : EarClip(c)) m.idx.push_back(base + i);
  }
  void Band(const Contour& outer, const Contour& inner, Color co, Color ci) {  // same point count
    uint32_t base = uint32_t(m.v.size());
    uint32_t n = uint32_t(outer.size());
    for (Vec2 p : outer) m.v.push_back({{p.x * squeeze.x, p.y * squeeze.y}, co, {}});
    for (Vec2 p : inner) m.v.push_back({{p.x * squeeze.x, p.y * squeeze.y}, ci, {}});
    // Point i of one contour is joined to point i of the other, two triangles per step. Contours
    // of different lengths would index the wrong vertices.
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t j = (i + 1) % n;
      m.idx.insert(m.idx.end(), {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
    }
  }
};

// Segments of a full circle per level of detail, chosen so the polygon strays less than about
// half a pixel from the true circle at the radius the level serves.
constexpr int kSegs[5] = {12, 20, 32, 48, 64};
int DetailLevel(float pixelRadius) {
  // The bounds are exclusive, so a radius of exactly 16 already gets level 2. At radius 40, 32
  // segments stray by 40 * (1 - cos(pi / 32)), about 0.19 pixels.
  if (pixelRadius < 6) return 0;
  if (pixelRadius < 16) return 1;
  if (pixelRadius < 40) return 2;
  if (pixelRadius < 100) return 3;
  return 4;
}

// The level indexes kSegs and must be 0 to 4; the aspect must be positive, as it is divided by.
// SpriteMesh guarantees both.
Mesh Build(const SpriteDesc& d, float aspect, int level) {
  Builder b;
  const int kCircleSegs = kSegs[level];
  const int corner = std::max(2, kCircleSegs / 4);
  using S = Sprite::Shape;
  // building space: w x h with the shorter side 1 (only shapes with round corners use it)
  float w = 1, h = 1;
  bool proportional = d.shape == S::Box || d.shape == S::Capsule;
  if (proportional) {
    if (aspect >= 1) w = aspect;
    else h = 1 / aspect;
    // For aspect 2 the shape is built 2 x 1 and its x halved. Drawing the unit box twice as wide
    // as high undoes this, so the corners come out circular instead of stretched.
    b.squeeze = {1 / w, 1 / h};
  }
  float ol = d.outline;
  Color fill = d.color;
  switch (d.shape) {
    case S::Circle:
    case S::Polygon:
    case S::Star:
    case S::Box:
    case S::Capsule:
    case S::FreePolygon: {
      Contour c;
      if (d.shape == S::Circle) c = Ellipse(0.5f, 0.5f, kCircleSegs);
      else if (d.shape == S::Polygon) c = Regular(d.n, 0.5f);
      else if (d.shape == S::Star) c = StarContour(d.n, d.a, 0.5f);
      else if (d.shape == S::Box) c = RoundedRect(w, h, d.b * std::min(w, h), corner);
      else if (d.shape == S::Capsule) c = RoundedRect(w, h, std::min(w, h) / 2, corner);
      else {
        c = d.points;
        // Callers may give points in either direction, but EarClip and Inset only work
        // counter-clockwise.
        if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
      }
      // Decides how the contour is cut into triangles: Convex for convex shapes, a fan from the
      // centre for stars, ear clipping for free polygons.
      bool convex = d.shape != S::FreePolygon && d.shape != S::Star;
      auto fill1 = [&](const Contour& k, Color col) {
        if (convex) b.Convex(k, col);
        else if (d.shape == S::Star) b.Fan(k, col, col);
        else b.Poly(k, col);
      };
      if (ol > 0) {
        // The whole shape goes in first in the outline colour and the shrunken fill follows on
        // top, so the order matters. The outline therefore grows inward and never enlarges the
        // sprite.
        fill1(c, d.outlineColor);
        c = Inset(c, ol);
      }
      fill1(c, fill);
      break;
    }
    case S::Ring: {
      float ro = 0.5f, ri = 0.5f * (1 - d.a);
      if (ol > 0) {
        b.Band(Ellipse(ro, ro, kCircleSegs), Ellipse(ri, ri, kCircleSegs), d.outlineColor, d.outlineColor);
        // The outline takes its width from both edges of the band. With thickness 0.2 and outline
        // 0.06 the radii become 0.44 and 0.46; they have crossed, so no fill is added and only the
        // outline colour remains.
        ro -= ol;
        ri += ol;
      }
      if (ro > ri) b.Band(Ellipse(ro, ro, kCircleSegs), Ellipse(ri, ri, kCircleSegs), fill, fill);
      break;
    }
    case S::LinearGradient: {
      float inset = 0;
      if (ol > 0) {
        b.Fan(RoundedRect(1, 1, 0, 1), d.outlineColor, d.outlineColor);
        inset = ol;
      }
      float s = 0.5f - inset;
      Vec2 dir = HeadingToDir(d.a);
      float ext = std::fabs(dir.x) * 0.5f + std::fabs(dir.y) * 0.5f;  // projection of a corner
      Vec2 corners[4] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
      uint32_t base = uint32_t(b.m.v.size());
      for (Vec2 p : corners) {
        // Maps the position along the direction to 0..1 over the full unit box. At 45 degrees ext
        // is about 0.707 and opposite corners get 0 and 1. With an outline of 0.1 the inner
        // corners get 0.1 and 0.9, so the gradient is covered at its ends, not compressed.
        float t = ext > 0 ? (Vec2::Dot(p, dir) / ext + 1) / 2 : 0.5f;
        b.m.v.push_back({p, Color::Lerp(d.color, d.color2, Mathf::Clamp01(t)), {}});
      }
      // The colour changes linearly with position, so interpolating between four corner colours is
      // enough.
      b.m.idx.insert(b.m.idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      break;
    }
    case S::RadialGradient: {
      Contour c = Ellipse(0.5f, 0.5f, kCircleSegs);
      if (ol > 0) {
        b.Fan(c, d.outlineColor, d.outlineColor);
        c = Ellipse(0.5f - ol, 0.5f - ol, kCircleSegs);
      }
      // a few rings so the shading reads as round, not as a cone of triangles
      const int rings = 4;
      Contour prev;
      for (int i = 1; i <= rings; ++i) {
        float f = float(i) / rings;
        Contour cur = Ellipse((0.5f - std::max(ol, 0.f)) * f, (0.5f - std::max(ol, 0.f)) * f, kCircleSegs);
        // The inner colour of each ring equals the outer colour of the one before, so no seam
        // shows. With four rings the blend reaches 0.25, 0.5, 0.75 and 1.
        Color ci = Color::Lerp(d.color, d.color2, float(i - 1) / rings), co = Color::Lerp(d.color, d.color2, f);
        if (i == 1) b.Fan(cur, d.color, co);
        else b.Band(cur, prev, co, ci);
        prev = cur;
      }
      break;
    }
    case S::Glow: {
      // one quad over a soft round texture: smooth at any size, two triangles to draw
      b.m.v = {{{-0.5f, -0.5f}, d.color, {0, 1}}, {{0.5f, -0.5f}, d.color, {1, 1}},
               {{0.5f, 0.5f}, d.color, {1, 0}},   {{-0.5f, 0.5f}, d.color, {0, 0}}};
      b.m.idx = {0, 1, 2, 0, 2, 3};
      b.m.tex = GlowTexture();
      break;
    }
    case S::Texture: {
      // White vertices leave the image colours alone. The texture id and its uv part are not
      // stored in the mesh; SpriteTexture supplies them.
      Color c = Color::White();
      b.m.v = {{{-0.5f, -0.5f}, c, {0, 1}}, {{0.5f, -0.5f}, c, {1, 1}}, {{0.5f, 0.5f}, c, {1, 0}}, {{-0.5f, 0.5f}, c, {0, 0}}};
      b.m.idx = {0, 1, 2, 0, 2, 3};
      break;
    }
    case S::None: break;
  }
  // every triangle came from a convex part
  size_t covered = 0;
  for (auto& [first, count] : b.m.convexParts) covered += count >= 3 ? (count - 2) * 3 : 0;
  // A convex part of n points accounts for (n - 2) * 3 indices. Triangles from Fan, Band or Poly
  // leave the sum short, and the first test keeps an empty mesh from matching 0 with 0.
  b.m.allConvex = !b.m.convexParts.empty() && covered == b.m.idx.size();
  // A member of a local is not moved automatically on return; without std::move the vectors would
  // be copied.
  return std::move(b.m);
}
}  // namespace

// The returned reference points into the cache. It survives later insertions but not the clear
// below, so use it before asking for another mesh.
const Mesh& SpriteMesh(const Sprite& s, float aspect, float pixelRadius) {
  static std::unordered_map<uint64_t, Mesh> cache;
  const SpriteDesc* d = s.desc();
  static const Mesh empty;
  if (!d) return empty;
  bool proportional = d->shape == Sprite::Shape::Box ? d->b > 0 : d->shape == Sprite::Shape::Capsule;
  int q = 0;
  if (proportional) {
    // aspect quantised on a log scale (1/16 of an octave), clamped to 1:64
    float la = std::log2(std::clamp(std::isfinite(aspect) ? aspect : 1.f, 1.f / 64, 64.f));
    // Aspect 2 gives 16 and 1.5 gives 9, which is built as 2^(9/16), about 1.48. The clamp keeps q
    // within -96 to 96.
    q = int(std::lround(la * 16));
  }
  using S = Sprite::Shape;
  bool round = d->shape != S::Polygon && d->shape != S::FreePolygon && d->shape != S::Star &&
               d->shape != S::LinearGradient && d->shape != S::Texture && d->shape != S::Glow &&
               !(d->shape == S::Box && d->b <= 0);
  // Shapes without curves use one fixed level, so a change of size does not store identical meshes
  // again.
  int level = round ? DetailLevel(std::isfinite(pixelRadius) ? pixelRadius : 1000) : 4;
  // The low 12 bits hold the offset q, the next 3 the level, and the id sits above them. Adding
  // 2048 keeps negative q positive: -96 becomes 1952. A wider q or more than eight levels would
  // spill into the neighbouring field.
  uint64_t key = (d->id << 15) ^ (uint64_t(level) << 12) ^ uint64_t(uint32_t(q + 2048) & 0xFFF);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() > 16384) cache.clear();
  // Builds from the quantised aspect, not the caller's, so the entry is the same whichever caller
  // came first.
  return cache.emplace(key, Build(*d, proportional ? std::exp2(float(q) / 16) : 1.f, level)).first->second;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] textures
// ---------------------------------------------------------------------------------------------
namespace {
struct TexEntry {
  // CPU pixels, owned by the entry.
  SDL_Surface* surf = nullptr;
  // Made on demand by Realize and tied to the registry's current renderer.
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  bool target = false;
  // False for slot 0 and for released slots, so a stale id is turned away until its slot is used
  // again.
  bool live = false;
};
struct TexRegistry {
  std::vector<TexEntry> entries{TexEntry{}};  // id 0 is "none"
  std::vector<TextureId> freeIds;
  SDL_Renderer* renderer = nullptr;
  std::map<std::string, TextureId, std::less<>> byPath;  // 0: known missing
  ~TexRegistry() {
    for (auto& e : entries) {
      if (e.surf) SDL_FreeSurface(e.surf);
      // SDL textures die with their renderer
    }
  }
};
TexRegistry& Reg() {
  static TexRegistry r;
  return r;
}
TextureId NewEntry(TexEntry e) {
  auto& r = Reg();
  e.live = true;
  if (!r.freeIds.empty()) {
    // Released ids are reused, so holders must forget an id once it is released. Adding an entry
    // can also move the vector, so a TexEntry reference must not be kept across this function.
    TextureId id = r.freeIds.back();
    r.freeIds.pop_back();
    r.entries[id] = e;
    return id;
  }
  r.entries.push_back(e);
  return TextureId(r.entries.size() - 1);
}
std::string PngPath(std::string_view path) { return Resources::DataRoot() + "/" + std::string(path) + ".png"; }
}  // namespace

// Takes ownership of s and frees it even when conversion fails. The fixed format gives four bytes
// per pixel, which the pointer arithmetic in UpdateTextureRect relies on.
TextureId AddSurfaceTexture(SDL_Surface* s) {
  if (!s) return 0;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return 0;
  return NewEntry({conv, nullptr, conv->w, conv->h, false, true});
}
TextureId AddTargetTexture(int w, int h) { return NewEntry({nullptr, nullptr, std::max(1, w), std::max(1, h), true, true}); }
void ReleaseTexture(TextureId id) {
  auto& r = Reg();
  if (id == 0 || id >= r.entries.size() || !r.entries[id].live) return;
  TexEntry& e = r.entries[id];
  if (e.surf) SDL_FreeSurface(e.surf);
  if (e.tex && r.renderer) SDL_DestroyTexture(e.tex);
  e = TexEntry{};
  r.freeIds.push_back(id);
}
SDL_Texture* Realize(TextureId id) {
  auto& r = Reg();
  if (!r.renderer || id == 0 || id >= r.entries.size() || !r.entries[id].live) return nullptr;
  TexEntry& e = r.entries[id];
  // A failed creation leaves this null, so the next call tries again.
  if (e.tex) return e.tex;
  if (e.target) {
    e.tex = SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, e.w, e.h);
  } else if (e.surf) {
    e.tex = SDL_CreateTextureFromSurface(r.renderer, e.surf);
  }
  if (e.tex) {
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
  }
  return e.tex;
}
void UpdateTextureRect(TextureId id, SDL_Rect rc) {
  auto& r = Reg();
  if (id == 0 || id >= r.entries.size() || !r.entries[id].live) return;
  TexEntry& e = r.entries[id];
  if (!e.tex || !e.surf || !r.renderer) return;  // realised later from the whole surface
  SDL_Rect all{0, 0, e.surf->w, e.surf->h}, part;
  // Clips to the surface, so a rectangle partly outside is trimmed and one fully outside does
  // nothing.
  if (!SDL_IntersectRect(&rc, &all, &part)) return;
  // Rows are pitch bytes apart, which can be more than width * 4. With a pitch of 512, x 10 and y
  // 2 start at byte 2 * 512 + 40 = 1064.
  const uint8_t* px = static_cast<const uint8_t*>(e.surf->pixels) + size_t(part.y) * size_t(e.surf->pitch) + size_t(part.x) * 4;
  Uint32 format = 0;
  if (SDL_QueryTexture(e.tex, &format, nullptr, nullptr, nullptr) != 0) return;
  if (format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(e.tex, &part, px, e.surf->pitch);
    return;
  }
  // the renderer keeps this texture in another layout
  std::vector<uint8_t> conv(size_t(part.w) * size_t(part.h) * 4);
  if (SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGBA32, px, e.surf->pitch, format, conv.data(), part.w * 4) == 0)
    SDL_UpdateTexture(e.tex, &part, conv.data(), part.w * 4);
}
// White, with alpha falling smoothly from the centre to nothing at the rim.
TextureId GlowTexture() {
  static TextureId id = 0;
  // A width of 0 means the entry was released, so the texture is made anew.
  if (id && Textures::Width(id) > 0) return id;
  const int n = 128;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (float(x) + 0.5f) / n - 0.5f, dy = (float(y) + 0.5f) / n - 0.5f;
      float t = Mathf::Clamp01(1.f - std::sqrt(dx * dx + dy * dy) * 2.f);
      // Smoothstep flattens the falloff at both ends: t 0.5 gives alpha 128, t 0.25 gives 40.
      // Pixels farther than half the width from the centre were clamped to t 0 and stay
      // transparent.
      float a = t * t * (3 - 2 * t);
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(std::lround(a * 255));
    }
  id = AddSurfaceTexture(s);
  return id;
}

SDL_Surface* SoftSurface(TextureId id) {
  auto& r = Reg();
  if (id == 0 || id >= r.entries.size() || !r.entries[id].live) return nullptr;
  TexEntry& e = r.entries[id];
  // A render target starts without CPU pixels and gets a surface on first request. The entry keeps
  // owning it, so callers must not free it.
  if (!e.surf && e.target) e.surf = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_RGBA32);
  return e.surf;
}
void SetRenderer(SDL_Renderer* ren) {
  auto& r = Reg();
  if (r.renderer == ren) return;
  for (auto& e : r.entries) {
    // The old renderer must still exist here, because its textures are destroyed through it. Call
    // this before destroying that renderer. What was drawn into a target texture is lost; surfaces
    // survive and are uploaded again by Realize.
    if (e.tex && r.renderer) SDL_DestroyTexture(e.tex);
    e.tex = nullptr;
  }
  r.renderer = ren;
}
SDL_Renderer* CurrentRenderer() { return Reg().renderer; }

TextureId SpriteTexture(const Sprite& s, Rect* uv) {
  const SpriteDesc* d = s.desc();
  if (!d || d->shape != Sprite::Shape::Texture) return 0;
  if (uv) *uv = d->uv;
  if (d->tex) return d->tex;
  auto& r = Reg();
  std::string file = PngPath(d->path);
  auto it = r.byPath.find(file);
  // A failed load is stored as 0 and returned from here too, so a missing file is searched for and
  // logged just once.
  if (it != r.byPath.end()) return it->second;
  SDL_Surface* surf = std::filesystem::exists(file) ? IMG_Load(file.c_str()) : nullptr;
  TextureId id = AddSurfaceTexture(surf);
  if (!id) Log::Error("The texture \"" + d->path + "\" could not be loaded (" + file + ")");
  r.byPath.emplace(file, id);
  return id;
}
}  // namespace rdetail

bool Textures::Exists(std::string_view path) {
  std::error_code ec;
  // The error_code overload turns a file system error into false instead of an exception.
  return std::filesystem::exists(rdetail::PngPath(path), ec);
}
int Textures::Width(TextureId id) {
  auto& r = rdetail::Reg();
  return id < r.entries.size() && r.entries[id].live ? r.entries[id].w : 0;
}
int Textures::Height(TextureId id) {
  auto& r = rdetail::Reg();
  return id < r.entries.size() && r.entries[id].live ? r.entries[id].h : 0;
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(rdetail::AddTargetTexture(width_, height_)) {}
RenderTexture::~RenderTexture() { rdetail::ReleaseTexture(id_); }

}  // namespace eng
