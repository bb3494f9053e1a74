// How monsters move. A monster always moves along its own facing; each behaviour kind is a
// rule for turning plus a speed:
//   1 chaser: faces the leader exactly for its first 0.5 s, then drifts towards it
//   2 restless rusher: like 1, but rests and rushes at random (about once per 150 frames each way)
//   3 none (demonstration monsters)
//   4 straight runner: goes straight, takes a new heading towards the leader off each wall
//   6 turning boss: turns towards the leader, stands still at its default speed 0
// The frame step is frame time x MonsterAllSpeed x nowSpeed x conntSpeed x icelessSpeed x myAllSpeed.
//
// [SECTION] MonsterMovement   [SECTION] MonsterAnim   [SECTION] MonsterAttackAnim
#pragma once
#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"
#include "monsters/monster_part.h"
#include "engine/routine.h"

namespace eng {
class Animator;
}
class MonsterHealth;

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterMovement
// ---------------------------------------------------------------------------------------------
class MonsterMovement : public MonsterPart {
 public:
  // a monster whose body is off moves no more
  void OnBodySwitchedOff() override { SetEnabled(false); }
  int myAI = 1;
  float nowSpeed = 0;
  float conntSpeed = 1;
  float icelessSpeed = 1;
  float myAllSpeed = 1;
  bool canMoveMonster = false;
  bool canRotationToPlayer = true;
  bool canRotationBoss = true;
  float boosRotation = 0.05f;
  float xuanzhuansud = 0.06f;
  bool xiuxi = false;
  bool donghuaqie = false;
  eng::Ref<eng::Animator> bodyAnim;  // the body animator ("Attack", "Hit")

  // facing the leader plus a whole number of degrees in [-50, 50)
  float GetRandomJiaoDu() const;
  // the heading that points the monster's up axis at the leader
  float HeadingToLeader() const;
  // the "airwall" bounce of kind 4
  void HitWall();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  void SetUpKind();
  void Ready();
  eng::Routine StopExactFacing();
  void TurnTowardsLeader(float fraction);
  void Step(float factor = 1);
  void KeepTextUpright();
  bool setUp_ = false;
  eng::Ref<MonsterHealth> hp_;
  bool textOffsetKnown_ = false;
  eng::Vec2 textOffset_{};
};

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterAnim
// ---------------------------------------------------------------------------------------------
// Feeds the body animator with where the leader is: floats "x" and "y" (leader minus this
// object), mirroring towards the leader, and "canAttack" within myDistance. Only the body's
// look reads them: with a lookRadius, a body no camera may see this frame is not fed (nor
// posed by its look, which asks SeenThisFrame), and is fed again the frame it comes into view.
class MonsterAnim : public eng::Component {
 public:
  bool canDoAnim = true;
  float myDistance = 1.5f;
  float lookRadius = 0;  // the body look's radius; 0: fed every frame
  eng::Ref<eng::Animator> anim;
  bool mirrored = false;  // turned 180 degrees about the vertical axis
  void Update() override;
  // Whether some camera may see the body's look this frame: decided once a frame, so the
  // feed and the look agree; true without a lookRadius.
  bool SeenThisFrame();

 private:
  int64_t seenFrame_ = -1;
  bool seen_ = true;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterAttackAnim
// ---------------------------------------------------------------------------------------------
// The attack state: entered when the body animator's "Attack" turns on, it plays for
// stateTime seconds; meanwhile the monster stands (except "Monster04(Clone)"), and it moves
// again when the state is left.
class MonsterAttackAnim : public eng::Component {
 public:
  float stateTime = 0.45f;
  eng::Ref<eng::Animator> anim;
  eng::Ref<MonsterMovement> monster;
  bool inState() const { return inState_; }
  void OnStateEnter();
  void OnStateExit();
  void Update() override;

 private:
  bool inState_ = false;
  bool lastAttack_ = false;
  float left_ = 0;
};
