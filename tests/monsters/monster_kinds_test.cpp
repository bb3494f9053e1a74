// The kind table drives every monster: each row's template makes a monster of that row (its
// id, boss flag, speed, movement and body size), and a copy's kind comes from its id, not
// its name.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_templates.h"
#include "support/fight_fixture.h"

namespace {

using test::MonsterFight;
using MonsterKinds = MonsterFight;

// The first half checks what a monster has straight after the spawn, namely id, boss flag and
// collider size. The second half waits, then checks movement, speed and animation, which are set
// up later.
TEST_F(MonsterKinds, EachRowsTemplateMakesAMonsterOfThatRow) {
  LoadFight("TestArena");
  for (const monsters::MonsterKind& k : monsters::MonsterKinds()) {
    SCOPED_TRACE(k.templatePath);
    EXPECT_EQ(monsters::MonsterTemplate(k.id), k.templatePath);
    // Places the kinds 3 apart in a row, from x = -9 for kind 1 to x = 12 for kind 8, to keep them
    // clear of each other.
    MonsterHealth* m = Spawn(k.id, {float(k.id) * 3 - 12, 10});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->id, k.id);
    EXPECT_EQ(m->imBoss, k.boss);
    const auto* circle = m->GetComponent<eng::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    // The collider is a tenth smaller than the row's radius.
    EXPECT_NEAR(circle->radius, k.radius * 0.9f, 1e-5);
  }
  Seconds(0.2);
  for (MonsterHealth* m : FightRegistry::AllmonsterS_Object->GetComponentsInChildren<MonsterHealth>()) {
    const monsters::MonsterKind* k = monsters::FindMonsterKind(m->id);
    ASSERT_NE(k, nullptr);
    const MonsterMovement* move = m->GetComponent<MonsterMovement>();
    EXPECT_EQ(move->myAI, int(k->movement)) << k->templatePath;
    // The row holds a pointer to its speed, so the comparison uses the value as it stands now.
    EXPECT_EQ(move->nowSpeed, *k->speed) << k->templatePath;
    EXPECT_TRUE(m->myAnim->GetBool(k->animBool)) << k->templatePath;
  }
  EXPECT_FALSE(eng::Log::Contains("怪物名称异常"));
}

TEST_F(MonsterKinds, ACopysKindIsItsIdWhateverItsName) {
  LoadFight("FightEndless");
  MonsterHealth* m = Spawn(3);
  // The rename comes before the delayed setup has run, so a lookup by name would fail to find kind
  // 3.
  m->gameObject().name = "Renamed(Clone)";
  Seconds(0.2);
  EXPECT_TRUE(m->myAnim->GetBool("Im03"));
  EXPECT_EQ(m->GetComponent<MonsterMovement>()->myAI, int(monsters::MoveKind::Rusher));
  // Ids run from 1 to the size of the table; the values just outside at both ends give null.
  EXPECT_FALSE(monsters::FindMonsterKind(0));
  EXPECT_FALSE(monsters::FindMonsterKind(int(monsters::MonsterKinds().size()) + 1));
}

}  // namespace
