/*
 * Runs weapon objects whose effect outlasts a single hit. The spawner fills in level and owner
 * right after Instantiate, and Start, Update and the trigger callbacks read them later, so those
 * fields must be set first. Contacts end in MonsterHealth::Hpless with damage looked up in
 * FightTables by weapon kind and level, and a HitList stands in between where a repeated contact
 * must not count. Lightning is a linked chain in which each node grants its son leave to strike
 * and withdraws it again. The merge shot passes its level to an area that gathers monsters and
 * replaces them with one.
 */
#include "fight/special_bullets.h"

#include <algorithm>

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "core/fight_tables.h"
#include "fight/bullet_helpers.h"
#include "core/weapon_sound.h"
#include "monsters/monster_body.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_status.h"

bool HitList::Add(eng::GameObject& m) {
  if (Contains(m)) return false;
  list_.push_back(&m);
  return true;
}
bool HitList::Contains(const eng::GameObject& m) const {
  // Compares object identity, so two monsters of the same kind count as different entries.
  return std::any_of(list_.begin(), list_.end(), [&](const eng::Ref<eng::GameObject>& r) { return r.get() == &m; });
}

namespace {
eng::Transform* MonsterContainer() {
  return FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr;
}
void Face(eng::Transform& t, eng::Vec2 to) { t.SetRotation(eng::DirToHeading(to - t.position())); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] chain lightning
// ---------------------------------------------------------------------------------------------
void LightningNode::Start() {
  // The first node takes the chain length from the table and each son gets one less. An attCount
  // of 3 gives nodes holding 3, 2, 1 and 0, four in all, and the one with 0 spawns nothing.
  if (imFirst) ejectionNum = FightTables::GetBBAttack(4, myLevel).attCount;
  if (ejectionNum > 0) {
    if (eng::GameObject* n = eng::Instantiate(nodeTemplate, transform().position(), 0, fight::bullets::Container())) {
      auto* son = n->GetComponent<LightningNode>();
      if (son) {
        // These must be set before the son's own Start, which decides from ejectionNum whether the
        // chain goes on.
        son->ejectionNum = ejectionNum - 1;
        son->myLevel = myLevel;
        son->myFather = &gameObject();
      }
      mySon03Node = n;
    }
  }
}

void LightningNode::OnTriggerStay2D(eng::Collider2D& other) {
  // The first node gets its target from the shooter. Any other node keeps the first suitable
  // monster it touches, even before it has leave to strike.
  if (imFirst || target) return;
  MonsterHealth* m = other.gameObject().GetComponent<MonsterHealth>();
  if (!m) return;
  auto* s = m->GetComponent<MonsterStatus>();
  // A monster already flagged by imonbu03 is passed over, while one without a MonsterStatus is
  // accepted.
  if (s && s->imonbu03) return;
  target = &m->gameObject();
}

void LightningNode::Update() {
  // Losing the father dissolves the chain link by link, because each son finds its own father gone
  // in turn.
  if (!myFather) {
    eng::Destroy(&gameObject());
    return;
  }
  // Both are needed: a target alone leaves the node waiting at its father until HandOver, or the
  // shooter for the first node, sets imCanAtt.
  if (target && imCanAtt) {
    transform().SetPosition(target->transform().position());
    if (!myLightbullet) {
      if (eng::GameObject* b = eng::Instantiate(boltTemplate, transform().position(), 0, fight::bullets::Container()))
        if (auto* bolt = b->GetComponent<LightningBolt>()) {
          bolt->Myshooter = &gameObject();
          // The bolt runs backwards, from this node to its father, and is made once and then
          // reused.
          bolt->target = myFather;
          myLightbullet = b;
        }
    }
    if (myLightbullet && target && myFather)
      if (auto* bolt = myLightbullet->GetComponent<LightningBolt>()) bolt->canAttackAndAnim = true;
    if (!attackEd) StartCoroutine(Strike());
    // Started on each striking frame, so a son that dropped imCanAtt for want of a target is
    // offered it again.
    StartCoroutine(HandOver());
  } else {
    // Going idle spreads down the chain: clearing the son's target sends the son into this same
    // branch, where it clears the next one.
    imCanAtt = false;
    if (mySon03Node)
      if (auto* son = mySon03Node->GetComponent<LightningNode>()) son->target.reset();
    transform().SetPosition(myFather->transform().position());
    BoltOff();
  }
}

void LightningNode::BoltOff() {
  if (!myLightbullet) return;
  // The bolt is hidden rather than destroyed, so the next strike can show it again.
  myLightbullet->transform().SetLocalScale({0, 0});
  if (auto* bolt = myLightbullet->GetComponent<LightningBolt>()) bolt->canAttackAndAnim = false;
}

eng::Routine LightningNode::Strike() {
  // Raised before the wait so that Update starts no second strike until attSpeed has passed.
  attackEd = true;
  const WeaponLevelStats w = FightTables::GetBBAttack(4, myLevel);
  core::weaponsound::Play(gameObject(), 3);
  if (target) {
    // A separate reference is kept and tested again after Hpless, since the hit may remove the
    // monster or change target.
    eng::Ref<eng::GameObject> t = target;
    if (MonsterHealth* m = t->GetComponent<MonsterHealth>()) m->Hpless(w.attPoint);
    if (t)
      if (auto* s = t->GetComponent<MonsterStatus>()) s->ImOnbullet03();
    if (t)
      if (auto* sk = t->GetComponentInChildren<eng::SkeletonAnimation>()) sk->SetAnimation(0, "lightning_blast", false);
  }
  co_await eng::WaitForSeconds(w.attSpeed);
  attackEd = false;
}

eng::Routine LightningNode::HandOver() {
  if (!mySon03Node) co_return;
  // The short delay makes the links light up one after another; with three sons the last gets its
  // leave at least 0.06 s after the first node strikes.
  co_await eng::WaitForSeconds(0.02f);
  if (mySon03Node)
    if (auto* son = mySon03Node->GetComponent<LightningNode>()) son->imCanAtt = true;
}

void LightningBolt::LateUpdate() {
  // Zero scale is the default for each frame, so the bolt vanishes as soon as it is switched off
  // or its target is gone.
  transform().SetLocalScale({0, 0});
  if (!canAttackAndAnim || !target) return;
  if (Myshooter) transform().SetPosition(Myshooter->transform().position());
  eng::Vec2 to = target->transform().position();
  Face(transform(), to);
  // Length follows the gap between the ends: a distance of 5 gives a y scale of 2.6. Position must
  // be set before this and before Face, as both measure from it.
  transform().SetLocalScale({1, 0.52f * eng::Vec2::Distance(transform().position(), to)});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] balls, burst, ray
// ---------------------------------------------------------------------------------------------
void BallBullet::Awake() {
  Expose("Follow", [this] {
    // The owner has to be set before the first call at 0.05 s, or the ball destroys itself then.
    if (!baba) eng::Destroy(&gameObject());
    else transform().SetPosition(baba->transform().position());
  });
  Expose("ClearHits", [this] { monss.Clear(); });
  InvokeRepeating("Follow", 0.05f, 0.03f);
  // The list empties at 0.05 s, 0.65 s and so on. A monster entering at 0.60 s and again at 0.70 s
  // is hurt twice, but two entries between clears hurt it once.
  InvokeRepeating("ClearHits", 0.05f, 0.6f);
}
// With the default f of 10 a full turn takes 36 fixed steps.
void BallBullet::FixedUpdate() { transform().Rotate(f); }
void BallBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(FightTables::GetBBAttack(9, babalevel).attPoint);
}

