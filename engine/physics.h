// 2D physics: rigid bodies, colliders, layers, contacts and queries (on Box2D, kept out of sight).
//
// Guarantees:
// - There is no gravity. The world steps once per fixed step (Time::fixedDeltaTime), after every
//   FixedUpdate; nothing steps outside a fixed step.
// - Settings are plain fields read at every step: change radius, size, offset, isTrigger, a
//   rigid body's bodyType or constraints, or an object's layer at any time and the next step (or
//   query) uses them. Queries see the colliders as they stand when the query runs (see
//   Physics2D::autoSyncTransforms).
// - A collider belongs to the first Rigidbody2D found on its object or a parent. A collider with
//   no rigid body is static but follows its transform every step; one that is a trigger is moved
//   as a sleepless body so that it meets static colliders too (projectiles, pick-ups, hit areas).
// - A dynamic or kinematic body writes its position and rotation to its transform after every
//   step; a transform moved by code (SetPosition, Translate, a moving parent) moves the body
//   before the next step.
// - Contacts are reported after the step, never from inside the solver, once per collider pair
//   (however many shapes a collider has), in a stable order: pairs sorted by the creation order
//   of their two colliders. Enter comes on the step the pair starts touching, Stay on every
//   later step it still touches, Exit on the step it stops.
// - Callbacks reach every enabled component of an active, not dying object: the collider's own
//   object and, when different, the object of its attached rigid body.
// - Exits: a collider that is disabled, whose object is deactivated, whose rigid body stops being
//   simulated, or whose layer pair becomes ignored, gives its partners their exit after the next
//   step. A destroyed collider (Destroy at the end of the frame, DestroyImmediate, scene change)
//   gives its partners their exit at the moment it is destroyed, while it can still be read.
//   The destroyed side itself hears no exit when its object is destroyed with it (a dying
//   object gets no callbacks); when only the collider component is destroyed, the rest of its
//   object does hear the exit.
// - Solid contacts: Collision2D::normal points from the other collider towards this one (the
//   way this object is pushed out); relativeVelocity is this body's velocity minus the other's,
//   taken before the solver reacted to the contact (on Enter).
// - Which pairs can meet: triggers meet every collider (whatever body carries them); solid
//   colliders meet when at least one side is on a dynamic body. So a solid kinematic body
//   pushes dynamic ones but passes through static and kinematic colliders without a contact.
//   Colliders of one object, or of one rigid body, never meet each other. Bodies never sleep.
// - The layer names and the collision matrix are project settings: they survive ResetWorld and
//   scene loads. The Box2D world lives for the process; ResetWorld leaves it empty.
//
// [SECTION] settings types   [SECTION] Rigidbody2D   [SECTION] colliders   [SECTION] contacts
// [SECTION] layers   [SECTION] queries
#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace eng {

class Rigidbody2D;

// ---------------------------------------------------------------------------------------------
// [SECTION] settings types
// ---------------------------------------------------------------------------------------------
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return RigidbodyConstraints2D(uint8_t(a) | uint8_t(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
  return (uint8_t(set) & uint8_t(c)) == uint8_t(c);
}

enum class ForceMode2D { Force, Impulse };

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;  // restitution, 0..1
  bool operator==(const PhysicsMaterial2D&) const = default;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Rigidbody2D
// ---------------------------------------------------------------------------------------------
class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  // read at every step
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  float mass = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool simulated = true;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  // true: kinematic, false: dynamic
  void SetKinematic(bool kinematic);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degPerSecond);
  // The body's position and rotation (the transform's, until the body exists).
  Vec2 position() const;
  float rotation() const;
  // Moves the body to the point during the next step (with a matching velocity for that step,
  // so it pushes what lies on its way); the velocity is left as it was afterwards.
  void MovePosition(Vec2 worldPosition);
  void MoveRotation(float worldDeg);
  // A force acts for the next step; an impulse changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsAccess;
  std::unique_ptr<struct BodyState> state_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] colliders
