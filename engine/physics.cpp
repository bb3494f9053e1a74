// The physics layer on Box2D 2.4. See physics.h for what it guarantees.
//
// How it works:
// - Each enabled Rigidbody2D owns a Box2D body. A collider puts its shapes (fixtures) on the body
//   of its rigid body, or on a body of its own when it has none: static for solid colliders,
//   dynamic without gravity or sleep for triggers, placed from the transform every step.
// - Change detection is by comparison: before every step (and every query) each collider's
//   shapes are worked out afresh in its body's frame and compared with what was built; only a
//   difference rebuilds the fixtures. Layers go into the fixtures' filter data and a contact
//   filter consults the layer matrix, so ignored pairs never get a contact.
// - Box2D's begin and end callbacks only count touching fixture pairs per collider pair in the
//   pair table (fixture user data holds the collider's generation-checked id). Nothing else
//   happens inside Box2D: after the step the table is read into a list of events and delivered.
//   The table keeps a pair in a slot of its own while it lives, finds it by key through a hash
//   index and by collider through each collider's list of slots, and walks the pairs in key
//   order (the order their calls are delivered in) from a sorted list that the pairs made
//   since the last walk join at the next one.
// - Triggers on an area layer (Physics2D::SetAreaLayer) keep their fixtures, but the contact
//   filter lets them meet nothing: before every step the area pass sorts the fixtures they may
//   meet into a grid by their boxes, tests each area against those under it as Box2D tests a
//   sensor contact and writes the counts into the same pair table. A large area in a crowd
//   would otherwise hold a contact with every body near it, which Box2D walks whenever any of
//   them moves. The fixtures stay so that Box2D's proxies, and so the order in which it makes
//   and solves solid contacts, are the same as without area layers.
// - The Box2D world lives for the process and is made on first use; objects remove their own
//   bodies when they are disabled or destroyed, so ResetWorld leaves it empty.
//
// [SECTION] state   [SECTION] geometry   [SECTION] bodies   [SECTION] colliders
// [SECTION] step and contacts   [SECTION] components   [SECTION] layers   [SECTION] queries
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <tuple>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
struct BodyState {
  uint64_t seq = 0;
  bool registered = false;
  b2Body* body = nullptr;
  // what the body was last given
  RigidbodyType2D type = RigidbodyType2D::Dynamic;
  RigidbodyConstraints2D cons = RigidbodyConstraints2D::None;
  float mass = -1, linDrag = -1, angDrag = -1;
  bool simulated = true;
  bool massDirty = true;
  bool badPoseLogged = false;
  Vec2 syncedPos;          // the transform's position when last in step with the body
  float syncedRot = 0;
  b2Vec2 setPos{0, 0};     // the body position we last set or read back
  float setAngle = 0;
  // values kept while there is no body
  Vec2 velocity;
  float angVel = 0;  // degrees per second
  Vec2 pendingForce, pendingImpulse;
  bool hasMove = false, hasMoveRot = false;
  Vec2 moveTarget;
  float moveRot = 0;
  // during a step
  bool moved = false, movedRot = false;
  b2Vec2 savedVel{0, 0};
  float savedAngVel = 0;
  b2Vec2 frozenPos{0, 0};
};

struct ColliderState {
  uint64_t seq = 0;
  bool registered = false;
  b2Body* ownBody = nullptr;  // the collider's own body when it has no rigid body
  b2Body* body = nullptr;     // the body carrying the fixtures
  Ref<Rigidbody2D> rb;
  std::vector<b2Fixture*> fixtures;
  std::vector<float> built;  // the shapes of the fixtures, in the body's frame
  bool builtTrigger = false;
  PhysicsMaterial2D builtMaterial;
  int builtLayer = 0;
  uint32_t builtFilterVersion = 0;
  Vec2 ownPos;
  float ownRot = 0;
  bool badPoseLogged = false;
  bool area = false;  // its fixtures are an area's (they meet nothing in Box2D; see AreaPass)
  // an area's partners touching at the last pass (sequence number, touching shape pairs), by sequence
  std::vector<std::pair<uint64_t, int>> areaHits;
  std::vector<uint32_t> pairSlots;  // the slots of its pairs in the pair table (any order)
  uintptr_t fixtureTag = 0;  // what its fixtures carry as user data (see FixtureTag)
};

// A fixture names its collider by the collider's 64-bit instance id (generation and slot), so a
// stale fixture finds nothing. Where a pointer has 64 bits the id is the fixture's user data
// itself; where it has 32 (wasm32, the web build) the user data is an index into a table of ids,
// taken when the fixtures are built and given back when they go.
struct FixtureIdTable {
  std::vector<uint64_t> ids;
  std::vector<uint32_t> unused;
};
FixtureIdTable& FixtureIds() {
  static FixtureIdTable& t = *new FixtureIdTable;
  return t;
}
constexpr bool kIdFitsPointer = sizeof(uintptr_t) >= sizeof(uint64_t);
uintptr_t FixtureTag(uint64_t id) {
  if constexpr (kIdFitsPointer) {
    return uintptr_t(id);
  } else {
    FixtureIdTable& t = FixtureIds();
    uint32_t at;
    if (!t.unused.empty()) {
      at = t.unused.back();
      t.unused.pop_back();
      t.ids[at] = id;
    } else {
      at = uint32_t(t.ids.size());
      t.ids.push_back(id);
    }
    return uintptr_t(at) + 1;
  }
}
uint64_t FixtureTagId(uintptr_t tag) {
  if constexpr (kIdFitsPointer) {
    return uint64_t(tag);
  } else {
    FixtureIdTable& t = FixtureIds();
    return tag > 0 && tag <= t.ids.size() ? t.ids[tag - 1] : 0;
  }
}
void ReleaseFixtureTag(uintptr_t& tag) {
  if constexpr (!kIdFitsPointer) {
    FixtureIdTable& t = FixtureIds();
    if (tag > 0 && tag <= t.ids.size()) {
      t.ids[tag - 1] = 0;
      t.unused.push_back(uint32_t(tag - 1));
    }
  }
  tag = 0;
}

// The shapes of a collider: an affine map from the collider's local frame to a target frame,
// and the shapes written as floats ([0, cx, cy, r] circles, [1, n, x0, y0, ...] polygons).
struct ColliderShapes {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // p' = (a x + b y + tx, c x + d y + ty)
  std::vector<float>* out = nullptr;

  Vec2 Map(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  float ScaleX() const { return std::sqrt(a * a + c * c); }
  float ScaleY() const { return std::sqrt(b * b + d * d); }
  void Circle(Vec2 localCenter, float radius);
  void Box(Vec2 center, Vec2 size);
  void Capsule(Vec2 center, Vec2 size, bool vertical);
  void Polygon(const std::vector<Vec2>& pts, Vec2 offset);
  void AddCircleMapped(Vec2 center, float r);
  void AddPolyMapped(const Vec2* pts, int n);
};

namespace {
bool g_physicsGone = false;  // set when the process tears the world down
uint64_t g_nextSeq = 1;

// The two colliders' sequence numbers, earlier first, and whether the pair is a trigger's;
// ordered by the earlier, then the later, then solid before trigger.
struct PairKey {
  uint64_t lo;
  uint64_t hiT;  // the later one's number shifted up one bit, the trigger bit below it
  bool trigger() const { return (hiT & 1) != 0; }
  bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hiT < o.hiT; }
  bool operator==(const PairKey& o) const { return lo == o.lo && hiT == o.hiT; }
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    uint64_t h = (k.lo * 0x9E3779B97F4A7C15ull) ^ (k.hiT * 0xC2B2AE3D27D4EB4Full);
    return size_t(h ^ (h >> 31));
  }
};
struct Pair {
  PairKey key{};
  bool live = false;
  bool entered = false;  // Enter delivered
  int count = 0;         // touching fixture pairs (Box2D's contacts)
  int areaCount = 0;     // touching shape pairs found by the area pass
  Ref<Collider2D> a, b;  // a was created first
};
// The first touch of a solid pair, seen from a, kept until its Enter is delivered.
struct FirstTouch {
  Vec2 normalAB;  // from a towards b
  std::vector<ContactPoint2D> points;
  Vec2 relVelAB;  // a's velocity minus b's
};

// A contact event, delivered after the step.
enum class Phase { Enter, Stay, Exit };

struct Event {
  Phase phase;
  bool trigger;
  Ref<Collider2D> a, b;
  Vec2 normalAB, relVelAB;
  std::vector<ContactPoint2D> points;  // seen from a
  bool hasContacts = false;
};

Collider2D* FromFixture(b2Fixture* f);

// The contact pairs of the world (see the top of the file).
class PairTable {
 public:
  Pair* Find(const PairKey& k) {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &slots_[it->second];
  }
  // a new pair of lo and hi (the colliders of the key's lo and hi)
  Pair& Make(const PairKey& k, Collider2D& lo, Collider2D& hi);
  void Erase(Pair& pr);
  size_t size() const { return index_.size(); }
  // the keys of c's pairs, in key order
  std::vector<PairKey> KeysOf(Collider2D& c);
  // every pair in key order; f(pair) may erase the pair it is given
  template <class F> void Walk(F&& f) {
    Order();
    for (const Ordered& o : order_)
      if (slots_[o.slot].live) f(slots_[o.slot]);
  }
  template <class F> void Each(F&& f) const {
    for (const Pair& pr : slots_)
      if (pr.live) f(pr);
  }
  // the pair's first touch, kept apart (few pairs have one at a time)
  FirstTouch& TouchOf(const Pair& pr) { return touches_[SlotOf(pr)]; }
  // moves the pair's first touch out (false: it has none)
  bool TakeTouch(const Pair& pr, FirstTouch& out);

