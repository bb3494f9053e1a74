#include "core/registry.h"

#include <cmath>
#include <type_traits>

// The restore list names every tuning field once more; its snapshot is taken during static
// initialisation, when every field still holds the default written in the header.
#define EVENTHINGS_FIELDS(F)                                                                        \
  F(blue02bb) F(purple03bb) F(red04bb) F(green05bb) F(playerMoveSpeed) F(playerhp)               \
  F(Startskillpoint) F(buffMoveSpeed) F(buffdestroyTime) F(MinSeekEnemy) F(MaxSeekEnemy)         \
  F(SeekEnemyTime) F(Attackrotation) F(heroSpeed) F(toHeroDistance) F(toPlayerDistance)          \
  F(MonsterMoveSpeed01) F(MonsterMoveSpeed02) F(MonsterMoveSpeed03) F(MonsterMoveSpeed04)        \
  F(MonsterMoveSpeed05) F(MonsterMoveSpeed06) F(MonsterMoveSpeed07) F(MonsterMoveSpeed08)        \
  F(Monaddspeed) F(AddHPFrequency) F(MonsterDeadTime) F(dropCoin01) F(dropCoin02) F(dropCoin03)  \
  F(dropCoin04) F(dropCoin05) F(dropCoin06) F(dropCoin07) F(dropCoin08) F(randomMonRange)        \
  F(makeMonWaitTime) F(playerCoins) F(playerkill) F(JoyMove) F(herobuffS) F(maxHerobuff)         \
  F(playerPos) F(MonsterAllSpeed) F(PlayerAllSpeed) F(JoyStickSpeed) F(joyMoveControl)

#define EVERSKILLS_FIELDS(F)                                                                        \
  F(bullet05attTime) F(bullet05attCount) F(flameSize) F(flameCDtime) F(iceberg) F(icebergTime)   \
  F(Skillbullet05Size) F(Skillbullet05deadTime) F(Skillbullet05shotCD) F(Skill01timeS)           \
  F(Skill01AtttimeS) F(chargeTime) F(chargeTimeEnd) F(chargeSpeed) F(blackholeSize)              \
  F(bulletdeadTime) F(bullet02deadTime) F(bulletPoisondeadTime) F(bullet67_15deadTime)           \
  F(playerbulletSpeed) F(playerbullet02ICESpeed) F(playerbulletPoisonSpeed) F(playerbulletSpeed12) \
  F(skillbullet05Speed) F(playerbulletSpeedSkill01) F(playershootSpeed)                          \
  F(playershoot02ICESpeedless) F(playershoot02ICESpeedlessTime) F(playershoot03LightSpeed)       \
  F(bullet02_04Time) F(playershootSkill01) F(wudiTime) F(Attackangle)

#define EVERENDLESS_FIELDS(F)                                                                       \
  F(passLevelupCoin) F(maxHerobuff) F(makeHerobuffTime) F(makebufftime) F(makebuffMax01)         \
  F(makebufftime02) F(makebuffMax02) F(makeMonintervalEndless) F(meiboMinCount) F(meiboMaxCount) \
  F(meiboMinCount0) F(meiboMaxCount0) F(meiboMinCount10) F(meiboMaxCount10) F(meiboMinCount40)   \
  F(meiboMaxCount40) F(meiboMinCount60) F(meiboMaxCount60) F(meiboMinCount90) F(meiboMaxCount90) \
  F(passEndlesslevelup) F(passEndlesslevelupMon) F(blueMonHP) F(greenMonHP) F(purpleMonHP)       \
  F(MonHP04) F(MonHP05) F(MonHP06) F(MonHP07) F(MonHP08) F(addHPEndlesslevel) F(theMaxMonsters)  \
  F(maxGethero)

#define JOY_FIELDS(F)                                                                               \
  F(minAngle) F(maxAngle) F(ZhongliSpeed) F(siqu) F(siquMove) F(ffspeed) F(rotationCDSpeed)      \
  F(joyffspeed) F(taishou)

namespace {
#define DECLARE_EV(n) std::remove_cvref_t<decltype(eventhings::n)> n = eventhings::n;
#define DECLARE_SK(n) std::remove_cvref_t<decltype(everSkillS::n)> n = everSkillS::n;
#define DECLARE_EN(n) std::remove_cvref_t<decltype(everEndless::n)> n = everEndless::n;
#define DECLARE_JOY(n) std::remove_cvref_t<decltype(joy_Controller::n)> n = joy_Controller::n;
struct Defaults {
  struct { EVENTHINGS_FIELDS(DECLARE_EV) } ev;
  struct { EVERSKILLS_FIELDS(DECLARE_SK) } sk;
  struct { EVERENDLESS_FIELDS(DECLARE_EN) } en;
  struct { JOY_FIELDS(DECLARE_JOY) } joy;
};
const Defaults& TheDefaults() {
  static const Defaults d;
  return d;
}
// touch the snapshot during static initialisation, before any game code can change a value
[[maybe_unused]] const Defaults& g_taken = TheDefaults();
}  // namespace

void eventhings::Update() {
  if (eng::GameObject* p = playercq.get()) playerPos = p->transform().position();
}

namespace fightreg {

int StepsFor(float seconds) {
  return static_cast<int>(std::fabs(double(seconds) * kStepsPerSecond) + 1e-4);
}

void RestoreDefaults() {
  const Defaults& d = TheDefaults();
#define RESTORE_EV(n) eventhings::n = d.ev.n;
#define RESTORE_SK(n) everSkillS::n = d.sk.n;
#define RESTORE_EN(n) everEndless::n = d.en.n;
#define RESTORE_JOY(n) joy_Controller::n = d.joy.n;
  EVENTHINGS_FIELDS(RESTORE_EV)
  EVERSKILLS_FIELDS(RESTORE_SK)
  EVERENDLESS_FIELDS(RESTORE_EN)
  JOY_FIELDS(RESTORE_JOY)
  eventhings::playercq.reset();
  eventhings::UIshowGameobj.reset();
  eventhings::allbulletS_Object.reset();
  eventhings::AllmonsterS_Object.reset();
  eventhings::Allwalls_Object.reset();
  eventhings::AllotherS_Object.reset();
  eventhings::AllHeroS_Object.reset();
  eventhings::heroTranS.clear();
  eventhings::playerFollowpos.reset();
}

}  // namespace fightreg
