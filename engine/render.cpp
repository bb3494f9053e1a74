// Rendering: the draw list, sorting layers, renderers, cameras, sprite and world text
// renderers, and the frame renderer that runs the passes.
//
// Guarantees: see render.h. The draw list only stores triangles already mapped to output
// pixels; sorting is a stable sort of (layer, order, -depth, submission), so calls inside one
// renderer keep their order, and batching only merges neighbours in the sorted order, so it
// never changes what is drawn on top.
//
// [SECTION] affine   [SECTION] draw list   [SECTION] fill clipping   [SECTION] sorting layers
// [SECTION] renderers   [SECTION] camera   [SECTION] sprite renderer   [SECTION] world text
// [SECTION] frame renderer
#include "engine/render.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <numeric>
#include <set>

#include "engine/log.h"
#include "engine/detail/render_internal.h"
#include "engine/detail/sprite_internal.h"
#include "engine/detail/text_internal.h"
#include "engine/interpolation.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] affine
// ---------------------------------------------------------------------------------------------
Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float id = 1.f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}
Affine2 Affine2::Rotation(float deg) {
  float rad = deg * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  return {cs, sn, -sn, cs, 0, 0};
}
Affine2 Affine2::TRS(Vec2 t, float deg, Vec2 s) {
  Affine2 r = Rotation(deg);
  r.a *= s.x; r.b *= s.x;
  r.c *= s.y; r.d *= s.y;
  r.tx = t.x; r.ty = t.y;
  return r;
}
Affine2 Affine2::Of(const Transform& t) {
  Affine2 m = TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] draw list
