// Objects, transforms and components.
//
// Guarantees:
// - Every GameObject and Component has a slot in one slot map; a Ref<T> to it tests false
//   once the target has been destroyed (destruction takes effect at the end of the frame).
// - Awake runs inside Instantiate/AddComponent when the object is active in the hierarchy,
//   otherwise at its first activation; OnEnable follows Awake and every later activation;
//   OnDisable runs on deactivation and before OnDestroy.
// - Start runs once, before the component's first Update (see runtime.h for the frame order).
// - Nothing here keeps raw pointers across frames on behalf of game code: use Ref<T>.
//
// [SECTION] Transform   [SECTION] Component   [SECTION] GameObject
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class GameObject;
class Component;
class Transform;
class Collider2D;
class Rigidbody2D;
struct Collision2D;
class Routine;
struct RoutineHandle;
struct RoutineSlot;
namespace detail {
struct Lifecycle;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Transform
// ---------------------------------------------------------------------------------------------
// Position, z rotation (degrees) and scale relative to the parent; world values are derived.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  GameObject& gameObject() const { return owner_; }

  Vec2 localPosition() const { return localPos_; }
  void SetLocalPosition(Vec2 p) { localPos_ = p; }
  float localRotation() const { return localRot_; }  // degrees
  void SetLocalRotation(float deg) { localRot_ = deg; }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }
  void SetLocalScale(float s) { localScale_ = {s, s}; }
  // A z value used only for draw sorting within equal sorting orders (and kept for designers).
  float localZ() const { return localZ_; }
  void SetLocalZ(float z) { localZ_ = z; }

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;  // world rotation, degrees
  void SetRotation(float worldDeg);
  Vec2 lossyScale() const;
  Vec2 up() const { return HeadingToDir(rotation()); }
  Vec2 right() const { return eng::Rotate(Vec2{1, 0}, rotation()); }
  void Translate(Vec2 d, bool relativeToSelf = true);  // Unity's default moves along own axes
  void Rotate(float deg) { localRot_ += deg; }
  Vec2 TransformPoint(Vec2 local) const;         // local -> world
  Vec2 InverseTransformPoint(Vec2 world) const;  // world -> local
  Vec2 TransformDirection(Vec2 local) const;

  // hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(size_t(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
  Transform* root();
  bool IsChildOf(const Transform* p) const;
  // Counts changes to the shape of the hierarchy at and below this object (children added,
  // removed or reordered, components added or removed), so that a walk over the subtree can
  // be kept and redone only when it changed.
  uint32_t treeVersion() const { return treeVersion_; }
  void NoteTreeChange();  // this object and every ancestor

 private:
  friend class GameObject;
  friend struct RuntimeAccess;
  GameObject& owner_;
  uint32_t treeVersion_ = 0;
  Vec2 localPos_{};
  float localRot_ = 0;
  Vec2 localScale_{1, 1};
  float localZ_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Component