 private:
  struct Ordered {
    PairKey key;
    uint32_t slot;
    bool operator<(const Ordered& o) const { return key < o.key; }
  };
  void Order();
  uint32_t SlotOf(const Pair& pr) const { return uint32_t(&pr - slots_.data()); }
  std::vector<Pair> slots_;
  std::unordered_map<uint32_t, FirstTouch> touches_;
  std::vector<uint32_t> free_;
  // slots erased since the last walk: they may still stand in the order, so they wait
  std::vector<uint32_t> freeLater_;
  std::unordered_map<PairKey, uint32_t, PairKeyHash> index_;
  std::vector<Ordered> order_, fresh_;  // fresh_: made since the last walk
};

struct Listener final : b2ContactListener {
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
};
struct LayerFilter final : b2ContactFilter {
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

// A fixture child the area pass may test, by its box at the pass.
struct AreaCand {
  b2Fixture* f;
  int child;
  b2AABB box;
  uint32_t seen;  // the last area child that looked at it
  // what the tests read first, kept here so that a candidate far off costs no look at Box2D's
  // fixture or body
  b2Body* body;
  int layer;
  uint16 category;
  bool circle;
  b2Vec2 centre;  // a circle's, in the world
  float radius;
  // its collider (null: none), with what the rest of the contact filter asks of it
  Collider2D* collider;
  uint64_t seq;
  const GameObject* object;
  const Rigidbody2D* rb;
};

struct PhysWorld {
  Listener listener;
  LayerFilter filter;
  std::unique_ptr<b2World> world;
  std::vector<Collider2D*> colliders;  // enabled, by creation order
  std::vector<Rigidbody2D*> bodies;    // enabled, by creation order
  PairTable pairs;
  std::array<uint32_t, 32> ignore{};   // bit b of ignore[a]: layers a and b never meet
  uint32_t filterVersion = 1;
  std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  int hook = 0;
  std::vector<float> scratch;
  std::vector<Event> eventRoom;  // ProcessContacts' list, kept for its room
  bool findContactsNow = false;
  uint32_t areaLayers = 0;         // bit per layer whose triggers are areas
  std::vector<Collider2D*> areas;  // colliders with area fixtures, by creation order (kept by SyncAll)
  std::vector<Collider2D*> areasNext;  // SyncAll's next list, kept for its room
  // the area pass's grid, kept for its room
  std::vector<AreaCand> areaCands;
  std::vector<uint32_t> areaCellStart, areaCellEntries, areaCellFill;
  ~PhysWorld() {
    // fixtures and bodies go with the world; components still alive must not touch them
    g_physicsGone = true;
  }
};

PhysWorld& P() {
  static PhysWorld w;
  return w;
}


void StepHook();

void MakeWorld(PhysWorld& p) {
  p.world = std::make_unique<b2World>(b2Vec2(0, 0));
  p.world->SetContactListener(&p.listener);
  p.world->SetContactFilter(&p.filter);
  // only kinematic bodies are let sleep (KinematicMaySleep): every other body's own flag is off
  p.world->SetAllowSleeping(true);
}

// A world whose last body went is made afresh: Box2D's pools and proxy numbers then start
// over, so the same set-up steps the same way however much ran before it.
void FreshWorldIfEmpty() {
  PhysWorld& p = P();
  if (p.world && p.world->GetBodyCount() == 0 && !p.world->IsLocked()) MakeWorld(p);
}

b2World& World() {
  PhysWorld& p = P();
  if (!p.world) MakeWorld(p);
  if (!p.hook) p.hook = AddHook(Hook::PhysicsStep, StepHook);
  return *p.world;
}

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// A pose that is not a number would poison Box2D's tree: the body keeps its last pose instead.
bool GoodPose(Vec2 p, float rot, const GameObject& g, bool& logged) {
  if (Finite(p) && std::isfinite(rot)) return logged = false, true;
  if (!logged)
    Log::Error("Physics: the object \"" + g.name + "\" has a position or rotation that is not a number; its body stays where it was");
  logged = true;
  return false;
}
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
inline uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
inline bool InMask(int layer, int mask) { return (uint32_t(mask) & LayerBit(layer)) != 0; }
int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

template <class T>
void InsertBySeq(std::vector<T*>& v, T* x, uint64_t seq, uint64_t (*seqOf)(T*)) {
  auto it = std::lower_bound(v.begin(), v.end(), seq, [&](T* e, uint64_t s) { return seqOf(e) < s; });
  v.insert(it, x);
}
}  // namespace

struct PhysicsAccess {
  static BodyState& S(Rigidbody2D& r) { return *r.state_; }
  static const BodyState& S(const Rigidbody2D& r) { return *r.state_; }
  static ColliderState& S(Collider2D& c) { return *c.state_; }
  static const ColliderState& S(const Collider2D& c) { return *c.state_; }
  static void Describe(const Collider2D& c, ColliderShapes& out) { c.Describe(out); }
};
using PA = PhysicsAccess;

namespace {
void DropSlot(Collider2D* c, uint32_t slot) {
  if (!c) return;
  auto& v = PA::S(*c).pairSlots;
  auto it = std::find(v.begin(), v.end(), slot);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}
}  // namespace

Pair& PairTable::Make(const PairKey& k, Collider2D& lo, Collider2D& hi) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Pair& pr = slots_[slot];
  pr = Pair{};
  pr.key = k;
  pr.live = true;
  pr.a = &lo;
  pr.b = &hi;
  index_.emplace(k, slot);
  fresh_.push_back({k, slot});
  PA::S(lo).pairSlots.push_back(slot);
  PA::S(hi).pairSlots.push_back(slot);
  return pr;
}

void PairTable::Erase(Pair& pr) {
  if (!pr.live) return;
  uint32_t slot = SlotOf(pr);
  index_.erase(pr.key);
  touches_.erase(slot);
  DropSlot(pr.a.get(), slot);
  DropSlot(pr.b.get(), slot);
  pr.live = false;
  pr.a.reset();
  pr.b.reset();
  freeLater_.push_back(slot);
}

std::vector<PairKey> PairTable::KeysOf(Collider2D& c) {
  std::vector<PairKey> out;
  for (uint32_t slot : PA::S(c).pairSlots) out.push_back(slots_[slot].key);
  std::sort(out.begin(), out.end());
  return out;
}

bool PairTable::TakeTouch(const Pair& pr, FirstTouch& out) {
  auto it = touches_.find(SlotOf(pr));
  if (it == touches_.end()) return false;
  out = std::move(it->second);
  touches_.erase(it);
  return true;
}

// The order brought up to date: the erased pairs out, the pairs made since the last walk
// sorted in (merged from the back into the room after the others), and only then are the
// erased slots free again.
void PairTable::Order() {
  auto gone = [&](const Ordered& o) { return !slots_[o.slot].live || !(slots_[o.slot].key == o.key); };
  order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
  fresh_.erase(std::remove_if(fresh_.begin(), fresh_.end(), gone), fresh_.end());
  std::sort(fresh_.begin(), fresh_.end());
  size_t i = order_.size(), j = fresh_.size(), k = i + j;
  order_.resize(k);
  while (j > 0) {
    if (i > 0 && fresh_[j - 1] < order_[i - 1]) order_[--k] = order_[--i];
    else order_[--k] = fresh_[--j];
  }
  fresh_.clear();
  free_.insert(free_.end(), freeLater_.begin(), freeLater_.end());
  freeLater_.clear();
}

namespace {
uint64_t SeqOfBody(Rigidbody2D* r) { return PA::S(*r).seq; }
uint64_t SeqOfCollider(Collider2D* c) { return PA::S(*c).seq; }

Collider2D* FromFixture(b2Fixture* f) {
  uint64_t id = FixtureTagId(f->GetUserData().pointer);
  Object* o = detail::LookupSlot(uint32_t(id & 0xffffffffu), uint32_t(id >> 32));
  return static_cast<Collider2D*>(o);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] geometry
// ---------------------------------------------------------------------------------------------
namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Area2(const Vec2* p, int n) {
  float s = 0;
  for (int i = 0; i < n; ++i) s += Cross(p[i], p[(i + 1) % n]);
  return s;
}
// Whether Box2D accepts the outline as a convex polygon as it stands.
bool GoodConvex(const Vec2* p, int n) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  if (std::fabs(Area2(p, n)) < 2e-5f) return false;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if ((p[i] - p[j]).sqrMagnitude() < b2_linearSlop * b2_linearSlop) return false;
  float sign = 0;
  for (int i = 0; i < n; ++i) {
    float cr = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    if (std::fabs(cr) < 1e-9f) continue;
    if (sign == 0) sign = cr;
    else if ((cr > 0) != (sign > 0)) return false;
  }
  return true;
}
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

void ColliderShapes::AddCircleMapped(Vec2 center, float r) {
  if (!(r > 0) || !std::isfinite(r) || !Finite(center)) return;
  out->insert(out->end(), {0.f, center.x, center.y, r});
}

void ColliderShapes::AddPolyMapped(const Vec2* pts, int n) {
  for (int i = 0; i < n; ++i)
    if (!Finite(pts[i])) return;
  if (!GoodConvex(pts, n)) return;
  out->push_back(1.f);
  out->push_back(float(n));
  for (int i = 0; i < n; ++i) out->insert(out->end(), {pts[i].x, pts[i].y});
}

void ColliderShapes::Circle(Vec2 localCenter, float radius) {
  AddCircleMapped(Map(localCenter), radius * std::max(ScaleX(), ScaleY()));
}

