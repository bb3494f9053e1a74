/*
 * Runs the player's projectiles, the areas and blasts they leave, and the search circle that picks
 * a target. Projectiles set their lifetime in Start, move in Update and act when a trigger contact
 * resolves to a monster. Some deal table damage at once; others pass damage or a level to a
 * spawned area, or send the monster a message. Single-hit bullets guard against a second contact
 * before their removal takes effect, while the tornado goes on hitting.
 */
#include "fight/player_bullets.h"

#include "core/registry.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/bullet_helpers.h"
#include "fight/field_skills.h"
#include "core/fight_tables.h"
#include "monsters/monster_health.h"

namespace {
// The blast effect (`BlastBullet`) at a place, with its kind and optionally a monster to follow.
eng::GameObject* Blast(const std::string& tmpl, eng::Vec2 at, float rot, int aoeID, eng::GameObject* follow,
                       eng::Transform* parent) {
  eng::GameObject* b = eng::Instantiate(tmpl, at, rot, parent);
  if (!b) return nullptr;
  if (auto* a = b->GetComponent<BlastBullet>()) {
    // The kind picks the animation in BlastBullet::Update and decides whether the blast outlasts
    // its target.
    a->aoeID = aoeID;
    a->targetMon = follow;
  }
  return b;
}
// A container that is being torn down takes no new effects.
bool ContainerAlive() {
  // The null test comes first, so destroyPending is asked only of an existing container.
  return FightRegistry::allbulletS_Object && !FightRegistry::allbulletS_Object->destroyPending();
}
}  // namespace

// ---- kind 1 ------------------------------------------------------------------------------------
void StraightBullet::Start() {
  // Removes a bullet that hits nothing.
  eng::Destroy(&gameObject(), SkillRegistry::bulletdeadTime);
  if (doAnim) fight::bullets::FirstFrameBool(gameObject(), "bullet01");
}
void StraightBullet::Update() { fight::bullets::Forward(transform(), SkillRegistry::playerbulletSpeed); }
void StraightBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  // Destroy does not take effect at once, so a second monster touched in the meantime would
  // otherwise be hit too.
  if (gameObject().destroyPending()) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  m->Hpless(FightTables::GetBBAttack(1, myLevel).attPoint);
  Blast(blast, transform().position(), transform().rotation(), 1, nullptr, fight::bullets::Container());
  eng::Destroy(&gameObject());
}

// ---- kind 2 ------------------------------------------------------------------------------------
void IceBullet::Start() {
  eng::Destroy(&gameObject(), SkillRegistry::bullet02deadTime);
  if (doAnim) fight::bullets::FirstFrameBool(gameObject(), "bullet02");
}
void IceBullet::Update() { fight::bullets::Forward(transform(), SkillRegistry::playerbullet02ICESpeed); }
void IceBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  // The flag is set only once a monster is found, so contact with anything else leaves the bullet
  // flying.
  if (spent_) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  spent_ = true;
  eng::Vec2 at = m->transform().position();
  // Placed on the monster rather than at the bullet, and told to follow it. The bullet deals no
  // damage itself; the area spawned next carries it.
  if (eng::GameObject* b = Blast(blast, at, 0, 2, &m->gameObject(), nullptr))
    b->transform().SetLocalScale(b->transform().localScale() * sizeIce);
  if (eng::GameObject* h = eng::Instantiate(myhitColl, at, 0)) {
    WeaponLevelStats w = FightTables::GetBBAttack(2, myLevel);
    // `aoe` is a percentage of the template's scale: 150 makes the area 1.5 times as large.
    h->transform().SetLocalScale(h->transform().localScale() * (w.aoe / 100.f));
    if (auto* c = h->GetComponent<IceArea>()) c->damage = w.attPoint;
  }
  eng::Destroy(&gameObject());
}

// ---- kind 3 ------------------------------------------------------------------------------------
void PoisonBullet::Start() {
  eng::Destroy(&gameObject(), SkillRegistry::bulletPoisondeadTime);
  if (doAnim) fight::bullets::FirstFrameBool(gameObject(), "bullet05");
}
void PoisonBullet::Update() { fight::bullets::Forward(transform(), SkillRegistry::playerbulletPoisonSpeed); }
void PoisonBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  if (spent_) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  spent_ = true;
  // This plays on the monster's skeleton, not the bullet's, and does not loop.
  if (auto* sk = m->gameObject().GetComponentInChildren<eng::SkeletonAnimation>()) sk->SetAnimation(0, "poison_blast", false);
  m->gameObject().SendMessage("OnbulletPoison", damage);
  eng::Destroy(&gameObject());
}

