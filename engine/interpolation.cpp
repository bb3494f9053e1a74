// Drawing between fixed steps. See interpolation.h for what it guarantees.
//
// How it works: a hook at the end of every fixed step (after the physics step and the routines
// waiting on it) keeps each tracked object's last two local poses. When a frame is drawn, the
// frame's time has gone `StepFraction` of a step past the last step; a tracked object whose
// pose is still the one its last step left is put, for the drawing only, that far between its
// two poses, and put back afterwards.
#include "engine/interpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace eng {
namespace {

// A step that moves an object farther than this is a placement, drawn at once.
constexpr float kTeleportDistance = 3;

struct Entry {
  Ref<GameObject> obj;
  const GameObject* key = nullptr;
  Vec2 prevPos, curPos;
  float prevRot = 0, curRot = 0;
  int samples = 0;  // steps seen since tracking began (2 and more: both poses are known)
  // while drawn poses are in place
  bool applied = false;
  Vec2 savedPos;
  float savedRot = 0;
};

struct State {
  std::vector<Entry> entries;
  int hook = 0;
  int applyDepth = 0;
};

State& S() {
  static State s;
  return s;
}

void SampleStep() {
  auto& v = S().entries;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Entry& e) { return !e.obj; }), v.end());
  for (Entry& e : v) {
    const Transform& t = e.obj->transform();
    e.prevPos = e.curPos;
    e.prevRot = e.curRot;
    e.curPos = t.localPosition();
    e.curRot = t.localRotation();
    if (e.samples < 2) ++e.samples;
  }
}

Entry* Find(const GameObject& obj) {
  for (Entry& e : S().entries)
    if (e.key == &obj && e.obj) return &e;
  return nullptr;
}

}  // namespace

void Interpolation::Track(GameObject& obj) {
  State& s = S();
  if (!s.hook) s.hook = AddHook(Hook::FixedStepEnd, SampleStep);
  if (Find(obj)) return;
  // an entry of a destroyed object whose memory the new one took is not this one
  auto& v = s.entries;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.key == &obj; }), v.end());
  Entry e;
  e.obj = &obj;
  e.key = &obj;
  v.push_back(e);
}

void Interpolation::Untrack(GameObject& obj) {
  auto& v = S().entries;
  for (Entry& e : v)
    if (e.key == &obj && e.applied && e.obj) {  // untracked while drawn: back where it was
      e.obj->transform().SetLocalPosition(e.savedPos);
      e.obj->transform().SetLocalRotation(e.savedRot);
    }
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.key == &obj; }), v.end());
}

bool Interpolation::IsTracked(const GameObject& obj) { return Find(obj) != nullptr; }

int Interpolation::TrackedCount() {
  int n = 0;
  for (const Entry& e : S().entries) n += e.obj ? 1 : 0;
  return n;
}

float Interpolation::StepFraction() {
  if (Time::fixedDeltaTime <= 0) return 1;
  const double f = (Time::time - Time::fixedTime) / double(Time::fixedDeltaTime);
  return float(std::clamp(f, 0.0, 1.0));
}

void Interpolation::ApplyDrawnPoses() {
  State& s = S();
  if (s.applyDepth++ > 0) return;
  const float f = StepFraction();
  for (Entry& e : s.entries) {
    e.applied = false;
    GameObject* g = e.obj.get();
    if (!g || e.samples < 2) continue;
    Transform& t = g->transform();
    // moved since its last step (placed outside the steps): drawn where it is
    if (t.localPosition() != e.curPos || t.localRotation() != e.curRot) continue;
    if ((e.curPos - e.prevPos).sqrMagnitude() > kTeleportDistance * kTeleportDistance) continue;
    e.applied = true;
    e.savedPos = e.curPos;
    e.savedRot = e.curRot;
    t.SetLocalPosition(Vec2::Lerp(e.prevPos, e.curPos, f));
    t.SetLocalRotation(e.prevRot + Mathf::DeltaAngle(e.prevRot, e.curRot) * f);
  }
}

void Interpolation::RestorePoses() {
  State& s = S();
  if (s.applyDepth == 0 || --s.applyDepth > 0) return;
  for (Entry& e : s.entries) {
    if (!e.applied) continue;
    e.applied = false;
    if (GameObject* g = e.obj.get()) {
      g->transform().SetLocalPosition(e.savedPos);
      g->transform().SetLocalRotation(e.savedRot);
    }
  }
}

Vec2 Interpolation::DrawnPosition(const GameObject& obj) {
  ApplyDrawnPoses();
  const Vec2 p = obj.transform().position();
  RestorePoses();
  return p;
}

}  // namespace eng