void ColliderShapes::Box(Vec2 center, Vec2 size) {
  Vec2 h = size * 0.5f;
  Vec2 p[4] = {Map(center + Vec2{-h.x, -h.y}), Map(center + Vec2{h.x, -h.y}), Map(center + Vec2{h.x, h.y}),
               Map(center + Vec2{-h.x, h.y})};
  AddPolyMapped(p, 4);
}

void ColliderShapes::Capsule(Vec2 center, Vec2 size, bool vertical) {
  float sx = ScaleX(), sy = ScaleY();
  float w = std::fabs(size.x) * sx, h = std::fabs(size.y) * sy;
  // the capsule's long axis and its side axis in the target frame
  Vec2 ax = Vec2{a, c}.normalized(), ay = Vec2{b, d}.normalized();
  Vec2 along = vertical ? ay : ax, side = vertical ? ax : ay;
  float r = (vertical ? w : h) * 0.5f;
  float half = std::max(0.f, (vertical ? h : w) * 0.5f - r);
  Vec2 m = Map(center);
  if (half * 2 < b2_linearSlop) {
    AddCircleMapped(m, std::max(r, (vertical ? h : w) * 0.5f));
    return;
  }
  AddCircleMapped(m + along * half, r);
  AddCircleMapped(m - along * half, r);
  Vec2 p[4] = {m - along * half - side * r, m - along * half + side * r, m + along * half + side * r,
               m + along * half - side * r};
  AddPolyMapped(p, 4);
}

