/*
 * Runs the transform tree, the life of components and the lookups of components by type.
 * Transforms store local values only and derive world values by walking up their parents.
 * SetActive and SetParent both end in PropagateActive, which refreshes the cached active flags
 * from the top down and sends components through Lifecycle: Awake, then OnEnable, then a queued
 * Start. Lifecycle shares parallel lists with the runtime, and each component remembers its own
 * index in them. Changes to the tree's shape raise version counters, which tell the cached subtree
 * lookups when to search again.
 */
#include "engine/object.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/detail/world.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Transform
// ---------------------------------------------------------------------------------------------
Vec2 Transform::TransformPoint(Vec2 p) const {
  // a point at this transform's origin (a child sitting on its parent) needs no turn
  const Vec2 scaled{p.x * localScale_.x, p.y * localScale_.y};
  // Scale comes first, then the turn, then the shift, and the parent repeats the same on the
  // result. With scale 2, rotation 90 and local position (5, 0), the point (1, 0) becomes (2, 0),
  // then (0, 2), then (5, 2).
  Vec2 q = scaled.x == 0 && scaled.y == 0 ? localPos_ : localPos_ + eng::Rotate(scaled, localRot_);
  return parent_ ? parent_->TransformPoint(q) : q;
}
// Only the turn applies, so the length of d survives whatever the scales are.
Vec2 Transform::TransformDirection(Vec2 d) const { return eng::Rotate(d, rotation()); }
Vec2 Transform::InverseTransformPoint(Vec2 w) const {
  // Undoes TransformPoint in reverse order, starting at the outermost parent. An axis scaled to
  // zero cannot be undone and gives 0 instead of a division by zero.
  Vec2 p = parent_ ? parent_->InverseTransformPoint(w) : w;
  Vec2 d = eng::Rotate(p - localPos_, -localRot_);
  return {localScale_.x != 0 ? d.x / localScale_.x : 0.f, localScale_.y != 0 ? d.y / localScale_.y : 0.f};
}
Vec2 Transform::position() const { return parent_ ? parent_->TransformPoint(localPos_) : localPos_; }
void Transform::SetPosition(Vec2 w) { localPos_ = parent_ ? parent_->InverseTransformPoint(w) : w; }
// A plain sum of the angles up the chain, not wrapped: 200 under a parent at 200 reads 400.
float Transform::rotation() const { return localRot_ + (parent_ ? parent_->rotation() : 0.f); }
void Transform::SetRotation(float deg) { localRot_ = deg - (parent_ ? parent_->rotation() : 0.f); }
// Multiplies the scales axis by axis and leaves rotations out, so for a child turned inside an
// unevenly scaled parent it is only an approximation of the real shape.
Vec2 Transform::lossyScale() const {
  Vec2 s = localScale_;
  if (parent_) {
    Vec2 p = parent_->lossyScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}
void Transform::Translate(Vec2 d, bool relativeToSelf) {
  // Only the direction of the step is turned; its length stays in world units, whatever the scale.
  if (relativeToSelf) d = eng::Rotate(d, rotation());
  SetPosition(position() + d);
}

bool Transform::IsChildOf(const Transform* p) const {
  // The walk starts at this transform, so it counts as its own child. SetParent relies on that to
  // refuse making an object its own parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::NoteTreeChange() {
  // Ancestors are raised too, because each may hold a cached answer about a subtree that includes
  // this object.
  for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // A cycle would keep every walk up the parents from ending, so the request is refused before
  // anything has changed.
  if (p && p->IsChildOf(this)) {
    Log::Error("SetParent: " + owner_.name + " cannot become a child of its own descendant");
    return;
  }
  // World values must be read before the links change, since they are derived through parent_.
  Vec2 wp = position();
  float wr = rotation();
  Vec2 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->NoteTreeChange();
  }
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    p->NoteTreeChange();
  }
  if (worldPositionStays) {
    // Local values are worked out again under the new parent: a world scale of 2 below a parent
    // scale of 4 becomes 0.5. A parent axis of scale zero leaves the world figure as the local
    // one. Without worldPositionStays the local values remain and the object moves to the new
    // parent's frame.
    SetPosition(wp);
    SetRotation(wr);
    Vec2 ps = p ? p->lossyScale() : Vec2{1, 1};
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
  }
  // The cached flag still reflects the old parent here. Propagation comes last so that the
  // callbacks it fires see finished links and placement.
  bool was = owner_.activeInHierarchy();
  owner_.PropagateActive(was);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}
