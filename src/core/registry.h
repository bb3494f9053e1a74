// The fight registry: process-wide tuning values and live references that every fight
// component reads directly.
//
// Guarantees:
// - Every value gets its default once per process (constant initialisation) and keeps any
//   change for the life of the process: nothing here resets between fights or scenes.
// - References to scene objects are weak handles; a reference left over from an earlier scene
//   tests false until the new scene's object overwrites it.
// - `eventhings` is also a component: the one in the fight scene copies the leader's world
//   position into `playerPos` every frame (Update), so readers see the last frame's position.
//
// [SECTION] eventhings   [SECTION] everSkillS   [SECTION] everEndless   [SECTION] joy_Controller
// [SECTION] helpers
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] eventhings: leader, followers, pick-ups, monsters, spawning, live references
// ---------------------------------------------------------------------------------------------
class eventhings : public eng::Component {
 public:
  // gold prices of the companion colours (the affordable marker)
  static inline int blue02bb = 1000;
  static inline int purple03bb = 4000;
  static inline int red04bb = 99999;
  static inline int green05bb = 2000;
  static inline float playerMoveSpeed = 4;
  static inline int playerhp = 3;
  static inline int Startskillpoint = 0;
  static inline float buffMoveSpeed = 1;
  static inline float buffdestroyTime = 60;
  static inline float MinSeekEnemy = 0.2f;
  static inline float MaxSeekEnemy = 3.2f;
  static inline float SeekEnemyTime = 1.5f;
  static inline float Attackrotation = 0.7f;
  static inline float heroSpeed = 4.8f;
  static inline float toHeroDistance = 0.6f;
  static inline float toPlayerDistance = 0.6f;
  static inline float MonsterMoveSpeed01 = 0.8f;
  static inline float MonsterMoveSpeed02 = 0.8f;
  static inline float MonsterMoveSpeed03 = 0.8f;
  static inline float MonsterMoveSpeed04 = 0.8f;
  static inline float MonsterMoveSpeed05 = 0.8f;
  static inline float MonsterMoveSpeed06 = 0;
  static inline float MonsterMoveSpeed07 = 2.2f;
  static inline float MonsterMoveSpeed08 = 1.5f;
  static inline float Monaddspeed = 2;
  static inline float AddHPFrequency = 1;
  static inline float MonsterDeadTime = 0.05f;
  // coin drop chance in percent, monster kinds 1 to 8 (endless mode)
  static inline int dropCoin01 = 50;
  static inline int dropCoin02 = 100;
  static inline int dropCoin03 = 100;
  static inline int dropCoin04 = 100;
  static inline int dropCoin05 = 100;
  static inline int dropCoin06 = 100;
  static inline int dropCoin07 = 100;
  static inline int dropCoin08 = 100;
  static inline int randomMonRange = 30;
  static inline float makeMonWaitTime = 1;
  static inline int playerCoins = 0;
  static inline int playerkill = 0;
  // pixels per physics step by which the stick base trails the finger
  static inline float JoyMove = 6.5f;
  // companion pick-up schedule rows: {fight seconds, chance %, least, most}
  static inline std::array<std::array<int, 4>, 12> herobuffS = {{
      {2, 100, 1, 1},
      {5, 100, 1, 1},
      {10, 100, 1, 2},
      {20, 50, 1, 2},
      {30, 50, 1, 2},
      {40, 50, 1, 2},
      {50, 50, 1, 2},
      {60, 50, 1, 2},
      {70, 50, 1, 2},
      {80, 50, 1, 2},
      {90, 50, 1, 2},
      {100, 50, 1, 2},
  }};
  static inline int maxHerobuff = 10;
  // the leader's world position as of the last frame
  static inline eng::Vec2 playerPos{0, 0};
  // the leader object (movement and health live on it)
  static inline eng::Ref<eng::GameObject> playercq;
  static inline eng::Ref<eng::GameObject> UIshowGameobj;
  // scene containers
  static inline eng::Ref<eng::GameObject> allbulletS_Object;
  static inline eng::Ref<eng::GameObject> AllmonsterS_Object;
  static inline eng::Ref<eng::GameObject> Allwalls_Object;
  static inline eng::Ref<eng::GameObject> AllotherS_Object;
  static inline eng::Ref<eng::GameObject> AllHeroS_Object;
  // the followers now in the chain, in chain order (a transform is reached through its object)
  static inline std::vector<eng::Ref<eng::GameObject>> heroTranS;
  static inline float MonsterAllSpeed = 1;
  // the run switch: 0 frozen, 1 playing, everSkillS::chargeSpeed while charging
  static inline float PlayerAllSpeed = 1;
  static inline float JoyStickSpeed = 1;
  // the point behind the leader that the first follower heads for
  static inline eng::Ref<eng::GameObject> playerFollowpos;
  // 1: the stick base trails the finger; 0: it stays where the touch began
  static inline float joyMoveControl = 1;

