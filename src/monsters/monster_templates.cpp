/*
 * Registers, under each template path, a builder that assembles a monster, a death object, a coin
 * or a boss weapon on the root object it is given. RegisterMonsterTemplates goes through the kind
 * table and hands each row's id to BuildMonster, which adds the components and wires their
 * pointers to one another. The split and practice monsters reuse it with another scale or flag.
 * BuildBullet is shared by the fan and the ring, which differ in layout and in the dengdai they
 * pass.
 */
#include "monsters/monster_templates.h"

#include <algorithm>
#include <cmath>

#include "engine/animation.h"
#include "engine/physics.h"
#include "core/layers.h"
#include "engine/runtime.h"
#include "monsters/laser_boss.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_looks.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_skills.h"
#include "monsters/monster_status.h"

namespace monsters {
namespace {

constexpr float kShieldRadius = 1.3f;
constexpr float kAuraRadius = 1.4f;
// Used for both the warning line and the ray, so the line shows how far the beam will reach.
constexpr float kWarningLength = 16;
constexpr float kRayWidth = 0.5f;
constexpr float kBulletRadius = 0.14f;

// Components are added before the pointers to them are handed out, so the animator must exist
// before the movement, animation and boss parts are wired. A kind without a table row is built as
// no boss.
void BuildMonster(eng::GameObject& root, int kind, float scale) {
  root.tag = "Monster";
  const float radius = KindRadius(kind);
  root.transform().SetLocalScale(scale);
  auto* hp = root.AddComponent<MonsterHealth>();
  const MonsterKind* k = FindMonsterKind(kind);
  const bool boss = k && k->boss;
  hp->id = kind;
  hp->imBoss = boss;
  auto* rb = root.AddComponent<eng::Rigidbody2D>();
  // Keeps collisions from spinning the monster, since its rotation is the heading that
  // MonsterMovement sets.
  rb->constraints = eng::RigidbodyConstraints2D::FreezeRotation;
  // Walking sets the position directly, so the drag does not slow it; it damps the velocity that
  // collisions leave.
  rb->linearDrag = 6;
  rb->mass = boss ? 200.f : 1.f;
  auto* circle = root.AddComponent<eng::CircleCollider2D>();
  // The collider is a tenth smaller than the kind's radius: 0.5 gives 0.45.
  circle->radius = radius * 0.9f;
  circle->SetEnabled(false);  // on 0.1 s after the monster comes in
  auto* move = root.AddComponent<MonsterMovement>();
  root.AddComponent<MonsterStatus>();
  root.AddComponent<CoinDrops>();
  root.AddComponent<MonsterSkills>();

  eng::GameObject* body = eng::CreateGameObject("body", &root.transform());
  hp->bodyObject = body;
  auto* animator = body->AddComponent<eng::Animator>();
  hp->myAnim = animator;
  move->bodyAnim = animator;
  auto* anim = body->AddComponent<MonsterAnim>();
  anim->anim = animator;
  anim->myDistance = radius * 2.5f;
  anim->lookRadius = std::max(radius, KindRadius(kind));
  // A body without this component does not stop moving when "Attack" turns on.
  if (kind == 3) {
    auto* attack = body->AddComponent<MonsterAttackAnim>();
    attack->anim = animator;
    attack->monster = move;
  }
  BuildBodyLook(*body, kind, *animator);
  eng::GameObject* text = eng::CreateGameObject("HPText", &root.transform());
  // For a radius of 0.5 this is y = -0.7. KeepTextUpright reads this position as its offset, so
  // moving the text here moves it in play too.
  text->transform().SetLocalPosition({0, -radius - 0.2f});
  BuildHPText(*text, radius);

  if (kind == 4) {
    eng::GameObject* shield = eng::CreateGameObject("protect", &root.transform());
    shield->tag = "protect";
    shield->layer = core::layers::MonsterArea;
    // its own still body, so the shield meets the monsters round it but never its neighbours' shields
    shield->AddComponent<eng::Rigidbody2D>()->bodyType = eng::RigidbodyType2D::Kinematic;
    auto* area = shield->AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kShieldRadius;
    hp->baohucircleCollider2D = area;
    eng::GameObject* flash01 = eng::CreateGameObject("flash01", &shield->transform());
    eng::GameObject* flash02 = eng::CreateGameObject("flash02", &shield->transform());
    BuildShieldLook(*shield, *flash01, *flash02, kShieldRadius);
    // Hidden once the look is built; the health component keeps pointers to both flashes.
    flash01->SetActive(false);
    flash02->SetActive(false);
    hp->protectFlash01 = flash01;
    hp->protectFlash02 = flash02;
  }
  if (kind == 5) {
    eng::GameObject* aura = eng::CreateGameObject("healaura", &root.transform());
    // MonsterStatus::OnTriggerStay2D recognises the aura by this tag and reads the healer's health
    // from its parent, so the aura must stay a direct child of the root.
    aura->tag = "AddHPmon";
    aura->layer = core::layers::MonsterArea;
    aura->AddComponent<eng::Rigidbody2D>()->bodyType = eng::RigidbodyType2D::Kinematic;
    auto* area = aura->AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kAuraRadius;
    BuildAuraLook(*aura, kAuraRadius);
  }
  if (boss) root.AddComponent<LaserBoss>()->bodyAnim = animator;
}

// The caller places and turns the bullet. Collider and look take the same radius, so what is drawn
// matches what hits.
void BuildBullet(eng::GameObject& b, float dengdai) {
  b.tag = "MonBullet";
  b.layer = core::layers::MonsterBullet;
  auto* area = b.AddComponent<eng::CircleCollider2D>();
  area->isTrigger = true;
  area->radius = kBulletRadius;
  BuildBulletLook(b, kBulletRadius);
  auto* bullet = b.AddComponent<BossBullet>();
  bullet->dengdai = dengdai;
}

}  // namespace

void RegisterMonsterTemplates() {
  for (const MonsterKind& k : MonsterKinds()) {
    // Copied so that the callback captures a plain number and does not depend on the loop's
    // reference.
    const int kind = k.id;
    eng::Templates::Register(k.templatePath, [kind](eng::GameObject& root) { BuildMonster(root, kind, 1); });
  }
  eng::Templates::Register(kSplitMonsterTemplate,
                           [](eng::GameObject& root) { BuildMonster(root, 2, 0.75f); });
  // the battle preview's practice monster: kind 2, standing still with 999 hit points
  eng::Templates::Register(kPracticeMonsterTemplate, [](eng::GameObject& root) {
    BuildMonster(root, 2, 1);
    if (auto* hp = root.GetComponent<MonsterHealth>()) {
      hp->id = 2;
      // MonsterMovement::SetUpKind reads this flag at Start and replaces the kind's movement with
      // Still, so it has to be set while building.
      hp->imYanshi = true;
    }
  });

  // The id stays 0 here until Myskill01 fills it in; Fire logs an error if it is still 0.
  eng::Templates::Register(kDeadSkillTemplate, [](eng::GameObject& root) { root.AddComponent<DeathSkill>(); });
  eng::Templates::Register(kMonDeadEffectTemplate, [](eng::GameObject& root) {
    auto* anim = root.AddComponent<eng::Animator>();
    root.AddComponent<DeathBurst>()->anim = anim;
    BuildDeathEffectLook(root, *anim);
  });
  eng::Templates::Register(kCoinTemplate, [](eng::GameObject& root) {
    root.layer = core::layers::Pickup;
    root.AddComponent<MonsterCoin>();
    BuildCoinLook(root);
  });

  eng::Templates::Register(LaserBoss::kWarningLine, [](eng::GameObject& root) {
    root.AddComponent<BossRay>();
    BuildWarningLineLook(root, kWarningLength);
  });
  eng::Templates::Register(LaserBoss::kRay, [](eng::GameObject& root) {
    root.tag = "MonRay";
    root.layer = core::layers::MonsterBullet;
    root.AddComponent<BossRay>();
    auto* beam = root.AddComponent<eng::BoxCollider2D>();
    beam->isTrigger = true;
    beam->size = {kRayWidth, kWarningLength};
    // A box is centred on its offset, so half the length makes the beam run from 0 to 16 ahead of
    // the root, and turning the root swings it about its near end.
    beam->offset = {0, kWarningLength / 2};
    BuildRayLook(root, kWarningLength, kRayWidth);
  });
  // the normal attack: a fan of three bullets
  eng::Templates::Register(kBossBulletsTemplate, [](eng::GameObject& root) {
    root.AddComponent<BossBulletGroup>();
    // The headings are -14, 0 and 14 degrees. Each bullet sits 0.9 out along its own heading, and
    // since the placement is local, turning the group turns the whole fan.
    for (int i = -1; i <= 1; ++i) {
      eng::GameObject* b = eng::CreateGameObject("bullet", &root.transform());
      b->transform().SetLocalRotation(float(i) * 14.f);
      b->transform().SetLocalPosition(eng::HeadingToDir(float(i) * 14.f) * 0.9f);
      BuildBullet(*b, 0.15f);
    }
  });
  // the ring: sixteen bullets all round
  eng::Templates::Register(kBossRingTemplate, [](eng::GameObject& root) {
    root.AddComponent<BossBulletGroup>();
    for (int i = 0; i < 16; ++i) {
      // Sixteen steps of 22.5 degrees make 360. The last bullet is at 337.5, so none lands on the
      // first.
      float heading = float(i) * 22.5f;
      eng::GameObject* b = eng::CreateGameObject("bullet", &root.transform());
      b->transform().SetLocalRotation(heading);
      b->transform().SetLocalPosition(eng::HeadingToDir(heading) * 1.0f);
      BuildBullet(*b, 0.4f);
    }
  });
}

}  // namespace monsters