void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, when the valid places are 0 to the reduced size. With three
  // siblings, SetAsLastSibling passes 3, which becomes 2 and appends.
  i = std::clamp(i, 0, int(sib.size()));
  sib.insert(sib.begin() + i, this);
  parent_->NoteTreeChange();
}
void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped, so "a//b" and "/a/b" find the same as "a/b", and an empty path
    // returns this transform.
    if (seg.empty()) continue;
    const Transform* next = nullptr;
    // The first match in sibling order is taken and there is no going back: if it lacks the rest
    // of the path, a later sibling of the same name is not tried. Inactive objects are found as
    // well.
    for (Transform* c : cur->children_)
      if (c->owner_.name == seg && !c->owner_.destroyPending()) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

// ---------------------------------------------------------------------------------------------
// Component
// ---------------------------------------------------------------------------------------------
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // In these cases only the flag is recorded; Awaken and PropagateActive read it at the next
  // activation.
  if (!owner_->activeInHierarchy() || !awoken_ || destroyPending_) return;
  if (e) detail::Lifecycle::Enable(this);
  else detail::Lifecycle::Disable(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Expose(std::string name, std::function<void()> fn) {
  // Wraps the function so that the table holds a single signature; the argument is dropped.
  Expose(std::move(name), std::function<void(const std::any&)>([f = std::move(fn)](const std::any&) { f(); }));
}
void Component::Expose(std::string name, std::function<void(const std::any&)> fn) {
  // Exposing a name again replaces its function, which keeps names unique and lets the lookups
  // stop at the first match.
  for (auto& m : methods_)
    if (m.name == name) { m.fn = std::move(fn); return; }
  methods_.push_back({std::move(name), std::move(fn)});
}
bool Component::HasMethod(std::string_view name) const {
  for (auto& m : methods_)
    if (m.name == name) return true;
  return false;
}
bool Component::CallMethod(std::string_view name, const std::any& arg) {
  for (size_t i = 0; i < methods_.size(); ++i)
    if (methods_[i].name == name) {
      auto fn = methods_[i].fn;  // the call may change the table
      fn(arg);
      return true;
    }
  return false;
}

void Component::Invoke(std::string_view method, float delay) {
  // A negative delay counts as zero, and the period of -1 marks a single call. The id comes from
  // the same counter as the routines' ids.
  invokes_.push_back({std::string(method), Time::time + std::max(0.f, delay), -1.f, detail::NextRoutineId()});
  detail::Lifecycle::Schedule(this, invokes_.back().due);
}
void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
  // The period is raised to at least 0, because a negative one would mean a single call. At time
  // 10, a first delay of 1 makes the first call due at 11.
  invokes_.push_back({std::string(method), Time::time + std::max(0.f, firstDelay), std::max(0.f, period),
                      detail::NextRoutineId()});
  detail::Lifecycle::Schedule(this, invokes_.back().due);
}
void Component::CancelInvoke() {
  invokes_.clear();
  // The component stays on the schedule for now; this only asks for a check whether its lists are
  // empty.
  detail::Lifecycle::NoteShrunk(this);
}
void Component::CancelInvoke(std::string_view method) {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [&](auto& i) { return i.name == method; }),
                 invokes_.end());
  detail::Lifecycle::NoteShrunk(this);
}
bool Component::IsInvoking() const { return !invokes_.empty(); }
bool Component::IsInvoking(std::string_view method) const {
  for (auto& i : invokes_)
    if (i.name == method) return true;
  return false;
}

