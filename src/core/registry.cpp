/*
 * Copies the leader's position into the registry and can return the registry to its starting
 * state. The four tuning lists expand once into a snapshot struct and once into assignments, so a
 * value added to a list joins both. The snapshot has to be taken before any value changes, since
 * RestoreDefaults copies from it.
 */
#include "core/registry.h"

#include <cmath>

#include "engine/runtime.h"

// The snapshot of the defaults is taken during static initialisation, when every value still
// holds the default its list in the header gives it.
namespace {
#define DECLARE_EV(type, n, ...) type n = FightRegistry::n;
#define DECLARE_SK(type, n, ...) type n = SkillRegistry::n;
#define DECLARE_EN(type, n, ...) type n = EndlessRegistry::n;
#define DECLARE_JOY(type, n, ...) type n = StickRegistry::n;
struct Defaults {
  struct { FIGHT_REGISTRY_TUNING(DECLARE_EV) } ev;
  struct { SKILL_REGISTRY_TUNING(DECLARE_SK) } sk;
  struct { ENDLESS_REGISTRY_TUNING(DECLARE_EN) } en;
  struct { STICK_REGISTRY_TUNING(DECLARE_JOY) } joy;
};
const Defaults& TheDefaults() {
  static const Defaults d;
  return d;
}
// touch the snapshot during static initialisation, before any game code can change a value
[[maybe_unused]] const Defaults& g_taken = TheDefaults();
}  // namespace

void FightRegistry::Update() {
  // With no leader object, playerPos keeps the last position copied.
  if (eng::GameObject* p = playercq.get()) playerPos = p->transform().position();
}

namespace core::fightreg {

int StepsFor(float seconds) {
  // 3.3f times 50 is just under 165, and the added 1e-4 lifts it over before the cast truncates.
  // 0.05 s gives 2 steps.
  return static_cast<int>(std::fabs(double(seconds) * kStepsPerSecond) + 1e-4);
}

void RestoreDefaults() {
  const Defaults& d = TheDefaults();
#define RESTORE_EV(type, n, ...) FightRegistry::n = d.ev.n;
#define RESTORE_SK(type, n, ...) SkillRegistry::n = d.sk.n;
#define RESTORE_EN(type, n, ...) EndlessRegistry::n = d.en.n;
#define RESTORE_JOY(type, n, ...) StickRegistry::n = d.joy.n;
  FIGHT_REGISTRY_TUNING(RESTORE_EV)
  SKILL_REGISTRY_TUNING(RESTORE_SK)
  ENDLESS_REGISTRY_TUNING(RESTORE_EN)
  STICK_REGISTRY_TUNING(RESTORE_JOY)
  FightRegistry::playercq.reset();
  FightRegistry::UIshowGameobj.reset();
  FightRegistry::allbulletS_Object.reset();
  FightRegistry::AllmonsterS_Object.reset();
  FightRegistry::Allwalls_Object.reset();
  FightRegistry::AllotherS_Object.reset();
  FightRegistry::AllHeroS_Object.reset();
  FightRegistry::heroTranS.clear();
  FightRegistry::playerFollowpos.reset();
}

void ClearContainers() {
  // Walls and companions are not in this list, so their containers keep their children.
  for (eng::GameObject* box : {FightRegistry::allbulletS_Object.get(), FightRegistry::AllmonsterS_Object.get(),
                               FightRegistry::AllotherS_Object.get()}) {
    if (!box) continue;
    eng::Transform& t = box->transform();
    // Destruction waits for the end of the frame, so childCount and the indices hold during the
    // loop.
    for (int i = 0; i < t.childCount(); ++i) eng::Destroy(&t.GetChild(i)->gameObject());
  }
}

}  // namespace core::fightreg