// ---------------------------------------------------------------------------------------------
namespace {
// Rounds to the nearest of 0..255 (the same as lround for these values; NaN reads as 0).
uint8_t ToByte(float v) {
  v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
  return uint8_t(v * 255.f + 0.5f);
}
FrameStats g_stats;  // of the frame being drawn
// Room for n more elements at the end of a buffer that keeps its room between frames and is
// never cleared: every element is written before it is read.
template <class T>
T* MoreRoom(std::unique_ptr<T[]>& buf, size_t& used, size_t& room, size_t n) {
  if (used + n > room) {
    const size_t grown = std::max(room * 2, used + n);
    std::unique_ptr<T[]> d(new T[grown]);
    if (used) std::memcpy(d.get(), buf.get(), sizeof(T) * used);
    buf = std::move(d);
    room = grown;
  }
  T* at = buf.get() + used;
  used += n;
  return at;
}

// A growable array that leaves new room uninitialised (what is put there overwrites it) and
// keeps its room: a vector resized up again would clear the new part every time.
template <class T>
struct Scratch {
  std::unique_ptr<T[]> data;
  size_t size = 0, room = 0;
  void clear() { size = 0; }
  T* grow(size_t n) { return MoreRoom(data, size, room, n); }
  // n elements, their contents left as they are (or unset)
  T* fresh(size_t n) {
    clear();
    return grow(n);
  }
  bool empty() const { return size == 0; }
};
DrawList::ClipRect Intersect(DrawList::ClipRect a, DrawList::ClipRect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void DrawList::Begin(const Affine2& worldToOut, const Affine2& screenToOut, Vec2 refSize, ClipRect frame,
                     const Camera* cam) {
  Clear();
  worldToOut_ = worldToOut;
  screenToOut_ = screenToOut;
  refSize_ = refSize;
  frame_ = frame;
  camera_ = cam;
}

void DrawList::Clear() {
  cmds_.clear();
  nVerts_ = 0;
  nIdx_ = 0;
  clips_.clear();
  xform_.clear();
  clipStack_.clear();
  space_ = Space::World;
}

void DrawList::BeginItem(int layer, int order, float depth, uint64_t seq) {
  layer_ = layer;
  order_ = order;
  depth_ = depth;
  seq_ = seq;
  space_ = Space::World;
  xform_.clear();
  clipStack_.clear();
}

void DrawList::SetSpace(Space s) { space_ = s; }
void DrawList::SetSorting(int layerValue, int order, float depth) {
  layer_ = layerValue;
  order_ = order;
  depth_ = depth;
}
void DrawList::PushTransform(const Affine2& m) { xform_.push_back(xform_.empty() ? m : xform_.back() * m); }
void DrawList::PopTransform() {
  if (!xform_.empty()) xform_.pop_back();
}
Affine2 DrawList::Current() const {
  const Affine2& base = space_ == Space::World ? worldToOut_ : screenToOut_;
  return xform_.empty() ? base : base * xform_.back();
}
float DrawList::pixelsPerUnit() const {
  Affine2 m = Current();
  return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

void DrawList::PushClip(Rect r) {
  Affine2 m = Current();
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
               m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  ClipRect c{int(std::floor(x0 + 0.5f)), int(std::floor(y0 + 0.5f)), 0, 0};
  c.w = int(std::floor(x1 + 0.5f)) - c.x;
  c.h = int(std::floor(y1 + 0.5f)) - c.y;
  ClipRect parent = clipStack_.empty() ? frame_ : clips_[size_t(clipStack_.back())];
  clips_.push_back(Intersect(c, parent));
  clipStack_.push_back(int(clips_.size()) - 1);
}
void DrawList::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}


DrawList::OutVertex* DrawList::AddVertices(size_t n) { return MoreRoom(verts_, nVerts_, roomVerts_, n); }
uint32_t* DrawList::AddIndices(size_t n) { return MoreRoom(idx_, nIdx_, roomIdx_, n); }

DrawList::Command& DrawList::Open(TextureId tex, BlendMode blend, bool opaque, uint32_t firstVertex,
                                  uint32_t firstIndex) {
  int clip = clipStack_.empty() ? -1 : clipStack_.back();
  if (!cmds_.empty()) {
    Command& last = cmds_.back();
    if (last.seq == seq_ && last.layer == layer_ && last.order == order_ && last.depth == depth_ &&
        last.tex == tex && last.blend == blend && last.opaque == opaque && last.clip == clip)
      return last;
  }
  cmds_.push_back({layer_, order_, depth_, seq_, tex, blend, opaque, clip, firstVertex, 0, firstIndex, 0});
  return cmds_.back();
}

void DrawList::Triangles(TextureId tex, std::span<const Vertex> v, std::span<const uint32_t> idx, BlendMode blend) {
  if (v.empty() || idx.size() < 3) return;
  if (!clipStack_.empty() && (clips_[size_t(clipStack_.back())].w <= 0 || clips_[size_t(clipStack_.back())].h <= 0))
    return;
  bool opaque = tex == 0 && blend == BlendMode::Alpha;
  for (const Vertex& x : v)
    if (x.color.a < 1.f - 0.5f / 255.f) { opaque = false; break; }
  const uint32_t base = uint32_t(nVerts_);
  Command& c = Open(tex, blend, opaque, base, uint32_t(nIdx_));
  const Affine2 m = Current();
  OutVertex* out = AddVertices(v.size());
  for (const Vertex& x : v) {
    Vec2 p = m.Apply(x.position);
    *out++ = {p.x, p.y, ToByte(x.color.r), ToByte(x.color.g), ToByte(x.color.b), ToByte(x.color.a), x.uv.x, x.uv.y};
  }
  const size_t n = idx.size() - idx.size() % 3;
  uint32_t* oi = AddIndices(n);
  const uint32_t last = uint32_t(v.size() - 1);
  for (size_t i = 0; i < n; ++i) oi[i] = base + std::min<uint32_t>(idx[i], last);
  c.vertexCount = uint32_t(nVerts_) - c.firstVertex;
  c.indexCount = uint32_t(nIdx_) - c.firstIndex;
}

void DrawList::FillRect(Rect r, Color col, TextureId tex, Rect uv) {
  Vertex v[4] = {{{r.x, r.y}, col, {uv.x, uv.y + uv.h}},
                 {{r.x + r.w, r.y}, col, {uv.x + uv.w, uv.y + uv.h}},
                 {{r.x + r.w, r.y + r.h}, col, {uv.x + uv.w, uv.y}},
                 {{r.x, r.y + r.h}, col, {uv.x, uv.y}}};
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Triangles(tex, v, idx);
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color col) {
  Vec2 d = (b - a).normalized();
  if (d == Vec2{}) return;
  Vec2 n{-d.y * width / 2, d.x * width / 2};
  Vertex v[4] = {{a + n, col, {}}, {b + n, col, {}}, {b - n, col, {}}, {a - n, col, {}}};
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Triangles(0, v, idx);
}

std::vector<uint32_t> DrawList::SortedOrder() const {
  std::vector<uint32_t> order(cmds_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
    const Command& a = cmds_[x];
    const Command& b = cmds_[y];
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
  });
  return order;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] fill clipping
// ---------------------------------------------------------------------------------------------
namespace {
// Keeps the part of each triangle where dot(n, p) + c >= 0 holds for every plane.
struct HalfPlane {
  Vec2 n;
  float c;
};
Vertex LerpVertex(const Vertex& a, const Vertex& b, float t) {
  return {Vec2::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t), Vec2::Lerp(a.uv, b.uv, t)};
}
void ClipTriangles(std::span<const Vertex> v, const std::vector<uint32_t>& idx, const std::vector<HalfPlane>& planes,
                   std::vector<Vertex>& outV, std::vector<uint32_t>& outI) {
  std::vector<Vertex> poly, next;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    poly = {v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]};
    for (const HalfPlane& h : planes) {
      next.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        float da = Vec2::Dot(h.n, a.position) + h.c, db = Vec2::Dot(h.n, b.position) + h.c;
        if (da >= 0) next.push_back(a);
        if ((da >= 0) != (db >= 0)) next.push_back(LerpVertex(a, b, da / (da - db)));
      }
      poly.swap(next);
      if (poly.size() < 3) break;
    }
    if (poly.size() < 3) continue;
    uint32_t base = uint32_t(outV.size());
    outV.insert(outV.end(), poly.begin(), poly.end());
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) outI.insert(outI.end(), {base, base + i, base + i + 1});
  }
}
// Half-planes keeping the wedge from angle a0 sweeping `sweep` degrees (<= 180) counter-clockwise.
std::vector<HalfPlane> Wedge(Vec2 c, float a0, float sweep) {
  auto dir = [](float deg) { return Vec2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; };
  Vec2 d0 = dir(a0), d1 = dir(a0 + sweep);
  Vec2 n0{-d0.y, d0.x};   // left of the first ray
  Vec2 n1{d1.y, -d1.x};   // right of the second ray
  return {{n0, -Vec2::Dot(n0, c)}, {n1, -Vec2::Dot(n1, c)}};
}
}  // namespace