// any_cast matches the exact type held, so each accepted type is tried in turn. Fractions are cut
// towards zero (2.9 gives 2), and an empty argument or another type gives the fallback.
int ArgInt(const std::any& a, int fallback) {
  if (auto p = std::any_cast<int>(&a)) return *p;
  if (auto p = std::any_cast<float>(&a)) return int(*p);
  if (auto p = std::any_cast<double>(&a)) return int(*p);
  if (auto p = std::any_cast<bool>(&a)) return *p ? 1 : 0;
  if (auto p = std::any_cast<long>(&a)) return int(*p);
  return fallback;
}
float ArgFloat(const std::any& a, float fallback) {
  if (auto p = std::any_cast<float>(&a)) return *p;
  if (auto p = std::any_cast<int>(&a)) return float(*p);
  if (auto p = std::any_cast<double>(&a)) return float(*p);
  if (auto p = std::any_cast<long>(&a)) return float(*p);
  return fallback;
}
// Accepts only bool and int; a float gives the fallback.
bool ArgBool(const std::any& a, bool fallback) {
  if (auto p = std::any_cast<bool>(&a)) return *p;
  if (auto p = std::any_cast<int>(&a)) return *p != 0;
  return fallback;
}
std::string ArgString(const std::any& a) {
  if (auto p = std::any_cast<std::string>(&a)) return *p;
  // A string literal put into std::any is held as const char*, not as std::string, so it needs its
  // own test.
  if (auto p = std::any_cast<const char*>(&a)) return *p;
  if (auto p = std::any_cast<std::string_view>(&a)) return std::string(*p);
  return {};
}

// ---------------------------------------------------------------------------------------------
// component bookkeeping: the runtime's lists of live components
// ---------------------------------------------------------------------------------------------
void detail::Lifecycle::Register(Component* c) {
  ComponentLists& l = Lists();
  // The index is taken before the push, and both lists grow together, so order_ addresses the
  // component in comps and its bits in compDeaf.
  c->order_ = uint32_t(l.comps.size());
  l.comps.push_back(c);
  l.compDeaf.push_back(c->deaf_);
}
void Component::Deafen(uint16_t bits) {
  if ((deaf_ & bits) == bits) return;
  deaf_ = uint16_t(deaf_ | bits);
  detail::Lifecycle::NoteDeafened(this);
}
void detail::Lifecycle::NoteDeafened(Component* c) {
  ComponentLists& l = Lists();
  // The entry is compared with c because order_ is 0 until registration and could point at another
  // component.
  if (c->order_ < l.comps.size() && l.comps[c->order_] == c) l.compDeaf[c->order_] = c->deaf_;
  if (c->owner_) c->owner_->NoteHearing();
}
void detail::Lifecycle::Awaken(Component* c) {
  if (c->awoken_ || c->destroyPending_) return;
  // Set before the call, so an activation triggered from inside Awake does not run it again.
  c->awoken_ = true;
  c->Awake();
  // Awake may have disabled the component, deactivated its object or marked it for destruction, so
  // all three are read afresh.
  if (c->enabled_ && c->owner_->activeInHierarchy() && !c->destroyPending_) Enable(c);
}
void detail::Lifecycle::Enable(Component* c) {
  if (c->enabledCalled_) return;
  // Set before the callback, as in Disable, so that OnEnable and OnDisable alternate even when a
  // callback toggles the component.
  c->enabledCalled_ = true;
  c->OnEnable();
  // Enabling again before Start has run queues the component again, so pendingStart can hold it
  // more than once.
  if (!c->started_) Lists().pendingStart.push_back(c);
}
void detail::Lifecycle::Disable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}
void detail::Lifecycle::Schedule(Component* c, double invokeDue) {
  ComponentLists& l = Lists();
  // A first entry is pushed to three parallel lists under one index. FirstDue reads the
  // component's own invokes, so the caller must have added the new one already.
  if (!c->scheduled_) {
    c->scheduled_ = true;
    c->schedIndex_ = uint32_t(l.scheduled.size());
    l.scheduled.push_back(c);
    l.schedRuns.push_back(!c->routines_.empty());
    l.schedWake.push_back(FirstDue(*c));
    return;
  }
  const uint32_t i = c->schedIndex_;
  if (!c->routines_.empty()) l.schedRuns[i] = 1;
  // The wake time only moves earlier here: a stored 12 and a new due time of 11 give 11, while the
  // default of infinity, used for routines, changes nothing.
  l.schedWake[i] = std::min(l.schedWake[i], invokeDue);
}
void detail::Lifecycle::NoteShrunk(Component* c) {
  // The flag keeps a component from being queued for the check twice.
  if (!c->scheduled_ || c->schedCheck_) return;
  c->schedCheck_ = true;
  Lists().schedCheck.push_back(c->schedIndex_);
}
std::shared_ptr<RoutineSlot> detail::Lifecycle::Unpark(RoutineSlot& s) {
  auto& v = s.owner->parked_;
  uint32_t i = s.parkIndex;
  s.parkIndex = RoutineSlot::kNotParked;
  // The stored index is verified before use; if the slot is not there, nothing is removed.
  if (i >= v.size() || v[i].get() != &s) return nullptr;
  std::shared_ptr<RoutineSlot> out = std::move(v[i]);
  // The last entry fills the gap, so removal does not shift the rest. Removing index 0 of three
  // moves entry 2 to 0 and updates its parkIndex. The test avoids moving the last entry onto
  // itself.
  if (i + 1 != v.size()) {
    v[i] = std::move(v.back());
    v[i]->parkIndex = i;
  }
  v.pop_back();
  NoteShrunk(s.owner);
  return out;
}

