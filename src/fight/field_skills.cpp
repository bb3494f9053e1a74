/*
 * Runs the objects that field skills place on the field. FieldSkill serves several modes chosen by
 * ID: after a short wait Apply sets the look and lifetime for that ID, and Update and the trigger
 * handler branch on the same number. BlackHole works apart from it: it hurts bosses, hands other
 * monsters its start position, and empties its hit list on a timer.
 */
#include "fight/field_skills.h"

#include "core/layers.h"
#include "core/registry.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "core/fight_tables.h"
#include "fight/bullet_helpers.h"
#include "fight/skill_values.h"
#include "monsters/monster_health.h"

namespace {
eng::Animator* AnimOf(eng::GameObject& g) { return g.GetComponentInChildren<eng::Animator>(); }
void Collider(eng::GameObject& g, bool on) {
  if (auto* c = g.GetComponent<eng::CircleCollider2D>()) c->SetEnabled(on);
}
}  // namespace

void FieldSkill::Start() { StartCoroutine(Apply()); }

eng::Routine FieldSkill::Apply() {
  // The mode is picked after this wait, so whoever creates the object can still set ID right after
  // Instantiate, as the blast in OnTriggerEnter2D does.
  co_await eng::WaitForSeconds(0.04f);
  applied_ = true;
  eng::Animator* a = AnimOf(gameObject());
  switch (ID) {
    case 1:
      if (a) a->SetTrigger("IMskill01");
      gameObject().layer = core::layers::PlayerBullet;
      gameObject().tag = "playerbullet01";
      if (auto* c = GetComponent<eng::CircleCollider2D>()) c->radius = 0.2f;
      Collider(gameObject(), true);
      // This is the longest flight; a hit removes the projectile sooner.
      eng::Destroy(&gameObject(), SkillRegistry::bulletdeadTime);
      break;
    case 2:
      if (a) a->SetTrigger("flame");
      Collider(gameObject(), true);
      eng::Destroy(&gameObject(), 0.8f);
      break;
    case 4:
      if (a) a->SetTrigger("iceberg");
      // The ice can touch monsters for the first 0.8 s of its 1.6 s; after that it is only a
      // picture.
      StartCoroutine(IceWindow());
      eng::Destroy(&gameObject(), 1.6f);
      break;
    case 5:
      if (a) a->SetTrigger("tornado_blast");
      eng::Destroy(&gameObject(), 0.75f);
      break;
    case 11:
      transform().SetLocalScale({1.5f, 1.5f});
      if (a) a->SetTrigger("bullet_blast");
      eng::Destroy(&gameObject(), 0.34f);
      break;
    case 41:
      if (a) a->SetBool("freeze", true);
      for (auto* r : gameObject().GetComponentsInChildren<eng::Renderer>()) r->sortingOrder = 10;
      eng::Destroy(&gameObject(), SkillRegistry::icebergTime);
      break;
    default: eng::Log::Error("生命周期异常" + gameObject().name); break;
  }
}

eng::Routine FieldSkill::IceWindow() {
  Collider(gameObject(), true);
  co_await eng::WaitForSeconds(0.8f);
  Collider(gameObject(), false);
}

void FieldSkill::Update() {
  if (ID == 1) fight::bullets::Forward(transform(), SkillRegistry::playerbulletSpeed, true);
}

void FieldSkill::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  switch (ID) {
    case 1: {
      if (spent_) return;
      // Set before the damage, so when several monsters are touched at once only the first is
      // hurt.
      spent_ = true;
      m->Hpless(int(fight::fightskills::SkillNumber("1004001")), HitLook::Strong);
      Collider(gameObject(), false);
      // The blast is not made a child of the projectile, which is destroyed just below; ID 11
      // gives it its look and its 0.34 s.
      if (eng::GameObject* b = eng::Instantiate(smallBlast, transform().position(), 0, fight::bullets::Container()))
        if (auto* s = b->GetComponent<FieldSkill>()) s->ID = 11;
      eng::Destroy(&gameObject());
      break;
    }
    // The bonus is in whole percent: 50 points with a damageBonus of 20 give 50 * 120 / 100 = 60.
    case 2: m->Hpless(FightTables::GetBBAttack(6, level).attPoint * (100 + damageBonus) / 100, HitLook::Strong); break;
    case 4:
      m->gameObject().SendMessage("OnSkill04IceBlock", FightTables::GetBBAttack(7, level).attPoint * (100 + damageBonus) / 100);
      break;
    case 5: case 11: case 41: break;
    default: eng::Log::Error("脚本出错" + gameObject().name); break;
  }
}

void BlackHole::Start() {
  myStartPos = transform().position();
  if (eng::GameObject* e = eng::Instantiate(effect, myStartPos, 0, &transform())) {
    e->transform().SetLocalScale(e->transform().localScale() * effectScale);
    if (eng::Animator* a = AnimOf(*e)) a->SetTrigger("blackhole");
  }
  Expose("ClearHits", [this] { monss.Clear(); });
  // Emptying the list twice a second lets a monster that enters again later be caught again.
  InvokeRepeating("ClearHits", 0.01f, 0.5f);
  StartCoroutine(Life());
}

eng::Routine BlackHole::Life() {
  // Catching ends after 2.8 s, while the swirl stays until 2.8 + 0.7 = 3.5 s.
  co_await eng::WaitForSeconds(2.8f);
  Collider(gameObject(), false);
  co_await eng::WaitForSeconds(0.7f);
  eng::Destroy(&gameObject());
}

void BlackHole::OnTriggerEnter2D(eng::Collider2D& other) {
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m || !monss.Add(m->gameObject())) return;
  if (m->imBoss) m->Hpless(FightTables::GetBBAttack(15, level).attPoint * (100 + damageBonus) / 100, HitLook::Strong);
  else m->startONheidong(myStartPos.x, myStartPos.y);
}