  // the per-frame position copy
  void Update() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] everSkillS: weapons, projectiles and fight skills
// ---------------------------------------------------------------------------------------------
class everSkillS {
 public:
  static inline float bullet05attTime = 0.5f;
  static inline int bullet05attCount = 3;
  static inline float flameSize = 1.2f;
  static inline float flameCDtime = 0.3f;
  static inline float iceberg = 2;
  static inline float icebergTime = 1.5f;
  static inline float Skillbullet05Size = 4;
  static inline float Skillbullet05deadTime = 1.5f;
  static inline float Skillbullet05shotCD = 0.32f;
  static inline float Skill01timeS = 3;
  static inline float Skill01AtttimeS = 0.15f;
  static inline float chargeTime = 2.5f;
  static inline float chargeTimeEnd = 0.8f;
  static inline float chargeSpeed = 2.5f;
  static inline float blackholeSize = 1.5f;
  static inline float bulletdeadTime = 1.4f;
  static inline float bullet02deadTime = 1.8f;
  static inline float bulletPoisondeadTime = 1.4f;
  static inline float bullet67_15deadTime = 5.8f;
  static inline float playerbulletSpeed = 15;
  static inline float playerbullet02ICESpeed = 14;
  static inline float playerbulletPoisonSpeed = 14;
  static inline float playerbulletSpeed12 = 15;
  static inline float skillbullet05Speed = 4;
  static inline float playerbulletSpeedSkill01 = 14;
  static inline float playershootSpeed = 0.05f;
  static inline float playershoot02ICESpeedless = 0.7f;
  static inline float playershoot02ICESpeedlessTime = 2.4f;
  static inline float playershoot03LightSpeed = 0.5f;
  static inline float bullet02_04Time = 0.03f;
  static inline float playershootSkill01 = 0.03f;
  static inline float wudiTime = 3;
  static inline float Attackangle = 5;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] everEndless: the endless mode
// ---------------------------------------------------------------------------------------------
class everEndless {
 public:
  static inline int passLevelupCoin = 1;
  static inline int maxHerobuff = 12;
  static inline float makeHerobuffTime = 6;
  static inline float makebufftime = 6;
  static inline int makebuffMax01 = 10;
  static inline float makebufftime02 = 10;
  static inline int makebuffMax02 = 4;
  static inline float makeMonintervalEndless = 4;
  static inline int meiboMinCount = 8;
  static inline int meiboMaxCount = 16;
  static inline int meiboMinCount0 = 5;
  static inline int meiboMaxCount0 = 6;
  static inline int meiboMinCount10 = 5;
  static inline int meiboMaxCount10 = 10;
  static inline int meiboMinCount40 = 4;
  static inline int meiboMaxCount40 = 5;
  static inline int meiboMinCount60 = 12;
  static inline int meiboMaxCount60 = 25;
  static inline int meiboMinCount90 = 5;
  static inline int meiboMaxCount90 = 6;
  static inline int passEndlesslevelup = 4;
  static inline int passEndlesslevelupMon = 2;
  static inline int64_t blueMonHP = 4;
  static inline int64_t greenMonHP = 2;
  static inline int64_t purpleMonHP = 8;
  static inline int64_t MonHP04 = 50;
  static inline int64_t MonHP05 = 50;
  static inline int64_t MonHP06 = 500;
  static inline int64_t MonHP07 = 20;
  static inline int64_t MonHP08 = 30;
  static inline float addHPEndlesslevel = 0.25f;
  static inline int theMaxMonsters = 110;
  static inline int maxGethero = 40;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] joy_Controller: the leader's steering
// ---------------------------------------------------------------------------------------------
class joy_Controller {
 public:
  static inline float minAngle = 0.02f;
  static inline float maxAngle = 0.35f;
  static inline float ZhongliSpeed = 3.7f;
  static inline float siqu = 0.08f;
  static inline float siquMove = 0.02f;
  static inline float ffspeed = 0.22f;
  static inline float rotationCDSpeed = 0.05f;
  static inline float joyffspeed = 0.5f;
  static inline float taishou = 0.5f;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------------------------
namespace fightreg {
// Physics steps per second (the fixed step is 0.02 s).
constexpr int kStepsPerSecond = 50;
// A duration in seconds as a whole number of physics steps: |s x 50|, fraction dropped
// (a hair of tolerance so 3.3 s is 165 steps despite float rounding).
int StepsFor(float seconds);
// Puts every value of the four registry classes back to its default and drops every live
// reference. For tests and tools only: the game itself never resets the registry.
void RestoreDefaults();
}  // namespace fightreg
