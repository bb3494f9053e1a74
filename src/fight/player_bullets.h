// The straight projectiles, splash areas, flame and blast of the companions' weapons, and the
// leader's skill target finder.
//
// Common rules: projectiles live under the projectile container, move every frame along their
// own up (or right) axis by speed x frame time, react when another collider enters their
// trigger, and damage monsters only through the monster's damage entry (or the status
// messages "OnIceAoe", "OnFireAoe", "OnbulletPoison"). A contact with an object that has no
// monster health does nothing.
//
// [SECTION] straight projectiles   [SECTION] areas and flame   [SECTION] blast   [SECTION] misc
#pragma once
#include <string>

#include "engine/object.h"
#include "fight/weapon_paths.h"
#include "engine/routine.h"
#include "fight/bullet_helpers.h"

namespace eng {
class Animator;
class Collider2D;
class CircleCollider2D;
}  // namespace eng
class MonsterHealth;

// ---------------------------------------------------------------------------------------------
// [SECTION] straight projectiles
// ---------------------------------------------------------------------------------------------
class StraightBullet : public eng::Component {
 public:
  bool doAnim = true;
  int myLevel = 1;
  std::string blast = core::templates::kAoeBulletTemplate;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

class IceBullet : public eng::Component {
 public:
  std::string blast = core::templates::kAoeBulletTemplate;
  std::string myhitColl = fight::weapons::kIceHitTemplate;
  bool doAnim = true;
  int myLevel = 1;
  float sizeIce = 1;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool spent_ = false;
};

class PoisonBullet : public eng::Component {
 public:
  bool doAnim = true;
  int damage = 0;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool spent_ = false;
};

class PiercingBullet : public eng::Component {
 public:
  std::string fireICEbullet1 = core::templates::kFireAndIceTemplate;
  std::string HeiGate = fight::weapons::kHeiGateTemplate;
  int id = 6;
  int myLevel = 1;
  eng::Vec2 vector2{};
  bool yici = false;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

// The tornado of weapon kind 8 and of the tornado burst.
class Tornado : public eng::Component {
 public:
  std::string burst = core::templates::kFireAndIceTemplate;
  bool doAnim = true;
  int mylevel = 0;
  int bonusPercent = 0;  // extra damage of the tornado burst's skill level
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnDestroy() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] areas and flame
// ---------------------------------------------------------------------------------------------
// The fire weapon's short-lived damage area: "OnFireAoe" to every monster entering.
class FireArea : public eng::Component {
 public:
  int damage = 0;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

// The ice weapon's short-lived area: "OnIceAoe" to every monster entering.
class IceArea : public eng::Component {
 public:
  int damage = 0;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

// The fire weapon's flame: a beam from its shooter to the target; it does no damage.
class FlameBeam : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::GameObject> Myshooter;
  void LateUpdate() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] blast
// ---------------------------------------------------------------------------------------------
class BlastBullet : public eng::Component {
 public:
  int aoeID = 0;
  eng::Ref<eng::GameObject> targetMon;
  bool DesMeCan = false;
  void Start() override;
  void Update() override;

 private:
  bool animSet_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] misc
// ---------------------------------------------------------------------------------------------
// The leader's skill target finder: a growing circle that keeps the first monster it meets.
class SkillShot : public eng::Component {
 public:
  eng::Ref<eng::CircleCollider2D> myCircleCollider2D;
  eng::Ref<eng::GameObject> traget;
  static inline eng::Ref<SkillShot> _current;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

// Removes its object 1 s after creation (particle leftovers).
class LeftoverRemover : public eng::Component {
 public:
  void Start() override;
};
