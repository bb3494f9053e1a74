/*
 * Reads a kind's template path from its FindMonsterKind row, guarding a null row.
 */
#include "monsters/monster_paths.h"

#include "monsters/monster_kinds.h"

namespace monsters {

std::string MonsterTemplate(int kind) {
  const MonsterKind* k = FindMonsterKind(kind);
  return k ? k->templatePath : "";
}

}  // namespace monsters