void DrawList::DrawSprite(const Sprite& s, Rect r, Color tint, const SpriteDrawOptions& o) {
  if (!s.valid() || r.w == 0 || r.h == 0) return;
  ++g_stats.sprites;
  TextureId tex = 0;
  Rect uv{0, 0, 1, 1};
  if (s.shape() == Sprite::Shape::Texture) {
    tex = rdetail::SpriteTexture(s, &uv);
    if (!tex) return;
  }
  Affine2 m = Current();
  float pw = m.ApplyVector({r.w, 0}).magnitude(), ph = m.ApplyVector({0, r.h}).magnitude();
  float aspect = ph > 1e-6f ? pw / ph : 1.f;
  const rdetail::Mesh& mesh = rdetail::SpriteMesh(s, aspect, std::max(pw, ph) / 2);
  if (mesh.tex) tex = mesh.tex;
  const uint32_t nv = uint32_t(mesh.v.size());
  const float fx = o.flipX ? -1.f : 1.f, fy = o.flipY ? -1.f : 1.f;
  const bool ownUv = tex && !mesh.tex;
  // the mesh's vertex k stretched over r and tinted (in the current space)
  auto local = [&](const Vertex& mv) {
    return Vertex{{r.x + (mv.position.x * fx + 0.5f) * r.w, r.y + (mv.position.y * fy + 0.5f) * r.h},
                  mv.color * tint, ownUv ? Vec2{uv.x + mv.uv.x * uv.w, uv.y + mv.uv.y * uv.h} : mv.uv};
  };
  const bool whole = o.fill == FillMethod::None || o.fillAmount >= 1.f;
  if (whole && mesh.allConvex && nv > 0) {
    // convex parts: zig-zag strips from each part's topmost point on the target. The output
    // vertices are written straight into the list (each position mapped once); the fringe's
    // inner ring shares its part's mapped positions and colour bytes.
    if (!clipStack_.empty() && (clips_[size_t(clipStack_.back())].w <= 0 || clips_[size_t(clipStack_.back())].h <= 0))
      return;
    thread_local Scratch<Vec2> places;  // the positions before mapping (for the strips' order)
    thread_local Scratch<float> alphas;  // the tinted alphas (for the fringe)
    const bool aa = antialiasing && !tex;
    const Affine2 inv = aa ? m.Inverse() : Affine2{};
    size_t most = 0, mostV = nv;  // at most: the strips, and the fringes where drawn
    for (auto [first, n] : mesh.convexParts) {
      most += (n > 2 ? size_t(n - 2) * 3 : 0) + (aa ? size_t(n) * 6 : 0);
      mostV += aa ? size_t(n) * 2 : 0;
    }
    const uint32_t base = uint32_t(nVerts_), idxBase = uint32_t(nIdx_);
    OutVertex* const ov = AddVertices(mostV);
    uint32_t* const strip = AddIndices(most);
    Vec2* const lp = places.fresh(nv);
    float* const la = alphas.fresh(nv);
    bool opaque = tex == 0 && o.blend == BlendMode::Alpha;
    constexpr float kOpaque = 1.f - 0.5f / 255.f;
    for (uint32_t k = 0; k < nv; ++k) {
      const Vertex x = local(mesh.v[k]);
      lp[k] = x.position;
      la[k] = x.color.a;
      Vec2 p = m.Apply(x.position);
      ov[k] = {p.x, p.y, ToByte(x.color.r), ToByte(x.color.g), ToByte(x.color.b), ToByte(x.color.a), x.uv.x, x.uv.y};
      if (x.color.a < kOpaque) opaque = false;
    }
    {
      // A sprite wholly outside the clip (with room for its fringe, at most two pixels out)
      // draws no pixel: it is left out. Positions that are not numbers keep it in.
      const ClipRect cr = clipStack_.empty() ? frame_ : clips_[size_t(clipStack_.back())];
      float x0 = ov[0].x, x1 = x0, y0 = ov[0].y, y1 = y0;
      bool numbers = true;
      for (uint32_t k = 0; k < nv; ++k) {
        const float x = ov[k].x, y = ov[k].y;
        if (!(x == x) || !(y == y)) numbers = false;
        x0 = x < x0 ? x : x0; x1 = x > x1 ? x : x1;
        y0 = y < y0 ? y : y0; y1 = y > y1 ? y : y1;
      }
      constexpr float kRoom = 4.f;
      if (numbers && cr.w > 0 && cr.h > 0 &&
          (x1 < float(cr.x) - kRoom || y1 < float(cr.y) - kRoom || x0 > float(cr.x + cr.w) + kRoom ||
           y0 > float(cr.y + cr.h) + kRoom)) {
        ++g_stats.spritesLeftOut;
        nVerts_ = base;
        nIdx_ = idxBase;
        return;
      }
    }
    uint32_t used = nv;  // output vertices written
    uint32_t* si = strip;
    for (auto [first, n] : mesh.convexParts) {
      // i mod n for i < 2n (integer division is slow, and this runs for every vertex)
      auto wrap = [n = n](uint32_t i) { return i >= n ? i - n : i; };
      auto outY = [&](uint32_t i) { return m.b * lp[i].x + m.d * lp[i].y; };
      uint32_t top = 0;
      for (uint32_t i = 1; i < n; ++i)
        if (outY(first + i) < outY(first + top)) top = i;
      uint32_t prev2 = first + top, prev1 = first + wrap(top + 1), fwd = 2, back = 1;
      for (uint32_t k = 2; k < n; ++k) {
        uint32_t next = (k % 2 == 0) ? first + wrap(top + n - back++) : first + wrap(top + fwd++);
        *si++ = base + prev2;
        *si++ = base + prev1;
        *si++ = base + next;
        prev2 = prev1;
        prev1 = next;
      }
      if (!aa || n < 3) continue;
      // a fringe one target pixel wide fading to nothing around the part: smooth edges
      const OutVertex* out = ov + first;
      auto at = [&](uint32_t i) { return Vec2{out[i].x, out[i].y}; };
      float area = 0;
      for (uint32_t i = 0; i < n; ++i) {
        Vec2 a = at(i), b = at(wrap(i + 1));
        area += a.x * b.y - b.x * a.y;
      }
      if (std::fabs(area) < 1e-6f) continue;
      const float sgn = area > 0 ? 1.f : -1.f;
      auto normal = [&](Vec2 a, Vec2 b) {
        Vec2 e = (b - a).normalized();
        return Vec2{e.y, -e.x} * sgn;
      };
      // The band is one colour at half the part's alpha: it covers the pixels the edge crosses
      // about halfway, and one colour rasterises much faster in software than a ramp.
      const uint32_t inner = used, fbase = used + n;
      for (uint32_t i = 0; i < n; ++i) {
        OutVertex iv = out[i];
        const float a = la[first + i] * 0.5f;
        iv.a = ToByte(a);
        if (a < kOpaque) opaque = false;
        ov[inner + i] = iv;
      }
      // the outward normal of each edge (i, i+1), computed once for both of its corners
      thread_local Scratch<Vec2> edges;
      Vec2* const edge = edges.fresh(n);
      for (uint32_t i = 0; i < n; ++i) edge[i] = normal(at(i), at(wrap(i + 1)));
      for (uint32_t i = 0; i < n; ++i) {
        Vec2 n0 = edge[wrap(i + n - 1)], n1 = edge[i];
        Vec2 mid = (n0 + n1).normalized();
        float c = Vec2::Dot(mid, n1);
        Vec2 f = at(i) + mid * (c > 0.5f ? 1.f / c : 2.f);
        // mapped back and forth, as every submitted position is mapped by the current transform
        Vec2 p = m.Apply(inv.Apply(f));
        OutVertex fv = ov[inner + i];
        fv.x = p.x;
        fv.y = p.y;
        ov[fbase + i] = fv;
      }
      used += 2 * n;
      const uint32_t in = base + inner, fr = base + fbase;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = wrap(i + 1);
        *si++ = in + i;
        *si++ = in + j;
        *si++ = fr + j;
        *si++ = in + i;
        *si++ = fr + j;
        *si++ = fr + i;
      }
    }
    nVerts_ = base + used;
    nIdx_ = idxBase + size_t(si - strip);
    if (nIdx_ - idxBase < 3) {
      nVerts_ = base;
      nIdx_ = idxBase;
      return;
    }
    Command& c = Open(tex, o.blend, opaque, base, idxBase);
    c.vertexCount = uint32_t(nVerts_) - c.firstVertex;
    c.indexCount = uint32_t(nIdx_) - c.firstIndex;
    return;
  }
  thread_local Scratch<Vertex> locals;
  Vertex* const lv = locals.fresh(nv);
  for (uint32_t k = 0; k < nv; ++k) lv[k] = local(mesh.v[k]);
  const std::span<const Vertex> v(lv, nv);
  if (whole) {
    Triangles(tex, v, mesh.idx, o.blend);
    return;
  }
  float amt = Mathf::Clamp01(o.fillAmount);
  if (amt <= 0) return;
  thread_local std::vector<Vertex> cv;
  thread_local std::vector<uint32_t> ci;
  cv.clear();
  ci.clear();
  if (o.fill == FillMethod::Horizontal) {
    float edge = o.fillOrigin == 1 ? r.x + r.w * (1 - amt) : r.x + r.w * amt;
    HalfPlane h = o.fillOrigin == 1 ? HalfPlane{{1, 0}, -edge} : HalfPlane{{-1, 0}, edge};
    ClipTriangles(v, mesh.idx, {h}, cv, ci);
  } else if (o.fill == FillMethod::Vertical) {
    float edge = o.fillOrigin == 1 ? r.y + r.h * (1 - amt) : r.y + r.h * amt;
    HalfPlane h = o.fillOrigin == 1 ? HalfPlane{{0, 1}, -edge} : HalfPlane{{0, -1}, edge};
    ClipTriangles(v, mesh.idx, {h}, cv, ci);
  } else {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[((o.fillOrigin % 4) + 4) % 4];
    float sweep = amt * 360.f;
    // Clockwise sweeps are the counter-clockwise wedge that ends at the start angle.
    float a0 = o.fillClockwise ? start - sweep : start;
    Vec2 c = r.center();
    float first = std::min(sweep, 180.f);
    ClipTriangles(v, mesh.idx, Wedge(c, a0, first), cv, ci);
    if (sweep > 180.f) ClipTriangles(v, mesh.idx, Wedge(c, a0 + 180.f, sweep - 180.f), cv, ci);
  }
  Triangles(tex, cv, ci, o.blend);
}