void BurstBullet::Start() {
  eng::Destroy(&gameObject(), 0.75f);
  StartCoroutine(ColliderOff());
}
eng::Routine BurstBullet::ColliderOff() {
  // Damage is possible for the first 0.3 s only; the rest of the 0.75 s just shows the effect. The
  // hit list is not cleared, so a monster suffers one hit per burst.
  co_await eng::WaitForSeconds(0.3f);
  if (auto* c = GetComponent<eng::CircleCollider2D>()) c->SetEnabled(false);
}
void BurstBullet::Update() {
  if (baba) transform().SetPosition(baba->transform().position());
}
void BurstBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(FightTables::GetBBAttack(10, myLevel).attPoint);
}

void RayBullet::Start() {
  eng::Destroy(&gameObject(), SkillRegistry::bulletdeadTime);
  StartCoroutine(Window());
}
eng::Routine RayBullet::Window() {
  auto* box = GetComponent<eng::BoxCollider2D>();
  // The box is switched on at 0.1 s and off at 0.55 s.
  co_await eng::WaitForSeconds(0.1f);
  if (box) box->SetEnabled(true);
  co_await eng::WaitForSeconds(0.45f);
  if (box) box->SetEnabled(false);
}
void RayBullet::Update() {
  if (fatherTran) transform().SetPosition(fatherTran->transform().position());
}
void RayBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  // There is no hit list here, so a monster that leaves and enters again while the box is on is
  // hit again.
  if (MonsterHealth* m = fight::bullets::MonsterOf(other)) m->Hpless(FightTables::GetBBAttack(11, level).attPoint);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] merge shot
