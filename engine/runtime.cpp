// [SECTION] state   [SECTION] component bookkeeping   [SECTION] objects and templates
// [SECTION] destruction   [SECTION] scenes   [SECTION] frame loop
#include "engine/runtime.h"
#include "engine/storage.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <queue>

#include "engine/detail/world.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace eng {

using detail::ComponentLists;
using detail::Lifecycle;
using detail::Lists;
using detail::kNever;

// What the frame loop, destruction and scenes do to objects and components behind their backs
// (a friend of both). A component's own life (waking, enabling, scheduling) is Lifecycle's, in
// object.cpp.
struct RuntimeAccess {
  static void SetOrder(GameObject& g, uint32_t i) { g.order_ = i; }
  static uint32_t Order(const GameObject& g) { return g.order_; }
  static void SetDontDestroy(GameObject& g) { g.dontDestroy_ = true; }
  // destruction
  static void Mark(Object* o);                 // flag for end-of-frame destruction
  static void DestroyObjectNow(GameObject* g);
  static void DestroyComponentNow(Component* c);
  static void DropFromLists(Component* c);     // its entries in the runtime's lists become holes
  static void FlushDestroyed();
  // frame phases
  static void CallEach(uint16_t deafBit, void (Component::*call)());
  static void FixedPhase();
  static void StartPhase();
  static void UpdatePhase();
  static void RoutinePhase(bool fixed);
  static void LatePhase();
  static void Compact();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
namespace {
struct Delayed {
  Ref<Object> target;
  double due;
};
// A parked routine's wake time on one clock; the queue holds the earliest on top.
struct Timer {
  double until;
  uint64_t id;  // start order: equal times wake in the order the routines started
  uint32_t gen;
  std::weak_ptr<RoutineSlot> slot;
  bool operator>(const Timer& o) const { return until != o.until ? until > o.until : id > o.id; }
};
using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;
struct HookEntry {
  int id;
  Hook hook;
  std::function<void()> fn;
  uint64_t removedIn = 0;  // 0: in force; else the latest pass started when it was removed
};
// The runtime's own state; the lists of live components that objects keep are in
// detail/world.h (Lists()).
struct World {
  // Creation order. A destroyed entry leaves a hole; holes are squeezed out at a frame's end
  // once they are a fair share of the list (Compact), so most frames renumber nothing.
  std::vector<std::unique_ptr<GameObject>> objects;
  size_t objectHoles = 0;
  std::vector<Component*> woken;     // scratch of the routine phase
  std::vector<uint32_t> picked;      // scratch of a frame call's walk (CallEach)
  bool picking = false;
  TimerQueue scaledTimers;    // routines parked on WaitForSeconds
  TimerQueue realTimers;      // routines parked on WaitForSecondsRealtime
  std::vector<Delayed> delayed;
  std::vector<Ref<Object>> doomed;                   // marked this frame
  std::vector<Ref<GameObject>> built;                // objects made during the current template build
  bool inFrame = false;
  double fixedAccumulator = 0;
  std::string activeScene;
  std::string pendingScene;
  std::string asyncScene;
  int64_t asyncFrame = -1;
  bool quit = false;
};
// The world is never destroyed by static destruction: a process that ends by exit() with a
// live world (a library's fatal error path) must not run every object's destructor against
// tables that are already gone. ResetWorld empties it in an orderly way instead.
World& W() {
  static World& w = *new World;
  return w;
}
std::map<std::string, TemplateBuilder, std::less<>>& TemplateMap() {
  static std::map<std::string, TemplateBuilder, std::less<>> m;
  return m;
}
std::map<std::string, std::function<void()>, std::less<>>& SceneMap() {
  static std::map<std::string, std::function<void()>, std::less<>> m;
  return m;
}
std::vector<std::function<void(const std::string&)>>& SceneListeners() {
  static std::vector<std::function<void(const std::string&)>> v;
  return v;
}
// A deque: a hook added while hooks run does not move the one running.
std::deque<HookEntry>& Hooks() {
  static std::deque<HookEntry> h;
  return h;
}
int g_nextHook = 1;
uint64_t g_hookPass = 0;  // passes over the hooks started so far
int g_hookDepth = 0;      // passes running now
// A pass runs the hooks of its kind that were in force when it began, in the order they were
// added: one added during the pass waits for the next, one removed during it still runs (its
// removal takes effect, and its entry goes, when no pass is running).
void RunHooks(Hook h) {
  auto& v = Hooks();
  const uint64_t pass = ++g_hookPass;
  const size_t n = v.size();
  struct Depth {
    Depth() { ++g_hookDepth; }
    ~Depth() {
      if (--g_hookDepth == 0) {
        auto& hooks = Hooks();
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const HookEntry& e) { return e.removedIn != 0; }),
                    hooks.end());
      }
    }
  } depth;
  for (size_t i = 0; i < n; ++i) {
    HookEntry& e = v[i];
    if (e.hook == h && (e.removedIn == 0 || e.removedIn >= pass)) e.fn();
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] component bookkeeping
// ---------------------------------------------------------------------------------------------
namespace {
constexpr uint16_t kHole = 0xffff;  // a hole in comps hears nothing
}  // namespace