// ---- Component's routine API ---------------------------------------------------------------
RoutineHandle Component::StartCoroutine(Routine r) {
  auto slot = std::make_shared<RoutineSlot>();
  slot->handle = r.release();
  slot->id = detail::NextRoutineId();
  slot->owner = this;
  if (!slot->handle) return {};
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + gameObject().name + "' is inactive!");
    return {};
  }
  // Listed before the first resume, so that the body can already be found by StopAllCoroutines.
  routines_.push_back(slot);
  detail::Lifecycle::Schedule(this);
  RoutineHandle h{slot};
  // While this is set, StopCoroutine only marks the slot: destroying a coroutine's frame while it
  // executes is undefined. The test after the resume then does the destroying.
  slot->running = true;
  slot->handle.resume();
  slot->running = false;
  if (slot->stopped || slot->handle.done()) {
    slot->handle.destroy();
    slot->handle = {};
    slot->stopped = true;
  }
  return h;
}

void Component::StopCoroutine(RoutineHandle h) {
  // The handle does not own the slot, so stopping a routine whose slot is gone does nothing. The
  // locked pointer also keeps the slot alive when Unpark's result is dropped below.
  auto s = h.slot.lock();
  if (!s) return;
  s->stopped = true;
  if (s->parkIndex != RoutineSlot::kNotParked) detail::Lifecycle::Unpark(*s);
  if (!s->running && s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
}

void Component::StopAllCoroutines() {
  // in start order, the parked ones among the others
  std::vector<std::shared_ptr<RoutineSlot>> all(routines_);
  // Works on a copy because StopCoroutine takes entries off parked_. Sorting by id restores the
  // start order that parked_ does not keep.
  all.insert(all.end(), parked_.begin(), parked_.end());
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  for (auto& s : all) StopCoroutine(RoutineHandle{s});
}


// ---------------------------------------------------------------------------------------------
// GameObject
// ---------------------------------------------------------------------------------------------
GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // children are owned by the runtime and destroyed with us; only unlink here
  if (transform_.parent_) {
    auto& sib = transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
    transform_.parent_->NoteTreeChange();
  }
  // Children that are still linked become roots, so their walks upward do not reach a destroyed
  // parent.
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // A set bit means the call may be heard, the reverse of deaf_, so one listening component is
  // enough to set it.
  mayHear_ = uint16_t(mayHear_ | ~raw->deaf_);
  ForgetTypes();
  transform_.NoteTreeChange();
  detail::Lifecycle::Register(raw);
  // Comes after all bookkeeping, because Awake may look up or add components on this object. While
  // building is above zero, Awake is held back.
  if (activeH_ && !(detail::Lists().building > 0)) detail::Lifecycle::Awaken(raw);
}