void ColliderShapes::Polygon(const std::vector<Vec2>& in, Vec2 offset) {
  std::vector<Vec2> pts;
  pts.reserve(in.size());
  for (Vec2 p : in) {
    Vec2 m = Map(p + offset);
    if (pts.empty() || (m - pts.back()).sqrMagnitude() >= b2_linearSlop * b2_linearSlop) pts.push_back(m);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() < b2_linearSlop * b2_linearSlop) pts.pop_back();
  int n = int(pts.size());
  if (n < 3) return;
  if (n <= b2_maxPolygonVertices && GoodConvex(pts.data(), n)) {
    AddPolyMapped(pts.data(), n);
    return;
  }
  // ear clipping, counter-clockwise
  if (Area2(pts.data(), n) < 0) std::reverse(pts.begin(), pts.end());
  std::vector<Vec2> ring = pts;
  for (int guard = 0; ring.size() > 3 && guard < 4 * n; ++guard) {
    int m = int(ring.size());
    bool clipped = false;
    for (int i = 0; i < m; ++i) {
      Vec2 pa = ring[(i + m - 1) % m], pb = ring[i], pc = ring[(i + 1) % m];
      if (Cross(pb - pa, pc - pb) <= 0) continue;  // reflex or flat
      bool inside = false;
      for (int k = 0; k < m && !inside; ++k) {
        if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
        inside = InTriangle(ring[k], pa, pb, pc);
      }
      if (inside) continue;
      Vec2 tri[3] = {pa, pb, pc};
      AddPolyMapped(tri, 3);
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-crossing outline: keep what was cut
  }
  if (ring.size() == 3) AddPolyMapped(ring.data(), 3);
}

void CircleCollider2D::Describe(ColliderShapes& out) const { out.Circle(offset, radius); }
void BoxCollider2D::Describe(ColliderShapes& out) const { out.Box(offset, size); }
void CapsuleCollider2D::Describe(ColliderShapes& out) const {
  out.Capsule(offset, size, direction == CapsuleDirection2D::Vertical);
}
std::vector<Vec2> PolygonCollider2D::UnitSquare() { return {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}; }

void PolygonCollider2D::Describe(ColliderShapes& out) const { out.Polygon(points, offset); }

namespace {
// The map from `from`'s local frame up to `stop`'s frame (scaled by stop's scale), or to the
// world when stop is null.
void ChainTo(ColliderShapes& s, const Transform& from, const Transform* stop) {
  for (const Transform* t = &from; t && t != stop; t = t->parent()) {
    float r = t->localRotation() * kDeg2Rad, co = std::cos(r), si = std::sin(r);
    Vec2 sc = t->localScale(), lp = t->localPosition();
    // L = R * S, then L * M
    float la = co * sc.x, lb = -si * sc.y, lc = si * sc.x, ld = co * sc.y;
    float na = la * s.a + lb * s.c, nb = la * s.b + lb * s.d;
    float nc = lc * s.a + ld * s.c, nd = lc * s.b + ld * s.d;
    float ntx = la * s.tx + lb * s.ty + lp.x, nty = lc * s.tx + ld * s.ty + lp.y;
    s.a = na; s.b = nb; s.c = nc; s.d = nd; s.tx = ntx; s.ty = nty;
  }
  if (stop) {
    Vec2 ls = stop->lossyScale();
    s.a *= ls.x; s.b *= ls.x; s.tx *= ls.x;
    s.c *= ls.y; s.d *= ls.y; s.ty *= ls.y;
  }
}

void Shapes(const Collider2D& c, const Transform* frame, std::vector<float>& out) {
  out.clear();
  ColliderShapes s;
  s.out = &out;
  ChainTo(s, c.transform(), frame);
  PA::Describe(c, s);
}

// Calls circle(center, r) and poly(points, n) for every shape written by Shapes.
template <class FC, class FP>
void ForEachShape(const std::vector<float>& g, FC&& circle, FP&& poly) {
  for (size_t i = 0; i < g.size();) {
    if (g[i] == 0.f) {
      circle(Vec2{g[i + 1], g[i + 2]}, g[i + 3]);
      i += 4;
    } else {
      int n = int(g[i + 1]);
      Vec2 p[b2_maxPolygonVertices];
      for (int k = 0; k < n; ++k) p[k] = {g[i + 2 + 2 * k], g[i + 3 + 2 * k]};
      poly(p, n);
      i += 2 + 2 * size_t(n);
    }
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] bodies
// ---------------------------------------------------------------------------------------------
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

float Drag(float d) { return std::isfinite(d) ? std::max(d, 0.f) : 0.f; }

// Bodies never sleep, so contacts always update, but a kinematic one may: it meets only dynamic
// bodies, which are awake, and a still one asleep is no island for Box2D to solve every step (a
// chain of companions or shield carriers standing between steps would be hundreds). Giving it a
// velocity wakes it; a placement moves its shapes whether it sleeps or not.
bool KinematicMaySleep(RigidbodyType2D t) { return t == RigidbodyType2D::Kinematic; }

void ApplyMass(Rigidbody2D& rb) {
  BodyState& s = PA::S(rb);
  if (!s.body) return;
  s.massDirty = false;
  s.mass = rb.mass;
  if (s.body->GetType() != b2_dynamicBody) return;
  b2MassData md;
  s.body->GetMassData(&md);
  float m = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.f;
  if (md.mass > 0) md.I *= m / md.mass;
  md.mass = m;
  s.body->SetMassData(&md);
}

void SyncBody(Rigidbody2D& rb) {
  BodyState& s = PA::S(rb);
  Transform& t = rb.transform();
  bool freezeRot = HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
  Vec2 p = t.position();
  float r = t.rotation();
  if (!GoodPose(p, r, rb.gameObject(), s.badPoseLogged)) return;
  if (!s.body) {
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = B(p);
    def.angle = r * kDeg2Rad;
    def.fixedRotation = freezeRot;
    def.allowSleep = KinematicMaySleep(rb.bodyType);
    def.gravityScale = 0;
    def.linearDamping = Drag(rb.linearDrag);
    def.angularDamping = Drag(rb.angularDrag);
    def.enabled = rb.simulated;
    if (rb.bodyType != RigidbodyType2D::Static) {
      def.linearVelocity = B(s.velocity);
      def.angularVelocity = s.angVel * kDeg2Rad;
    }
    s.body = World().CreateBody(&def);
    s.type = rb.bodyType;
    s.cons = rb.constraints;
    s.linDrag = rb.linearDrag;
    s.angDrag = rb.angularDrag;
    s.simulated = rb.simulated;
    s.massDirty = true;
    s.syncedPos = t.position();
    s.syncedRot = t.rotation();
    s.setPos = def.position;
    s.setAngle = def.angle;
    return;
  }
  if (s.type != rb.bodyType) {
    // Box2D drops the body's contacts here and would only look for them again after the step
    s.body->SetType(ToB2(rb.bodyType));
    s.body->SetSleepingAllowed(KinematicMaySleep(rb.bodyType));
    s.type = rb.bodyType;
    s.massDirty = true;
    P().findContactsNow = true;
  }
  if (s.cons != rb.constraints) {
    s.body->SetFixedRotation(freezeRot);
    s.cons = rb.constraints;
    s.massDirty = true;
  }
  if (s.linDrag != rb.linearDrag) s.body->SetLinearDamping(Drag(s.linDrag = rb.linearDrag));
  if (s.angDrag != rb.angularDrag) s.body->SetAngularDamping(Drag(s.angDrag = rb.angularDrag));
  if (s.simulated != rb.simulated) s.body->SetEnabled(s.simulated = rb.simulated);
  if (s.mass != rb.mass) s.massDirty = true;
  if (p != s.syncedPos || r != s.syncedRot) {
    s.setPos = B(p);
    s.setAngle = r * kDeg2Rad;
    s.body->SetTransform(s.setPos, s.setAngle);
    s.syncedPos = p;
    s.syncedRot = r;
  }
}

void DestroyFixtures(Collider2D& c);

void DestroyBody(Rigidbody2D& rb) {
  BodyState& s = PA::S(rb);
  if (!s.body || g_physicsGone) { s.body = nullptr; return; }
  // colliders carried by this body take their fixtures off first
  for (Collider2D* c : P().colliders)
    if (PA::S(*c).body == s.body) DestroyFixtures(*c);
  s.velocity = V(s.body->GetLinearVelocity());
  s.angVel = s.body->GetAngularVelocity() * kRad2Deg;
  P().world->DestroyBody(s.body);
  s.body = nullptr;
  FreshWorldIfEmpty();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] colliders
// ---------------------------------------------------------------------------------------------
namespace {
void MarkMass(ColliderState& s) {
  if (Rigidbody2D* rb = s.rb.get()) PA::S(*rb).massDirty = true;
}

void ForgetAreaPairs(Collider2D& c);

void DestroyFixtures(Collider2D& c) {
  ColliderState& s = PA::S(c);
  // what Box2D's end callbacks would do for the fixtures going now
  if (!g_physicsGone && !P().areas.empty()) ForgetAreaPairs(c);
  if (s.area && !g_physicsGone) {
    auto& v = P().areas;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
  }
  s.area = false;
  if (!g_physicsGone)
    for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
  if (!s.fixtures.empty()) MarkMass(s);
  s.fixtures.clear();
  ReleaseFixtureTag(s.fixtureTag);
  s.built.clear();
  s.body = nullptr;
}

void DestroyOwnBody(Collider2D& c) {
  ColliderState& s = PA::S(c);
  if (!s.ownBody) return;
  if (s.body == s.ownBody) DestroyFixtures(c);
  if (!g_physicsGone) P().world->DestroyBody(s.ownBody);
  s.ownBody = nullptr;
  if (!g_physicsGone) FreshWorldIfEmpty();
}

Rigidbody2D* FindRigidbody(const Collider2D& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody2D* rb = t->gameObject().carriedRigidbody2D()) return rb;
  return nullptr;
}

constexpr uint16 kAreaCategory = 2;  // the fixture is an area's

bool WantsArea(const Collider2D& c, int layer) { return c.isTrigger && (P().areaLayers & LayerBit(layer)); }

b2Filter FilterFor(int layer, bool area) {
  b2Filter f;
  f.categoryBits = area ? kAreaCategory : 1;
  f.maskBits = 0xffff;
  f.groupIndex = int16_t(layer);  // read by LayerFilter
  return f;
}

void BuildFixtures(Collider2D& c, b2Body* body, std::vector<float>& shapes) {
  ColliderState& s = PA::S(c);
  s.body = body;
  s.built.swap(shapes);
  s.builtTrigger = c.isTrigger;
  s.builtMaterial = c.sharedMaterial;
  s.builtLayer = ClampLayer(c.gameObject().layer);
  s.builtFilterVersion = P().filterVersion;
  s.area = WantsArea(c, s.builtLayer);
  b2FixtureDef fd;
  fd.isSensor = c.isTrigger;
  fd.friction = c.sharedMaterial.friction;
  fd.restitution = c.sharedMaterial.bounciness;
  fd.density = 1;
  fd.filter = FilterFor(s.builtLayer, s.area);
  if (!s.fixtureTag) s.fixtureTag = FixtureTag(c.instanceId());
  fd.userData.pointer = s.fixtureTag;
  ForEachShape(
      s.built,
      [&](Vec2 center, float r) {
        b2CircleShape sh;
        sh.m_p = B(center);
        sh.m_radius = r;
        fd.shape = &sh;
        s.fixtures.push_back(body->CreateFixture(&fd));
      },
      [&](const Vec2* p, int n) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i) v[i] = B(p[i]);
        b2PolygonShape sh;
        sh.Set(v, n);
        fd.shape = &sh;
        s.fixtures.push_back(body->CreateFixture(&fd));
      });
  MarkMass(s);
}

void SyncCollider(Collider2D& c) {
  PhysWorld& p = P();
  ColliderState& s = PA::S(c);
  Rigidbody2D* rb = FindRigidbody(c);
  b2Body* rbBody = rb ? PA::S(*rb).body : nullptr;
  if (rb && !rbBody) return;
  // Box2D lets kinematic and static bodies meet only dynamic ones; a trigger on such a body
  // rides a sensor body of its own that is put where the carrier is before every step
  bool follower = rb && rb->bodyType != RigidbodyType2D::Dynamic && c.isTrigger;
  if (rb != s.rb.get()) {
    DestroyFixtures(c);
    s.rb = rb;
  }
  if (rb && !follower) DestroyOwnBody(c);
  Transform& t = c.transform();
  b2Body* body = rbBody;
  if (!rb || follower) {
    // an area meets nothing in Box2D (the area pass tests it as a sensor of a dynamic body), so
    // its body need not be one Box2D moves or solves
    b2BodyType want = c.isTrigger && !WantsArea(c, ClampLayer(c.gameObject().layer)) ? b2_dynamicBody : b2_staticBody;
    if (s.ownBody && s.ownBody->GetType() != want) DestroyOwnBody(c);
    Vec2 pos = follower ? V(rbBody->GetPosition()) : t.position();
    float rot = follower ? rbBody->GetAngle() * kRad2Deg : t.rotation();
    float angle = follower ? rbBody->GetAngle() : rot * kDeg2Rad;
    if (!GoodPose(pos, rot, c.gameObject(), s.badPoseLogged)) return;
    if (!s.ownBody) {
      b2BodyDef def;
      def.type = want;
      def.position = B(pos);
      def.angle = angle;
      def.fixedRotation = true;
      def.allowSleep = false;
      def.gravityScale = 0;
      s.ownBody = World().CreateBody(&def);
      s.ownPos = pos;
      s.ownRot = rot;
    } else if (pos != s.ownPos || rot != s.ownRot) {
      s.ownBody->SetTransform(B(pos), angle);
      s.ownPos = pos;
      s.ownRot = rot;
    }
    if (want == b2_dynamicBody && (s.ownBody->GetLinearVelocity() != b2Vec2_zero || s.ownBody->GetAngularVelocity() != 0)) {
      s.ownBody->SetLinearVelocity({0, 0});
      s.ownBody->SetAngularVelocity(0);
    }
    body = s.ownBody;
  }
  if (!body) return;
  std::vector<float>& shapes = p.scratch;
  Shapes(c, rb ? &rb->transform() : &t, shapes);
  if (s.body != body || shapes != s.built || c.isTrigger != s.builtTrigger || (s.fixtures.empty() && !shapes.empty())) {
    DestroyFixtures(c);
    BuildFixtures(c, body, shapes);
    return;
  }
  if (c.sharedMaterial != s.builtMaterial) {
    for (b2Fixture* f : s.fixtures) {
      f->SetFriction(c.sharedMaterial.friction);
      f->SetRestitution(c.sharedMaterial.bounciness);
    }
    s.builtMaterial = c.sharedMaterial;
  }
  int layer = ClampLayer(c.gameObject().layer);
  if (layer != s.builtLayer || s.builtFilterVersion != p.filterVersion) {
    bool area = WantsArea(c, layer);
    if (s.area != area) ForgetAreaPairs(c);  // Box2D's own contacts start from nothing, so do these
    s.builtLayer = layer;
    s.builtFilterVersion = p.filterVersion;
    s.area = area;
    b2Filter f = FilterFor(layer, area);
    for (b2Fixture* fx : s.fixtures) fx->SetFilterData(f);
    p.findContactsNow = true;
  }
}

void SyncAll() {
  PhysWorld& p = P();
  if (!p.world) return;
  // copies: syncing calls no game code, but keep the loops independent of the lists anyway
  for (size_t i = 0; i < p.bodies.size(); ++i) SyncBody(*p.bodies[i]);
  // the areas' list as the colliders come out of their sync (the old one serves until then)
  std::vector<Collider2D*>& areas = p.areasNext;
  areas.clear();
  for (size_t i = 0; i < p.colliders.size(); ++i) {
    Collider2D& c = *p.colliders[i];
    SyncCollider(c);
    if (PA::S(c).area && !PA::S(c).fixtures.empty()) areas.push_back(&c);
  }
  p.areas.swap(areas);
  for (Rigidbody2D* rb : p.bodies) {
    BodyState& s = PA::S(*rb);
    if (s.massDirty) ApplyMass(*rb);
    // forces and impulses given before the body existed, now that it has its mass
    if (s.body && s.pendingForce != Vec2{}) s.body->ApplyForceToCenter(B(s.pendingForce), true);
    if (s.body && s.pendingImpulse != Vec2{}) s.body->ApplyLinearImpulseToCenter(B(s.pendingImpulse), true);
    s.pendingForce = s.pendingImpulse = {};
  }
  // refiltered fixtures and re-typed bodies look for their partners before the step, not after it
  if (p.findContactsNow) const_cast<b2ContactManager&>(p.world->GetContactManager()).FindNewContacts();
  p.findContactsNow = false;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] step and contacts
// ---------------------------------------------------------------------------------------------
namespace {
PairKey KeyOf(uint64_t x, uint64_t y, bool trigger) { return {std::min(x, y), (std::max(x, y) << 1) | (trigger ? 1u : 0u)}; }

// The pair of x and y, made (and indexed by its later collider) if there is none yet.
Pair& PairOf(Collider2D& x, Collider2D& y, bool trigger) {
  uint64_t sx = PA::S(x).seq, sy = PA::S(y).seq;
  PairKey key = KeyOf(sx, sy, trigger);
  if (Pair* pr = P().pairs.Find(key)) return *pr;
  return sx < sy ? P().pairs.Make(key, x, y) : P().pairs.Make(key, y, x);
}

void Count(b2Contact* contact, int delta) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = FromFixture(fa);
  Collider2D* cb = FromFixture(fb);
  if (!ca || !cb || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  if (delta < 0) {
    Pair* pr = P().pairs.Find(KeyOf(PA::S(*ca).seq, PA::S(*cb).seq, trigger));
    if (pr && pr->count > 0) --pr->count;
    return;
  }
  Pair& pr = PairOf(*ca, *cb, trigger);
  if (++pr.count != 1 || trigger || pr.entered) return;
  // first touch of a solid pair: keep what it looked like before the solver reacts
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  bool aIsA = pr.a.get() == ca;
  Vec2 n = V(wm.normal) * (aIsA ? 1.f : -1.f);
  FirstTouch& touch = P().pairs.TouchOf(pr);
  touch.normalAB = n;
  touch.points.clear();
  int count = contact->GetManifold()->pointCount;
  b2Body* ba = (aIsA ? fa : fb)->GetBody();
  b2Body* bb = (aIsA ? fb : fa)->GetBody();
  for (int i = 0; i < count; ++i) touch.points.push_back({V(wm.points[i]), n, wm.separations[i]});
  b2Vec2 at = count > 0 ? wm.points[0] : ba->GetWorldCenter();
  touch.relVelAB = V(ba->GetLinearVelocityFromWorldPoint(at) - bb->GetLinearVelocityFromWorldPoint(at));
}
// Colliders of one object, or of one rigid body, never meet (they may sit on different Box2D
// bodies: one each without a rigid body, or a trigger riding a following body).
bool OneCarrier(const GameObject* objectA, const Rigidbody2D* rbA, const GameObject* objectB, const Rigidbody2D* rbB) {
  return objectA == objectB || (rbA && rbA == rbB);
}

// Whether two fixtures meet, by the layer matrix and the rule that one object's or one rigid
// body's colliders never meet.
bool Meets(b2Fixture* a, b2Fixture* b) {
  int la = a->GetFilterData().groupIndex, lb = b->GetFilterData().groupIndex;
  if (P().ignore[size_t(la)] & LayerBit(lb)) return false;
  Collider2D* ca = FromFixture(a);
  Collider2D* cb = FromFixture(b);
  if (!ca || !cb) return true;
  const Rigidbody2D* ra = PA::S(*ca).rb.get();
  return !OneCarrier(&ca->gameObject(), ra, &cb->gameObject(), ra ? PA::S(*cb).rb.get() : nullptr);
}

// ---- the area pass ----
// An area's pair stops touching (if it is still there): as Box2D's end callbacks would leave it.
void StopAreaPair(uint64_t area, uint64_t partner) {
  if (Pair* pr = P().pairs.Find(KeyOf(area, partner, true))) pr->areaCount = 0;
}

// The fixtures of c go, or stop or start being an area's: c's pairs with areas stop touching
// now, and the areas forget c so that the next pass finds it afresh.
void ForgetAreaPairs(Collider2D& c) {
  ColliderState& s = PA::S(c);
  auto& pairs = P().pairs;
  for (const PairKey& k : pairs.KeysOf(c)) {
    if (!k.trigger()) continue;
    Pair* pr = pairs.Find(k);
    if (!pr) continue;
    Collider2D* a = pr->a.get();
    Collider2D* b = pr->b.get();
    Collider2D* other = a == &c ? b : a;
    if (!other) continue;
    // the pair is the earlier area's when both are areas
    Collider2D* owner = nullptr;
    if (PA::S(*other).area && (!s.area || PA::S(*other).seq < s.seq)) owner = other;
    else if (s.area) owner = &c;
    if (!owner) continue;
    pr->areaCount = 0;
    Collider2D& partner = owner == &c ? *other : c;
    auto& hits = PA::S(*owner).areaHits;
    uint64_t ps = PA::S(partner).seq;
    auto h = std::lower_bound(hits.begin(), hits.end(), std::pair<uint64_t, int>{ps, 0});
    if (h != hits.end() && h->first == ps) hits.erase(h);
  }
  s.areaHits.clear();
}

// Box2D's body rule for a pair: at least one of them dynamic, and no joint between them that
// keeps its bodies apart.
bool BodiesMayMeet(const b2Body* a, const b2Body* b) {
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
  for (const b2JointEdge* j = a->GetJointList(); j; j = j->next)
    if (j->other == b && !j->joint->GetCollideConnected()) return false;
  return true;
}

// The broad-phase proxy of a fixture's child (Box2D keeps it private): the one under its box
// that carries it.
int32 ProxyOf(b2Fixture* f, int child) {
  struct Find {
    const b2BroadPhase* bp;
    b2Fixture* f;
    int child;
    int32 id = -1;
    bool QueryCallback(int32 proxyId) {
      auto* fp = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
      if (fp->fixture != f || fp->childIndex != child) return true;
      id = proxyId;
      return false;
    }
  };
  const b2BroadPhase& bp = P().world->GetContactManager().m_broadPhase;
  Find q{&bp, f, child};
  bp.Query(&q, f->GetAABB(child));
  return q.id;
}

// Box2D's sensor test for one pair of fixture children, with the pair in the order a contact
// would hold it: a circle comes second against any other kind, an edge or chain first against
// a polygon, and the lower proxy first between two of a kind.
// Two circles: Box2D's distance is that of the centres less both radii; only a pair within a
// hair of touching is left to Box2D's own test (which, for two points, does not depend on their
// order). -1: apart, 1: touching, 0: ask Box2D.
int CirclesTouch(b2Vec2 ca, float ra, b2Vec2 cb, float rb) {
  float gap = (cb - ca).Length() - (ra + rb);
  return gap > 1e-3f ? -1 : gap < -1e-3f ? 1 : 0;
}

bool ChildrenTouch(b2Fixture* fa, int ia, b2Fixture* fb, int ib) {
  const b2Shape* sa = fa->GetShape();
  const b2Shape* sb = fb->GetShape();
  const b2Transform& xa = fa->GetBody()->GetTransform();
  const b2Transform& xb = fb->GetBody()->GetTransform();
  b2Shape::Type ta = sa->GetType(), tb = sb->GetType();
  if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
    const auto* ca = static_cast<const b2CircleShape*>(sa);
    const auto* cb = static_cast<const b2CircleShape*>(sb);
    int touch = CirclesTouch(b2Mul(xa, ca->m_p), ca->m_radius, b2Mul(xb, cb->m_p), cb->m_radius);
    return touch != 0 ? touch > 0 : b2TestOverlap(sa, ia, sb, ib, xa, xb);
  }
  auto rank = [](b2Shape::Type t) { return t == b2Shape::e_circle ? 0 : t == b2Shape::e_polygon ? 1 : 2; };
  bool aFirst = rank(ta) != rank(tb) ? rank(ta) > rank(tb) : ProxyOf(fa, ia) < ProxyOf(fb, ib);
  if (aFirst) return b2TestOverlap(sa, ia, sb, ib, xa, xb);
  return b2TestOverlap(sb, ib, sa, ia, xb, xa);
}

struct AreaHit {
  uint64_t seq;
  Collider2D* other;
  int count;
};

// Before every step, where Box2D would bring its sensor contacts up to date: each area's
// touching partners, and the pair table changed where they changed (a pair that goes on
// touching costs its test and nothing more).
void AreaPass() {
  PhysWorld& p = P();
  if (p.areas.empty() || !p.world) return;
  // the layers some area may meet
  uint32_t wanted = 0;
  for (Collider2D* a : p.areas) wanted |= ~p.ignore[size_t(PA::S(*a).builtLayer)];
  // every fixture child on those layers, by its box now, in a grid of cells a little larger
  // than an area (a pair can touch only where their boxes overlap)
  auto& cands = p.areaCands;
  cands.clear();
  b2AABB all{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
  // (Box2D's own lists: its fixtures lie close together, the colliders do not)
  for (b2Body* b = p.world->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (!(wanted & LayerBit(f->GetFilterData().groupIndex))) continue;
      const b2Shape* shape = f->GetShape();
      for (int k = 0; k < shape->GetChildCount(); ++k) {
        b2AABB box;
        shape->ComputeAABB(&box, b->GetTransform(), k);
        if (!box.IsValid()) continue;
        AreaCand cand{f, k, box, 0, b, f->GetFilterData().groupIndex, f->GetFilterData().categoryBits, false, {0, 0}, 0,
                      nullptr, 0, nullptr, nullptr};
        if (Collider2D* c = FromFixture(f)) {
          cand.collider = c;
          cand.seq = PA::S(*c).seq;
          cand.object = &c->gameObject();
          cand.rb = PA::S(*c).rb.get();
        }
        if (shape->GetType() == b2Shape::e_circle) {
          const auto* circle = static_cast<const b2CircleShape*>(shape);
          cand.circle = true;
          cand.centre = b2Mul(b->GetTransform(), circle->m_p);
          cand.radius = circle->m_radius;
        }
        cands.push_back(cand);
        all.Combine(box);
      }
    }
  }
  float cell = 2.f;
  int nx = 1, ny = 1;
  if (!cands.empty()) {
    float w = all.upperBound.x - all.lowerBound.x, h = all.upperBound.y - all.lowerBound.y;
    while (w / cell > 255 || h / cell > 255) cell *= 2;  // a few thousand cells at most
    nx = int(w / cell) + 1;
    ny = int(h / cell) + 1;
  }
  auto cellX = [&](float x) { return std::clamp(int((x - all.lowerBound.x) / cell), 0, nx - 1); };
  auto cellY = [&](float y) { return std::clamp(int((y - all.lowerBound.y) / cell), 0, ny - 1); };
  // calls f(cell index) for every cell the box covers
  auto eachCell = [&](const b2AABB& box, auto&& f) {
    for (int y = cellY(box.lowerBound.y); y <= cellY(box.upperBound.y); ++y)
      for (int x = cellX(box.lowerBound.x); x <= cellX(box.upperBound.x); ++x) f(size_t(y) * nx + x);
  };
  // the candidates by cell: start[c] .. start[c + 1] in entries
  auto& start = p.areaCellStart;
  auto& entries = p.areaCellEntries;
  start.assign(size_t(nx) * ny + 1, 0);
  for (const AreaCand& k : cands) eachCell(k.box, [&](size_t c) { ++start[c + 1]; });
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  entries.resize(start.back());
  std::vector<uint32_t>& fill = p.areaCellFill;
  fill.assign(start.begin(), start.end() - 1);
  for (uint32_t i = 0; i < cands.size(); ++i) eachCell(cands[i].box, [&](size_t c) { entries[fill[c]++] = i; });
  std::vector<AreaHit> hits;
  std::vector<std::pair<uint64_t, int>> fresh;
  uint32_t stamp = 0;
  for (Collider2D* areaPtr : p.areas) {
    Collider2D& area = *areaPtr;
    ColliderState& s = PA::S(area);
    hits.clear();
    const uint32_t meets = ~p.ignore[size_t(s.builtLayer)];
    const GameObject* areaObject = &area.gameObject();
    const Rigidbody2D* areaRb = s.rb.get();
    // on a body of its own the area counts as a trigger's dynamic sensor body (its body is a
    // still one only because Box2D never sees it meet anything)
    const bool areaOwnBody = s.ownBody && s.body == s.ownBody;
    for (b2Fixture* fa : s.fixtures) {
      const b2Shape* shape = fa->GetShape();
      b2Body* body = fa->GetBody();
      const bool circle = shape->GetType() == b2Shape::e_circle;
      const b2Vec2 centre = circle ? b2Mul(body->GetTransform(), static_cast<const b2CircleShape*>(shape)->m_p) : b2Vec2_zero;
      for (int ia = 0; ia < shape->GetChildCount() && !cands.empty(); ++ia) {
        b2AABB box;
        shape->ComputeAABB(&box, body->GetTransform(), ia);
        if (!box.IsValid()) continue;
        ++stamp;
        eachCell(box, [&](size_t c) {
          for (uint32_t e = start[c]; e < start[c + 1]; ++e) {
            AreaCand& k = cands[entries[e]];
            if (k.seen == stamp) continue;
            k.seen = stamp;
            // Box2D's own rules for a pair (never one body, at least one of them dynamic), the
            // layer matrix and the shapes; the rest of the contact filter for touching pairs only
            if (!b2TestOverlap(box, k.box) || k.body == body || !(meets & LayerBit(k.layer))) continue;
            b2Fixture* fb = k.f;
            int touch = circle && k.circle ? CirclesTouch(centre, shape->m_radius, k.centre, k.radius) : 0;
            if (touch < 0 || (touch == 0 && !ChildrenTouch(fa, ia, fb, k.child))) continue;
            if (!areaOwnBody && !BodiesMayMeet(k.body, body)) continue;
            // the rest of Meets (its layer test is `meets` above)
            Collider2D* o = k.collider;
            if (!o || o == &area || OneCarrier(areaObject, areaRb, k.object, k.rb)) continue;
            // two areas: the earlier one's pass sees to the pair
            if ((k.category & kAreaCategory) && k.seq < s.seq) continue;
            hits.push_back({k.seq, o, 1});
          }
        });
      }
    }
    std::sort(hits.begin(), hits.end(), [](const AreaHit& a, const AreaHit& b) { return a.seq < b.seq; });
    // a partner of the last pass that is not touching now stops
    fresh.clear();
    auto old = s.areaHits.begin(), end = s.areaHits.end();
    for (size_t k = 0; k < hits.size();) {
      const AreaHit h = hits[k];
      int n = 0;
      for (; k < hits.size() && hits[k].seq == h.seq; ++k) n += hits[k].count;
      for (; old != end && old->first < h.seq; ++old) StopAreaPair(s.seq, old->first);
      bool known = old != end && old->first == h.seq;
      if (!known || old->second != n) PairOf(area, *h.other, true).areaCount = n;
      if (known) ++old;
      fresh.push_back({h.seq, n});
    }
    for (; old != end; ++old) StopAreaPair(s.seq, old->first);
    s.areaHits.swap(fresh);
  }
}
}  // namespace

