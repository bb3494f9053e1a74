/*
 * Moves a monster along its own facing and feeds the animator on its body. Start takes speed and
 * behaviour from the monster's kind, and Ready opens canMoveMonster 0.1 s later; until then the
 * movement's Update returns at once. From there Update turns the monster by its myAI rule and Step
 * moves it. The "Attack" flag links the classes: behaviour 2 raises it, and MonsterAttackAnim can
 * close canMoveMonster while its state lasts. Turning, mirroring and attack range share
 * FightRegistry::playerPos as their target.
 */
#include "monsters/monster_movement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/time.h"
#include "monsters/monster_body.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterMovement
// ---------------------------------------------------------------------------------------------
void MonsterMovement::Awake() { Expose("Ready", [this] { Ready(); }); }

void MonsterMovement::Start() {
  SetUpKind();
  Invoke("Ready", 0.1f);
  StartCoroutine(StopExactFacing());
}

// Runs once, guarded by setUp_. A kind without a table row falls back to the object's name and
// draws a speed between base / 1.3 and base * 1.3, so a base of 1.3 gives 1.0 to 1.69. The
// imYanshi check comes last so that Still beats whatever the row chose.
void MonsterMovement::SetUpKind() {
  if (setUp_) return;
  setUp_ = true;
  canRotationBoss = true;
  const std::string& name = gameObject().name;
  const MonsterHealth* hp = GetComponent<MonsterHealth>();
  if (const monsters::MonsterKind* k = monsters::FindMonsterKind(hp ? hp->id : 0)) {
    nowSpeed = *k->speed;
    myAI = int(k->movement);
    if (k->randomHeading) transform().SetRotation(GetRandomJiaoDu());
  } else {
    if (name == "Monster03(Clone)") {
      nowSpeed = eng::Random::Range(FightRegistry::MonsterMoveSpeed03 / 1.3f, FightRegistry::MonsterMoveSpeed03 * 1.3f);
    } else if (name == "Monster04(Clone)") {
      nowSpeed = eng::Random::Range(FightRegistry::MonsterMoveSpeed04 / 1.3f, FightRegistry::MonsterMoveSpeed04 * 1.3f);
    } else {
      eng::Log::Info("怪物名称异常" + name);
    }
  }
  if (hp && hp->imYanshi) myAI = int(monsters::MoveKind::Still);
}

void MonsterMovement::Ready() {
  canMoveMonster = true;
  transform().SetRotation(0);
  KeepTextUpright();
}

eng::Routine MonsterMovement::StopExactFacing() {
  co_await eng::WaitForSeconds(0.5f);
  canRotationToPlayer = false;
}

// Measured from (0, 1), the direction up() has at rotation 0, so Step heads for the leader once
// this angle is set.
float MonsterMovement::HeadingToLeader() const {
  eng::Vec2 to = FightRegistry::playerPos - transform().position();
  return eng::Vec2::SignedAngle({0, 1}, to);
}

float MonsterMovement::GetRandomJiaoDu() const { return HeadingToLeader() + float(eng::Random::Range(-50, 50)); }

void MonsterMovement::TurnTowardsLeader(float fraction) {
  float cur = transform().rotation();
  transform().SetRotation(cur + eng::Mathf::DeltaAngle(cur, HeadingToLeader()) * eng::Mathf::Clamp01(fraction));
  KeepTextUpright();
}

// The text turns with its parent, so this must follow a change of the monster's rotation. The
// offset is scaled by hand: (0, -0.7) at scale 0.75 puts the text 0.525 below the centre.
void MonsterMovement::KeepTextUpright() {
  if (!hp_) hp_ = GetComponent<MonsterHealth>();
  eng::GameObject* t = hp_ ? monsters::TextObject(hp_->hpText()) : nullptr;
  if (!t) return;
  // upright, and below the monster on screen whichever way it faces
  if (!textOffsetKnown_) {
    // Read before the first reposition below; afterwards the local position depends on the
    // monster's rotation and is no longer the layout offset.
    textOffset_ = t->transform().localPosition();
    textOffsetKnown_ = true;
  }
  t->transform().SetRotation(0);
  t->transform().SetPosition(transform().position() + textOffset_ * transform().lossyScale().x);
}

void MonsterMovement::Step(float factor) {
  float d = eng::Time::deltaTime * FightRegistry::MonsterAllSpeed * nowSpeed * conntSpeed * icelessSpeed * myAllSpeed * factor;
  transform().SetPosition(transform().position() + transform().up() * d);
}

