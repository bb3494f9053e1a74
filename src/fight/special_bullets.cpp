/*
 * Runs the special weapons from spawn to end: timers bound how long they live and can hurt,
 * per-frame code keeps them on their owner or moves them, and trigger contacts become damage
 * looked up by weapon kind and level. Whoever spawns an object fills in its level and owner right
 * after Instantiate, before Start reads them. Repeat contacts are mostly filtered through a
 * HitList. Chain lightning and the merge shot span several objects: a node creates and steers the
 * next node, and a shot leaves an area that gathers monsters and spawns their replacement.
 */
#include "fight/special_bullets.h"

#include <algorithm>

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "core/fight_tables.h"
#include "fight/player_bullets.h"
#include "core/weapon_sound.h"
#include "monsters/monster_body.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_status.h"

// Entries leave the list only through Clear, so a weapon that never clears hits a monster once in
// its whole life.
bool HitList::Add(eng::GameObject& m) {
  if (Contains(m)) return false;
  list_.push_back(&m);
  return true;
}
bool HitList::Contains(const eng::GameObject& m) const {
  return std::any_of(list_.begin(), list_.end(), [&](const eng::Ref<eng::GameObject>& r) { return r.get() == &m; });
}

namespace {
// Null while there is no monster root object; the merged monster is then created without a parent.
eng::Transform* MonsterContainer() {
  return eventhings::AllmonsterS_Object ? &eventhings::AllmonsterS_Object->transform() : nullptr;
}
void Face(eng::Transform& t, eng::Vec2 to) { t.SetRotation(eng::DirToHeading(to - t.position())); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] chain lightning
// ---------------------------------------------------------------------------------------------
void bulletLight03Node::Start() {
  // The first node reads the jump count from the weapon table, later nodes get one less than their
  // father. With attCount 3 the counts run 3, 2, 1, 0, which makes four nodes, and the last one
  // creates no son.
  if (imFirst) ejectionNum = txt_controller::GetBBAttack(4, myLevel).attCount;
  if (ejectionNum > 0) {
    if (eng::GameObject* n = eng::Instantiate(nodeTemplate, transform().position(), 0, fight::bullets::Container())) {
      auto* son = n->GetComponent<bulletLight03Node>();
      if (son) {
        son->ejectionNum = ejectionNum - 1;
        son->myLevel = myLevel;
        son->myFather = &gameObject();
      }
      mySon03Node = n;
    }
  }
}

// Stay is used instead of Enter so that a monster already inside the circle can be picked once the
// old target is cleared. The first node never picks for itself, and a monster with imonbu03 set is
// passed over so the chain looks for another.
void bulletLight03Node::OnTriggerStay2D(eng::Collider2D& other) {
  if (imFirst || target) return;
  MonHP* m = other.gameObject().GetComponent<MonHP>();
  if (!m) return;
  auto* s = m->GetComponent<MonsterSdebuff>();
  if (s && s->imonbu03) return;
  target = &m->gameObject();
}

void bulletLight03Node::Update() {
  // Losing the father destroys the node, and its own son then finds its father gone, so the chain
  // folds up link by link.
  if (!myFather) {
    eng::Destroy(&gameObject());
    return;
  }
  if (target && imCanAtt) {
    transform().SetPosition(target->transform().position());
    if (!myLightbullet) {
      if (eng::GameObject* b = eng::Instantiate(boltTemplate, transform().position(), 0, fight::bullets::Container()))
        if (auto* bolt = b->GetComponent<bulletLight03>()) {
          // The bolt is anchored at this node and stretched back to the father. It is created once
          // and afterwards only shown or hidden.
          bolt->Myshooter = &gameObject();
          bolt->target = myFather;
          myLightbullet = b;
        }
    }
    if (myLightbullet && target && myFather)
      if (auto* bolt = myLightbullet->GetComponent<bulletLight03>()) bolt->canAttackAndAnim = true;
    // attackEd lets one Strike run at a time, although this branch is reached every frame.
    if (!attackEd) StartCoroutine(Strike());
    StartCoroutine(HandOver());
  } else {
    // A broken link is passed down: the son loses its target, so its next Update lands here too.
    // imCanAtt is dropped as well, so this node waits for its father's HandOver before it strikes
    // again.
    imCanAtt = false;
    if (mySon03Node)
      if (auto* son = mySon03Node->GetComponent<bulletLight03Node>()) son->target.reset();
    transform().SetPosition(myFather->transform().position());
    BoltOff();
  }
}

void bulletLight03Node::BoltOff() {
  if (!myLightbullet) return;
  myLightbullet->transform().SetLocalScale({0, 0});
  if (auto* bolt = myLightbullet->GetComponent<bulletLight03>()) bolt->canAttackAndAnim = false;
}

eng::Routine bulletLight03Node::Strike() {
  attackEd = true;
  const BBattack02 w = txt_controller::GetBBAttack(4, myLevel);
  core::weaponsound::Play(gameObject(), 3);
  if (target) {
    // The monster may be gone after Hpless, so a separate reference is kept and tested again
    // before each further effect.
    eng::Ref<eng::GameObject> t = target;
    if (MonHP* m = t->GetComponent<MonHP>()) m->Hpless(w.attPoint);
    if (t)
      if (auto* s = t->GetComponent<MonsterSdebuff>()) s->ImOnbullet03();
    if (t)
      if (auto* sk = t->GetComponentInChildren<eng::SkeletonAnimation>()) sk->SetAnimation(0, "lightning_blast", false);
  }
  co_await eng::WaitForSeconds(w.attSpeed);
  attackEd = false;
}

eng::Routine bulletLight03Node::HandOver() {
  if (!mySon03Node) co_return;
  // The pause makes the lightning travel: each link is released at least 0.02 s after the one
  // before it, the third at least 0.04 s after the first.
  co_await eng::WaitForSeconds(0.02f);
  if (mySon03Node)
    if (auto* son = mySon03Node->GetComponent<bulletLight03Node>()) son->imCanAtt = true;
}

void bulletLight03::LateUpdate() {
  // Hidden first and shown again only when both ends are known. The bolt picture is 1/0.52 units
  // tall, so at distance 2 the scale 1.04 draws it 2 units long. LateUpdate is used because the
  // nodes move in Update.
  transform().SetLocalScale({0, 0});
  if (!canAttackAndAnim || !target) return;
  if (Myshooter) transform().SetPosition(Myshooter->transform().position());
  eng::Vec2 to = target->transform().position();
  Face(transform(), to);
  transform().SetLocalScale({1, 0.52f * eng::Vec2::Distance(transform().position(), to)});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] balls, burst, ray
// ---------------------------------------------------------------------------------------------
void Bullet09::Awake() {
  Expose("Follow", [this] {
    if (!baba) eng::Destroy(&gameObject());
    else transform().SetPosition(baba->transform().position());
  });
  Expose("ClearHits", [this] { monss.Clear(); });
  InvokeRepeating("Follow", 0.05f, 0.03f);
  // Clearing the list every 0.6 s lets the same monster be hurt again when a ball next enters it.
  // The balls share this one list, so two of them cannot both hit a monster within one window.
  InvokeRepeating("ClearHits", 0.05f, 0.6f);
}
void Bullet09::FixedUpdate() { transform().Rotate(f); }
void Bullet09::OnTriggerEnter2D(eng::Collider2D& other) {
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(txt_controller::GetBBAttack(9, babalevel).attPoint);
}

void Bullet10::Start() {
  // The burst can hurt only for the first 0.3 s; the rest of the 0.75 s just lets the picture
  // fade.
  eng::Destroy(&gameObject(), 0.75f);
  StartCoroutine(ColliderOff());
}
eng::Routine Bullet10::ColliderOff() {
  co_await eng::WaitForSeconds(0.3f);
  if (auto* c = GetComponent<eng::CircleCollider2D>()) c->SetEnabled(false);
}
void Bullet10::Update() {
  if (baba) transform().SetPosition(baba->transform().position());
}
void Bullet10::OnTriggerEnter2D(eng::Collider2D& other) {
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(txt_controller::GetBBAttack(10, myLevel).attPoint);
}

void BulletRay11::Start() {
  eng::Destroy(&gameObject(), everSkillS::bulletdeadTime);
  StartCoroutine(Window());
}
// The template's box starts disabled, so the ray hurts from about 0.1 s to 0.55 s after Start.
// There is no hit list here: every entry into the box deals damage.
eng::Routine BulletRay11::Window() {
  auto* box = GetComponent<eng::BoxCollider2D>();
  co_await eng::WaitForSeconds(0.1f);
  if (box) box->SetEnabled(true);
  co_await eng::WaitForSeconds(0.45f);
  if (box) box->SetEnabled(false);
}
void BulletRay11::Update() {
  if (fatherTran) transform().SetPosition(fatherTran->transform().position());
}
void BulletRay11::OnTriggerEnter2D(eng::Collider2D& other) {
  if (MonHP* m = fight::bullets::MonsterOf(other)) m->Hpless(txt_controller::GetBBAttack(11, level).attPoint);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] merge shot
// ---------------------------------------------------------------------------------------------
void Bullet12::Start() { eng::Destroy(&gameObject(), 4.2f); }
void Bullet12::Update() { fight::bullets::Forward(transform(), everSkillS::playerbulletSpeed12); }
void Bullet12::OnTriggerEnter2D(eng::Collider2D& other) {
  if (spent_) return;
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  // Set at once so a second monster touched before the destroy takes effect cannot spawn another
  // merge area.
  spent_ = true;
  if (eng::GameObject* a = eng::Instantiate(hit12, transform().position(), 0, fight::bullets::Container()))
    if (auto* h = a->GetComponent<Bullet12hit>()) {
      h->level = level;
      h->imNotyanshi = imNotYanshi;
    }
  eng::Destroy(&gameObject());
}

int64_t Bullet12hit::MergedHP(int64_t gathered, int attPointPercent) {
  int64_t h = int64_t(double(gathered) * (double(attPointPercent) / 100.0));
  // 9999000 passes unchanged, but 20000000 at 50 percent gives 10000000 and becomes 9567540. One
  // point at 50 percent is cut to 0 and then raised to 1, so the new monster never starts dead.
  if (h >= 9999001) h = 9567540;
  if (h <= 0) h = 1;
  return h;
}

void Bullet12hit::Start() {
  eng::Destroy(&gameObject(), 2.f);
  transform().SetLocalScale(transform().localScale() * (txt_controller::GetBBAttack(12, level).aoe / 100.f));
  StartCoroutine(Merge());
}

void Bullet12hit::OnTriggerEnter2D(eng::Collider2D& other) {
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  // Only ids 1 to 3 are gathered. Others are already in the hit list by now, so they are not
  // looked at again.
  if (m->id < 1 || m->id > 3) return;
  if (eng::GameObject* lock = eng::Instantiate(suoding, m->transform().position(), 0, fight::bullets::Container()))
    if (auto* s = lock->GetComponent<bullet12suoding>()) s->father = &m->gameObject();
  if (auto* mv = m->GetComponent<MonsterMove>()) mv->myAllSpeed = 0;
  monsters::SetBodyColliders(m->gameObject(), false);
  // Current hit points are summed, not the maximum, so damage dealt before the merge still counts.
  allHP += m->myHP;
  mons.push_back(&m->gameObject());
}

eng::Routine Bullet12hit::Merge() {
  co_await eng::WaitForSeconds(0.9f);
  // The circle goes off before the new monster appears in its middle; with id 2 it could otherwise
  // be gathered itself. If nothing was gathered, no monster is made.
  if (auto* c = GetComponent<eng::CircleCollider2D>()) c->SetEnabled(false);
  if (allHP > 0) {
    if (eng::GameObject* g = eng::Instantiate(mon2, transform().position(), 0, MonsterContainer())) {
      g->transform().SetLocalScale({1.4f, 1.4f});
      if (auto* hp = g->GetComponent<MonHP>()) {
        hp->id = 2;
        hp->imRonghe = true;
        hp->imYanshi = !imNotyanshi;
        hp->MaxmyHP = hp->myHP = MergedHP(allHP, txt_controller::GetBBAttack(12, level).attPoint);
      }
    }
  }
  co_await eng::WaitForSeconds(0.1f);
  // The gathered monsters die 0.1 s after the replacement appears, and some may already have gone,
  // so each reference is tested.
  for (auto& r : mons)
    if (r)
      if (MonHP* m = r->GetComponent<MonHP>()) m->ImGOtoDead();
}

void bullet12suoding::LateUpdate() {
  if (!father) {
    eng::Destroy(&gameObject());
    return;
  }
  transform().SetPosition(father->transform().position());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] wave
// ---------------------------------------------------------------------------------------------
void bullet13::Start() {
  eng::Destroy(&gameObject(), 1.2f);
  StartCoroutine(MakeWaves());
}
eng::Routine bullet13::MakeWaves() {
  for (int i = 0; i < 4; ++i) {
    // Waves start at 0, 0.2, 0.4 and 0.6 s. They are children of this object, so they travel with
    // the shooter while moving outward in local space.
    if (eng::GameObject* w = eng::Instantiate(myCollier2d, transform().position(), transform().rotation(), &transform()))
      if (auto* h = w->GetComponent<bullet13hitMon>()) {
        h->mylevel = level;
        h->fatherTran = fatherTran;
      }
    if (i < 3) co_await eng::WaitForSeconds(0.2f);
  }
}
void bullet13::Update() {
  if (fatherTran) transform().SetPosition(fatherTran->transform().position());
}

void bullet13hitMon::Update() {
  eng::Vec2 lp = transform().localPosition();
  // Steps are per frame. From y 0, 26 steps reach 3.51, and the next update pins the wave at 3.43
  // and starts the final 0.15 s; tosi keeps that destroy from being requested again.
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
void bullet13hitMon::OnTriggerEnter2D(eng::Collider2D& other) {
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  m->Hpless(txt_controller::GetBBAttack(13, mylevel).attPoint);
  if (!m || m->imBoss) return;
  eng::Vec2 from = fatherTran ? fatherTran->transform().position() : transform().position();
  // The push runs on the monster, so it goes on after the wave is destroyed. It starts from the
  // shooter's position, or from the wave's own if the shooter is gone.
  m->StartCoroutine(fight::bullets::PushAway(&m->gameObject(), from, 6, 0.07f, 0.004f));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] zones
// ---------------------------------------------------------------------------------------------
void bullet14::Start() {
  eng::Destroy(&gameObject(), 1.5f);
  const float aoe = txt_controller::GetBBAttack(14, level).aoe / 100.f;
  // Only the effect child is scaled by the area. The collider has its own radius by level: 1.6 at
  // 3, 1.3 at 2, otherwise the template's.
  if (transform().childCount() > 0) transform().GetChild(0)->SetLocalScale(aoe);
  if (auto* c = GetComponent<eng::CircleCollider2D>()) {
    if (level == 3) c->radius = 1.6f;
    else if (level == 2) c->radius = 1.3f;
  }
  Expose("ClearHits", [this] { Hitmons.Clear(); });
  InvokeRepeating("ClearHits", 0.05f, 0.6f);
}
void bullet14::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Monster")) return;
  MonHP* m = fight::bullets::MonsterOf(other);
  if (!m || !Hitmons.Add(m->gameObject())) return;
  m->Hpless(txt_controller::GetBBAttack(14, level).attPoint);
}
