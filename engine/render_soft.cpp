// The software rasteriser of the headless display: triangles with per-vertex colour, an
// optional texture (nearest texel, modulated by the colour) and the blend modes the frame
// uses, drawn straight into RGBA32 surfaces.
//
// Guarantees:
// - Pixel centres are sampled at (x + 0.5, y + 0.5); a pixel belongs to a triangle when its
//   centre lies inside, with the left and top edges included and the right and bottom ones
//   not, so triangles sharing an edge (a fan, a quad) never draw a pixel twice: translucent
//   shapes show no seams.
// - Nothing is drawn outside the clip rectangle or the surface.
// - Colour and texture coordinates are interpolated linearly across each triangle.
//
// [SECTION] pixels   [SECTION] triangles   [SECTION] backend
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/detail/render_internal.h"
#include "engine/detail/sprite_internal.h"

namespace eng::rdetail {

// ---------------------------------------------------------------------------------------------
// [SECTION] pixels
// ---------------------------------------------------------------------------------------------
namespace {
// RGBA32 stores bytes r, g, b, a in memory order.
inline void Put(uint8_t* d, int r, int g, int b, int a, SDL_BlendMode bm) {
  if (bm == SDL_BLENDMODE_NONE) {
    d[0] = uint8_t(r); d[1] = uint8_t(g); d[2] = uint8_t(b); d[3] = uint8_t(a);
    return;
  }
  if (a <= 0) return;
  if (bm == SDL_BLENDMODE_ADD) {
    d[0] = uint8_t(std::min(255, d[0] + r * a / 255));
    d[1] = uint8_t(std::min(255, d[1] + g * a / 255));
    d[2] = uint8_t(std::min(255, d[2] + b * a / 255));
    return;
  }
  if (a >= 255) {
    d[0] = uint8_t(r); d[1] = uint8_t(g); d[2] = uint8_t(b); d[3] = 255;
    return;
  }
  int ia = 255 - a;
  d[0] = uint8_t((r * a + d[0] * ia + 127) / 255);
  d[1] = uint8_t((g * a + d[1] * ia + 127) / 255);
  d[2] = uint8_t((b * a + d[2] * ia + 127) / 255);
  d[3] = uint8_t(a + (d[3] * ia + 127) / 255);
}

// One colour over a span: two channels at a time in 16-bit lanes (src*a + dst*(255-a) never
// exceeds 255*255, so the lanes cannot overflow).
void BlendSpan(uint8_t* row, int n, SDL_Color c) {
  const uint32_t a = c.a, ia = 255 - a;
  const uint32_t srcRB = (uint32_t(c.r) | (uint32_t(c.b) << 16)) * a;
  const uint32_t srcGA = (uint32_t(c.g) | (255u << 16)) * a;
  uint32_t* d = reinterpret_cast<uint32_t*>(row);
  for (int i = 0; i < n; ++i) {
    uint32_t px;
    std::memcpy(&px, d + i, 4);
    uint32_t rb = (px & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
    uint32_t ga = ((px >> 8) & 0x00FF00FFu) * ia + srcGA + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    px = rb | (ga << 8);
    std::memcpy(d + i, &px, 4);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] triangles
// ---------------------------------------------------------------------------------------------
inline int FastCeil(float v) {
  v = std::clamp(v, -1e8f, 1e8f);
  int i = int(v);
  return i + (float(i) < v);
}

struct Plane {  // value = c + dx * x + dy * y
  float c = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return c + dx * x + dy * y; }
};
Plane MakePlane(const SDL_FPoint p[3], const float v[3], float invArea) {
  // solve v = c + dx x + dy y through the three corners
  float x0 = p[0].x, y0 = p[0].y;
  float ex1 = p[1].x - x0, ey1 = p[1].y - y0, ex2 = p[2].x - x0, ey2 = p[2].y - y0;
  float dv1 = v[1] - v[0], dv2 = v[2] - v[0];
  Plane pl;
  pl.dx = (dv1 * ey2 - dv2 * ey1) * invArea;
  pl.dy = (dv2 * ex1 - dv1 * ex2) * invArea;
  pl.c = v[0] - pl.dx * x0 - pl.dy * y0;
  return pl;
}

void Triangle(SDL_Surface* dst, SDL_Surface* tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex& a,
              const SDL_Vertex& b, const SDL_Vertex& c) {
  SDL_FPoint p[3] = {a.position, b.position, c.position};
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (!(std::fabs(area) > 1e-8f)) return;
  float invArea = 1.f / area;
  int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
  int x1 = std::min(clip.x + clip.w, dst->w), y1 = std::min(clip.y + clip.h, dst->h);
  float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  int ry0 = std::max(y0, FastCeil(minY - 0.5f)), ry1 = std::min(y1, FastCeil(maxY - 0.5f));
  if (ry0 >= ry1) return;
  const SDL_Color ca = a.color, cb = b.color, cc = c.color;
  bool uniform = ca.r == cb.r && ca.r == cc.r && ca.g == cb.g && ca.g == cc.g && ca.b == cb.b && ca.b == cc.b &&
                 ca.a == cb.a && ca.a == cc.a;
  Plane pr, pg, pb, pa, pu, pv;
  if (!uniform) {
    float vr[3] = {float(ca.r), float(cb.r), float(cc.r)}, vg[3] = {float(ca.g), float(cb.g), float(cc.g)};
    float vb[3] = {float(ca.b), float(cb.b), float(cc.b)}, va[3] = {float(ca.a), float(cb.a), float(cc.a)};
    pr = MakePlane(p, vr, invArea);
    pg = MakePlane(p, vg, invArea);
    pb = MakePlane(p, vb, invArea);
    pa = MakePlane(p, va, invArea);
  }
  // per-pixel steps of the shaded colour in 16.16 fixed point
  struct {
    int32_t r = 0, g = 0, b = 0, a = 0;
  } step;
  if (!uniform) {
    auto fd = [](float v) { return int32_t(std::clamp(v, -256.f, 256.f) * 65536.f); };
    step = {fd(pr.dx), fd(pg.dx), fd(pb.dx), fd(pa.dx)};
  }
  if (tex) {
    float vu[3] = {a.tex_coord.x * float(tex->w), b.tex_coord.x * float(tex->w), c.tex_coord.x * float(tex->w)};
    float vv[3] = {a.tex_coord.y * float(tex->h), b.tex_coord.y * float(tex->h), c.tex_coord.y * float(tex->h)};
    pu = MakePlane(p, vu, invArea);
    pv = MakePlane(p, vv, invArea);
  }
  uint8_t* base = static_cast<uint8_t*>(dst->pixels);
  const uint8_t* tpx = tex ? static_cast<const uint8_t*>(tex->pixels) : nullptr;
  // Corners sorted top to bottom (ties by x); an edge is always evaluated from its upper end,
  // so two triangles sharing it compute the same x on every row (no seams, no overlaps).
  SDL_FPoint q[3] = {p[0], p[1], p[2]};
  auto above = [](SDL_FPoint a, SDL_FPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
  if (above(q[1], q[0])) std::swap(q[0], q[1]);
  if (above(q[2], q[1])) std::swap(q[1], q[2]);
  if (above(q[1], q[0])) std::swap(q[0], q[1]);
  struct Edge {
    float y0, x0, dxdy;
    float At(float y) const { return x0 + (y - y0) * dxdy; }
  };
  auto edge = [](SDL_FPoint u, SDL_FPoint v) {
    return Edge{u.y, u.x, v.y > u.y ? (v.x - u.x) / (v.y - u.y) : 0.f};
  };
  const Edge e02 = edge(q[0], q[2]), e01 = edge(q[0], q[1]), e12 = edge(q[1], q[2]);
  const int mid = FastCeil(q[1].y - 0.5f);  // first row of the lower half
  for (int y = ry0; y < ry1; ++y) {
    float yc = float(y) + 0.5f;
    // the span of pixel centres inside the triangle on this row
    float xa = e02.At(yc), xb = y < mid ? e01.At(yc) : e12.At(yc);
    float xl = std::min(xa, xb), xr = std::max(xa, xb);
    if (xl > xr) continue;
    int sx0 = std::max(x0, FastCeil(xl - 0.5f)), sx1 = std::min(x1, FastCeil(xr - 0.5f));
    if (sx0 >= sx1) continue;
    uint8_t* row = base + size_t(y) * size_t(dst->pitch);
    if (uniform && !tex) {
      if (bm == SDL_BLENDMODE_NONE || (bm == SDL_BLENDMODE_BLEND && ca.a == 255)) {
        uint32_t px;
        uint8_t bytes[4] = {ca.r, ca.g, ca.b, ca.a};
        std::memcpy(&px, bytes, 4);
        uint32_t* d = reinterpret_cast<uint32_t*>(row) + sx0;
        std::fill(d, d + (sx1 - sx0), px);
      } else if (bm == SDL_BLENDMODE_BLEND) {
        if (ca.a > 0) BlendSpan(row + size_t(sx0) * 4, sx1 - sx0, ca);
      } else {
        for (int x = sx0; x < sx1; ++x) Put(row + size_t(x) * 4, ca.r, ca.g, ca.b, ca.a, bm);
      }
      continue;
    }
    float xc = float(sx0) + 0.5f;
    if (!tex && bm == SDL_BLENDMODE_BLEND) {
      // shaded and translucent (gradients, glows): colours stepped in 16.16 fixed point
      auto fx = [](float v) { return int32_t(std::clamp(v, -1.f, 256.f) * 65536.f); };
      int32_t r = fx(pr.At(xc, yc) + 0.5f), g = fx(pg.At(xc, yc) + 0.5f), bb = fx(pb.At(xc, yc) + 0.5f),
              al = fx(pa.At(xc, yc) + 0.5f);
      const int32_t dr = step.r, dg = step.g, db = step.b, da = step.a;
      uint32_t* d = reinterpret_cast<uint32_t*>(row) + sx0;
      for (int x = sx0; x < sx1; ++x, ++d) {
        uint32_t a = uint32_t(std::clamp(al >> 16, 0, 255));
        if (a) {
          uint32_t cr = uint32_t(std::clamp(r >> 16, 0, 255)), cg = uint32_t(std::clamp(g >> 16, 0, 255)),
                   cb = uint32_t(std::clamp(bb >> 16, 0, 255)), ia = 255 - a;
          uint32_t px;
          std::memcpy(&px, d, 4);
          uint32_t rb = (px & 0x00FF00FFu) * ia + (cr | (cb << 16)) * a + 0x00800080u;
          uint32_t ga = ((px >> 8) & 0x00FF00FFu) * ia + (cg | (255u << 16)) * a + 0x00800080u;
          rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
          ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
          px = rb | (ga << 8);
          std::memcpy(d, &px, 4);
        }
        r += dr; g += dg; bb += db; al += da;
      }
      continue;
    }
    if (tex && bm != SDL_BLENDMODE_ADD) {
      // textured (text, pictures, glows): texels and colours stepped in 16.16 fixed point
      auto fx = [](float v) { return int32_t(std::clamp(v, -1.f, 256.f) * 65536.f); };
      auto fd = [](float v) { return int32_t(std::clamp(v, -256.f, 256.f) * 65536.f); };
      auto ft = [](float v) { return int64_t(double(v) * 65536.0); };
      int32_t r = uniform ? int32_t(ca.r) << 16 : fx(pr.At(xc, yc) + 0.5f);
      int32_t g = uniform ? int32_t(ca.g) << 16 : fx(pg.At(xc, yc) + 0.5f);
      int32_t bb = uniform ? int32_t(ca.b) << 16 : fx(pb.At(xc, yc) + 0.5f);
      int32_t al = uniform ? int32_t(ca.a) << 16 : fx(pa.At(xc, yc) + 0.5f);
      const int32_t dr = uniform ? 0 : fd(pr.dx), dg = uniform ? 0 : fd(pg.dx), db = uniform ? 0 : fd(pb.dx),
                    da = uniform ? 0 : fd(pa.dx);
      int64_t u = ft(pu.At(xc, yc)), vv = ft(pv.At(xc, yc));
      const int64_t du = ft(pu.dx), dv = ft(pv.dx);
      const int64_t maxU = int64_t(tex->w - 1), maxV = int64_t(tex->h - 1);
      uint32_t* d = reinterpret_cast<uint32_t*>(row) + sx0;
      auto mul = [](uint32_t x, uint32_t y) { uint32_t t = x * y + 128; return (t + (t >> 8)) >> 8; };
      for (int x = sx0; x < sx1; ++x, ++d) {
        int64_t ux = std::clamp<int64_t>(u >> 16, 0, maxU), vy = std::clamp<int64_t>(vv >> 16, 0, maxV);
        const uint8_t* t = tpx + size_t(vy) * size_t(tex->pitch) + size_t(ux) * 4;
        uint32_t a = mul(uint32_t(std::clamp(al >> 16, 0, 255)), t[3]);
        if (a) {
          uint32_t cr = mul(uint32_t(std::clamp(r >> 16, 0, 255)), t[0]);
          uint32_t cg = mul(uint32_t(std::clamp(g >> 16, 0, 255)), t[1]);
          uint32_t cb = mul(uint32_t(std::clamp(bb >> 16, 0, 255)), t[2]);
          uint32_t ia = 255 - a, px;
          std::memcpy(&px, d, 4);
          uint32_t rb = (px & 0x00FF00FFu) * ia + (cr | (cb << 16)) * a + 0x00800080u;
          uint32_t ga = ((px >> 8) & 0x00FF00FFu) * ia + (cg | (255u << 16)) * a + 0x00800080u;
          rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
          ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
          px = rb | (ga << 8);
          std::memcpy(d, &px, 4);
        }
        r += dr; g += dg; bb += db; al += da;
        u += du; vv += dv;
      }
      continue;
    }
    float r = pr.At(xc, yc), g = pg.At(xc, yc), bl = pb.At(xc, yc), al = pa.At(xc, yc);
    float tu = tex ? pu.At(xc, yc) : 0, tv = tex ? pv.At(xc, yc) : 0;
    for (int x = sx0; x < sx1; ++x) {
      int cr, cg, cbv, calpha;
      if (uniform) { cr = ca.r; cg = ca.g; cbv = ca.b; calpha = ca.a; }
      else {
        cr = std::clamp(int(r + 0.5f), 0, 255); cg = std::clamp(int(g + 0.5f), 0, 255);
        cbv = std::clamp(int(bl + 0.5f), 0, 255); calpha = std::clamp(int(al + 0.5f), 0, 255);
      }
      if (tpx) {
        int ux = std::clamp(int(std::floor(tu)), 0, tex->w - 1), vy = std::clamp(int(std::floor(tv)), 0, tex->h - 1);
        const uint8_t* t = tpx + size_t(vy) * size_t(tex->pitch) + size_t(ux) * 4;
        cr = cr * t[0] / 255; cg = cg * t[1] / 255; cbv = cbv * t[2] / 255; calpha = calpha * t[3] / 255;
        tu += pu.dx;
        tv += pv.dx;
      }
      Put(row + size_t(x) * 4, cr, cg, cbv, calpha, tex && bm == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : bm);
      r += pr.dx; g += pg.dx; bl += pb.dx; al += pa.dx;
    }
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] backend
// ---------------------------------------------------------------------------------------------
bool SoftBackend::SetTarget(TextureId target) {
  cur_ = target ? SoftSurface(target) : screen_;
  if (!cur_) cur_ = screen_;
  return target == 0 || cur_ != screen_;
}

void SoftBackend::Clear(SDL_Rect rc, Color c) {
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  SDL_FillRect(cur_, &rc, SDL_MapRGBA(cur_->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
}

void SoftBackend::Geometry(TextureId tex, SDL_BlendMode bm, SDL_Rect clip, const SDL_Vertex* v, int nv, const int* idx,
                           int ni) {
  SDL_Surface* t = tex ? SoftSurface(tex) : nullptr;
  if (tex && (!t || t == cur_)) return;  // unknown, or a texture drawn into itself
  if (t && t->format->format != SDL_PIXELFORMAT_RGBA32) return;
  if (cur_->format->format != SDL_PIXELFORMAT_RGBA32) return;
  for (int i = 0; i + 2 < ni; i += 3) {
    int i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
    Triangle(cur_, t, bm, clip, v[i0], v[i1], v[i2]);
  }
}

}  // namespace eng::rdetail
