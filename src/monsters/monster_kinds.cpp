#include "monsters/monster_kinds.h"

#include "core/registry.h"

namespace monsters {
namespace {

using enum BodyShape;
using enum MoveKind;

// Radii: about a finger's width at phone size under the fight's lens. Kind 2, the first kind a
// player meets, is a warm rose that stands out on the meadow.
constexpr MonsterKind kKinds[] = {
    // id template       anim    shape          radius colour    movement     random boss  speed                              base HP                    coin chance
    {1, "NewMonster01", "Im01", TwinBlob,      0.52f, 0x3d8bff, Chaser,      false, false, &FightRegistry::MonsterMoveSpeed01, &EndlessRegistry::blueMonHP,   &FightRegistry::dropCoin01},
    {2, "NewMonster02", "Im02", Triangle,      0.56f, 0xef476f, Chaser,      false, false, &FightRegistry::MonsterMoveSpeed02, &EndlessRegistry::greenMonHP,  &FightRegistry::dropCoin02},
    {3, "NewMonster03", "Im03", HornedDiamond, 0.54f, 0xa45cf0, Rusher,      false, false, &FightRegistry::MonsterMoveSpeed03, &EndlessRegistry::purpleMonHP, &FightRegistry::dropCoin03},
    {4, "NewMonster04", "Im04", Hexagon,       0.58f, 0xff9f1c, Chaser,      false, false, &FightRegistry::MonsterMoveSpeed04, &EndlessRegistry::MonHP04,     &FightRegistry::dropCoin04},
    {5, "NewMonster05", "Im05", Healer,        0.54f, 0xff7eb6, Chaser,      false, false, &FightRegistry::MonsterMoveSpeed05, &EndlessRegistry::MonHP05,     &FightRegistry::dropCoin05},
    {6, "NewMonster06", "Im06", BossEye,       1.20f, 0xe63946, TurningBoss, false, true,  &FightRegistry::MonsterMoveSpeed06, &EndlessRegistry::MonHP06,     &FightRegistry::dropCoin06},
    {7, "NewMonster07", "Im07", Star,          0.46f, 0xffd23f, Runner,      true,  false, &FightRegistry::MonsterMoveSpeed07, &EndlessRegistry::MonHP07,     &FightRegistry::dropCoin07},
    {8, "NewMonster08", "Im08", RoundedSquare, 0.50f, 0x2ec4b6, Runner,      true,  false, &FightRegistry::MonsterMoveSpeed08, &EndlessRegistry::MonHP08,     &FightRegistry::dropCoin08},
};

constexpr bool NumberedInOrder() {
  for (int i = 0; i < int(std::size(kKinds)); ++i)
    if (kKinds[i].id != i + 1) return false;
  return true;
}
static_assert(NumberedInOrder(), "monster kinds are numbered 1, 2, 3 ... in table order");

}  // namespace

std::span<const MonsterKind> MonsterKinds() { return kKinds; }

const MonsterKind* FindMonsterKind(int id) {
  if (id < 1 || id > int(std::size(kKinds))) return nullptr;
  return &kKinds[id - 1];
}

}  // namespace monsters
