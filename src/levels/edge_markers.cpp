#include "levels/edge_markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/registry.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "levels/fight_camera.h"
#include "monsters/monster_health.h"
#include "monsters/monster_looks.h"

std::vector<EdgeMarkers::Marker> EdgeMarkers::Markers(eng::Vec2 centre, eng::Vec2 half) const {
  std::vector<Marker> out;
  eng::GameObject* box = FightRegistry::AllmonsterS_Object.get();
  if (!box) return out;
  struct Far {
    eng::Vec2 p;
    float d2;
    int kind;
  };
  std::vector<Far> far;
  std::vector<eng::Vec2> seen;
  for (MonsterHealth* m : box->GetComponentsInChildren<MonsterHealth>(false)) {
    if (m->Imdead) continue;
    const eng::Vec2 p = m->transform().position();
    const eng::Vec2 d = p - centre;
    // a monster whose body still shows at the edge needs no marker
    const float r = monsters::KindRadius(m->id) * m->transform().localScale().x;
    if (std::fabs(d.x) < half.x + r && std::fabs(d.y) < half.y + r) {
      seen.push_back(p);
      continue;
    }
    far.push_back({p, d.sqrMagnitude(), m->id});
  }
  // nor does one just past the edge beside monsters in view: the player sees its group (a
  // marker there would lie among the monsters it seems to point at)
  std::erase_if(far, [&](const Far& f) {
    return std::any_of(seen.begin(), seen.end(),
                       [&](eng::Vec2 v) { return (v - f.p).sqrMagnitude() < kBesideSeen * kBesideSeen; });
  });
  std::sort(far.begin(), far.end(), [](const Far& a, const Far& b) { return a.d2 < b.d2; });
  if (int(far.size()) > kMaxMarkers) far.resize(kMaxMarkers);
  // the box the markers' centres may take: the view inset, clear of the HUD at the top
  const float left = -half.x + inset, right = half.x - inset;
  const float bottom = -half.y + inset, top = half.y - std::min(topInset, half.y);
  for (const Far& f : far) {
    const eng::Vec2 d = f.p - centre;
    // along the line from the view's centre to the monster, to the first side of the box met
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, right / d.x);
    if (d.x < -1e-6f) t = std::min(t, left / d.x);
    if (d.y > 1e-6f) t = std::min(t, top / d.y);
    if (d.y < -1e-6f) t = std::min(t, bottom / d.y);
    if (t > 1e8f) continue;
    const eng::Vec2 at = centre + d * std::max(0.f, t);
    // a marker would hide a monster in view and seem to point at it
    if (std::any_of(seen.begin(), seen.end(), [&](eng::Vec2 v) { return (v - at).sqrMagnitude() < size * size; }))
      continue;
    // a group off screen gets one marker, for its nearest monster
    const bool covered = std::any_of(out.begin(), out.end(), [&](const Marker& m) {
      return (m.at - at).sqrMagnitude() < size * size;
    });
    if (covered) continue;
    const float angle = std::atan2(-d.x, d.y) * 180.f / 3.14159265f;
    out.push_back({at, angle, monsters::KindColor(f.kind)});
  }
  return out;
}

void EdgeMarkers::Draw(eng::DrawList& list) {
  // a fight stopped under a panel (the pause menu, the game over) shows no markers: they would
  // stand out over the panel's dimmed field
  if (eng::Time::timeScale == 0) return;
  FightCamera* fc = FightCamera::_fightCamera.get();
  eng::Camera* cam = fc ? fc->camera() : nullptr;
  if (!cam) return;
  const float h = cam->orthographicSize;
  const eng::Vec2 centre = cam->transform().position();
  const std::vector<Marker> markers = Markers(centre, {h * cam->aspect(), h});
  if (markers.empty()) return;
  static const eng::Sprite arrow =
      eng::Sprite::FreePolygon({{0, 0.5f}, {0.42f, -0.3f}, {0, -0.12f}, {-0.42f, -0.3f}})
          .WithOutline(0.08f, eng::Color::Hex(0x1D1B2A));
  static const eng::Sprite plate = eng::Sprite::Circle().WithOutline(0.06f, eng::Color::Hex(0x1D1B2A));
  // a slow beat so the eye finds them
  const float beat = 1 + 0.08f * std::sin(float(eng::Time::time) * 6);
  for (const Marker& m : markers) {
    // a light plate carries the monster's colour on any ground; the arrow points its way
    list.PushTransform(eng::Affine2::TRS(m.at, m.angle, {size * beat, size * beat}));
    list.DrawSprite(plate, {-0.5f, -0.5f, 1, 1}, eng::Color::Hex(0xFAFAF5, 0.92f));
    list.DrawSprite(arrow, {-0.36f, -0.3f, 0.72f, 0.72f}, m.color);
    list.PopTransform();
  }
}