void Listener::BeginContact(b2Contact* c) { Count(c, +1); }
void Listener::EndContact(b2Contact* c) { Count(c, -1); }
bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // an area meets through the area pass only
  if ((a->GetFilterData().categoryBits | b->GetFilterData().categoryBits) & kAreaCategory) return false;
  return Meets(a, b);
}

namespace {
Vec2 BodyVelocity(const Collider2D& c) {
  const ColliderState& s = PA::S(c);
  return s.body ? V(s.body->GetLinearVelocity()) : Vec2{};
}

// The current solid contacts between a and b, seen from a.
void Gather(const Collider2D& a, const Collider2D& b, Event& e) {
  b2Body* ba = PA::S(a).body;
  b2Body* bb = PA::S(b).body;
  e.points.clear();
  e.normalAB = {};
  if (!ba || !bb) return;
  // a wall touches everything that presses on it: walk the other side's shorter list
  b2Body* walk = ba->GetType() == b2_staticBody ? bb : ba;
  b2Body* partner = walk == ba ? bb : ba;
  bool first = true;
  for (b2ContactEdge* edge = walk->GetContactList(); edge; edge = edge->next) {
    b2Contact* k = edge->contact;
    if (edge->other != partner || !k->IsTouching()) continue;
    Collider2D* ca = FromFixture(k->GetFixtureA());
    Collider2D* cb = FromFixture(k->GetFixtureB());
    bool forward = ca == &a && cb == &b, backward = ca == &b && cb == &a;
    if (!forward && !backward) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    Vec2 n = V(wm.normal) * (forward ? 1.f : -1.f);
    if (first) e.normalAB = n;
    first = false;
    for (int i = 0; i < k->GetManifold()->pointCount; ++i) e.points.push_back({V(wm.points[i]), n, wm.separations[i]});
  }
  e.relVelAB = BodyVelocity(a) - BodyVelocity(b);
}

bool Receives(Component* c) { return c->isActiveAndEnabled() && !c->gameObject().destroyPending(); }

uint16_t DeafBit(Phase ph, bool trigger) {
  switch (ph) {
    case Phase::Enter: return trigger ? Component::kDeafTriggerEnter : Component::kDeafCollisionEnter;
    case Phase::Stay: return trigger ? Component::kDeafTriggerStay : Component::kDeafCollisionStay;
    default: return trigger ? Component::kDeafTriggerExit : Component::kDeafCollisionExit;
  }
}

bool AnyMayHear(const GameObject& g, uint16_t bit) { return g.AnyComponentMayHear(bit); }

// Whether a component on the collider's object, or on its rigid body's object above it, may
// hear the call. A side nobody can hear is not delivered; an event neither side can hear
// costs no more than this (its contacts are not even gathered).
bool SideMayHear(Collider2D& c, uint16_t bit) {
  GameObject& own = c.gameObject();
  if (AnyMayHear(own, bit)) return true;
  Rigidbody2D* rb = c.attachedRigidbody();
  return rb && &rb->gameObject() != &own && AnyMayHear(rb->gameObject(), bit);
}

// Calls the phase's callback on every receiving component of g. False once self or other is gone.
bool CallOn(GameObject& g, Phase ph, bool trigger, Ref<Collider2D>& self, Ref<Collider2D>& other,
            const Collision2D* col) {
  if (g.destroyPending() || !g.activeInHierarchy()) return true;
  Ref<GameObject> gr(&g);
  const uint16_t deaf = DeafBit(ph, trigger);
  for (size_t i = 0; i < g.components().size(); ++i) {
    Component* c = g.components()[i].get();
    if (!c->MayHear(deaf) || !Receives(c)) continue;
    if (trigger) {
      Collider2D& o = *other;
      if (ph == Phase::Enter) c->OnTriggerEnter2D(o);
      else if (ph == Phase::Stay) c->OnTriggerStay2D(o);
      else c->OnTriggerExit2D(o);
    } else {
      if (ph == Phase::Enter) c->OnCollisionEnter2D(*col);
      else if (ph == Phase::Stay) c->OnCollisionStay2D(*col);
      else c->OnCollisionExit2D(*col);
    }
    if (!self || !other) return false;
    if (!gr) return true;  // the callback took g away: its other components hear nothing
  }
  return true;
}

// Delivers one side of an event: self hears about other.
bool DeliverSide(const Event& e, Ref<Collider2D> self, Ref<Collider2D> other, bool selfIsA) {
  if (!self || !other) return false;
  Collision2D col;
  if (!e.trigger) {
    Collider2D& s = *self;
    Collider2D& o = *other;
    col.collider = &o;
    col.otherCollider = &s;
    col.rigidbody = o.attachedRigidbody();
    col.otherRigidbody = s.attachedRigidbody();
    col.gameObject = &o.gameObject();
    col.transform = &o.transform();
    float sign = selfIsA ? -1.f : 1.f;  // normalAB points from a to b; ours points towards self
    for (const ContactPoint2D& cp : e.points) col.contacts.push_back({cp.point, cp.normal * sign, cp.separation});
    col.normal = col.contacts.empty() ? Vec2{} : col.contacts.front().normal;
    col.relativeVelocity = selfIsA ? e.relVelAB : -e.relVelAB;
  }
  Collider2D& s = *self;
  GameObject& own = s.gameObject();
  Rigidbody2D* rb = s.attachedRigidbody();
  GameObject* bodyObj = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
  Ref<GameObject> bodyRef(bodyObj);
  if (!CallOn(own, e.phase, e.trigger, self, other, &col)) return false;
  if (bodyRef && !CallOn(*bodyRef, e.phase, e.trigger, self, other, &col)) return false;
  return true;
}

void Deliver(std::vector<Event>& events) {
  for (Event& e : events) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) continue;
    const uint16_t bit = DeafBit(e.phase, e.trigger);
    const bool aHears = SideMayHear(*a, bit);
    if (!aHears && !SideMayHear(*b, bit)) continue;
    if (!e.trigger && !e.hasContacts) {
      if (e.phase == Phase::Stay) Gather(*a, *b, e);
      else e.relVelAB = BodyVelocity(*a) - BodyVelocity(*b);
    }
    if (aHears && !DeliverSide(e, e.a, e.b, true)) continue;
    // asked again after a's side: its callbacks may have given b a listener
    if (Collider2D* bb = e.b.get(); bb && SideMayHear(*bb, bit)) DeliverSide(e, e.b, e.a, false);
  }
}