TextLayout DrawList::DrawText(std::string_view text, const TextStyle& style, Rect box) {
  TextLayout layout = Typeset::Layout(text, style, style.wrap ? box.w : 0);
  DrawTextLayout(layout, style, box);
  return layout;
}

void DrawList::DrawTextLayout(const TextLayout& layout, const TextStyle& style, Rect box) {
  if (layout.lines.empty() || style.size <= 0) return;
  ++g_stats.texts;
  float ppu = pixelsPerUnit();
  int px = std::clamp(int(std::lround(style.size * ppu)), 1, 512);
  float unitsPerPx = style.size / float(px);
  int outlinePx = style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth * ppu))) : 0;
  Vec2 origin = Typeset::AlignedOrigin(layout, box, style.alignment);
  int col = int(style.alignment) % 3;
  const Affine2 m = Current();
  const bool snap = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
  const Affine2 inv = m.Inverse();
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    float lineX = origin.x;
    if (col == 1) lineX += (layout.width - line.width) / 2;
    else if (col == 2) lineX += layout.width - line.width;
    float top = origin.y - float(li) * layout.lineHeight;
    for (const TextSpan& sp : line.spans) {
      if (sp.text.empty()) continue;
      // a quad of texture t, its left edge dx units right of the span's (before its outline)
      auto quadAt = [&](const rdetail::TextTexture& t, float dx, Vec2 offset, Color c) {
        float w = float(t.w) * unitsPerPx, h = float(t.h) * unitsPerPx, pad = float(t.pad) * unitsPerPx;
        Vec2 corner{lineX + sp.x + dx - pad + offset.x, top + pad + offset.y};  // top-left
        if (snap) {  // glyphs on whole pixels stay crisp
          Vec2 o = m.Apply(corner);
          corner += inv.ApplyVector(Vec2{std::round(o.x), std::round(o.y)} - o);
        }
        FillRect({corner.x, corner.y - h, w, h}, c, t.tex, t.uv);
      };
      if (!rdetail::DrawnWhole(sp.text, px, outlinePx)) {
        // new this frame: its glyphs where the whole string has them, rendering nothing new once
        // they are known (a counter changing every frame)
        static std::vector<rdetail::GlyphPiece> glyphs, outlined;
        ++g_stats.textsByGlyphs;
        rdetail::StringGlyphs(sp.text, px, 0, glyphs);
        if (style.shadow)
          for (const auto& g : glyphs) quadAt(g.t, float(g.x) * unitsPerPx, style.shadowOffset, style.shadowColor * Color(1, 1, 1, sp.color.a));
        if (outlinePx > 0) {
          rdetail::StringGlyphs(sp.text, px, outlinePx, outlined);
          for (const auto& g : outlined) quadAt(g.t, float(g.x) * unitsPerPx, {}, style.outlineColor * Color(1, 1, 1, sp.color.a));
        }
        for (const auto& g : glyphs) quadAt(g.t, float(g.x) * unitsPerPx, {}, sp.color);
        continue;
      }
      rdetail::TextTexture main = rdetail::StringTexture(sp.text, px, 0);
      if (!main.tex) continue;
      if (style.shadow) quadAt(main, 0, style.shadowOffset, style.shadowColor * Color(1, 1, 1, sp.color.a));
      if (outlinePx > 0) {
        rdetail::TextTexture ol = rdetail::StringTexture(sp.text, px, outlinePx);
        if (ol.tex) quadAt(ol, 0, {}, style.outlineColor * Color(1, 1, 1, sp.color.a));
      }
      quadAt(main, 0, {}, sp.color);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sorting layers
// ---------------------------------------------------------------------------------------------
namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> v{"Default"};
  return v;
}
}  // namespace
int SortingLayers::Add(std::string_view name) {
  auto& v = LayerNames();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == name) return int(i);
  v.emplace_back(name);
  return int(v.size()) - 1;
}
bool SortingLayers::Has(std::string_view name) {
  auto& v = LayerNames();
  return std::find(v.begin(), v.end(), name) != v.end();
}
int SortingLayers::Value(std::string_view name) {
  auto& v = LayerNames();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == name) return int(i);
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    Log::Warning("Unknown sorting layer \"" + std::string(name) + "\": drawn in \"Default\"");
  return 0;
}
std::vector<std::string> SortingLayers::Names() { return LayerNames(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] renderers
// ---------------------------------------------------------------------------------------------
namespace {
std::vector<Renderer*>& RendererList() {
  static std::vector<Renderer*> v;
  return v;
}
uint64_t g_rendererSeq = 0;
std::vector<Camera*>& CameraList() {
  static std::vector<Camera*> v;
  return v;
}
uint64_t g_cameraListChanges = 0;  // cameras made or gone
}  // namespace

// A renderer that goes leaves a gap in the list (a horde's deaths would otherwise each search
// and shift a list of thousands); the gaps are closed, keeping creation order, before the list
// is read or once they are half of it.
namespace {
size_t g_rendererGaps = 0;
}  // namespace
struct RendererAccess {
  static void Close() {
    auto& v = RendererList();
    size_t n = 0;
    for (Renderer* r : v)
      if (r) {
        r->listIndex_ = n;
        v[n++] = r;
      }
    v.resize(n);
    g_rendererGaps = 0;
  }
};
Renderer::Renderer() : seq_(++g_rendererSeq) {
  auto& v = RendererList();
  listIndex_ = v.size();
  v.push_back(this);
}
Renderer::~Renderer() {
  auto& v = RendererList();
  if (listIndex_ >= v.size() || v[listIndex_] != this) return;
  v[listIndex_] = nullptr;
  if (++g_rendererGaps > 64 && g_rendererGaps * 2 > v.size()) RendererAccess::Close();
}
bool Renderer::VisibleTo(const Camera& cam) const {
  int l = gameObject().layer;
  return l < 0 || l > 31 || (cam.cullingMask & (1u << l)) != 0;
}
int Renderer::sortingLayerValue() const {
  if (sortingLayerName != cachedLayerName_ || cachedLayerName_.empty()) {
    cachedLayerName_ = sortingLayerName;
    cachedLayer_ = SortingLayers::Value(sortingLayerName);
  }
  return cachedLayer_;
}
std::vector<Renderer*> Renderer::All() {
  if (g_rendererGaps) RendererAccess::Close();
  return RendererList();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] camera
// ---------------------------------------------------------------------------------------------
Camera::Camera() {
  CameraList().push_back(this);
  ++g_cameraListChanges;
}
Camera::~Camera() {
  ++g_cameraListChanges;
  auto& v = CameraList();
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) v.erase(it);
}
std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : CameraList())
    if (c->isActiveAndEnabled() && !c->gameObject().destroyPending()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}