// ---------------------------------------------------------------------------------------------
class Component : public Object {
 public:
  ~Component() override;
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // lifecycle, called by the engine
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame calls below and the contact calls further down: a component that does not
  // override one is marked deaf to it by its first call, and is skipped from then on (the
  // runtime's phases pass over deaf components without reading them; most override one of these
  // at most). An override must not call the empty base version.
  virtual void FixedUpdate() { Deafen(kDeafFixedUpdate); }
  virtual void Update() { Deafen(kDeafUpdate); }
  virtual void LateUpdate() { Deafen(kDeafLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // contacts, delivered after the physics step (a horde touching itself makes thousands of
  // stays a step, almost all heard by nobody)
  virtual void OnTriggerEnter2D(Collider2D&) { Deafen(kDeafTriggerEnter); }
  virtual void OnTriggerStay2D(Collider2D&) { Deafen(kDeafTriggerStay); }
  virtual void OnTriggerExit2D(Collider2D&) { Deafen(kDeafTriggerExit); }
  virtual void OnCollisionEnter2D(const Collision2D&) { Deafen(kDeafCollisionEnter); }
  virtual void OnCollisionStay2D(const Collision2D&) { Deafen(kDeafCollisionStay); }
  virtual void OnCollisionExit2D(const Collision2D&) { Deafen(kDeafCollisionExit); }
  enum : uint16_t {
    kDeafTriggerEnter = 1, kDeafTriggerStay = 2, kDeafTriggerExit = 4,
    kDeafCollisionEnter = 8, kDeafCollisionStay = 16, kDeafCollisionExit = 32,
    kDeafFixedUpdate = 64, kDeafUpdate = 128, kDeafLateUpdate = 256,
  };
  // Whether the call with this bit may do something (false once it was found empty).
  bool MayHear(uint16_t deafBit) const { return (deaf_ & deafBit) == 0; }
  // the application lost or regained focus / was paused (backgrounded) or resumed
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

  // routines (see routine.h): run until the first wait inside StartCoroutine
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

  // calls by name on scaled time
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float firstDelay, float period);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // the component's method table for Invoke and SendMessage
  bool HasMethod(std::string_view name) const;
  bool CallMethod(std::string_view name, const std::any& arg = {});

  // helpers mirroring GameObject's
  template <class T> T* GetComponent() const;
  bool CompareTag(std::string_view t) const;

 protected:
  Component() = default;
  void Expose(std::string name, std::function<void()> fn);
  void Expose(std::string name, std::function<void(const std::any&)> fn);

 private:
  friend class GameObject;
  friend struct RuntimeAccess;
  friend struct detail::Lifecycle;
  struct Method {
    std::string name;
    std::function<void(const std::any&)> fn;
  };
  struct PendingInvoke {
    std::string name;
    double due;
    float period;  // < 0: once
    uint64_t id;
  };
  // Marks this component deaf to the calls in `bits`: in deaf_, in the runtime's list beside
  // its component list (which the phases read instead of the component), and in its object's
  // summary of what its components may hear.
  void Deafen(uint16_t bits);
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyPending_ = false;
  // (two bits of one byte: every component carries them)
  bool scheduled_ : 1 = false;   // on the runtime's list of components with routines or invokes
  bool schedCheck_ : 1 = false;  // a list of it shrank: the frame's end sees whether all emptied
  uint16_t deaf_ = 0;           // frame and contact calls found empty (kDeaf... bits)
  uint32_t order_ = 0;          // index in the runtime's component list
  uint32_t schedIndex_ = 0;     // index in the runtime's list of components with routines or invokes
  std::vector<Method> methods_;
  std::vector<PendingInvoke> invokes_;
  std::vector<std::shared_ptr<RoutineSlot>> routines_;  // stepped each frame, in start order
  std::vector<std::shared_ptr<RoutineSlot>> parked_;    // waiting on a clock (any order)
};

// Arguments of SendMessage and exposed methods: numbers convert between int and float.
int ArgInt(const std::any& a, int fallback = 0);
float ArgFloat(const std::any& a, float fallback = 0);
bool ArgBool(const std::any& a, bool fallback = false);
std::string ArgString(const std::any& a);

namespace detail {
// Lookups by type: a small number for each type looked up (given at its first lookup), and
// a test for it.
uint16_t NewTypeKey();
template <class T> uint16_t TypeKey() {
  static const uint16_t key = NewTypeKey();
  return key;
}
template <class T> bool IsComponentOf(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
template <class T> T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);  // an interface beside Component
}
template <class T> bool AppendComponent(Component* c, void* out) {
  static_cast<std::vector<T*>*>(out)->push_back(ComponentAs<T>(c));
  return true;
}
template <class T> bool TakeFirstComponent(Component* c, void* out) {
  *static_cast<T**>(out) = ComponentAs<T>(c);
  return false;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [SECTION] GameObject
// ---------------------------------------------------------------------------------------------
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeH_; }
  void SetActive(bool a);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyPending() const { return destroyPending_; }
  bool dontDestroyOnLoad() const { return dontDestroy_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Lookups by type find derived components too (GetComponent<Base> finds a Derived). Which
  // components of this object are a given type is worked out once and kept until a component
  // is added or removed; components whose destruction is pending are skipped.
  template <class T> T* GetComponent() const {
    return detail::ComponentAs<T>(FirstOfType(detail::TypeKey<T>(), &detail::IsComponentOf<T>));
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    EachOfType(detail::TypeKey<T>(), &detail::IsComponentOf<T>, false, &detail::AppendComponent<T>, &out);
    return out;
  }
  // Depth first, parents before children, children in sibling order; inactive objects (unless
  // includeInactive) and objects being destroyed are skipped with everything below them.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    EachInHierarchy(detail::TypeKey<T>(), &detail::IsComponentOf<T>, includeInactive, &detail::TakeFirstComponent<T>, &found);
    return found;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    EachInHierarchy(detail::TypeKey<T>(), &detail::IsComponentOf<T>, includeInactive, &detail::AppendComponent<T>, &out);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // The components that are a T, in order, including those whose destruction is pending (they
  // stay in components() until the end of the frame): sink(asT, component, ctx), returning
  // false to stop. It must not add or remove components of this object.
  template <class T> void ForEachComponentOfType(bool (*sink)(T&, Component&, void*), void* ctx) const {
    struct Call {
      bool (*sink)(T&, Component&, void*);
      void* ctx;
    } call{sink, ctx};
    EachOfType(detail::TypeKey<T>(), &detail::IsComponentOf<T>, true, [](Component* c, void* p) {
      auto* k = static_cast<Call*>(p);
      return k->sink(*detail::ComponentAs<T>(c), *c, k->ctx);
    }, &call);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether some component of this object (its components() as they stand, pending
  // destruction included) may hear the call with this Component::kDeaf... bit: false only
  // when every one of them was found deaf to it. Kept up to date, so it costs one test.
  bool AnyComponentMayHear(uint16_t deafBit) const { return (mayHear_ & deafBit) != 0; }

  // Calls the named method on every component of this object that exposes it.
  // Returns whether any did; a message nobody handles is dropped.
  bool SendMessage(std::string_view method, const std::any& arg = {});
  // SendMessage to this object and all its descendants.
  void BroadcastMessage(std::string_view method, const std::any& arg = {});

  // Depth-first visit of this object and its descendants; the visitor returns false to stop.
  void VisitHierarchy(bool includeInactive, const std::function<bool(GameObject&)>& fn) const;

  // How many enabled rigid bodies this object carries, kept by the physics layer.
  int rigidbodies2D() const { return rigidbodies2D_; }
  void NoteRigidbody2D(int delta) {
    const int n = int(rigidbodies2D_) + delta;
    rigidbodies2D_ = uint16_t(n < 0 ? 0 : n);
  }
  // The enabled rigid body the object's colliders ride (the first enabled of its own; kept by
  // the physics layer), or nullptr: a collider finds the body it rides by walking up to the
  // first object with one, asking nothing more of the objects in between.
  Rigidbody2D* carriedRigidbody2D() const { return carriedRigidbody2D_; }
  void SetCarriedRigidbody2D(Rigidbody2D* rb) { carriedRigidbody2D_ = rb; }

 private:
  friend class Transform;
  friend struct RuntimeAccess;
  friend struct detail::Lifecycle;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  // type lookups (object.cpp)
  using TypeTest = bool (*)(const Component&);
  using Sink = bool (*)(Component*, void*);
  uint16_t TypeMask(uint16_t key, TypeTest test) const;  // bit i: components_[i] is one
  Component* FirstOfType(uint16_t key, TypeTest test) const;
  bool EachOfType(uint16_t key, TypeTest test, bool withPending, Sink sink, void* ctx) const;
  bool EachInHierarchy(uint16_t key, TypeTest test, bool includeInactive, Sink sink, void* ctx) const;
  // whether any object of this subtree carries one (active or not, going or not), kept while
  // the subtree's tree version stays the same
  bool SubtreeHas(uint16_t key, TypeTest test) const;
  void ForgetTypes();  // components were added or removed
  void NoteHearing();  // works mayHear_ out again from the components
  static constexpr int kKeptTypes = 6;
  static constexpr size_t kMarkedComponents = 16;
  Transform transform_;
  bool active_ = true;
  bool activeH_ = true;  // cached: active and every ancestor active
  bool destroyPending_ = false;
  bool dontDestroy_ = false;
  uint16_t rigidbodies2D_ = 0;
  Rigidbody2D* carriedRigidbody2D_ = nullptr;
  uint32_t order_ = 0;  // index in the runtime's object list
  std::vector<std::unique_ptr<Component>> components_;
  mutable uint16_t typeKeys_[kKeptTypes] = {};  // 0: free
  mutable uint16_t typeMasks_[kKeptTypes] = {};
  uint16_t mayHear_ = 0;  // the union of the components' calls not found deaf (~deaf_)
  // the last type asked of the subtree, with the tree version's low 31 bits it was found at
  // (packed: every object carries it)
  mutable uint16_t subtreeKey_ = 0;  // 0: none
  mutable uint32_t subtreeVersion_ : 31 = 0;
  mutable uint32_t subtreeHas_ : 1 = 0;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

namespace detail {
// A component's life as objects and the runtime drive it, kept in the runtime's lists of live
// components (object.cpp). Not for game code.
struct Lifecycle {
  static void Register(Component* c);      // joins the component list
  static void NoteDeafened(Component* c);  // its deaf bits grew: the list and its object follow
  static void Awaken(Component* c);        // Awake once, then OnEnable if enabled
  static void Enable(Component* c);        // OnEnable and queue Start
  static void Disable(Component* c);       // OnDisable if OnEnable was delivered
  // routines or invokes pending: call after adding a routine, or an invoke due at invokeDue
  static void Schedule(Component* c, double invokeDue = std::numeric_limits<double>::infinity());
  static void NoteShrunk(Component* c);    // a routine or invoke left one of its lists
  // its earliest invoke (+inf: none)
  static double FirstDue(const Component& c) {
    double t = std::numeric_limits<double>::infinity();
    for (const auto& inv : c.invokes_) t = inv.due < t ? inv.due : t;  // std::min(t, inv.due)
    return t;
  }
  // takes a parked routine off its component's parked list (nullptr: it was not on it)
  static std::shared_ptr<RoutineSlot> Unpark(RoutineSlot& s);
};
}  // namespace detail

}  // namespace eng
