// The special weapons: chain lightning (kind 4), orbiting balls (9), the burst (10), the ray
// (11), the merge shot (12), the widening wave (13) and the damage zones (14).
//
// Several of these keep a hit list so a monster inside them is damaged once per window, not on
// every contact.
//
// [SECTION] chain lightning   [SECTION] balls, burst, ray   [SECTION] merge shot
// [SECTION] wave   [SECTION] zones
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "fight/weapon_paths.h"
#include "engine/routine.h"

namespace eng {
class Collider2D;
}

// A list of monsters already hit.
class HitList {
 public:
  // Adds the monster; false when it was already listed.
  bool Add(eng::GameObject& m);
  bool Contains(const eng::GameObject& m) const;
  void Clear() { list_.clear(); }
  size_t size() const { return list_.size(); }

 private:
  std::vector<eng::Ref<eng::GameObject>> list_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] chain lightning
// ---------------------------------------------------------------------------------------------
class LightningNode : public eng::Component {
 public:
  bool imFirst = false;
  int ejectionNum = 0;
  int myLevel = 1;
  bool imCanAtt = false;
  eng::Ref<eng::GameObject> target;
  std::string boltTemplate = fight::weapons::kLightBoltTemplate;
  eng::Ref<eng::GameObject> myLightbullet;
  std::string nodeTemplate = fight::weapons::kLightNodeTemplate;
  eng::Ref<eng::GameObject> mySon03Node;
  eng::Ref<eng::GameObject> myFather;
  bool attackEd = false;

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(eng::Collider2D& other) override;

 private:
  eng::Routine Strike();
  eng::Routine HandOver();
  void BoltOff();
};

// The bolt drawn from a node back to the node (or shooter) before it. No damage.
class LightningBolt : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::GameObject> Myshooter;
  bool canAttackAndAnim = false;
  void LateUpdate() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] balls, burst, ray
// ---------------------------------------------------------------------------------------------
class BallBullet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> baba;
  int babalevel = 1;
  float f = 10;
  HitList monss;
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

class BurstBullet : public eng::Component {
 public:
  int myLevel = 1;
  eng::Ref<eng::GameObject> baba;
  HitList monss;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  eng::Routine ColliderOff();
};

class RayBullet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> fatherTran;
  int level = 1;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  eng::Routine Window();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] merge shot
// ---------------------------------------------------------------------------------------------
class MergeShot : public eng::Component {
 public:
  int level = 1;
  std::string hit12 = fight::weapons::kHit12Template;
  bool imNotYanshi = true;
  HitList monss;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool spent_ = false;
};

// The merge area: gathers small monsters and fuses their hit points into one new monster.
class MergeArea : public eng::Component {
 public:
  std::string mon2 = "NewMonster02";
  int level = 1;
  std::string suoding = fight::weapons::kSuoding12Template;
  int64_t allHP = 0;
  std::vector<eng::Ref<eng::GameObject>> mons;
  bool imNotyanshi = true;
  HitList monss;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  // The merged monster's hit points: the gathered total times the weapon's percentage, with
  // the fraction dropped, capped at 9567540 from 9999001 up and at least 1.
  static int64_t MergedHP(int64_t gathered, int attPointPercent);

 private:
  eng::Routine Merge();
};

// The lock marker on a gathered monster: follows it and goes away with it.
class MergeLockMarker : public eng::Component {
 public:
  eng::Ref<eng::GameObject> father;
  void LateUpdate() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] wave
// ---------------------------------------------------------------------------------------------
class WaveBullet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> fatherTran;
  int level = 1;
  std::string myCollier2d = fight::weapons::kWave13HitTemplate;
  void Start() override;
  void Update() override;

 private:
  eng::Routine MakeWaves();
};

class WaveHit : public eng::Component {
 public:
  int mylevel = 1;
  eng::Ref<eng::GameObject> fatherTran;
  bool tosi = false;
  HitList monss;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] zones
// ---------------------------------------------------------------------------------------------
class ZoneBullet : public eng::Component {
 public:
  eng::Ref<eng::GameObject> bb;
  HitList Hitmons;
  int level = 1;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