// ---- kinds 6, 7, 15 ---------------------------------------------------------------------------
void PiercingBullet::Start() {
  eng::Destroy(&gameObject(), SkillRegistry::bullet67_15deadTime);
  // An id outside these three gets no animation, yet the colour choice below still falls to the
  // black hole's.
  const char* anim = id == 6 ? "flame_bullet" : id == 7 ? "iceberg_bullet" : id == 15 ? "blackhole_bullet" : nullptr;
  if (anim)
    if (auto* sk = gameObject().GetComponentInChildren<eng::SkeletonAnimation>()) sk->SetAnimation(0, anim, true);
  // the orb takes the colour of what it leaves: flame, iceberg or black hole
  const eng::Color c = id == 6 ? eng::Color::Hex(0xFF7A2E) : id == 7 ? eng::Color::Hex(0x7FE3FF) : eng::Color::Hex(0x8E5CFF);
  // Each renderer keeps its own alpha, so faint parts of the orb stay faint.
  for (auto* r : gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) r->color = c.WithAlpha(r->color.a);
}
void PiercingBullet::Update() { fight::bullets::Forward(transform(), SkillRegistry::playerbullet02ICESpeed, true); }
// The first monster ends the flight whatever the id. The bullet deals no damage of its own: it
// leaves a black hole for 15 or a field skill for 6 and 7, scaled by the table's percentage and
// given the bullet's level.
void PiercingBullet::OnTriggerEnter2D(eng::Collider2D& other) {
  if (yici) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  yici = true;
  vector2 = m->transform().position();
  const float aoe = FightTables::GetBBAttack(id, myLevel).aoe / 100.f;
  if (id == 15) {
    if (eng::GameObject* g = eng::Instantiate(HeiGate, vector2, 0, fight::bullets::Container())) {
      g->transform().SetLocalScale(g->transform().localScale() * aoe);
      if (auto* k = g->GetComponent<BlackHole>()) k->level = myLevel;
    }
  } else if (id == 6 || id == 7) {
    if (eng::GameObject* f = eng::Instantiate(fireICEbullet1, vector2, 0, fight::bullets::Container())) {
      f->transform().SetLocalScale(f->transform().localScale() * aoe);
      if (auto* s = f->GetComponent<FieldSkill>()) {
        // Field skills have their own numbering: bullet 6 becomes skill 2 and bullet 7 becomes
        // skill 4.
        s->ID = id == 6 ? 2 : 4;
        s->level = myLevel;
      }
    }
  }
  eng::Destroy(&gameObject());
}

// ---- the tornado -------------------------------------------------------------------------------
void Tornado::Start() {
  eng::Destroy(&gameObject(), SkillRegistry::Skillbullet05deadTime);
  if (doAnim) fight::bullets::FirstFrameBool(gameObject(), "tornado");
}
void Tornado::Update() { fight::bullets::Forward(transform(), SkillRegistry::skillbullet05Speed); }
// There is no spent flag and no Destroy here, so one tornado hits each monster it enters. Bosses
// take the damage but are not pushed.
void Tornado::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.CompareTag("Monster")) return;
  MonsterHealth* m = fight::bullets::MonsterOf(other);
  if (!m) return;
  // The bonus is a percentage on top of the table value: 50 points with a bonus of 20 give 60.
  m->Hpless(FightTables::GetBBAttack(8, mylevel).attPoint * (100 + bonusPercent) / 100);
  // the push is the monster's own routine so it outlives the tornado
  if (!m->imBoss) m->StartCoroutine(fight::bullets::PushAway(&m->gameObject(), transform().position(), 8, 0.06f, 0.005f));
}
// The burst appears however the tornado ends, by lifetime or otherwise, except when the bullet
// container is gone or going, as in a teardown.
void Tornado::OnDestroy() {
  if (!ContainerAlive()) return;
  if (eng::GameObject* b = eng::Instantiate(burst, transform().position(), 0, fight::bullets::Container())) {
    b->transform().SetLocalScale(b->transform().localScale() * (FightTables::GetBBAttack(8, mylevel).aoe / 100.f));
    if (auto* s = b->GetComponent<FieldSkill>()) s->ID = 5;
  }
}

