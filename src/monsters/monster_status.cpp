/*
 * Applies timed effects and healing to one monster. An effect typically checks its flag, then
 * starts a coroutine that raises the flag, changes the movement or animator, waits, and undoes the
 * change; damage goes through MonsterHealth::Hpless. Healing runs on two repeating timers that
 * share state with the trigger callback: contact with an aura renews timejishi1 and records the
 * healer's maximum, OnAddHPTime runs the contact out, and OnAddHP heals while it lasts.
 */
#include "monsters/monster_status.h"

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"

namespace {
// Prefers the animator the health component holds and otherwise searches the children. Callers
// must check for null.
eng::Animator* BodyAnim(eng::GameObject& g) {
  MonsterHealth* hp = g.GetComponent<MonsterHealth>();
  if (hp && hp->myAnim) return hp->myAnim.get();
  return g.GetComponentInChildren<eng::Animator>();
}
}  // namespace

void MonsterStatus::Awake() {
  Expose("OnIceAoe", std::function<void(const std::any&)>([this](const std::any& a) { OnIceAoe(eng::ArgInt(a)); }));
  Expose("OnFireAoe", std::function<void(const std::any&)>([this](const std::any& a) { OnFireAoe(eng::ArgInt(a)); }));
  Expose("OnbulletPoison",
         std::function<void(const std::any&)>([this](const std::any& a) { OnbulletPoison(eng::ArgInt(a)); }));
  Expose("OnSkill04IceBlock",
         std::function<void(const std::any&)>([this](const std::any& a) { OnSkill04IceBlock(eng::ArgInt(a)); }));
  Expose("ImOnbullet03", [this] { ImOnbullet03(); });
  Expose("OnFireAoe02", [this] { OnFireAoe02(); });
  Expose("OnAddHP", [this] { OnAddHP(); });
  Expose("OnAddHPTime", [this] { OnAddHPTime(); });
  InvokeRepeating("OnAddHP", 0.1f, FightRegistry::AddHPFrequency);
  InvokeRepeating("OnAddHPTime", 0.1f, 0.1f);
}

// ---- ice slow ----------------------------------------------------------------------------------
void MonsterStatus::OnIceAoe(int damage) {
  if (MonsterHealth* hp = GetComponent<MonsterHealth>()) hp->Hpless(damage);
  if (iminiceBullet) return;
  StartCoroutine(IceSlow());
}
// The slow is undone by dividing by the factor it multiplied with: at 0.5, icelessSpeed goes from
// 1 to 0.5 and back to 1. The factor must therefore be non-zero and stay the same during the wait.
eng::Routine MonsterStatus::IceSlow() {
  iminiceBullet = true;
  if (eng::Animator* a = BodyAnim(gameObject())) a->SetTrigger("freeze");
  if (auto* mv = GetComponent<MonsterMovement>()) mv->icelessSpeed *= SkillRegistry::playershoot02ICESpeedless;
  co_await eng::WaitForSeconds(SkillRegistry::playershoot02ICESpeedlessTime);
  if (eng::Animator* a = BodyAnim(gameObject())) a->SetBool("Hit", false);
  if (auto* mv = GetComponent<MonsterMovement>()) mv->icelessSpeed /= SkillRegistry::playershoot02ICESpeedless;
  iminiceBullet = false;
}

// ---- fire --------------------------------------------------------------------------------------
void MonsterStatus::OnFireAoe(int damage) {
  if (iminFireBullet) return;
  if (MonsterHealth* hp = GetComponent<MonsterHealth>()) hp->Hpless(damage);
  iminFireBullet = true;
  FireBlast();
  StartCoroutine(FireLock());
}
// Ignored hits do not extend the lock: of hits at 0, 0.06 and 0.12 s, the first and third count.
eng::Routine MonsterStatus::FireLock() {
  co_await eng::WaitForSeconds(0.1f);
  iminFireBullet = false;
}
// Shows the blast without damage or lock, which is all OnFireAoe02 needs. The link is tested first
// because calling an empty std::function throws.
void MonsterStatus::FireBlast() {
  if (eng::GameObject* b = eng::Instantiate(myOnFireAoe, transform().position(), 0))
    if (StatusLinks::fireBlast) StatusLinks::fireBlast(*b, gameObject());
}
void MonsterStatus::OnFireAoe02() { FireBlast(); }

// ---- poison ------------------------------------------------------------------------------------
void MonsterStatus::OnbulletPoison(int damage) { StartCoroutine(Poison(damage)); }
// Damage precedes the wait, so the first tick does not sit out bullet05attTime. Three ticks of 4
// damage make 12, and an overlapping series adds its own 12.
eng::Routine MonsterStatus::Poison(int damage) {
  for (int i = 0; i < SkillRegistry::bullet05attCount; ++i) {
    if (MonsterHealth* hp = GetComponent<MonsterHealth>()) hp->Hpless(damage);
    co_await eng::WaitForSeconds(SkillRegistry::bullet05attTime);
  }
}

