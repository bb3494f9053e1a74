// A companion's shooter: it grows a search circle until a monster enters, turns to it, fires
// its kind's weapon, waits the weapon's interval and checks the target again.
//
// States (`attProcess`): 1 search, 2 aim, 3 fire, 4 check. The first monster reported by the
// search circle becomes the target; a target is dropped only when it is gone or, at a check,
// farther than `MaxSeekEnemy`.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class CircleCollider2D;
class Collider2D;
class AudioSource;
}  // namespace eng

// Size factor of projectiles by weapon level: 1.5 at level 3, 1.3 at level 2, 1.1 otherwise.
float LevelSizeFactor(int level);

class followPlayer;

class shoot : public eng::Component {
 public:
  int gunID = 0;
  // projectile templates
  std::string bullet01 = "Prefab/bullet/bullet01";
  std::string bulletIce02 = "Prefab/bullet/bulletIce02";
  std::string bullet6715 = "Prefab/bullet/bullet6715";
  std::string bullet09lv1 = "Prefab/bullet/bullet09lv1";
  std::string bullet09lv2 = "Prefab/bullet/bullet09lv2";
  std::string bullet09lv3 = "Prefab/bullet/bullet09lv3";
  std::string bullet10baozha = "Prefab/bullet/bullet10baozha";
  std::string bulletRay11 = "Prefab/bullet/bulletRay11";
  std::string bullet12 = "Prefab/bullet/bullet12";
  std::string bullet13 = "Prefab/bullet/bullet13";
  std::string bullet14 = "Prefab/bullet/bullet14";
  std::string bulletSkill01 = "Prefab/skill/bulletSkill01";
  std::string TornadobulletSkill5 = "Prefab/bullet/Tornado";
  std::string lightningNode = "Prefab/bullet/LightNode";
  std::string flameTemplate = "Prefab/bullet/Flame04";
  std::string firebulletHitColliider = "Prefab/bullet/FireHit";
  std::string poisonTemplate = "Prefab/bullet/bulletPoison05";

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
  static shoot* AttachTo(eng::GameObject& companion);

 private:
  void Fire();
  void UpdateFlame();
  void TurnWhenIdle(followPlayer* fp);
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
