// The laser boss (kind 6): a slow normal attack every 4.5 s, a ring of bullets every 22 s and,
// every 18 s, a laser announced by a warning line, during which the boss turns slowly and then
// stops turning for the beam. Its bullets ("MonBullet") and beam ("MonRay") hurt the leader.
//
// Timetable from the boss's creation: first warning at about 15.1 s, then every 18 s; the beam
// 4.5 s after each warning for 1.35 s; first ring at about 21.1 s, then every 22 s; normal
// attacks at 0.5 s and every 4.5 s except during a laser sequence.
//
// [SECTION] LaserBoss   [SECTION] BossRay   [SECTION] BossBullet
#pragma once
#include <string>

#include "engine/object.h"
#include "monsters/monster_paths.h"
#include "engine/routine.h"

namespace eng {
class Animator;
}

class LaserBoss : public eng::Component {
 public:
  static constexpr const char* kWarningLine = "Prefab/Monskills/RayWarringLine";
  static constexpr const char* kRay = "Prefab/Monskills/Ray";
  bool imInRay = false;
  float rayTimeCD = 16;
  float QuanBullet = 22;
  bool rayIScd = false;  // pauses both countdowns
  eng::Ref<eng::GameObject> warningLine, ray;
  std::string lightningNodes = monsters::kBossBulletsTemplate;
  std::string myBulletQuan = monsters::kBossRingTemplate;
  eng::Ref<eng::Animator> bodyAnim;

  void Awake() override;
  void Start() override;
  void Update02();
  void NormalAttack();

 private:
  eng::Routine RaySequence();
  eng::GameObject* Fire(const std::string& path);
};

// On the warning line and the laser: sticks to `baba` while it exists, removes itself
// `deadTime` seconds after its first frame.
class BossRay : public eng::Component {
 public:
  float deadTime = 1;
  eng::Ref<eng::GameObject> baba;
  void Start() override;
  void Update() override;
};

// A boss bullet: invisible and still for `dengdai` seconds, then flies along its own up axis;
// gone 7 s after creation or 0.01 s after touching the leader.
class BossBullet : public eng::Component {
 public:
  float dengdai = 0;
  float speed = 5;
  bool canFly = false;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void TouchPlayer();

 private:
  bool hit_ = false;
};

// A group of bullets (the normal attack or the ring) that removes itself once they are gone.
class BossBulletGroup : public eng::Component {
 public:
  float lifeTime = 7.5f;
  void Start() override;
};