// ---------------------------------------------------------------------------------------------
void MergeShot::Start() { eng::Destroy(&gameObject(), 4.2f); }
void MergeShot::Update() { fight::bullets::Forward(transform(), SkillRegistry::playerbulletSpeed12); }
void MergeShot::OnTriggerEnter2D(eng::Collider2D& other) {
  if (spent_) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  // Stops another contact from spawning a second area before the shot is actually gone.
  spent_ = true;
  if (eng::GameObject* a = eng::Instantiate(hit12, transform().position(), 0, fight::bullets::Container()))
    if (auto* h = a->GetComponent<MergeArea>()) {
      h->level = level;
      h->imNotyanshi = imNotYanshi;
    }
  eng::Destroy(&gameObject());
}

int64_t MergeArea::MergedHP(int64_t gathered, int attPointPercent) {
  // Gathered 201 at 50 percent gives 100. A result of 9999000 stands, while 9999001 becomes
  // 9567540.
  int64_t h = int64_t(double(gathered) * (double(attPointPercent) / 100.0));
  if (h >= 9999001) h = 9567540;
  if (h <= 0) h = 1;
  return h;
}

void MergeArea::Start() {
  eng::Destroy(&gameObject(), 2.f);
  // The table's aoe is a percentage of the template's size, so 150 gives 1.5 times.
  transform().SetLocalScale(transform().localScale() * (FightTables::GetBBAttack(12, level).aoe / 100.f));
  StartCoroutine(Merge());
}

void MergeArea::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  // Monsters with other ids stay in monss but are neither frozen nor counted.
  if (m->id < 1 || m->id > 3) return;
  if (eng::GameObject* lock = eng::Instantiate(suoding, m->transform().position(), 0, fight::bullets::Container()))
    if (auto* s = lock->GetComponent<MergeLockMarker>()) s->father = &m->gameObject();
  // The monster is held in place and its body colliders go off until Merge ends it; its hit points
  // are added as they stand at this moment.
  if (auto* mv = m->GetComponent<MonsterMovement>()) mv->myAllSpeed = 0;
  monsters::SetBodyColliders(m->gameObject(), false);
  allHP += m->myHP;
  mons.push_back(&m->gameObject());
}

