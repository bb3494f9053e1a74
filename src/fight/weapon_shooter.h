// A companion's shooter: it grows a search circle until a monster enters, turns to it, fires
// its kind's weapon, waits the weapon's interval and checks the target again.
//
// States (`attProcess`): 1 search, 2 aim, 3 fire, 4 check. The first monster reported by the
// search circle becomes the target; a target is dropped only when it is gone or, at a check,
// farther than `MaxSeekEnemy`.
#pragma once
#include <string>

#include "engine/object.h"
#include "fight/weapon_templates.h"
#include "engine/routine.h"

namespace eng {
class CircleCollider2D;
class Collider2D;
class AudioSource;
}  // namespace eng

// Size factor of projectiles by weapon level: 1.5 at level 3, 1.3 at level 2, 1.1 otherwise.
float LevelSizeFactor(int level);

class FollowPlayer;

class WeaponShooter : public eng::Component {
 public:
  int gunID = 0;
  // projectile templates
  std::string bullet01 = fight::weapons::kBullet01Template;
  std::string bulletIce02 = fight::weapons::kBulletIce02Template;
  std::string bullet6715 = fight::weapons::kBullet6715Template;
  std::string bullet09lv1 = fight::weapons::kBullet09lv1Template;
  std::string bullet09lv2 = fight::weapons::kBullet09lv2Template;
  std::string bullet09lv3 = fight::weapons::kBullet09lv3Template;
  std::string bullet10baozha = fight::weapons::kBullet10baozhaTemplate;
  std::string bulletRay11 = fight::weapons::kBulletRay11Template;
  std::string bullet12 = fight::weapons::kBullet12Template;
  std::string WaveBullet = fight::weapons::kBullet13Template;
  std::string ZoneBullet = fight::weapons::kBullet14Template;
  std::string bulletSkill01 = fight::weapons::kBulletSkill01Template;
  std::string TornadobulletSkill5 = fight::weapons::kTornadoTemplate;
  std::string lightningNode = fight::weapons::kLightNodeTemplate;
  std::string flameTemplate = fight::weapons::kFlame04Template;
  std::string fireHitArea = fight::weapons::kFireHitTemplate;
  std::string poisonTemplate = fight::weapons::kBulletPoison05Template;

  eng::Ref<eng::GameObject> myGun;
  eng::Ref<eng::GameObject> pos1, pos2, pos3, pos4, pos5, pos6;
  bool canshoot = true;
  bool skillshootwait = true;
  bool imNotYanshi = true;
  eng::Ref<eng::CircleCollider2D> myCircleCollider2D;
  eng::Ref<eng::GameObject> traget;
  int attProcess = 1;
  bool im09bb = false;
  eng::Ref<eng::GameObject> myLightNode;   // kind 4: the one lightning node
  eng::Ref<eng::GameObject> myfirebullet;  // kind 5: the one flame

  // the skill-shot buff is active
  static inline bool skillcanshoot = false;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnDestroy() override;

  void ShootTornado();
  void PlayMp3BulletS();

  // Builds the gun with its muzzle points and the search circle on a companion (templates).
  static WeaponShooter* AttachTo(eng::GameObject& companion);

 private:
  void Fire();
  void UpdateFlame();
  void TurnWhenIdle(FollowPlayer* fp);
  eng::Vec2 Muzzle(int i) const;  // pos1, pos3 or pos5 (i = 1, 3, 5)
  float GunRotation() const;
  eng::GameObject* Spawn(const std::string& tmpl, eng::Vec2 at, float rot);
  eng::Routine shootVoid();
  eng::Routine shoot02IceVoid();
  eng::Routine shoot05PoisonVoid();
  eng::Routine shoot03LinghtVoid();
  eng::Routine shoot04FrieVoid();
  eng::Routine shoot6715Void();
  eng::Routine shoot08Tornado();
  eng::Routine Shoot09xuanzhuan();
  eng::Routine Shoot10baozha();
  eng::Routine shoot11RayVoid();
  eng::Routine shoot12Void();
  eng::Routine shoot13shenbo();
  eng::Routine shoot14();
  eng::Routine SkillshootVoid();
  eng::Routine TornadoBurst();
  eng::Routine Finish(float wait);
};
