// The fight registry: process-wide tuning values and live references that every fight
// component reads directly.
//
// Guarantees:
// - Every value gets its default once per process (constant initialisation) and keeps any
//   change for the life of the process: nothing here resets between fights or scenes.
// - References to scene objects are weak handles; a reference left over from an earlier scene
//   tests false until the new scene's object overwrites it.
// - `FightRegistry` is also a component: the one in the fight scene copies the leader's world
//   position into `playerPos` every frame (Update), so readers see the last frame's position.
//
// [SECTION] FightRegistry   [SECTION] SkillRegistry   [SECTION] EndlessRegistry   [SECTION] StickRegistry
// [SECTION] helpers
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object.h"

// Declares one tuning value of a registry class (see the lists below).
#define SWARMTAIL_DECLARE_TUNING(type, name, ...) static inline type name = __VA_ARGS__;
// The companion pick-up schedule: rows of {fight seconds, chance %, least, most}.
using HeroBuffSchedule = std::array<std::array<int, 4>, 12>;

// ---------------------------------------------------------------------------------------------
// [SECTION] FightRegistry: leader, followers, pick-ups, monsters, spawning, live references
// ---------------------------------------------------------------------------------------------
// FightRegistry's tuning values: (type, name, default). The class declares them from this list and
// core::fightreg::RestoreDefaults restores them from the same list, so no value can be missed.
#define FIGHT_REGISTRY_TUNING(X)                                                                       \
  /* gold prices of the companion colours (the affordable marker) */                                \
  X(int, blue02bb, 1000)                                                                            \
  X(int, purple03bb, 4000)                                                                          \
  X(int, red04bb, 99999)                                                                            \
  X(int, green05bb, 2000)                                                                           \
  X(float, playerMoveSpeed, 4)                                                                      \
  X(int, playerhp, 3)                                                                               \
  X(int, Startskillpoint, 0)                                                                        \
  X(float, buffMoveSpeed, 1)                                                                        \
  X(float, buffdestroyTime, 60)                                                                     \
  X(float, MinSeekEnemy, 0.2f)                                                                      \
  X(float, MaxSeekEnemy, 3.2f)                                                                      \
  X(float, SeekEnemyTime, 1.5f)                                                                     \
  X(float, Attackrotation, 0.7f)                                                                    \
  X(float, heroSpeed, 4.8f)                                                                         \
  X(float, toHeroDistance, 0.6f)                                                                    \
  X(float, toPlayerDistance, 0.6f)                                                                  \
  X(float, MonsterMoveSpeed01, 0.8f)                                                                \
  X(float, MonsterMoveSpeed02, 0.8f)                                                                \
  X(float, MonsterMoveSpeed03, 0.8f)                                                                \
  X(float, MonsterMoveSpeed04, 0.8f)                                                                \
  X(float, MonsterMoveSpeed05, 0.8f)                                                                \
  X(float, MonsterMoveSpeed06, 0)                                                                   \
  X(float, MonsterMoveSpeed07, 2.2f)                                                                \
  X(float, MonsterMoveSpeed08, 1.5f)                                                                \
  X(float, Monaddspeed, 2)                                                                          \
  X(float, AddHPFrequency, 1)                                                                       \
  X(float, MonsterDeadTime, 0.05f)                                                                  \
  /* coin drop chance in percent, monster kinds 1 to 8 (endless mode) */                            \
  X(int, dropCoin01, 50)                                                                            \
  X(int, dropCoin02, 100)                                                                           \
  X(int, dropCoin03, 100)                                                                           \
  X(int, dropCoin04, 100)                                                                           \
  X(int, dropCoin05, 100)                                                                           \
  X(int, dropCoin06, 100)                                                                           \
  X(int, dropCoin07, 100)                                                                           \
  X(int, dropCoin08, 100)                                                                           \
  X(int, randomMonRange, 30)                                                                        \
  X(float, makeMonWaitTime, 1)                                                                      \
  X(int, playerCoins, 0)                                                                            \
  X(int, playerkill, 0)                                                                             \
  /* pixels per physics step by which the stick base trails the finger */                           \
  X(float, JoyMove, 6.5f)                                                                           \
  /* companion pick-up schedule rows: {fight seconds, chance %, least, most} */                     \
  X(HeroBuffSchedule, herobuffS, {{                                                                 \
      {2, 100, 1, 1},                                                                               \
      {5, 100, 1, 1},                                                                               \
      {10, 100, 1, 2},                                                                              \
      {20, 50, 1, 2},                                                                               \
      {30, 50, 1, 2},                                                                               \
      {40, 50, 1, 2},                                                                               \
      {50, 50, 1, 2},                                                                               \
      {60, 50, 1, 2},                                                                               \
      {70, 50, 1, 2},                                                                               \
      {80, 50, 1, 2},                                                                               \
      {90, 50, 1, 2},                                                                               \
      {100, 50, 1, 2},                                                                              \
    }})                                                                                             \
  X(int, maxHerobuff, 10)                                                                           \
  /* the leader's world position as of the last frame */                                            \
  X(eng::Vec2, playerPos, {0, 0})                                                                   \
  X(float, MonsterAllSpeed, 1)                                                                      \
  /* the run switch: 0 frozen, 1 playing, SkillRegistry::chargeSpeed while charging */                 \
  X(float, PlayerAllSpeed, 1)                                                                       \
  X(float, JoyStickSpeed, 1)                                                                        \
  /* 1: the stick base trails the finger; 0: it stays where the touch began */                      \
  X(float, joyMoveControl, 1)