void GameObject::NoteHearing() {
  // Recounted from all components, since one going deaf does not show that the others are.
  uint16_t hear = 0;
  for (const auto& c : components_) hear = uint16_t(hear | ~c->deaf_);
  mayHear_ = hear;
}

void GameObject::SetActive(bool a) {
  if (a == active_) return;
  bool was = activeH_;
  active_ = a;
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActiveH) {
  Transform* p = transform_.parent();
  // Reads the parent's cached flag, so a parent must be settled before its children, as the
  // recursion below ensures.
  bool now = active_ && (!p || p->gameObject().activeH_);
  // An unchanged state ends the descent, so switching an object below an inactive ancestor fires
  // no callbacks.
  if (now == wasActiveH && now == activeH_) {
    return;
  }
  activeH_ = now;
  if (!(detail::Lists().building > 0)) {
    // Indexed rather than iterated, because a callback may add components and make the vector
    // reallocate.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyPending_) continue;
      if (now) {
        if (!c->awoken_) detail::Lifecycle::Awaken(c);
        else if (c->enabled_) detail::Lifecycle::Enable(c);
      } else {
        detail::Lifecycle::Disable(c);
        // Deactivation ends the routines for good, while pending invokes are left in place.
        c->StopAllCoroutines();
      }
    }
  }
  // children copy: callbacks may reparent
  auto kids = transform_.children_;
  for (Transform* t : kids) {
    GameObject& g = t->gameObject();
    bool childWas = g.activeH_;
    g.PropagateActive(childWas);
  }
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg) {
  bool any = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    // The call is on the right of |=, so each component gets the message even after one has
    // handled it.
    any |= c->CallMethod(method, arg);
  }
  return any;
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& arg) {
  // Receivers are gathered first as Refs, since a handler may reshape the tree. One destroyed
  // meanwhile tests false and is passed over.
  std::vector<Ref<GameObject>> all;
  VisitHierarchy(true, [&](GameObject& g) { all.push_back(&g); return true; });
  for (auto& r : all)
    if (r) r->SendMessage(method, arg);
}

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(GameObject&)>& fn) const {
  // iterative depth-first, parents before children, children in sibling order
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    if (!includeInactive && !g->activeH_) continue;
    if (g->destroyPending_) continue;
    if (!fn(const_cast<GameObject&>(*g))) return;
    auto& kids = g->transform_.children_;
    // Pushed in reverse, so the first sibling is on top and is popped next. Objects skipped above
    // push nothing, which leaves out their whole subtree.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

// ---- lookups by type ------------------------------------------------------------------------
// A dynamic_cast walks the type's bases comparing names, and the game asks the same objects
// for the same types every frame. So each object keeps, for up to six types asked, which of
// its first 16 components are one (worked out with the type's own test, so derived components
// count), and forgets it when a component is added or removed. Pending destruction is read at
// each lookup: it changes without either. Later components are tested each time.
uint16_t detail::NewTypeKey() {
  static std::atomic<uint32_t> next{0};
  // The first key is 1, since 0 marks a free slot. Types beyond 65535 get 0 and are tested afresh
  // at each lookup.
  const uint32_t k = ++next;
  return k <= 0xffff ? uint16_t(k) : 0;  // 0: never kept
}

uint16_t GameObject::TypeMask(uint16_t key, TypeTest test) const {
  for (int i = 0; i < kKeptTypes; ++i)
    if (typeKeys_[i] == key && key != 0) return typeMasks_[i];
  uint16_t mask = 0;
  const size_t n = std::min<size_t>(components_.size(), kMarkedComponents);
  for (size_t i = 0; i < n; ++i)
    if (test(*components_[i])) mask = uint16_t(mask | (1u << i));
  if (key != 0) {
    // With no slot free, the key picks the one to replace: key 8 takes slot 8 % 6 = 2.
    int at = key % kKeptTypes;  // when all are taken
    for (int i = 0; i < kKeptTypes; ++i)
      if (typeKeys_[i] == 0) { at = i; break; }
    typeKeys_[at] = key;
    typeMasks_[at] = mask;
  }
  return mask;
}

void GameObject::ForgetTypes() {
  // Clearing the keys is enough, as a mask is read only when its key matches.
  for (uint16_t& k : typeKeys_) k = 0;
}

Component* GameObject::FirstOfType(uint16_t key, TypeTest test) const {
  // Visits the set bits from the lowest up, which is component order: 10100 in binary gives index
  // 2, then 4. m &= m - 1 clears the bit just handled.
  for (unsigned m = TypeMask(key, test); m; m &= m - 1) {
    Component* c = components_[size_t(std::countr_zero(m))].get();
    if (!c->destroyPending_) return c;
  }
  for (size_t i = kMarkedComponents; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyPending_ && test(*c)) return c;
  }
  return nullptr;
}

