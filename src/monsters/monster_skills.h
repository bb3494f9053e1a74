// Death skills: every monster fires one when it dies. A kind-1 monster splits into two small
// kind-2 monsters 0.2 s later; other kinds leave nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "monsters/monster_part.h"
#include "monsters/monster_paths.h"

// On every monster template: the skill templates; the first is the death-skill object.
class MonsterSkills : public MonsterPart {
 public:
  // the death skill fires as the death begins
  void OnMonsterDying() override { Myskill01(); }
  std::vector<std::string> Mskill{monsters::kDeadSkillTemplate};
  // creates the death-skill object where the monster stands, told the monster's kind
  void Myskill01();
};

// The death-skill tuning.
struct DeathSkillTuning {
  static inline float delay01Skill = 0.2f;
  static inline int DeadCount = 2;
  static inline int monsID = 2;
};

// On the death-skill object: waits, fires by the dead monster's kind, removes itself.
class DeathSkill : public eng::Component {
 public:
  int id = 0;  // the kind of the monster that died
  std::vector<std::string> Mons{monsters::MonsterTemplate(1), monsters::kSplitMonsterTemplate};
  void Awake() override;
  // A kind-1 split that has not happened yet.
  bool SplitDue() const { return id == 1 && !fired_; }

 private:
  eng::Routine Fire();
  bool fired_ = false;
};
