#include "levels/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "core/registry.h"
#include "engine/interpolation.h"
#include "engine/runtime.h"

// [SECTION] CameraBounds   [SECTION] confining   [SECTION] LeaderCamera   [SECTION] LeaderFollower

// ---------------------------------------------------------------------------------------------
// [SECTION] CameraBounds
// ---------------------------------------------------------------------------------------------
std::vector<eng::Vec2> CameraBounds::WorldPolygon() const {
  std::vector<eng::Vec2> out;
  out.reserve(myPolygonCollider2D.size());
  for (eng::Vec2 p : myPolygonCollider2D) out.push_back(transform().TransformPoint(p));
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] confining
// ---------------------------------------------------------------------------------------------
namespace {

using eng::Vec2;

struct HalfPlane {  // n . p >= d
  Vec2 n;
  float d;
};

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The region of centres where a view of half extents h fits: each edge's half-plane moved
// inwards by the view's reach along the edge normal.
std::vector<HalfPlane> CentreRegion(const std::vector<Vec2>& poly, Vec2 h) {
  float area2 = 0;
  for (size_t i = 0; i < poly.size(); ++i) area2 += Cross(poly[i], poly[(i + 1) % poly.size()]);
  const float sign = area2 >= 0 ? 1.f : -1.f;  // counter-clockwise: the inside is on the left
  std::vector<HalfPlane> planes;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    Vec2 e = b - a;
    if (e.sqrMagnitude() < 1e-12f) continue;
    Vec2 n = Vec2{-e.y, e.x}.normalized() * sign;
    planes.push_back({n, Vec2::Dot(n, a) + std::fabs(n.x) * h.x + std::fabs(n.y) * h.y});
  }
  return planes;
}

// The convex polygon cut out of the polygon's bounding box by the half-planes (empty when
// nothing is left). Worked in double: the cuts stay exact to well below a pixel.
std::vector<Vec2> Clip(const std::vector<HalfPlane>& planes, const std::vector<Vec2>& around) {
  struct P {
    double x, y;
  };
  double x0 = around[0].x, x1 = x0, y0 = around[0].y, y1 = y0;
  for (Vec2 p : around) {
    x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x);
    y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
  }
  std::vector<P> poly = {{x0 - 1, y0 - 1}, {x1 + 1, y0 - 1}, {x1 + 1, y1 + 1}, {x0 - 1, y1 + 1}};
  for (const HalfPlane& hp : planes) {
    std::vector<P> next;
    const auto side = [&](P p) { return double(hp.n.x) * p.x + double(hp.n.y) * p.y - double(hp.d); };
    for (size_t i = 0; i < poly.size(); ++i) {
      P a = poly[i], b = poly[(i + 1) % poly.size()];
      double da = side(a), db = side(b);
      if (da >= 0) next.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        double t = da / (da - db);
        next.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    }
    poly = std::move(next);
    if (poly.empty()) break;
  }
  std::vector<Vec2> out;
  for (P p : poly) out.push_back({float(p.x), float(p.y)});
  return out;
}

Vec2 Nearest(const std::vector<Vec2>& region, Vec2 p) {
  if (region.size() == 1) return region[0];
  bool inside = true;
  float sign = 0;
  for (size_t i = 0; i < region.size(); ++i) {
    float c = Cross(region[(i + 1) % region.size()] - region[i], p - region[i]);
    if (std::fabs(c) < 1e-9f) continue;
    if (sign == 0) sign = c > 0 ? 1.f : -1.f;
    if ((c > 0 ? 1.f : -1.f) != sign) inside = false;
  }
  if (inside) return p;
  Vec2 best = region[0];
  float bestD = 1e30f;
  for (size_t i = 0; i < region.size(); ++i) {
    Vec2 a = region[i], b = region[(i + 1) % region.size()], e = b - a;
    float len2 = e.sqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, e) / len2, 0.f, 1.f) : 0.f;
    Vec2 q = a + e * t;
    float d = (q - p).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

Vec2 Centroid(const std::vector<Vec2>& poly) {
  Vec2 s{};
  for (Vec2 p : poly) s += p;
  return s / float(poly.size());
}

}  // namespace

Vec2 LeaderCamera::Confine(const std::vector<Vec2>& polygon, Vec2 desired, Vec2 halfExtents) {
  if (polygon.size() < 3) return desired;
  auto region = Clip(CentreRegion(polygon, halfExtents), polygon);
  if (!region.empty()) return Nearest(region, desired);
  // the view does not fit: the largest view of that shape that fits shows where to centre
  float lo = 0, hi = 1;
  std::vector<Vec2> best = Clip(CentreRegion(polygon, {0, 0}), polygon);
  for (int i = 0; i < 24; ++i) {
    float mid = (lo + hi) / 2;
    auto r = Clip(CentreRegion(polygon, halfExtents * mid), polygon);
    if (r.empty()) {
      hi = mid;
    } else {
      lo = mid;
      best = std::move(r);
    }
  }
  return best.empty() ? Centroid(polygon) : Nearest(best, desired);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] LeaderCamera
// ---------------------------------------------------------------------------------------------
void LeaderCamera::Awake() {
  if (_newCamera && _newCamera.get() != this) {
    eng::Destroy(this);
    return;
  }
  _newCamera = this;
}

void LeaderCamera::OnDestroy() {
  if (_newCamera.get() == this) _newCamera.reset();
}

void LeaderCamera::SetBoundingShape(std::vector<Vec2> worldPolygon) { shape_ = std::move(worldPolygon); }

void LeaderCamera::BackToZero() {
  followEnabled = false;
  confinerEnabled = false;
  transform().SetPosition({0, 0});
  followEnabled = true;
  confinerEnabled = true;
}

Vec2 LeaderCamera::ConfineField(const std::vector<Vec2>& polygon, Vec2 desired, float lens, float aspect, float covered) {
  const float f = std::clamp(covered, 0.f, 0.9f);
  // the field below the covered top: its centre sits lens * f below the camera's
  const Vec2 drop{0, lens * f};
  return Confine(polygon, desired - drop, {lens * aspect, lens * (1 - f)}) + drop;
}

void LeaderCamera::Follow(float aspect, float dt) {
  if (!followEnabled) return;
  Vec2 target = DrawnLeaderPosition();
  const float lens = lensOrthographicSize;
  if (confinerEnabled) target = ConfineField(shape_, target, lens, aspect, coveredTop);
  Vec2 now = transform().position();
  if (damping > 0 && dt > 0) {
    // closes about 95 % of the gap in `damping` seconds, whatever the frame rate
    float k = 1.f - std::exp(-3.f * dt / damping);
    now = now + (target - now) * k;
    if (confinerEnabled) now = ConfineField(shape_, now, lens, aspect, coveredTop);
  } else {
    now = target;
  }
  transform().SetPosition(now);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] LeaderFollower
// ---------------------------------------------------------------------------------------------
Vec2 DrawnLeaderPosition() {
  // the registry's place, shifted by how far the drawing of the leader is from where it is
  eng::GameObject* leader = FightRegistry::playercq.get();
  if (!leader) return FightRegistry::playerPos;
  return FightRegistry::playerPos + (eng::Interpolation::DrawnPosition(*leader) - leader->transform().position());
}

void LeaderFollower::Update() {
  transform().SetPosition(DrawnLeaderPosition());
  transform().SetLocalZ(-10);
}