// Takes a component being destroyed out of the runtime's lists (its entries become holes).
void RuntimeAccess::DropFromLists(Component* c) {
  ComponentLists& l = Lists();
  const uint32_t order = c->order_;
  if (order < l.comps.size() && l.comps[order] == c) {
    l.comps[order] = nullptr;
    l.compDeaf[order] = kHole;
    ++l.compHoles;
  }
  const uint32_t s = c->schedIndex_;
  if (c->scheduled_ && s < l.scheduled.size() && l.scheduled[s] == c) {
    l.scheduled[s] = nullptr;
    l.schedRuns[s] = 0;
    l.schedWake[s] = kNever;
    ++l.schedHoles;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objects and templates
// ---------------------------------------------------------------------------------------------
GameObject* CreateGameObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  RuntimeAccess::SetOrder(*raw, uint32_t(W().objects.size()));
  W().objects.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  if (Lists().building > 0) W().built.push_back(raw);
  return raw;
}

void Templates::Register(std::string path, TemplateBuilder build) { TemplateMap()[std::move(path)] = std::move(build); }
bool Templates::Has(std::string_view path) { return TemplateMap().find(path) != TemplateMap().end(); }
std::vector<std::string> Templates::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : TemplateMap()) out.push_back(k);
  return out;
}

namespace {
// Builds a copy of a template under `parent`; `place` (when given) sets its world pose before
// Awake runs.
GameObject* Build(std::string_view path, Transform* parent, const Vec2* position, float rotation) {
  auto it = TemplateMap().find(path);
  if (it == TemplateMap().end()) {
    Log::Error("The template \"" + std::string(path) + "\" does not exist");
    return nullptr;
  }
  std::string base(path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1));
  auto builder = it->second;  // the build may register templates
  World& w = W();
  ComponentLists& l = Lists();
  ++l.building;
  GameObject* root = CreateGameObject(base, parent);
  builder(*root);
  root->name = base + "(Clone)";
  if (position) {
    root->transform().SetPosition(*position);
    root->transform().SetRotation(rotation);
  }
  if (--l.building == 0) {
    auto built = std::move(w.built);
    w.built.clear();
    for (auto& r : built) {
      if (!r || !r->activeInHierarchy() || r->destroyPending()) continue;
      for (size_t i = 0; i < r->components().size(); ++i) {
        Component* c = r->components()[i].get();
        Lifecycle::Awaken(c);
        if (!r) break;
      }
    }
  }
  return root;
}
}  // namespace

GameObject* Instantiate(std::string_view path, Vec2 position, float rotation, Transform* parent) {
  return Build(path, parent, &position, rotation);
}

// Under a parent the copy keeps the template's own local pose (a panel's layout, an effect's
// offset): with a root at the template's origin it sits on the parent's origin.
GameObject* Instantiate(std::string_view path, Transform* parent) { return Build(path, parent, nullptr, 0); }

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  obj->transform().SetParent(nullptr);
  RuntimeAccess::SetDontDestroy(*obj);
}

