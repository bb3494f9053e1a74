/*
 * Turns a monster's death into a short-lived skill object that acts after a delay and then removes
 * itself. Myskill01 writes the dead monster's kind into the object after creating it, and Fire
 * reads that kind only after its wait.
 */
#include "monsters/monster_skills.h"

#include "core/registry.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"

void monSkill_controller::Myskill01() {
  if (Mskill.empty()) return;
  eng::GameObject* container = eventhings::AllotherS_Object.get();
  eng::GameObject* skill =
      eng::Instantiate(Mskill.front(), transform().position(), 0, container ? &container->transform() : nullptr);
  if (!skill) return;
  if (auto* s = skill->GetComponent<MonSkill01>())
    if (auto* hp = GetComponent<MonHP>()) s->id = hp->id;
}

void MonSkill01::Awake() { StartCoroutine(Fire()); }

eng::Routine MonSkill01::Fire() {
  co_await eng::WaitForSeconds(MonSkill::delay01Skill);
  fired_ = true;
  if (id == 1 && Mons.size() >= 2) {
    eng::GameObject* container = eventhings::AllmonsterS_Object.get();
    // Mons[1] is the split template, hence the size test above. The copies get monsID 2, so their
    // own deaths don't split again.
    for (int i = 0; i < MonSkill::DeadCount; ++i) {
      eng::GameObject* m =
          eng::Instantiate(Mons[1], transform().position(), 0, container ? &container->transform() : nullptr);
      if (!m) continue;
      if (auto* hp = m->GetComponent<MonHP>()) hp->id = MonSkill::monsID;
    }
  } else if (id == 0) {
    eng::Log::Error("生命周期异常" + gameObject().name);
  }
  eng::Destroy(gameObject());
}