namespace {
struct CameraView {
  Rect box;
  uint32_t mask;
};
struct CameraViews {
  int64_t frame = -1;
  uint64_t cameras = 0;  // the camera list's changes when they were taken
  std::vector<CameraView> views;
};
CameraViews& Views() {
  static CameraViews v;
  return v;
}
}  // namespace
bool Camera::AnySees(Vec2 center, float radius, int layer) {
  CameraViews& v = Views();
  if (v.frame != Time::frameCount || v.cameras != g_cameraListChanges) {
    v.frame = Time::frameCount;
    v.cameras = g_cameraListChanges;
    v.views.clear();
    for (Camera* c : CameraList())
      if (c->isActiveAndEnabled() && !c->gameObject().destroyPending())
        v.views.push_back({c->WorldBounds(), c->cullingMask});
  }
  if (v.views.empty()) return true;
  const uint32_t bit = layer < 0 || layer > 31 ? 0xFFFFFFFFu : 1u << layer;
  for (const CameraView& view : v.views) {
    if (!(view.mask & bit)) continue;
    const Rect& b = view.box;
    if (center.x + radius >= b.x && center.x - radius <= b.x + b.w && center.y + radius >= b.y &&
        center.y - radius <= b.y + b.h)
      return true;
  }
  return false;
}
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : CameraList()) {
    if (!c->isActiveAndEnabled() || c->gameObject().destroyPending()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first && !c->targetTexture) first = c;
  }
  return first;
}
Vec2 Camera::targetSize() const {
  if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
  return {kReferenceWidth, kReferenceHeight};
}
Affine2 Camera::WorldToScreenMatrix() const {
  Vec2 ts = targetSize();
  float ppu = ts.y / (2.f * std::max(1e-4f, orthographicSize));
  const Transform& t = transform();
  Affine2 view = Affine2::TRS(t.position(), t.rotation(), {1, 1}).Inverse();
  return Affine2::Translation(ts / 2) * Affine2::Scale({ppu, ppu}) * view;
}
Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }
Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
  Vec2 s = WorldToScreenPoint(world), ts = targetSize();
  return {s.x / ts.x, s.y / ts.y};
}
Vec2 Camera::ViewportToWorldPoint(Vec2 vp) const {
  Vec2 ts = targetSize();
  return ScreenToWorldPoint({vp.x * ts.x, vp.y * ts.y});
}
Rect Camera::WorldBounds() const {
  Vec2 ts = targetSize();
  Vec2 p[4] = {ScreenToWorldPoint({0, 0}), ScreenToWorldPoint({ts.x, 0}), ScreenToWorldPoint({0, ts.y}),
               ScreenToWorldPoint(ts)};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sprite renderer
// ---------------------------------------------------------------------------------------------
Vec2 SpriteRenderer::drawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite.nativeSize();
}
Rect SpriteRenderer::bounds() const {
  Vec2 s = drawSize();
  Affine2 m = Affine2::Of(transform());
  Vec2 p[4] = {m.Apply({-s.x / 2, -s.y / 2}), m.Apply({s.x / 2, -s.y / 2}), m.Apply({-s.x / 2, s.y / 2}),
               m.Apply({s.x / 2, s.y / 2})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
void SpriteRenderer::Draw(DrawList& list) {
  if (!sprite.valid() || color.a <= 0) return;
  Vec2 s = drawSize();
  list.PushTransform(Affine2::Of(transform()));
  SpriteDrawOptions o;
  o.flipX = flipX;
  o.flipY = flipY;
  o.blend = blend;
  list.DrawSprite(sprite, {-s.x / 2, -s.y / 2, s.x, s.y}, color, o);
  list.PopTransform();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] world text
// ---------------------------------------------------------------------------------------------
void WorldText::Draw(DrawList& list) {
  if (text.empty() || color.a <= 0 || size <= 0) return;
  TextStyle st;
  st.size = size;
  st.color = color;
  st.alignment = alignment;
  st.wrap = false;
  st.richText = richText;
  st.outlineWidth = outlineWidth;
  st.outlineColor = outlineColor;
  const uint64_t font = rdetail::FontVersion();
  if (!layoutMade_ || layoutFont_ != font || layoutSize_ != size || !(layoutColor_ == color) || layoutRich_ != richText ||
      layoutText_ != text) {
    layout_ = Typeset::Layout(text, st, 0);
    layoutText_ = text;
    layoutSize_ = size;
    layoutColor_ = color;
    layoutRich_ = richText;
    layoutFont_ = font;
    layoutMade_ = true;
  }
  const TextLayout& layout = layout_;
  // the anchor point of the text's box sits on the transform's position
  int col = int(alignment) % 3, row = int(alignment) / 3;
  float x = col == 0 ? 0 : col == 1 ? -layout.width / 2 : -layout.width;
  float y = row == 0 ? -layout.height : row == 1 ? -layout.height / 2 : 0;
  list.PushTransform(Affine2::Of(transform()));
  list.DrawTextLayout(layout, st, {x, y, layout.width, layout.height});
  list.PopTransform();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame renderer
// ---------------------------------------------------------------------------------------------
namespace rdetail {
namespace {
FrameStats g_last;  // of the last whole frame
float WorldDepth(const Transform& t) {
  float z = 0;
  for (const Transform* p = &t; p; p = p->parent()) z += p->localZ();
  return z;
}

// The draw list's output vertices are laid out as SDL's, so batches are copied whole.
static_assert(sizeof(DrawList::OutVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawList::OutVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawList::OutVertex, u) == offsetof(SDL_Vertex, tex_coord));

// An untextured batch is handed the list's whole vertex array with its indices as they stand
// (absolute), straight from the list when its commands' indices lie end to end: nothing is
// copied. A textured one gets its own vertices (the renderer checks every vertex it is given
// for texture coordinates out of range).
void Flush(Backend& be, const DrawList& dl) {
  static Scratch<SDL_Vertex> sv;
  static Scratch<int> si;
  const auto& cmds = dl.commands();
  const auto& verts = dl.vertices();
  const auto& idx = dl.indices();
  static_assert(sizeof(int) == sizeof(uint32_t));
  const int* allIdx = reinterpret_cast<const int*>(idx.data());
  std::vector<uint32_t> order = dl.SortedOrder();
  size_t i = 0;
  while (i < order.size()) {
    const DrawList::Command& first = cmds[order[i]];
    const size_t i0 = i;
    sv.clear();
    si.clear();
    size_t j = i;
    const bool whole = first.tex == 0;
    bool direct = whole;  // the batch's indices lie end to end in the list
    uint32_t end = first.firstIndex;
    int count = 0;
    for (; j < order.size(); ++j) {
      const DrawList::Command& c = cmds[order[j]];
      if (c.tex != first.tex || c.blend != first.blend || c.opaque != first.opaque || c.clip != first.clip) break;
      if (whole) {
        if (direct && c.firstIndex != end) {
          direct = false;
          if (count) std::memcpy(si.grow(size_t(count)), allIdx + first.firstIndex, sizeof(int) * size_t(count));
        }
        if (direct) end = c.firstIndex + c.indexCount;
        else std::memcpy(si.grow(c.indexCount), allIdx + c.firstIndex, sizeof(int) * c.indexCount);
      } else {
        const int base = int(sv.size);
        std::memcpy(sv.grow(c.vertexCount), &verts[c.firstVertex], sizeof(SDL_Vertex) * c.vertexCount);
        int* out = si.grow(c.indexCount);
        const int shift = base - int(c.firstVertex);
        for (uint32_t k = 0; k < c.indexCount; ++k) out[k] = int(idx[c.firstIndex + k]) + shift;
      }
      count += int(c.indexCount);
    }
    i = j;
    DrawList::ClipRect cr = first.clip < 0 ? dl.frame() : dl.clips()[size_t(first.clip)];
    if (cr.w <= 0 || cr.h <= 0 || count == 0) continue;
    // opaque triangles skip blending: the same picture, and far cheaper in software
    SDL_BlendMode bm = first.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                       : first.opaque                     ? SDL_BLENDMODE_NONE
                                                          : SDL_BLENDMODE_BLEND;
    ++g_stats.batches;
    for (size_t k = i0; k < i; ++k) g_stats.vertices += int(cmds[order[k]].vertexCount);
    g_stats.indices += count;
    if (whole)
      be.Geometry(0, bm, SDL_Rect{cr.x, cr.y, cr.w, cr.h}, reinterpret_cast<const SDL_Vertex*>(verts.data()),
                  int(verts.size()), direct ? allIdx + first.firstIndex : si.data.get(), count);
    else
      be.Geometry(first.tex, bm, SDL_Rect{cr.x, cr.y, cr.w, cr.h}, sv.data.get(), int(sv.size), si.data.get(), count);
  }
}

// Maps screen units of a target of size ts onto an output rectangle (y flipped).
Affine2 ScreenToOut(Vec2 ts, SDL_Rect out) {
  float sx = float(out.w) / ts.x, sy = float(out.h) / ts.y;
  return {sx, 0, 0, -sy, float(out.x), float(out.y) + float(out.h)};
}

void BuildCameraPass(DrawList& dl, Camera& cam, SDL_Rect out, const std::vector<Ref<Renderer>>& rs) {
  Vec2 ts = cam.targetSize();
  Affine2 s2o = ScreenToOut(ts, out);
  dl.Begin(s2o * cam.WorldToScreenMatrix(), s2o, ts, {out.x, out.y, out.w, out.h}, &cam);
  for (const Ref<Renderer>& ref : rs) {
    Renderer* x = ref.get();  // a draw may destroy another renderer at once
    if (!x || x->overlay() || !x->isActiveAndEnabled() || x->gameObject().destroyPending() || !x->VisibleTo(cam))
      continue;
    dl.BeginItem(x->sortingLayerValue(), x->sortingOrder, WorldDepth(x->transform()), x->submissionIndex());
    x->Draw(dl);
  }
}

uint8_t B(float v) { return ToByte(v); }
}  // namespace

// ---- the SDL renderer backend ----
bool SdlBackend::SetTarget(TextureId target) {
  clipSet_ = false;  // SDL keeps a clip per target
  if (!target) return SDL_SetRenderTarget(r_, nullptr) == 0;
  SDL_Texture* tex = Realize(target);
  return tex && SDL_SetRenderTarget(r_, tex) == 0;
}
void SdlBackend::Clear(SDL_Rect rc, Color c) {
  SDL_RenderSetClipRect(r_, nullptr);
  clipSet_ = false;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, B(c.r), B(c.g), B(c.b), B(c.a));
  SDL_RenderFillRect(r_, &rc);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}
void SdlBackend::Geometry(TextureId tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex* v, int nv, const int* idx,
                          int ni) {
  SDL_Texture* t = tex ? Realize(tex) : nullptr;
  if (tex && !t) return;
  // the clip stays set between batches that share it (a change is a command in SDL's queue)
  if (!clipSet_ || clip.x != clip_.x || clip.y != clip_.y || clip.w != clip_.w || clip.h != clip_.h) {
    SDL_RenderSetClipRect(r_, &clip);
    clip_ = clip;
    clipSet_ = true;
  }
  if (t) SDL_SetTextureBlendMode(t, bm == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : bm);
  else SDL_SetRenderDrawBlendMode(r_, bm);
  SDL_RenderGeometry(r_, t, v, nv, idx, ni);
  if (t && bm == SDL_BLENDMODE_ADD) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}
SdlBackend::~SdlBackend() {
  if (clipSet_) SDL_RenderSetClipRect(r_, nullptr);
}

FrameStats LastStats() {
  FrameStats st = g_last;
  const TextCacheStats use = TextCacheUse();
  st.textCacheBytes = use.pixelBytes;
  st.textStrings = use.strings;
  return st;
}

// Every pass's draw list is built before any is submitted: drawing may add strings to a text
// atlas page, and a page changed after the backend was handed triangles that use it would make
// the backend finish those first.
void RenderWorld(Backend& be, int outW, int outH, SDL_Rect letterbox) {
  struct Pass {
    TextureId target = 0;  // 0: the screen
    SDL_Rect full{};       // the target's whole rectangle, cleared first (w = 0: not cleared)
    bool clear = false;
    Color background;
  };
  static std::vector<DrawList> lists;
  static std::vector<Pass> passes;
  // objects moved in fixed steps are drawn between their last two steps' poses
  struct DrawnPoses {
    DrawnPoses() { Interpolation::ApplyDrawnPoses(); }
    ~DrawnPoses() { Interpolation::RestorePoses(); }
  } drawnPoses;
  passes.clear();
  g_stats = {};
  TrimTextCache();
  static std::vector<Ref<Renderer>> rs;  // the frame's renderers (kept: its room is reused)
  rs.clear();
  for (Renderer* x : RendererList()) rs.emplace_back(x);
  std::vector<Ref<Camera>> cams;
  for (Camera* c : Camera::allCameras()) cams.emplace_back(c);
  auto next = [&]() -> DrawList& {
    if (lists.size() < passes.size()) lists.resize(passes.size());
    return lists[passes.size() - 1];
  };
  // 1. cameras filming into textures
  for (const Ref<Camera>& ref : cams) {
    Camera* cam = ref.get();
    if (!cam || !cam->targetTexture) continue;
    SDL_Rect full{0, 0, cam->targetTexture->width(), cam->targetTexture->height()};
    passes.push_back({cam->targetTexture->id(), full, cam->clearFlags == Camera::ClearFlags::SolidColor,
                      cam->backgroundColor});
    BuildCameraPass(next(), *cam, full, rs);
  }
  // 2. the screen: screen cameras by depth
  for (const Ref<Camera>& ref : cams) {
    Camera* cam = ref.get();
    if (!cam || cam->targetTexture) continue;
    passes.push_back({0, letterbox, cam->clearFlags == Camera::ClearFlags::SolidColor, cam->backgroundColor});
    BuildCameraPass(next(), *cam, letterbox, rs);
  }
  // 3. overlays
  {
    Vec2 ref{kReferenceWidth, kReferenceHeight};
    Affine2 s2o = ScreenToOut(ref, letterbox);
    Camera* mainCam = Camera::main();
    Affine2 w2o = mainCam ? s2o * mainCam->WorldToScreenMatrix() : s2o;
    passes.push_back({0, letterbox, false, Color::Black()});
    DrawList& dl = next();
    dl.Begin(w2o, s2o, ref, {letterbox.x, letterbox.y, letterbox.w, letterbox.h}, nullptr);
    for (const Ref<Renderer>& rf : rs) {
      Renderer* x = rf.get();
      if (!x || !x->overlay() || !x->isActiveAndEnabled() || x->gameObject().destroyPending()) continue;
      dl.BeginItem(x->sortingLayerValue(), x->sortingOrder, 0, x->submissionIndex());
      x->Draw(dl);
    }
  }
  // submission, in the same order: texture targets, then the screen (bars first)
  bool screenCleared = false;
  for (size_t i = 0; i < passes.size(); ++i) {
    const Pass& p = passes[i];
    if (p.target) {
      if (!be.SetTarget(p.target)) continue;
    } else if (!screenCleared) {
      be.SetTarget(0);
      be.Clear({0, 0, outW, outH}, Color::Black());
      screenCleared = true;
    }
    if (p.clear) be.Clear(p.full, p.background);
    Flush(be, lists[i]);
  }
  for (size_t i = 0; i < passes.size(); ++i) lists[i].Clear();
  rs.clear();
  g_last = g_stats;
}
}  // namespace rdetail

}  // namespace eng