// ---------------------------------------------------------------------------------------------
// finding
// ---------------------------------------------------------------------------------------------
std::vector<GameObject*> RootObjects() {
  std::vector<GameObject*> out;
  for (auto& o : W().objects)
    if (o && !o->transform().parent() && !o->destroyPending()) out.push_back(o.get());
  return out;
}
GameObject* Find(std::string_view path) {
  bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  size_t slash = path.find('/');
  if (slash == std::string_view::npos && !rooted) {
    for (auto& o : W().objects)
      if (o && o->name == path && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
  }
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* r : RootObjects()) {
    if (r->name != first) continue;
    Transform* t = r->transform().Find(rest);
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& o : W().objects)
    if (o && o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) out.push_back(o.get());
  return out;
}
GameObject* FindWithTag(std::string_view tag) {
  for (auto& o : W().objects)
    if (o && o->tag == tag && o->activeInHierarchy() && !o->destroyPending()) return o.get();
  return nullptr;
}
std::vector<Component*> AllComponents() {
  std::vector<Component*> out;
  for (Component* c : Lists().comps)
    if (c && !c->gameObject().destroyPending()) out.push_back(c);
  return out;
}
size_t ObjectCount() {
  size_t n = 0;
  for (auto& o : W().objects) n += o != nullptr;
  return n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] destruction
// ---------------------------------------------------------------------------------------------
void RuntimeAccess::Mark(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    if (g->destroyPending_) return;
    g->VisitHierarchy(true, [](GameObject& x) {
      x.destroyPending_ = true;
      for (auto& c : x.components_) c->destroyPending_ = true;
      return true;
    });
    // VisitHierarchy skips pending objects, so the root was flagged first above; flag again
    g->destroyPending_ = true;
    W().doomed.push_back(g);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    W().doomed.push_back(c);
  }
}

void RuntimeAccess::DestroyComponentNow(Component* c) {
  Ref<Component> ref(c);
  c->destroyPending_ = true;
  if (c->enabledCalled_) Lifecycle::Disable(c);
  if (!ref) return;
  c->StopAllCoroutines();
  if (c->awoken_) c->OnDestroy();
  if (!ref) return;
  c->routines_.clear();
  c->parked_.clear();
  DropFromLists(c);
  GameObject* g = c->owner_;
  auto& v = g->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == c) { v.erase(it); break; }
  g->ForgetTypes();
  g->NoteHearing();
  g->transform().NoteTreeChange();
}

void RuntimeAccess::DestroyObjectNow(GameObject* root) {
  // children first collected, callbacks run parents first, then storage freed children first
  std::vector<Ref<GameObject>> all;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    all.push_back(g);
    g->destroyPending_ = true;
    for (auto* t : g->transform_.children_) stack.push_back(&t->gameObject());
  }
  for (auto& r : all) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      c->destroyPending_ = true;
      if (c->enabledCalled_) Lifecycle::Disable(c);
    }
  }
  for (auto& r : all) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      c->StopAllCoroutines();
      if (c->awoken_) c->OnDestroy();
    }
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = it->get();
    if (!g) continue;
    for (auto& c : g->components_) {
      c->routines_.clear();
      c->parked_.clear();
      DropFromLists(c.get());
    }
    g->components_.clear();
    g->ForgetTypes();
    g->NoteHearing();
    g->transform_.SetParent(nullptr, false);
    uint32_t idx = Order(*g);
    auto& objs = W().objects;
    if (idx < objs.size() && objs[idx].get() == g) {
      objs[idx].reset();
      ++W().objectHoles;
    } else {
      for (auto& o : objs)
        if (o.get() == g) { o.reset(); ++W().objectHoles; break; }
    }
  }
}

void RuntimeAccess::FlushDestroyed() {
  World& w = W();
  // one pass: gone targets drop out, due ones are marked (marking runs no callbacks) and drop out
  auto& d = w.delayed;
  d.erase(std::remove_if(d.begin(), d.end(),
                         [](const Delayed& e) {
                           if (!e.target) return true;
                           if (Time::time + 1e-9 < e.due) return false;
                           Mark(e.target.get());
                           return true;
                         }),
          d.end());
  // destruction callbacks may destroy more: loop until quiet
  for (int guard = 0; guard < 16 && !w.doomed.empty(); ++guard) {
    auto doomed = std::move(w.doomed);
    w.doomed.clear();
    for (auto& r : doomed) {
      Object* o = r.get();
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) DestroyObjectNow(g);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
  }
}

void Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    W().delayed.push_back({obj, Time::time + delay});
    return;
  }
  RuntimeAccess::Mark(obj);
}
void Destroy(GameObject& obj, float delay) { Destroy(static_cast<Object*>(&obj), delay); }

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (auto* g = dynamic_cast<GameObject*>(obj)) RuntimeAccess::DestroyObjectNow(g);
  else if (auto* c = dynamic_cast<Component*>(obj)) RuntimeAccess::DestroyComponentNow(c);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scenes
// ---------------------------------------------------------------------------------------------
namespace {
void DoLoadScene(const std::string& name) {
  auto it = SceneMap().find(name);
  if (it == SceneMap().end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  for (GameObject* r : RootObjects())
    if (!r->dontDestroyOnLoad()) RuntimeAccess::DestroyObjectNow(r);
  RuntimeAccess::Compact();
  W().activeScene = name;
  auto build = it->second;
  build();
  for (auto& l : SceneListeners()) l(name);
}
}  // namespace

void SceneManager::Register(std::string name, std::function<void()> build) { SceneMap()[std::move(name)] = std::move(build); }
bool SceneManager::Has(std::string_view name) { return SceneMap().find(name) != SceneMap().end(); }
std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> names;
  for (const auto& [name, build] : SceneMap()) names.push_back(name);
  return names;
}
void SceneManager::LoadScene(std::string_view name) {
  if (!W().inFrame) DoLoadScene(std::string(name));
  else W().pendingScene = std::string(name);
}
void SceneManager::LoadSceneAsync(std::string_view name) {
  W().asyncScene = std::string(name);
  W().asyncFrame = Time::frameCount + 1;
}
const std::string& SceneManager::ActiveSceneName() { return W().activeScene; }
void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> fn) { SceneListeners().push_back(std::move(fn)); }

// ---------------------------------------------------------------------------------------------
// [SECTION] frame loop
// ---------------------------------------------------------------------------------------------
int AddHook(Hook h, std::function<void()> fn) {
  int id = g_nextHook++;
  Hooks().push_back({id, h, std::move(fn)});
  return id;
}
void RemoveHook(int id) {
  auto& v = Hooks();
  if (g_hookDepth > 0) {  // hooks are running: see RunHooks
    for (auto& e : v)
      if (e.id == id && e.removedIn == 0) e.removedIn = g_hookPass;
    return;
  }
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& e) { return e.id == id; }), v.end());
}

// One frame call (FixedUpdate, Update or LateUpdate) to every started, enabled component
// on an active object that was not found deaf to it, in creation order. The deaf bits sit in
// their own list, so one quick pass over it picks the few that may hear the call without
// reading any component (a component only ever becomes deaf, so none is missed); and the
// calls read ahead, asking for the components a few calls ahead and for the objects of those
// nearer, so their memory is on the way before it is needed. Each is checked again when its
// turn comes.
void RuntimeAccess::CallEach(uint16_t deafBit, void (Component::*call)()) {
  World& w = W();
  ComponentLists& l = Lists();
  std::vector<uint32_t> own;
  std::vector<uint32_t>& picked = w.picking ? own : w.picked;  // a walk inside a walk keeps its own
  w.picking = true;
  const size_t n = l.comps.size();
  picked.resize(n);
  size_t m = 0;
  const uint16_t* deaf = l.compDeaf.data();
  for (size_t i = 0; i < n; ++i) {
    picked[m] = uint32_t(i);
    m += (deaf[i] & deafBit) == 0;
  }
  constexpr size_t kFar = 12, kNear = 5;
  auto run = [&](size_t i) {
    if (i >= l.comps.size() || (l.compDeaf[i] & deafBit)) return;  // found deaf, or destroyed, since
    Component* c = l.comps[i];
    if (c->started_ && c->enabled_ && !c->destroyPending_ && c->owner_->activeH_) (c->*call)();
  };
  for (size_t k = 0; k < m && l.comps.size() >= n; ++k) {  // (the world was not emptied meanwhile)
    if (k + kFar < m) __builtin_prefetch(l.comps[picked[k + kFar]]);
    if (k + kNear < m)
      if (const Component* c = l.comps[picked[k + kNear]]) __builtin_prefetch(&c->owner_->activeH_);
    run(picked[k]);
  }
  for (size_t i = n; i < l.comps.size(); ++i) run(i);  // made during the walk
  if (&picked == &w.picked) w.picking = false;
}
void RuntimeAccess::FixedPhase() { CallEach(Component::kDeafFixedUpdate, &Component::FixedUpdate); }
void RuntimeAccess::StartPhase() {
  ComponentLists& l = Lists();
  for (size_t i = 0; i < l.pendingStart.size(); ++i) {
    Component* c = l.pendingStart[i].get();
    if (!c || c->started_ || c->destroyPending_ || !c->enabled_ || !c->owner_->activeH_) continue;
    c->started_ = true;
    c->Start();
  }
  l.pendingStart.clear();
}
void RuntimeAccess::UpdatePhase() { CallEach(Component::kDeafUpdate, &Component::Update); }
void RuntimeAccess::LatePhase() { CallEach(Component::kDeafLateUpdate, &Component::LateUpdate); }
namespace {
// The clock a routine waits on, through the children it awaits; nullptr when it waits on
// something else (a frame, a fixed step, a predicate).
const Routine::promise_type* ClockWait(Routine::Handle h) {
  while (h && !h.done()) {
    const auto& p = h.promise();
    if (p.kind == WaitKind::Child) { h = p.child; continue; }
    if ((p.kind == WaitKind::Seconds || p.kind == WaitKind::Realtime) && !std::isnan(p.until)) return &p;
    return nullptr;
  }
  return nullptr;
}

}  // namespace