void PreStep(float dt) {
  for (Rigidbody2D* rb : P().bodies) {
    BodyState& s = PA::S(*rb);
    b2Body* b = s.body;
    s.moved = s.movedRot = false;
    if (!b || !rb->simulated || b->GetType() == b2_staticBody) {
      s.hasMove = s.hasMoveRot = false;
      continue;
    }
    b2Vec2 v = b->GetLinearVelocity();
    if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    b->SetLinearVelocity(v);
    if (b->IsFixedRotation()) b->SetAngularVelocity(0);
    s.frozenPos = b->GetPosition();
    if (s.hasMove) {
      s.hasMove = false;
      b2Vec2 d = B(s.moveTarget) - b->GetPosition();
      if (d.Length() > 0.9f * b2_maxTranslation) {
        // further than a body may travel in one step: place it
        b->SetTransform(B(s.moveTarget), b->GetAngle());
        s.frozenPos = b->GetPosition();
      } else {
        s.savedVel = v;
        s.moved = true;
        b->SetLinearVelocity((1.f / dt) * d);
      }
    }
    if (s.hasMoveRot) {
      s.savedAngVel = b->GetAngularVelocity();
      s.movedRot = true;
      s.hasMoveRot = false;
      b->SetAngularVelocity((s.moveRot * kDeg2Rad - b->GetAngle()) / dt);
    }
  }
}

