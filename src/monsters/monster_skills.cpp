/*
 * Spawns an object at a monster's death that waits and then, for kind 1, leaves small monsters
 * behind. Myskill01 creates it and hands it the dead monster's kind; Awake starts Fire, which acts
 * on that kind and destroys the object.
 */
#include "monsters/monster_skills.h"

#include "core/registry.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"

void MonsterSkills::Myskill01() {
  if (Mskill.empty()) return;
  eng::GameObject* container = FightRegistry::AllotherS_Object.get();
  eng::GameObject* skill =
      eng::Instantiate(Mskill.front(), transform().position(), 0, container ? &container->transform() : nullptr);
  if (!skill) return;
  // Fire reads id after its wait, so setting it once Instantiate has returned is still in time.
  if (auto* s = skill->GetComponent<DeathSkill>())
    if (auto* hp = GetComponent<MonsterHealth>()) s->id = hp->id;
}

void DeathSkill::Awake() { StartCoroutine(Fire()); }

eng::Routine DeathSkill::Fire() {
  co_await eng::WaitForSeconds(DeathSkillTuning::delay01Skill);
  // Set before the spawning, so SplitDue stops reporting a split even if no monster gets created.
  fired_ = true;
  if (id == 1 && Mons.size() >= 2) {
    eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
    for (int i = 0; i < DeathSkillTuning::DeadCount; ++i) {
      eng::GameObject* m =
          eng::Instantiate(Mons[1], transform().position(), 0, container ? &container->transform() : nullptr);
      if (!m) continue;
      if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = DeathSkillTuning::monsID;
    }
  } else if (id == 0) {
    eng::Log::Error("生命周期异常" + gameObject().name);
  }
  eng::Destroy(gameObject());
}
