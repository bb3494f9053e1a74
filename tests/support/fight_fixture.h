// A fight scene for monster tests: the named scene with its containers, the monster templates,
// the registry at its defaults and a leader position.
#pragma once
#include <string>

#include "core/registry.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"
#include "support/headless.h"

namespace test {

class MonsterFight : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads a scene of that name holding the fight containers.
  void LoadFight(const std::string& scene);
  // A monster of a kind from its template, under the monster container, with id set.
  MonsterHealth* Spawn(int kind, eng::Vec2 at = {0, 0});
  // Copies under a container whose name starts with prefix.
  int CountUnder(const eng::Ref<eng::GameObject>& container, const std::string& prefix) const;
  int LiveMonsters() const;
};

}  // namespace test