class FightRegistry : public eng::Component {
 public:
  FIGHT_REGISTRY_TUNING(SWARMTAIL_DECLARE_TUNING)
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
  // the point behind the leader that the first follower heads for
  static inline eng::Ref<eng::GameObject> playerFollowpos;

  // the per-frame position copy
  void Update() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillRegistry: weapons, projectiles and fight skills
// ---------------------------------------------------------------------------------------------
// SkillRegistry's tuning values: (type, name, default). The class declares them from this list and
// core::fightreg::RestoreDefaults restores them from the same list, so no value can be missed.
#define SKILL_REGISTRY_TUNING(X)                                                                       \
  X(float, bullet05attTime, 0.5f)                                                                   \
  X(int, bullet05attCount, 3)                                                                       \
  X(float, flameSize, 1.2f)                                                                         \
  X(float, flameCDtime, 0.3f)                                                                       \
  X(float, iceberg, 2)                                                                              \
  X(float, icebergTime, 1.5f)                                                                       \
  X(float, Skillbullet05Size, 4)                                                                    \
  X(float, Skillbullet05deadTime, 1.5f)                                                             \
  X(float, Skillbullet05shotCD, 0.32f)                                                              \
  X(float, Skill01timeS, 3)                                                                         \
  X(float, Skill01AtttimeS, 0.15f)                                                                  \
  X(float, chargeTime, 2.5f)                                                                        \
  X(float, chargeTimeEnd, 0.8f)                                                                     \
  X(float, chargeSpeed, 2.5f)                                                                       \
  X(float, blackholeSize, 1.5f)                                                                     \
  X(float, bulletdeadTime, 1.4f)                                                                    \
  X(float, bullet02deadTime, 1.8f)                                                                  \
  X(float, bulletPoisondeadTime, 1.4f)                                                              \
  X(float, bullet67_15deadTime, 5.8f)                                                               \
  X(float, playerbulletSpeed, 15)                                                                   \
  X(float, playerbullet02ICESpeed, 14)                                                              \
  X(float, playerbulletPoisonSpeed, 14)                                                             \
  X(float, playerbulletSpeed12, 15)                                                                 \
  X(float, skillbullet05Speed, 4)                                                                   \
  X(float, playerbulletSpeedSkill01, 14)                                                            \
  X(float, playershootSpeed, 0.05f)                                                                 \
  X(float, playershoot02ICESpeedless, 0.7f)                                                         \
  X(float, playershoot02ICESpeedlessTime, 2.4f)                                                     \
  X(float, playershoot03LightSpeed, 0.5f)                                                           \
  X(float, bullet02_04Time, 0.03f)                                                                  \
  X(float, playershootSkill01, 0.03f)                                                               \
  X(float, wudiTime, 3)                                                                             \
  X(float, Attackangle, 5)

class SkillRegistry {
 public:
  SKILL_REGISTRY_TUNING(SWARMTAIL_DECLARE_TUNING)
};

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessRegistry: the endless mode
// ---------------------------------------------------------------------------------------------
// EndlessRegistry's tuning values: (type, name, default). The class declares them from this list and
// core::fightreg::RestoreDefaults restores them from the same list, so no value can be missed.
#define ENDLESS_REGISTRY_TUNING(X)                                                                      \
  X(int, passLevelupCoin, 1)                                                                        \
  X(int, maxHerobuff, 12)                                                                           \
  X(float, makeHerobuffTime, 6)                                                                     \
  X(float, makebufftime, 6)                                                                         \
  X(int, makebuffMax01, 10)                                                                         \
  X(float, makebufftime02, 10)                                                                      \
  X(int, makebuffMax02, 4)                                                                          \
  X(float, makeMonintervalEndless, 4)                                                               \
  X(int, meiboMinCount, 8)                                                                          \
  X(int, meiboMaxCount, 16)                                                                         \
  X(int, meiboMinCount0, 5)                                                                         \
  X(int, meiboMaxCount0, 6)                                                                         \
  X(int, meiboMinCount10, 5)                                                                        \
  X(int, meiboMaxCount10, 10)                                                                       \
  X(int, meiboMinCount40, 4)                                                                        \
  X(int, meiboMaxCount40, 5)                                                                        \
  X(int, meiboMinCount60, 12)                                                                       \
  X(int, meiboMaxCount60, 25)                                                                       \
  X(int, meiboMinCount90, 5)                                                                        \
  X(int, meiboMaxCount90, 6)                                                                        \
  X(int, passEndlesslevelup, 4)                                                                     \
  X(int, passEndlesslevelupMon, 2)                                                                  \
  X(int64_t, blueMonHP, 4)                                                                          \
  X(int64_t, greenMonHP, 2)                                                                         \
  X(int64_t, purpleMonHP, 8)                                                                        \
  X(int64_t, MonHP04, 50)                                                                           \
  X(int64_t, MonHP05, 50)                                                                           \
  X(int64_t, MonHP06, 500)                                                                          \
  X(int64_t, MonHP07, 20)                                                                           \
  X(int64_t, MonHP08, 30)                                                                           \
  X(float, addHPEndlesslevel, 0.25f)                                                                \
  X(int, theMaxMonsters, 110)                                                                       \
  X(int, maxGethero, 40)

class EndlessRegistry {
 public:
  ENDLESS_REGISTRY_TUNING(SWARMTAIL_DECLARE_TUNING)
};

// ---------------------------------------------------------------------------------------------
// [SECTION] StickRegistry: the leader's steering
// ---------------------------------------------------------------------------------------------
// StickRegistry's tuning values: (type, name, default). The class declares them from this list and
// core::fightreg::RestoreDefaults restores them from the same list, so no value can be missed.
#define STICK_REGISTRY_TUNING(X)                                                                              \
  X(float, minAngle, 0.02f)                                                                         \
  X(float, maxAngle, 0.35f)                                                                         \
  X(float, ZhongliSpeed, 3.7f)                                                                      \
  X(float, siqu, 0.08f)                                                                             \
  X(float, siquMove, 0.02f)                                                                         \
  X(float, ffspeed, 0.22f)                                                                          \
  X(float, rotationCDSpeed, 0.05f)                                                                  \
  X(float, joyffspeed, 0.5f)                                                                        \
  X(float, taishou, 0.5f)

class StickRegistry {
 public:
  STICK_REGISTRY_TUNING(SWARMTAIL_DECLARE_TUNING)
};

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------------------------
namespace core::fightreg {
// Physics steps per second (the fixed step is 0.02 s).
constexpr int kStepsPerSecond = 50;
// A duration in seconds as a whole number of physics steps: |s x 50|, fraction dropped
// (a hair of tolerance so 3.3 s is 165 steps despite float rounding).
int StepsFor(float seconds);
// Puts every value of the four registry classes back to its default and drops every live
// reference. For tests and tools only: the game itself never resets the registry.
void RestoreDefaults();
// Removes everything in the fight's containers (projectiles, monsters, the other fight objects)
// at the end of the frame; the containers stay.
void ClearContainers();
}  // namespace core::fightreg