void PostStep() {
  for (Rigidbody2D* rb : P().bodies) {
    BodyState& s = PA::S(*rb);
    b2Body* b = s.body;
    if (!b || !rb->simulated || b->GetType() == b2_staticBody) continue;
    if (s.moved) b->SetLinearVelocity(s.savedVel);
    if (s.movedRot) b->SetAngularVelocity(s.savedAngVel);
    bool fx = HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      b2Vec2 pos = b->GetPosition(), v = b->GetLinearVelocity();
      if (fx) { pos.x = s.frozenPos.x; v.x = 0; }
      if (fy) { pos.y = s.frozenPos.y; v.y = 0; }
      if (pos != b->GetPosition()) b->SetTransform(pos, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    Transform& t = rb->transform();
    b2Vec2 pos = b->GetPosition();
    float ang = b->GetAngle();
    // untouched bodies leave their transform exactly as code set it
    if (pos != s.setPos) t.SetPosition(V(pos));
    if (ang != s.setAngle) t.SetRotation(ang * kRad2Deg);
    s.setPos = pos;
    s.setAngle = ang;
    s.syncedPos = t.position();
    s.syncedRot = t.rotation();
  }
}

void ProcessContacts() {
  // the list's room is kept from step to step (a packed horde has thousands of pairs)
  std::vector<Event> events;
  events.swap(P().eventRoom);
  events.clear();
  auto& pairs = P().pairs;
  events.reserve(pairs.size());
  pairs.Walk([&](Pair& pr) {
    if (!pr.a || !pr.b) {
      pairs.Erase(pr);
      return;
    }
    bool trigger = pr.key.trigger();
    if (pr.count + pr.areaCount > 0) {
      Event e{pr.entered ? Phase::Stay : Phase::Enter, trigger, pr.a, pr.b, {}, {}, {}, false};
      if (!pr.entered && !trigger) {
        FirstTouch touch;
        if (pairs.TakeTouch(pr, touch)) {
          e.normalAB = touch.normalAB;
          e.relVelAB = touch.relVelAB;
          e.points = std::move(touch.points);
        }
        e.hasContacts = true;
      }
      pr.entered = true;
      events.push_back(std::move(e));
    } else {
      if (pr.entered) events.push_back({Phase::Exit, trigger, pr.a, pr.b, {}, {}, {}, false});
      pairs.Erase(pr);
    }
  });
  Deliver(events);
  events.clear();
  if (events.capacity() > P().eventRoom.capacity()) events.swap(P().eventRoom);
}

// Continuous collision (Box2D's time-of-impact pass) only matters when a solid body could pass
// through a solid shape within one step; its cost grows with the number of contacts times
// the number of impacts, so a dense horde of slow bodies pays dearly for nothing. A step
// uses it only when some moving solid body covers more than half the thinnest solid shape
// in the world (edges and chains count as thin as Box2D's skin).
bool NeedsContinuous(b2World& world, float dt) {
  float thinnest = std::numeric_limits<float>::max(), farthest = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    bool solid = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      solid = true;
      const b2Shape* shape = f->GetShape();
      float extent = 2 * b2_polygonRadius;
      if (shape->GetType() == b2Shape::e_circle) {
        extent = 2 * shape->m_radius;
      } else if (shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        b2Vec2 lo = poly->m_vertices[0], hi = lo;
        for (int i = 1; i < poly->m_count; ++i) {
          lo = b2Min(lo, poly->m_vertices[i]);
          hi = b2Max(hi, poly->m_vertices[i]);
        }
        extent = std::min(hi.x - lo.x, hi.y - lo.y) + 2 * shape->m_radius;
      }
      thinnest = std::min(thinnest, extent);
    }
    if (!solid || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    float reach = b->GetLinearVelocity().Length() * dt;
    if (b->GetAngularVelocity() != 0) {  // a spinning shape's far edge moves too
      float r = 0;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) {
          const b2AABB& box = f->GetAABB(0);
          r = std::max(r, (box.upperBound - box.lowerBound).Length() * 0.5f);
        }
      reach += std::abs(b->GetAngularVelocity()) * dt * r;
    }
    farthest = std::max(farthest, reach);
  }
  if (!std::isfinite(farthest)) return true;
  return farthest > 0.5f * thinnest;
}

void StepHook() {
  PhysWorld& p = P();
  if (!Time::inFixedStep || Time::fixedDeltaTime <= 0 || !p.world) return;
  if (p.colliders.empty() && p.bodies.empty() && p.pairs.size() == 0) return;
  float dt = Time::fixedDeltaTime;
  SyncAll();
  PreStep(dt);
  AreaPass();
  p.world->SetContinuousPhysics(NeedsContinuous(*p.world, dt));
  p.world->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
  PostStep();
  ProcessContacts();
}

// Exits for every pair of a collider that is going away, delivered now.
void EndPairsNow(Collider2D& c) {
  auto& pairs = P().pairs;
  std::vector<Event> events;
  for (const PairKey& k : pairs.KeysOf(c)) {
    Pair* pr = pairs.Find(k);
    if (!pr) continue;
    if (pr->entered) events.push_back({Phase::Exit, k.trigger(), pr->a, pr->b, {}, {}, {}, false});
    pairs.Erase(*pr);
  }
  Deliver(events);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] components
// ---------------------------------------------------------------------------------------------
namespace {
void Unregister(Rigidbody2D& rb) {
  PhysWorld& p = P();
  auto& v = p.bodies;
  v.erase(std::remove(v.begin(), v.end(), &rb), v.end());
  PA::S(rb).registered = false;
  GameObject& g = rb.gameObject();
  g.NoteRigidbody2D(-1);
  if (g.carriedRigidbody2D() != &rb) return;
  g.SetCarriedRigidbody2D(nullptr);
  for (Rigidbody2D* other : v)  // a second body on the same object takes over
    if (&other->gameObject() == &g) { g.SetCarriedRigidbody2D(other); break; }
}
}  // namespace

Rigidbody2D::Rigidbody2D() : state_(std::make_unique<BodyState>()) { state_->seq = g_nextSeq++; }

Rigidbody2D::~Rigidbody2D() {
  if (g_physicsGone) return;
  DestroyBody(*this);
  if (state_->registered) Unregister(*this);
}


void Rigidbody2D::OnEnable() {
  if (g_physicsGone || state_->registered) return;
  World();
  state_->registered = true;
  InsertBySeq(P().bodies, this, state_->seq, SeqOfBody);
  if (!gameObject().carriedRigidbody2D()) gameObject().SetCarriedRigidbody2D(this);
  gameObject().NoteRigidbody2D(+1);
}

void Rigidbody2D::OnDisable() {
  if (g_physicsGone || !state_->registered) return;
  DestroyBody(*this);
  Unregister(*this);
}

void Rigidbody2D::SetKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