// ---- areas -------------------------------------------------------------------------------------
void FireArea::Start() { eng::Destroy(&gameObject(), SkillRegistry::bullet02_04Time); }
void FireArea::OnTriggerEnter2D(eng::Collider2D& other) {
  // Sent on entry only; what the damage does over time is up to the monster's handler.
  if (other.CompareTag("Monster")) other.gameObject().SendMessage("OnFireAoe", damage);
}
void IceArea::Start() { eng::Destroy(&gameObject(), SkillRegistry::bullet02_04Time); }
void IceArea::OnTriggerEnter2D(eng::Collider2D& other) {
  if (other.CompareTag("Monster")) other.gameObject().SendMessage("OnIceAoe", damage);
}

void FlameBeam::LateUpdate() {
  if (Myshooter) transform().SetPosition(Myshooter->transform().position());
  // Without a target the beam is shrunk to nothing instead of destroyed, so it shows again once a
  // target is set.
  if (!target) {
    transform().SetLocalScale({0, 0});
    return;
  }
  eng::Vec2 d = target->transform().position() - transform().position();
  transform().SetRotation(eng::DirToHeading(d));
  // Length follows the distance at 0.158 of scale per unit: a target 5 away gives 0.79.
  transform().SetLocalScale({0.8f, 0.158f * d.magnitude()});
}

// ---- blast -------------------------------------------------------------------------------------
void BlastBullet::Start() { eng::Destroy(&gameObject(), 0.45f); }
void BlastBullet::Update() {
  if (targetMon) {
    transform().SetPosition(targetMon->transform().position());
    // Remembers that there was a target. A blast that never had one lives its full 0.45 seconds,
    // while one that loses its target goes at once, except kinds 2 and 4, which stay at the last
    // place.
    DesMeCan = true;
  }
  if (aoeID != 2 && aoeID != 4 && DesMeCan && !targetMon) {
    eng::Destroy(&gameObject());
    return;
  }
  if (animSet_) return;
  // Set before the animator is looked up, so a missing one is logged once and not every frame.
  animSet_ = true;
  auto* a = gameObject().GetComponentInChildren<eng::Animator>();
  if (!a) {
    eng::Log::Error(gameObject().name + "动画获取出错");
    return;
  }
  // Indexed by aoeID. Entry 0 has no name and is logged as an error; values above 5 set nothing.
  static const char* names[] = {nullptr, "fireball_blast", "icaball_blast", "lightning_blast", "firepillar_blast",
                                "poison_blast"};
  if (aoeID == 0) eng::Log::Error(gameObject().name + "动画获取出错");
  else if (aoeID >= 1 && aoeID <= 5) a->SetBool(names[aoeID], true);
}

// ---- misc --------------------------------------------------------------------------------------
void SkillShot::Awake() {
  _current = this;
  if (!myCircleCollider2D) myCircleCollider2D = GetComponent<eng::CircleCollider2D>();
  if (myCircleCollider2D) myCircleCollider2D->radius = FightRegistry::MinSeekEnemy;
}
// Holding a target keeps the circle at its minimum. Once the target is gone it grows from there,
// so nearer monsters tend to be touched first. At SeekEnemyTime 0.05 and a frame of 0.02 seconds
// it gains 0.06.
void SkillShot::Update() {
  if (!myCircleCollider2D) return;
  if (traget) myCircleCollider2D->radius = FightRegistry::MinSeekEnemy;
  else if (myCircleCollider2D->radius < 1.2f * FightRegistry::MaxSeekEnemy)
    // the search circle grows SeekEnemyTime per sixtieth of a second, at any frame rate
    myCircleCollider2D->radius += FightRegistry::SeekEnemyTime * 60 * eng::Time::deltaTime;
}
void SkillShot::OnTriggerEnter2D(eng::Collider2D& other) {
  // The first monster to enter is kept; later ones are ignored while it exists.
  if (other.CompareTag("Monster") && !traget) traget = &other.gameObject();
}

void LeftoverRemover::Start() { eng::Destroy(&gameObject(), 1.f); }
