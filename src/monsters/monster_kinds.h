// MonsterKind: one row per monster kind, the one place that says what a kind is.
//
// The template registration, the movement set-up, the hit points outside the normal scene, the
// coin chance, the look, the level runner's templates, the editor's kind bar, the gallery and
// the content test all read this table. A monster's kind is `MonsterHealth::id`, set by its template.
// A new kind is one row here plus its look (a `BodyShape`, or a new shape in monster_looks.cpp),
// its columns in the tables (monster_hp.csv) and its registry fields.
#pragma once
#include <cstdint>
#include <span>

namespace monsters {

// The behaviour kind of MonsterMovement (`myAI`); see monster_movement.h.
enum class MoveKind : int { Chaser = 1, Rusher = 2, Still = 3, Runner = 4, TurningBoss = 6 };

// The body shapes of the monster looks (monster_looks.cpp draws each).
enum class BodyShape { TwinBlob, Triangle, HornedDiamond, Hexagon, Healer, BossEye, Star, RoundedSquare };

struct MonsterKind {
  int id;                    // MonsterHealth::id; kinds are numbered 1, 2, 3 ... in table order
  const char* templatePath;  // the template; a spawned copy is "<template>(Clone)"
  const char* animBool;      // the body animator's bool switched on once the monster is in
  // the look
  BodyShape shape;
  float radius;    // body radius at scale 1, world units
  uint32_t color;  // 0xRRGGBB
  // behaviour
  MoveKind movement;
  bool randomHeading;  // starts facing a random way
  bool boss;           // the laser boss: heavy, never frozen, its attacks
  // registry fields (core/registry.h)
  const float* speed;      // FightRegistry::MonsterMoveSpeed0k
  const int64_t* baseHP;   // EndlessRegistry: the hit points outside the normal scene
  const int* coinChance;   // FightRegistry::dropCoin0k: percent per try in the endless field
};

// Every kind, in id order.
std::span<const MonsterKind> MonsterKinds();
// The kind with that id, or none.
const MonsterKind* FindMonsterKind(int id);

}  // namespace monsters
