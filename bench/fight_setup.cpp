#include "fight_setup.h"

#include <optional>
#include <string>

#include "core/fight_tables.h"
#include "core/registry.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "levels/normal_game_level.h"

namespace bench {

void EnsureWeaponTable() {
  FightTables::LoadDefaultTables();
  if (!FightTables::ReadBBAttackDictionary.empty()) return;
  std::string t = "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
  for (int k = 1; k <= 15; ++k)
    for (int l = 0; l <= 3; ++l)
      t += std::to_string(k) + ",w," + std::to_string(l) + "," + std::to_string(20 + 10 * l) + ",0.6,3,100,2\n";
  FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, t);
}

void LoadFreshFight() {
  eng::ResetWorld();
  eng::Prefs::OpenInMemory();
  eng::Prefs::SetString("BUG_DATA_LIST", "[]");
  eng::Random::InitState(7);
  EnsureWeaponTable();
  eng::SceneManager::LoadScene("FightNormal");
}

void RunUntilInTheLevel() {
  for (int f = 0; f < 60 * 3 && !(NormalGameLevel::_NormalGameLevel && NormalGameLevel::_NormalGameLevel->InTheLevel); ++f)
    eng::RunFrame(1.f / 60.f);
}

void AddCompanions(int count) {
  eng::Transform* heroes = FightRegistry::AllHeroS_Object ? &FightRegistry::AllHeroS_Object->transform() : nullptr;
  for (int i = int(FightRegistry::heroTranS.size()); i < count; ++i) {
    eng::Vec2 at = eng::Rotate({0, 2.5f + 0.15f * float(i % 5)}, 360.f * float(i) / float(count));
    if (eng::GameObject* c = eng::Instantiate(fight::companions::kHeroTemplate, at, 0, heroes))
      if (auto* hc = c->GetComponent<CompanionController>()) {
        hc->heroID = i % 15 + 1;
        hc->heroLv = i % 3 + 1;
      }
  }
}

}  // namespace bench