eng::Routine MergeArea::Merge() {
  co_await eng::WaitForSeconds(0.9f);
  // Closing the collider fixes allHP and mons before the new monster is made from them.
  if (auto* c = GetComponent<eng::CircleCollider2D>()) c->SetEnabled(false);
  if (allHP > 0) {
    if (eng::GameObject* g = eng::Instantiate(mon2, transform().position(), 0, MonsterContainer())) {
      g->transform().SetLocalScale({1.4f, 1.4f});
      if (auto* hp = g->GetComponent<MonsterHealth>()) {
        hp->id = 2;
        hp->imRonghe = true;
        hp->imYanshi = !imNotyanshi;
        // For this weapon attPoint is the percentage of hit points kept, not damage.
        hp->MaxmyHP = hp->myHP = MergedHP(allHP, FightTables::GetBBAttack(12, level).attPoint);
      }
    }
  }
  // The gathered monsters go 0.1 s after the new one appears, about 1 s into the area's 2 s life.
  co_await eng::WaitForSeconds(0.1f);
  for (auto& r : mons)
    if (r)
      if (MonsterHealth* m = r->GetComponent<MonsterHealth>()) m->ImGOtoDead();
}

void MergeLockMarker::LateUpdate() {
  if (!father) {
    eng::Destroy(&gameObject());
    return;
  }
  transform().SetPosition(father->transform().position());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] wave
// ---------------------------------------------------------------------------------------------
void WaveBullet::Start() {
  eng::Destroy(&gameObject(), 1.2f);
  StartCoroutine(MakeWaves());
}
eng::Routine WaveBullet::MakeWaves() {
  for (int i = 0; i < 4; ++i) {
    // Four hits start at 0, 0.2, 0.4 and 0.6 s. As children they move with the wave, and as each
    // has its own hit list one monster can be struck by all four.
    if (eng::GameObject* w = eng::Instantiate(myCollier2d, transform().position(), transform().rotation(), &transform()))
      if (auto* h = w->GetComponent<WaveHit>()) {
        h->mylevel = level;
        h->fatherTran = fatherTran;
      }
    if (i < 3) co_await eng::WaitForSeconds(0.2f);
  }
}
void WaveBullet::Update() {
  if (fatherTran) transform().SetPosition(fatherTran->transform().position());
}

void WaveHit::Update() {
  eng::Vec2 lp = transform().localPosition();
  // Moves out 0.135 per frame: from 0 it takes 26 frames to pass 3.42. It is then pinned at 3.43,
  // which keeps it in the other branch, and tosi schedules the removal once.
  if (lp.y <= 3.42f) {
    transform().SetLocalPosition({lp.x, lp.y + 0.135f});
  } else {
    transform().SetLocalPosition({0, 3.43f});
    if (!tosi) {
      tosi = true;
      eng::Destroy(&gameObject(), 0.15f);
    }
  }
  eng::Vec2 s = transform().localScale();
  if (s.x <= 3) transform().SetLocalScale({s.x + 0.06f, s.y});
  else transform().SetLocalScale({3.1f, 1.3f});
}
void WaveHit::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(FightTables::GetBBAttack(13, mylevel).attPoint);
  // A boss takes the damage but is not pushed.
  if (!m || m->imBoss) return;
  eng::Vec2 from = fatherTran ? fatherTran->transform().position() : transform().position();
  // The push runs on the monster, so it can go on after this short-lived hit object is gone.
  m->StartCoroutine(fight::bullets::PushAway(&m->gameObject(), from, 6, 0.07f, 0.004f));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] zones
// ---------------------------------------------------------------------------------------------
void ZoneBullet::Start() {
  eng::Destroy(&gameObject(), 1.5f);
  const float aoe = FightTables::GetBBAttack(14, level).aoe / 100.f;
  if (transform().childCount() > 0) transform().GetChild(0)->SetLocalScale(aoe);
  if (auto* c = GetComponent<eng::CircleCollider2D>()) {
    // The radius is set by level apart from the visual scale above; other levels keep the
    // template's radius.
    if (level == 3) c->radius = 1.6f;
    else if (level == 2) c->radius = 1.3f;
  }
  // Clears fall at 0.05, 0.65 and 1.25 s within the 1.5 s life, and a monster is hurt again only
  // on a new entry after one.
  Expose("ClearHits", [this] { Hitmons.Clear(); });
  InvokeRepeating("ClearHits", 0.05f, 0.6f);
}
void ZoneBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Monster")) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !Hitmons.Add(m->gameObject())) return;
  m->Hpless(FightTables::GetBBAttack(14, level).attPoint);
}