// Returns false only when the sink asked to stop, which lets EachInHierarchy pass the stop up
// through its recursion.
bool GameObject::EachOfType(uint16_t key, TypeTest test, bool withPending, Sink sink,
                            void* ctx) const {
  for (unsigned m = TypeMask(key, test); m; m &= m - 1) {
    Component* c = components_[size_t(std::countr_zero(m))].get();
    if ((withPending || !c->destroyPending_) && !sink(c, ctx)) return false;
  }
  for (size_t i = kMarkedComponents; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if ((withPending || !c->destroyPending_) && test(*c) && !sink(c, ctx)) return false;
  }
  return true;
}

bool GameObject::EachInHierarchy(uint16_t key, TypeTest test, bool includeInactive, Sink sink,
                                 void* ctx) const {
  // A skipped object returns true so that the search goes on with its siblings.
  if (!includeInactive && !activeH_) return true;
  if (destroyPending_) return true;
  if (!EachOfType(key, test, false, sink, ctx)) return false;
  // a subtree known to hold none is not walked (a crowd's every part under its container)
  for (const Transform* t : transform_.children_) {
    const GameObject& g = t->gameObject();
    // SubtreeHas ignores active and pending states, so a yes only means the walk is worthwhile.
    // Key 0 skips the question, as its answer could not be kept.
    if (key != 0 && !g.SubtreeHas(key, test)) continue;
    if (!g.EachInHierarchy(key, test, includeInactive, sink, ctx)) return false;
  }
  return true;
}

bool GameObject::SubtreeHas(uint16_t key, TypeTest test) const {
  // Cut to 31 bits to match the stored bit field; otherwise the comparison would fail for good
  // once the counter passed that range.
  const uint32_t version = transform_.treeVersion() & 0x7fffffffu;
  if (subtreeKey_ == key && subtreeVersion_ == version) return subtreeHas_ != 0;
  bool has = TypeMask(key, test) != 0;
  for (size_t i = kMarkedComponents; i < components_.size() && !has; ++i) has = test(*components_[i]);
  for (size_t i = 0; i < transform_.children_.size() && !has; ++i)
    has = transform_.children_[i]->gameObject().SubtreeHas(key, test);
  // One type is remembered per object, so asking for another replaces it.
  subtreeKey_ = key;
  subtreeVersion_ = version;
  subtreeHas_ = has ? 1 : 0;
  return has;
}

}  // namespace eng
