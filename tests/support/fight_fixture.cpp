/*
 * Builds a bare fight for monster tests. SetUp resets the shared fight state, registers the
 * monster templates and four scenes that hold only the three containers, then loads one. Spawn
 * hangs monsters under the monster container, and the counting helpers walk the children of such
 * containers, leaving out objects already marked for destruction.
 */
#include "support/fight_fixture.h"

#include "core/fight_tables.h"
#include "monsters/mode_links.h"
#include "monsters/monster_templates.h"

namespace test {

void MonsterFight::SetUp() {
  Headless::SetUp();
  core::fightreg::RestoreDefaults();
  FightTables::ClearTables();
  monsters::RegisterMonsterTemplates();
  monsters::EndlessLink::level = nullptr;
  monsters::EndlessLink::countMonster = nullptr;
  MonsterHealth::deathsThisRun = 0;
  for (const char* name : {"FightNormal", "FightEndless", "EditScene", "TestArena"}) {
    eng::SceneManager::Register(name, [] {
      // Spawn and the counts reach the containers through these registry entries, so a scene must
      // have set them before a monster is spawned.
      FightRegistry::AllmonsterS_Object = eng::CreateGameObject("AllmonsterS");
      FightRegistry::AllotherS_Object = eng::CreateGameObject("AllotherS");
      FightRegistry::allbulletS_Object = eng::CreateGameObject("AllbulletS");
    });
  }
  LoadFight("FightNormal");
}

void MonsterFight::TearDown() {
  monsters::EndlessLink::level = nullptr;
  monsters::EndlessLink::countMonster = nullptr;
  core::fightreg::RestoreDefaults();
  Headless::TearDown();
}

void MonsterFight::LoadFight(const std::string& scene) { eng::SceneManager::LoadScene(scene); }

MonsterHealth* MonsterFight::Spawn(int kind, eng::Vec2 at) {
  eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0,
                                        &FightRegistry::AllmonsterS_Object->transform());
  // An object that was not made gives null; one that was must carry a MonsterHealth, which is used
  // at once.
  if (!m) return nullptr;
  MonsterHealth* hp = m->GetComponent<MonsterHealth>();
  hp->id = kind;
  return hp;
}

int MonsterFight::CountUnder(const eng::Ref<eng::GameObject>& container, const std::string& prefix) const {
  if (!container) return 0;
  int n = 0;
  // rfind with position 0 matches only at the start of the name: "Bug" counts "Bug2" but not
  // "BigBug". An empty prefix counts every child not being destroyed.
  for (eng::Transform* c : container->transform().children())
    if (!c->gameObject().destroyPending() && c->gameObject().name.rfind(prefix, 0) == 0) ++n;
  return n;
}

// A monster flagged Imdead is not counted even while its object is still in the scene.
int MonsterFight::LiveMonsters() const {
  int n = 0;
  if (!FightRegistry::AllmonsterS_Object) return 0;
  for (eng::Transform* c : FightRegistry::AllmonsterS_Object->transform().children())
    if (auto* hp = c->gameObject().GetComponent<MonsterHealth>(); hp && !hp->Imdead && !c->gameObject().destroyPending()) ++n;
  return n;
}

}  // namespace test