void MonsterMovement::Update() {
  if (!canMoveMonster) return;
  // Once the exact phase is over, the draw from 1, 2 and 3 lets about one frame in three turn.
  auto turnAsChaser = [this] {
    if (canRotationToPlayer) {
      transform().SetRotation(HeadingToLeader());
      KeepTextUpright();
    } else if (eng::Random::Range(1, 4) == 3) {
      TurnTowardsLeader(xuanzhuansud);
    }
  };
  switch (myAI) {
    case 1:
      turnAsChaser();
      Step();
      break;
    case 2: {
      turnAsChaser();
      // xiuxi starts false, so the monster begins with a rush. The else-if allows one switch per
      // frame.
      if (xiuxi && eng::Random::Range(0, 150) == 50) {
        xiuxi = false;
      } else if (!xiuxi && eng::Random::Range(0, 150) == 100) {
        xiuxi = true;
      }
      if (xiuxi) {
        donghuaqie = false;
        monsters::SetAnimBool(bodyAnim, "Attack", false);
        Step();
        xuanzhuansud = 0.06f;
      } else {
        Step(FightRegistry::Monaddspeed);
        xuanzhuansud = 0.12f;
        // donghuaqie lets each rush ask for the attack once. If "Hit" is on at that moment, the
        // request is dropped for the whole rush.
        if (!donghuaqie) {
          donghuaqie = true;
          if (!monsters::GetAnimBool(bodyAnim, "Hit")) monsters::SetAnimBool(bodyAnim, "Attack", true);
        }
      }
      break;
    }
    case 3: break;
    case 4: Step(); break;
    case 6:
      if (canRotationBoss) TurnTowardsLeader(boosRotation);
      Step();
      break;
    default: eng::Log::Info(gameObject().name + "怪物ai异常"); break;
  }
}

void MonsterMovement::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (c.gameObject && c.gameObject->CompareTag("airwall")) HitWall();
}

// With the leader at 30 degrees, the new heading falls between -20 and 79.
void MonsterMovement::HitWall() {
  if (myAI != 4) return;
  transform().SetRotation(GetRandomJiaoDu());
  KeepTextUpright();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterAnim
// ---------------------------------------------------------------------------------------------
bool MonsterAnim::SeenThisFrame() {
  if (lookRadius <= 0) return true;
  if (seenFrame_ != eng::Time::frameCount) {
    seenFrame_ = eng::Time::frameCount;
    // the look reaches about twice the radius out (the boss's glow); a camera following the
    // leader moves a little before the frame is drawn
    const eng::Vec2 s = transform().lossyScale();
    const float reach = lookRadius * 2 * std::max(std::fabs(s.x), std::fabs(s.y)) + 1.f;
    seen_ = eng::Camera::AnySees(transform().position(), reach, gameObject().layer);
  }
  return seen_;
}

void MonsterAnim::Update() {
  if (!SeenThisFrame()) return;
  eng::Vec2 here = transform().position();
  if (canDoAnim) {
    // measured from the object's place in the world, so a body below the monster's root
    // mirrors by where the monster really stands
    eng::Vec2 d = FightRegistry::playerPos - here;
    monsters::SetAnimFloat(anim, "x", d.x);
    monsters::SetAnimFloat(anim, "y", d.y);
    mirrored = d.x < 0;
  }
  monsters::SetAnimBool(anim, "canAttack", eng::Vec2::Distance(here, FightRegistry::playerPos) < myDistance);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterAttackAnim
// ---------------------------------------------------------------------------------------------
void MonsterAttackAnim::OnStateEnter() {
  inState_ = true;
  if (eng::Animator* a = anim.get()) a->Play("Attack");
  left_ = stateTime;
  if (monster && monster->gameObject().name != "Monster04(Clone)") monster->canMoveMonster = false;
}

void MonsterAttackAnim::OnStateExit() {
  inState_ = false;
  if (eng::Animator* a = anim.get()) a->Play("Run");
  if (monster) monster->canMoveMonster = true;
}

void MonsterAttackAnim::Update() {
  bool attack = monsters::GetAnimBool(anim, "Attack");
  // Entering needs "Attack" to change from off to on, so a flag held on past stateTime does not
  // restart the state. The entry frame takes no time off left_.
  if (attack && !lastAttack_ && !inState_) {
    OnStateEnter();
  } else if (inState_) {
    left_ -= eng::Time::deltaTime;
    if (left_ <= 0 || !attack) OnStateExit();
  }
  lastAttack_ = attack;
}
