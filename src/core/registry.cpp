#include "core/registry.h"

#include <cmath>

// The snapshot of the defaults is taken during static initialisation, when every value still
// holds the default its list in the header gives it.
namespace {
#define DECLARE_EV(type, n, ...) type n = eventhings::n;
#define DECLARE_SK(type, n, ...) type n = everSkillS::n;
#define DECLARE_EN(type, n, ...) type n = everEndless::n;
#define DECLARE_JOY(type, n, ...) type n = joy_Controller::n;
struct Defaults {
  struct { EVENTHINGS_TUNING(DECLARE_EV) } ev;
  struct { EVERSKILLS_TUNING(DECLARE_SK) } sk;
  struct { EVERENDLESS_TUNING(DECLARE_EN) } en;
  struct { JOY_TUNING(DECLARE_JOY) } joy;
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

namespace core::fightreg {

int StepsFor(float seconds) {
  return static_cast<int>(std::fabs(double(seconds) * kStepsPerSecond) + 1e-4);
}

void RestoreDefaults() {
  const Defaults& d = TheDefaults();
#define RESTORE_EV(type, n, ...) eventhings::n = d.ev.n;
#define RESTORE_SK(type, n, ...) everSkillS::n = d.sk.n;
#define RESTORE_EN(type, n, ...) everEndless::n = d.en.n;
#define RESTORE_JOY(type, n, ...) joy_Controller::n = d.joy.n;
  EVENTHINGS_TUNING(RESTORE_EV)
  EVERSKILLS_TUNING(RESTORE_SK)
  EVERENDLESS_TUNING(RESTORE_EN)
  JOY_TUNING(RESTORE_JOY)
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

}  // namespace core::fightreg