// ---- ice block ---------------------------------------------------------------------------------
void MonsterStatus::OnSkill04IceBlock(int damage) {
  if (imINfreeze) return;
  StartCoroutine(Freeze(damage));
}
eng::Routine MonsterStatus::Freeze(int damage) {
  imINfreeze = true;
  MonsterHealth* hp = GetComponent<MonsterHealth>();
  MonsterMovement* mv = GetComponent<MonsterMovement>();
  // A monster without a health component counts as no boss and is frozen. A boss skips the wait,
  // so its flag goes up and down in one pass.
  if (!(hp && hp->imBoss)) {
    if (mv) mv->canMoveMonster = false;
    if (eng::GameObject* ice = eng::Instantiate(myOnIceAoe, transform().position(), 0))
      if (StatusLinks::iceBlock) StatusLinks::iceBlock(*ice);
    auto* rb = GetComponent<eng::Rigidbody2D>();
    if (rb) rb->constraints = eng::RigidbodyConstraints2D::FreezeAll;
    // A second brake beside canMoveMonster: if something else reopens that, such as the end of an
    // attack state, Step still covers a hundredth of the distance.
    if (mv) mv->myAllSpeed = 0.01f;
    co_await eng::WaitForSeconds(SkillRegistry::icebergTime);
    if (rb) rb->constraints = eng::RigidbodyConstraints2D::None;
  }
  // Looked up again after the wait instead of reusing the earlier pointers. A frozen monster takes
  // its damage here, at the thaw.
  if ((hp = GetComponent<MonsterHealth>())) hp->Hpless(damage);
  if ((mv = GetComponent<MonsterMovement>())) {
    mv->myAllSpeed = 1;
    mv->canMoveMonster = true;
  }
  imINfreeze = false;
}

// ---- lightning mark ----------------------------------------------------------------------------
void MonsterStatus::ImOnbullet03() {
  imonbu03 = true;
  // The 0.5 s runs from the first hit: a second hit at 0.4 s does not prolong the mark.
  if (!lightningTimer) StartCoroutine(LightningMark());
}
eng::Routine MonsterStatus::LightningMark() {
  lightningTimer = true;
  co_await eng::WaitForSeconds(0.5f);
  imonbu03 = false;
  lightningTimer = false;
}

// ---- healing -----------------------------------------------------------------------------------
void MonsterStatus::OnTriggerStay2D(eng::Collider2D& other) {
  if (!other.CompareTag("AddHPmon")) return;
  // the aura of another monster, not this monster's own
  if (other.gameObject().transform().IsChildOf(&transform())) return;
  imInAddHP = true;
  // The aura is a child object, so the healer's health sits on its parent. Without one, hpTarget
  // is 0 and the aura's heal is capped accordingly.
  eng::Transform* parent = other.gameObject().transform().parent();
  MonsterHealth* healer = parent ? parent->gameObject().GetComponent<MonsterHealth>() : nullptr;
  hpTarget = healer ? healer->MaxmyHP : 0;
  timejishi1 = 0.5f;
}

// Each contact refills 0.5, which takes about five ticks to run down; the flag falls on a
// following tick that finds nothing left.
void MonsterStatus::OnAddHPTime() {
  if (timejishi1 > 0) {
    timejishi1 -= 0.1f;
  } else {
    timejishi1 = 0;
    imInAddHP = false;
  }
}

// Self-healing wins over an aura. Divisions are whole: a maximum of 100 self-heals 5, while in the
// aura of a healer with 200 it gets min(20, 10) = 10. A maximum below 5 would round to 0 in an
// aura, so it gets 1.
int64_t MonsterStatus::HealAmount(bool selfHealer, bool inAura, int64_t maxHP, int64_t healerMaxHP) {
  if (selfHealer) return maxHP / 20;
  if (!inAura) return 0;
  if (maxHP / 5 == 0) return 1;
  return std::min(maxHP / 5, healerMaxHP / 20);
}

void MonsterStatus::OnAddHP() {
  MonsterHealth* hp = GetComponent<MonsterHealth>();
  if (!hp || hp->Imdead || hp->myHP == hp->MaxmyHP) return;
  const bool self = gameObject().name == "NewMonster05(Clone)";
  if (!self && !imInAddHP) return;
  ShowHeal();
  int64_t v = hp->myHP + HealAmount(self, imInAddHP, hp->MaxmyHP, hpTarget);
  // At 95 of 100, a heal of 10 ends at 100.
  if (v > hp->MaxmyHP) v = hp->MaxmyHP;
  if (v < 1) v = 0;
  hp->myHP = v;
  hp->ShowHP();
}

void MonsterStatus::ShowHeal() {
  eng::Transform* parent = FightRegistry::AllotherS_Object ? &FightRegistry::AllotherS_Object->transform() : nullptr;
  // the effect sticks to this monster for 1.5 s and goes when the monster does
  if (eng::GameObject* e = eng::Instantiate(addHeal, transform().position(), 0, parent)) {
    if (StatusLinks::healEffect) StatusLinks::healEffect(*e, gameObject());
    eng::Destroy(e, 1.5f);
  }
}