void RuntimeAccess::RoutinePhase(bool fixed) {
  World& w = W();
  ComponentLists& l = Lists();
  if (!fixed) {  // clock waits are only ever over in the frame's routine phase
    // Routines whose wake time has come go back on their component's list, in start order.
    // Waking a little early is harmless: the step checks the wait itself and parks it again.
    auto& touched = w.woken;
    touched.clear();
    auto wakeDue = [&](TimerQueue& q, double now) {
      while (!q.empty() && q.top().until - 1e-9 <= now) {
        Timer t = q.top();
        q.pop();
        std::shared_ptr<RoutineSlot> s = t.slot.lock();
        if (!s || s->parkGen != t.gen || s->parkIndex == RoutineSlot::kNotParked) continue;
        std::shared_ptr<RoutineSlot> back = Lifecycle::Unpark(*s);
        if (!back) continue;  // not on its component's parked list after all: nothing to wake
        touched.push_back(s->owner);
        s->owner->routines_.push_back(std::move(back));
        Lifecycle::Schedule(s->owner);
      }
    };
    wakeDue(w.scaledTimers, Time::time);
    wakeDue(w.realTimers, Time::realtimeSinceStartup);
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (Component* c : touched)
      std::sort(c->routines_.begin(), c->routines_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  }
  // An entry with no routine on its list and no invoke due has nothing to do here. The walk
  // reads ahead: the components a few entries on, then their objects and lists nearer.
  const double now = Time::time + 1e-9;
  auto hasWork = [&](size_t i) { return l.schedRuns[i] || (!fixed && now >= l.schedWake[i]); };
  constexpr size_t kFar = 16, kMid = 10, kNear = 5, kNearest = 2;
  std::vector<uint64_t> due;
  for (size_t i = 0; i < l.scheduled.size(); ++i) {
    const size_t n = l.scheduled.size();
    if (i + kFar < n && hasWork(i + kFar)) __builtin_prefetch(l.scheduled[i + kFar]);
    if (i + kMid < n && hasWork(i + kMid))
      if (const Component* a = l.scheduled[i + kMid]) {
        __builtin_prefetch(&a->owner_->activeH_);
        __builtin_prefetch(a->routines_.data());
        if (!fixed && now >= l.schedWake[i + kMid]) __builtin_prefetch(a->invokes_.data());
      }
    if (i + kNear < n && l.schedRuns[i + kNear])
      if (const Component* a = l.scheduled[i + kNear]; a && !a->routines_.empty()) __builtin_prefetch(a->routines_.front().get());
    if (i + kNearest < n && l.schedRuns[i + kNearest])
      if (const Component* a = l.scheduled[i + kNearest]; a && !a->routines_.empty() && a->routines_.front())
        __builtin_prefetch(a->routines_.front()->handle.address());
    if (!hasWork(i)) continue;
    Component* c = l.scheduled[i];
    if (!c || c->destroyPending_ || !c->owner_->activeH_) continue;
    auto still = [&] { return i < l.scheduled.size() && l.scheduled[i] == c; };  // not destroyed
    // routines
    bool park = false;
    for (size_t k = 0; k < c->routines_.size(); ++k) {
      auto slot = c->routines_[k];  // kept alive through the step, whatever it does to the list
      if (slot->stopped || !slot->handle) continue;
      slot->running = true;
      bool done = detail::StepRoutine(slot->handle, fixed);
      if (!still()) return;  // the routine destroyed its owner at once: the lists are gone
      slot->running = false;
      if (done || slot->stopped) {
        if (slot->handle) slot->handle.destroy();
        slot->handle = {};
        slot->stopped = true;
      } else if (ClockWait(slot->handle)) {
        park = true;
      }
    }
    // finished ones leave, clock waits move to the timer queues
    auto& rv = c->routines_;
    size_t kept = 0;
    for (size_t k = 0; k < rv.size(); ++k) {
      RoutineSlot& s = *rv[k];
      if (s.stopped || !s.handle) continue;
      const Routine::promise_type* wait = park ? ClockWait(s.handle) : nullptr;
      if (!wait) {
        if (kept != k) rv[kept] = std::move(rv[k]);
        ++kept;
        continue;
      }
      s.parkIndex = uint32_t(c->parked_.size());
      ++s.parkGen;
      (wait->kind == WaitKind::Seconds ? w.scaledTimers : w.realTimers).push({wait->until, s.id, s.parkGen, rv[k]});
      c->parked_.push_back(std::move(rv[k]));
    }
    if (kept != rv.size()) {
      rv.resize(kept);
      Lifecycle::NoteShrunk(c);
    }
    l.schedRuns[i] = !rv.empty();
    if (!fixed && now >= l.schedWake[i]) {
      // invokes due now, in the order they were made
      due.clear();
      for (auto& inv : c->invokes_)
        if (now >= inv.due) due.push_back(inv.id);
      for (uint64_t id : due) {
        if (!still() || !c->owner_->activeH_) break;
        auto it = std::find_if(c->invokes_.begin(), c->invokes_.end(), [&](auto& x) { return x.id == id; });
        if (it == c->invokes_.end()) continue;
        std::string name = it->name;
        if (it->period < 0) {
          c->invokes_.erase(it);
          Lifecycle::NoteShrunk(c);
        } else {
          it->due = it->period > 0 ? it->due + it->period : Time::time + 1e-6;
        }
        if (!c->CallMethod(name)) Log::Warning("Trying to Invoke method: " + name + " couldn't be called.");
      }
      if (still()) {
        l.schedRuns[i] = !c->routines_.empty();  // an invoked method may start routines
        l.schedWake[i] = Lifecycle::FirstDue(*c);           // exact again
      }
    }
  }
}

namespace {
// Holes are squeezed out once they are a quarter of a list (and at least a few): a frame
// with a kill then renumbers nothing, and the squeeze, which moves and renumbers everything
// after the first hole, comes every few hundred kills.
bool TimeToSqueeze(size_t holes, size_t size) { return holes >= 64 && holes * 4 >= size; }

// Moves the entries after a list's first hole down over the holes, in order, and cuts the list
// to its entries; moved(from, to) takes an entry's companions along and renumbers it. Entries
// before the first hole keep their index. Returns the new size.
template <class List, class Moved> size_t SqueezeHoles(List& list, Moved&& moved) {
  size_t to = size_t(std::find(list.begin(), list.end(), nullptr) - list.begin());
  for (size_t i = to; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[to] = std::move(list[i]);
    moved(i, to);
    ++to;
  }
  list.resize(to);
  return to;
}
}  // namespace

void RuntimeAccess::Compact() {
  World& w = W();
  ComponentLists& l = Lists();
  auto& objs = w.objects;
  if (TimeToSqueeze(w.objectHoles, objs.size())) {
    SqueezeHoles(objs, [&](size_t, size_t to) { SetOrder(*objs[to], uint32_t(to)); });
    w.objectHoles = 0;
  }
  auto& comps = l.comps;
  if (TimeToSqueeze(l.compHoles, comps.size())) {
    l.compDeaf.resize(SqueezeHoles(comps, [&](size_t from, size_t to) {
      l.compDeaf[to] = l.compDeaf[from];
      comps[to]->order_ = uint32_t(to);
    }));
    l.compHoles = 0;
  }
  // components whose routines and invokes are all gone leave the routine phase's list
  auto& sch = l.scheduled;
  for (uint32_t i : l.schedCheck) {
    Component* c = i < sch.size() ? sch[i] : nullptr;
    if (!c) continue;  // destroyed since
    c->schedCheck_ = false;
    if (c->routines_.empty() && c->parked_.empty() && c->invokes_.empty()) {
      c->scheduled_ = false;
      sch[i] = nullptr;
      l.schedRuns[i] = 0;
      l.schedWake[i] = kNever;
      ++l.schedHoles;
    }
  }
  l.schedCheck.clear();
  if (TimeToSqueeze(l.schedHoles, sch.size())) {
    const size_t n = SqueezeHoles(sch, [&](size_t from, size_t to) {
      l.schedRuns[to] = l.schedRuns[from];
      l.schedWake[to] = l.schedWake[from];
      sch[to]->schedIndex_ = uint32_t(to);
    });
    l.schedRuns.resize(n);
    l.schedWake.resize(n);
    l.schedHoles = 0;
  }
}

void RunFrame(float unscaledDt) {
  World& w = W();
  w.inFrame = true;
  Prefs::Poll();  // writes the store refused earlier are retried without waiting
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDt;
  Time::unscaledTime += unscaledDt;
  Time::realtimeSinceStartup += unscaledDt;
  float dt = std::min(unscaledDt, Time::maximumDeltaTime) * std::max(0.f, Time::timeScale);
  Time::time += dt;
  RunHooks(Hook::FrameStart);
  // fixed steps on scaled time
  w.fixedAccumulator += dt;
  while (w.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    w.fixedAccumulator -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    RuntimeAccess::FixedPhase();
    RunHooks(Hook::PhysicsStep);
    RuntimeAccess::RoutinePhase(true);
    RunHooks(Hook::FixedStepEnd);
    Time::inFixedStep = false;
  }
  Time::deltaTime = dt;
  RuntimeAccess::StartPhase();
  RuntimeAccess::UpdatePhase();
  RuntimeAccess::RoutinePhase(false);
  RuntimeAccess::LatePhase();
  RunHooks(Hook::Render);
  RuntimeAccess::FlushDestroyed();
  RunHooks(Hook::EndOfFrame);
  RuntimeAccess::Compact();
  w.inFrame = false;
  if (!w.pendingScene.empty()) {
    std::string s = std::move(w.pendingScene);
    w.pendingScene.clear();
    DoLoadScene(s);
  }
  if (!w.asyncScene.empty() && Time::frameCount >= w.asyncFrame) {
    std::string s = std::move(w.asyncScene);
    w.asyncScene.clear();
    DoLoadScene(s);
  }
}

bool InFrame() { return W().inFrame; }

void ResetWorld() {
  World& w = W();
  ComponentLists& l = Lists();
  for (GameObject* r : RootObjects()) RuntimeAccess::DestroyObjectNow(r);
  // objects already marked (and so not listed as roots) go too
  for (size_t i = 0; i < w.objects.size(); ++i)
    if (w.objects[i]) RuntimeAccess::DestroyObjectNow(w.objects[i].get());
  w.objects.clear();
  l.comps.clear();
  l.compDeaf.clear();
  w.objectHoles = 0;
  l.compHoles = 0;
  l.pendingStart.clear();
  l.scheduled.clear();
  l.schedRuns.clear();
  l.schedWake.clear();
  l.schedCheck.clear();
  l.schedHoles = 0;
  w.scaledTimers = {};
  w.realTimers = {};
  w.delayed.clear();
  w.doomed.clear();
  w.built.clear();
  l.building = 0;
  w.fixedAccumulator = 0;
  w.activeScene.clear();
  w.pendingScene.clear();
  w.asyncScene.clear();
  w.quit = false;
  Time::Reset();
}

void NotifyApplicationPause(bool paused) {
  for (Component* c : AllComponents()) {
    Ref<Component> r(c);
    if (r && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
  }
}
void NotifyApplicationFocus(bool focused) {
  for (Component* c : AllComponents()) {
    Ref<Component> r(c);
    if (r && c->gameObject().activeInHierarchy()) c->OnApplicationFocus(focused);
  }
}
void Quit() { W().quit = true; }
bool QuitRequested() { return W().quit; }
void ClearQuit() { W().quit = false; }

}  // namespace eng