// ---------------------------------------------------------------------------------------------
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger = false;
  Vec2 offset{};  // in the object's local frame
  PhysicsMaterial2D sharedMaterial;

  // The rigid body this collider moves with (on its object or a parent), or nullptr.
  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the collider's shapes (zero size at the object when it has none).
  Rect bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // Whether the pair touched at the last step.
  bool IsTouching(const Collider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider2D();
  // Adds the collider's shapes, in its object's local frame (before scale), to the geometry.
  virtual void Describe(struct ColliderShapes& out) const = 0;

 private:
  friend struct PhysicsAccess;
  std::unique_ptr<struct ColliderState> state_;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // scaled by the larger of the two scale factors

 protected:
  void Describe(ColliderShapes& out) const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  void Describe(ColliderShapes& out) const override;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1};  // the whole capsule, round ends included
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

 protected:
  void Describe(ColliderShapes& out) const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  // One outline, either winding; concave outlines are split into triangles.
  // (a unit square by default; built by a function, as GCC 12 warns wrongly about the
  // temporaries of a braced list in a default member initialiser)
  std::vector<Vec2> points = UnitSquare();
  static std::vector<Vec2> UnitSquare();

 protected:
  void Describe(ColliderShapes& out) const override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] contacts
// ---------------------------------------------------------------------------------------------
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from the other collider towards this one
  float separation = 0;  // negative when overlapping
};

// What a solid contact tells the components on one side. Pointers are valid during the call.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // this side's collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's rigid body, if any
  Rigidbody2D* otherRigidbody = nullptr; // this side's rigid body, if any
  GameObject* gameObject = nullptr;      // the other collider's object
  Transform* transform = nullptr;        // the other collider's transform
  std::vector<ContactPoint2D> contacts;  // empty on exit
  Vec2 normal;                           // the first contact's normal, zero on exit
  Vec2 relativeVelocity;                 // this body's velocity minus the other's
  int contactCount() const { return int(contacts.size()); }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] layers
// ---------------------------------------------------------------------------------------------
// Layers are GameObject::layer, 0..31. The names table starts with "Default" (0),
// "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5); the game names the rest.
namespace LayerMask {
int NameToLayer(std::string_view name);  // -1 for an unknown name
std::string LayerToName(int layer);      // "" for an unnamed or out-of-range layer
void SetLayerName(int layer, std::string name);
// The bit mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
template <class... Names>
int GetMask(const Names&... names) {
  return GetMask({std::string_view(names)...});
}
}  // namespace LayerMask

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

// The layer collision matrix (symmetric). Takes effect at the next step's contact search;
// touching pairs of newly ignored layers get their exit then.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
// Every layer meets every layer again (area layers stay as they are).
void ResetLayerCollisions();
// Triggers on an area layer hear the same calls at the same steps as any trigger, but Box2D
// keeps no contacts for them: the engine looks up what lies under each one before every step.
// For large triggers in a crowd (a shield or an aura round a monster in a horde), which would
// otherwise hold a Box2D contact with every body near them, walked whenever one of those moves.
// Solid colliders on an area layer are ordinary colliders.
void SetAreaLayer(int layer, bool on = true);
bool IsAreaLayer(int layer);

// ---------------------------------------------------------------------------------------------
// [SECTION] queries
// ---------------------------------------------------------------------------------------------
// Whether queries report trigger colliders (they do by default).
inline bool queriesHitTriggers = true;


// Colliders on the mask's layers that overlap the shape, in their creation order.
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = DefaultRaycastLayers);
std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = DefaultRaycastLayers);
Collider2D* OverlapPoint(Vec2 point, int layerMask = DefaultRaycastLayers);
// The first collider along the ray (a ray starting inside a collider does not hit it).
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                     int layerMask = DefaultRaycastLayers);

// Brings every body and shape up to date with transforms and settings now. Steps always do
// this first; queries do it while autoSyncTransforms is on (it costs a pass over every
// collider, so code making many queries in a row may switch it off and call this once).
void SyncTransforms();
inline bool autoSyncTransforms = true;
// What the world holds now: Box2D bodies, enabled colliders, collider pairs in contact.
struct Stats {
  int bodies = 0;
  int movingBodies = 0;  // bodies Box2D moves and solves each step: awake, enabled, not static
  int dynamicBodies = 0, kinematicBodies = 0;
  int colliders = 0;
  int touchingPairs = 0;
  int contacts = 0;  // Box2D's contacts: shape pairs whose padded boxes overlap, touching or not
                     // (an area's pairs are not among them)
};
Stats GetStats();
// Solver iterations per step.
inline int velocityIterations = 8;
inline int positionIterations = 3;
}  // namespace Physics2D

}  // namespace eng