Vec2 Rigidbody2D::velocity() const { return state_->body ? V(state_->body->GetLinearVelocity()) : state_->velocity; }
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Finite(v)) return Log::Error("Rigidbody2D: a velocity that is not a number was ignored on \"" + gameObject().name + "\"");
  state_->velocity = v;
  if (state_->body) state_->body->SetLinearVelocity(B(v));
}
float Rigidbody2D::angularVelocity() const {
  return state_->body ? state_->body->GetAngularVelocity() * kRad2Deg : state_->angVel;
}
void Rigidbody2D::SetAngularVelocity(float d) {
  if (!std::isfinite(d)) return Log::Error("Rigidbody2D: an angular velocity that is not a number was ignored on \"" + gameObject().name + "\"");
  state_->angVel = d;
  if (state_->body) state_->body->SetAngularVelocity(d * kDeg2Rad);
}
Vec2 Rigidbody2D::position() const { return state_->body ? V(state_->body->GetPosition()) : transform().position(); }
float Rigidbody2D::rotation() const {
  return state_->body ? state_->body->GetAngle() * kRad2Deg : transform().rotation();
}
void Rigidbody2D::MovePosition(Vec2 p) {
  if (!Finite(p)) return Log::Error("Rigidbody2D: a move to a point that is not a number was ignored on \"" + gameObject().name + "\"");
  state_->hasMove = true;
  state_->moveTarget = p;
}
void Rigidbody2D::MoveRotation(float deg) {
  if (!std::isfinite(deg)) return Log::Error("Rigidbody2D: a rotation that is not a number was ignored on \"" + gameObject().name + "\"");
  state_->hasMoveRot = true;
  state_->moveRot = deg;
}
void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (!Finite(f)) return Log::Error("Rigidbody2D: a force that is not a number was ignored on \"" + gameObject().name + "\"");
  b2Body* b = state_->body;
  if (mode == ForceMode2D::Impulse) {
    if (b) b->ApplyLinearImpulseToCenter(B(f), true);
    else state_->pendingImpulse += f;
  } else {
    if (b) b->ApplyForceToCenter(B(f), true);
    else state_->pendingForce += f;
  }
}

Collider2D::Collider2D() : state_(std::make_unique<ColliderState>()) { state_->seq = g_nextSeq++; }

Collider2D::~Collider2D() {
  if (g_physicsGone) return;
  if (state_->registered) {
    auto& v = P().colliders;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    state_->registered = false;
  }
  DestroyOwnBody(*this);
  DestroyFixtures(*this);
  auto& pairs = P().pairs;
  for (const PairKey& k : pairs.KeysOf(*this))
    if (Pair* pr = pairs.Find(k)) pairs.Erase(*pr);
}

void Collider2D::OnEnable() {
  if (g_physicsGone || state_->registered) return;
  World();
  state_->registered = true;
  InsertBySeq(P().colliders, this, state_->seq, SeqOfCollider);
}

void Collider2D::OnDisable() {
  if (g_physicsGone || !state_->registered) return;
  DestroyOwnBody(*this);
  DestroyFixtures(*this);
  state_->rb.reset();
  auto& v = P().colliders;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  state_->registered = false;
}

void Collider2D::OnDestroy() {
  if (g_physicsGone) return;
  EndPairsNow(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (state_->registered && state_->rb) return state_->rb.get();
  return FindRigidbody(*this);
}

Rect Collider2D::bounds() const {
  std::vector<float> g;
  Shapes(*this, nullptr, g);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  auto grow = [&](Vec2 p, float r) {
    x0 = std::min(x0, p.x - r); y0 = std::min(y0, p.y - r);
    x1 = std::max(x1, p.x + r); y1 = std::max(y1, p.y + r);
  };
  ForEachShape(g, grow, [&](const Vec2* p, int n) { for (int i = 0; i < n; ++i) grow(p[i], 0); });
  if (x0 > x1) {
    Vec2 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Collider2D::OverlapPoint(Vec2 q) const {
  std::vector<float> g;
  Shapes(*this, nullptr, g);
  bool hit = false;
  ForEachShape(
      g, [&](Vec2 c, float r) { hit = hit || (q - c).sqrMagnitude() <= r * r; },
      [&](const Vec2* p, int n) {
        float sign = Area2(p, n) >= 0 ? 1.f : -1.f;
        bool in = true;
        for (int i = 0; i < n && in; ++i) in = Cross(p[(i + 1) % n] - p[i], q - p[i]) * sign >= 0;
        hit = hit || in;
      });
  return hit;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  uint64_t a = state_->seq, b = other.state_->seq;
  for (bool trig : {false, true}) {
    const Pair* pr = P().pairs.Find(KeyOf(a, b, trig));
    if (pr && pr->count + pr->areaCount > 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] layers
// ---------------------------------------------------------------------------------------------
int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = P().names;
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return int(i);
  return -1;
}
std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? P().names[size_t(layer)] : ""; }
void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is out of range 0..31");
    return;
  }
  P().names[size_t(layer)] = std::move(name);
}
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) m |= LayerBit(NameToLayer(n));
  return int(m);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31");
    return;
  }
  auto& m = P().ignore;
  uint32_t before = m[size_t(a)];
  if (ignore) { m[size_t(a)] |= LayerBit(b); m[size_t(b)] |= LayerBit(a); }
  else { m[size_t(a)] &= ~LayerBit(b); m[size_t(b)] &= ~LayerBit(a); }
  if (m[size_t(a)] != before) ++P().filterVersion;
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (P().ignore[size_t(a)] & LayerBit(b)) != 0;
}
void Physics2D::SetAreaLayer(int layer, bool on) {
  if (layer < 0 || layer >= 32) {
    Log::Error("SetAreaLayer: layers must be 0..31");
    return;
  }
  uint32_t before = P().areaLayers;
  if (on) P().areaLayers |= LayerBit(layer);
  else P().areaLayers &= ~LayerBit(layer);
  if (P().areaLayers != before) ++P().filterVersion;  // fixtures take their new filter at the next sync
}
bool Physics2D::IsAreaLayer(int layer) { return (P().areaLayers & LayerBit(layer)) != 0; }
void Physics2D::ResetLayerCollisions() {
  P().ignore.fill(0);
  ++P().filterVersion;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] queries
// ---------------------------------------------------------------------------------------------
void Physics2D::SyncTransforms() { SyncAll(); }

Physics2D::Stats Physics2D::GetStats() {
  PhysWorld& p = P();
  Stats s;
  s.bodies = p.world ? int(p.world->GetBodyCount()) : 0;
  for (const b2Body* b = p.world ? p.world->GetBodyList() : nullptr; b; b = b->GetNext()) {
    s.dynamicBodies += b->GetType() == b2_dynamicBody;
    s.kinematicBodies += b->GetType() == b2_kinematicBody;
    s.movingBodies += b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled();
  }
  s.colliders = int(p.colliders.size());
  s.contacts = p.world ? int(p.world->GetContactCount()) : 0;
  p.pairs.Each([&](const Pair& pr) { s.touchingPairs += pr.count + pr.areaCount > 0; });
  return s;
}

namespace {
void QuerySync() {
  if (Physics2D::autoSyncTransforms) SyncAll();
}
}  // namespace

namespace {
bool Accept(b2Fixture* f, int mask, Collider2D*& out) {
  if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
  Collider2D* c = FromFixture(f);
  if (!c || !InMask(f->GetFilterData().groupIndex, mask)) return false;
  out = c;
  return true;
}

struct OverlapQuery final : b2QueryCallback {
  const b2Shape* shape = nullptr;  // null: a point
  b2Transform xf;
  b2Vec2 point{0, 0};
  int mask = -1;
  bool firstOnly = false;
  std::vector<Collider2D*> found;
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = nullptr;
    if (!Accept(f, mask, c)) return true;
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    bool hit = shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()) : f->TestPoint(point);
    if (hit) found.push_back(c);
    return true;
  }
};

std::vector<Collider2D*> Sorted(std::vector<Collider2D*> v) {
  std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) { return PA::S(*a).seq < PA::S(*b).seq; });
  return v;
}

std::vector<Collider2D*> CircleQuery(Vec2 center, float radius, int mask) {
  if (!P().world) return {};
  QuerySync();
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.f);
  OverlapQuery q;
  q.shape = &circle;
  q.xf.Set(B(center), 0);
  q.mask = mask;
  b2AABB box;
  box.lowerBound = B(center) - b2Vec2(radius, radius);
  box.upperBound = B(center) + b2Vec2(radius, radius);
  P().world->QueryAABB(&q, box);
  return Sorted(std::move(q.found));
}

std::vector<Collider2D*> PointQuery(Vec2 point, int mask) {
  if (!P().world) return {};
  QuerySync();
  OverlapQuery q;
  q.point = B(point);
  q.mask = mask;
  b2AABB box;
  box.lowerBound = B(point) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = B(point) + b2Vec2(1e-4f, 1e-4f);
  P().world->QueryAABB(&q, box);
  return Sorted(std::move(q.found));
}

struct RayQuery final : b2RayCastCallback {
  int mask = -1;
  RaycastHit2D best;
  uint64_t bestSeq = 0;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = nullptr;
    if (!Accept(f, mask, c)) return -1;
    uint64_t seq = PA::S(*c).seq;
    if (best.collider && (fraction > best.fraction || (fraction == best.fraction && seq > bestSeq))) return best.fraction;
    best.collider = c;
    best.point = V(point);
    best.normal = V(normal);
    best.fraction = fraction;
    bestSeq = seq;
    return fraction;
  }
};
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return CircleQuery(center, radius, layerMask);
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
  auto v = CircleQuery(center, radius, layerMask);
  return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) { return PointQuery(point, layerMask); }
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto v = PointQuery(point, layerMask);
  return v.empty() ? nullptr : v.front();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Vec2 dir = direction.normalized();
  if (!P().world || dir == Vec2{} || !(distance > 0)) return {};
  QuerySync();
  float len = std::min(distance, 1e5f);
  RayQuery q;
  q.mask = layerMask;
  P().world->RayCast(&q, B(origin), B(origin + dir * len));
  RaycastHit2D hit = q.best;
  if (hit.collider) {
    hit.distance = hit.fraction * len;
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = &hit.collider->transform();
  }
  return hit;
}

}  // namespace eng
