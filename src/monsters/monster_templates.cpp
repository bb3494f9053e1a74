#include "monsters/monster_templates.h"

#include <cmath>

#include "engine/animation.h"
#include "engine/runtime.h"
#include "monsters/laser_boss.h"
#include "monsters/monster_health.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_skills.h"
#include "monsters/monster_status.h"

namespace monsters {
namespace {

struct KindLook {
  float radius;     // body size, world units
  bool boss;
};
constexpr KindLook kKinds[9] = {
    {0, false},     {0.32f, false}, {0.26f, false}, {0.34f, false}, {0.4f, false},
    {0.34f, false}, {0.9f, true},   {0.28f, false}, {0.3f, false},
};

void BuildMonster(eng::GameObject& root, int kind, float scale) {
  root.tag = "Monster";
  root.transform().SetLocalScale(scale);
  auto* hp = root.AddComponent<MonHP>();
  hp->id = kind;
  hp->imBoss = kKinds[kind].boss;
  auto* move = root.AddComponent<MonsterMove>();
  root.AddComponent<MonsterSdebuff>();
  root.AddComponent<trophies>();
  root.AddComponent<monSkill_controller>();

  eng::GameObject* body = eng::CreateGameObject("body", &root.transform());
  hp->bodyObject = body;
  auto* animator = body->AddComponent<eng::Animator>();
  hp->myAnim = animator;
  move->bodyAnim = animator;
  auto* anim = body->AddComponent<MonsterAnim>();
  anim->anim = animator;
  anim->myDistance = kKinds[kind].radius * 2.5f;
  if (kind == 3) {
    auto* attack = body->AddComponent<MonsterAttackAnim>();
    attack->anim = animator;
    attack->monster = move;
  }
  eng::GameObject* text = eng::CreateGameObject("HPText", &root.transform());
  text->transform().SetLocalPosition({0, -kKinds[kind].radius - 0.18f});

  if (kind == 4) {
    eng::GameObject* shield = eng::CreateGameObject("protect", &root.transform());
    shield->tag = "protect";
    for (const char* name : {"flash01", "flash02"}) {
      eng::GameObject* flash = eng::CreateGameObject(name, &shield->transform());
      flash->SetActive(false);
      (hp->protectFlash01 ? hp->protectFlash02 : hp->protectFlash01) = flash;
    }
  }
  if (kind == 5) {
    eng::GameObject* aura = eng::CreateGameObject("healaura", &root.transform());
    aura->tag = "AddHPmon";
  }
  if (kind == 6) root.AddComponent<JIguangboss>()->bodyAnim = animator;
}

void BuildBullet(eng::GameObject& b, float dengdai) {
  b.tag = "MonBullet";
  auto* bullet = b.AddComponent<bossbullet>();
  bullet->dengdai = dengdai;
}

}  // namespace

std::string MonsterTemplate(int kind) { return "NewMonster0" + std::to_string(kind); }

void RegisterMonsterTemplates() {
  for (int kind = 1; kind <= 8; ++kind)
    eng::Templates::Register(MonsterTemplate(kind), [kind](eng::GameObject& root) { BuildMonster(root, kind, 1); });
  eng::Templates::Register("Prefab/Monskills/Split/NewMonster02",
                           [](eng::GameObject& root) { BuildMonster(root, 2, 0.75f); });

  eng::Templates::Register("Prefab/Monskills/DeadSkill", [](eng::GameObject& root) { root.AddComponent<MonSkill01>(); });
  eng::Templates::Register("Prefab/Monskills/MonDeadEffect", [](eng::GameObject& root) {
    root.AddComponent<MonDeadeffect>()->anim = root.AddComponent<eng::Animator>();
  });
  eng::Templates::Register("Prefab/Monskills/Coin", [](eng::GameObject& root) { root.AddComponent<MonsterCoin>(); });

  eng::Templates::Register(JIguangboss::kWarningLine, [](eng::GameObject& root) { root.AddComponent<Thisray>(); });
  eng::Templates::Register(JIguangboss::kRay, [](eng::GameObject& root) {
    root.tag = "MonRay";
    root.AddComponent<Thisray>();
  });
  // the normal attack: a fan of three bullets
  eng::Templates::Register("Prefab/Monskills/BossBullets", [](eng::GameObject& root) {
    root.AddComponent<BossBulletGroup>();
    for (int i = -1; i <= 1; ++i) {
      eng::GameObject* b = eng::CreateGameObject("bullet", &root.transform());
      b->transform().SetLocalRotation(float(i) * 14.f);
      b->transform().SetLocalPosition(eng::HeadingToDir(float(i) * 14.f) * 0.9f);
      BuildBullet(*b, 0.15f);
    }
  });
  // the ring: sixteen bullets all round
  eng::Templates::Register("Prefab/Monskills/BossRing", [](eng::GameObject& root) {
    root.AddComponent<BossBulletGroup>();
    for (int i = 0; i < 16; ++i) {
      float heading = float(i) * 22.5f;
      eng::GameObject* b = eng::CreateGameObject("bullet", &root.transform());
      b->transform().SetLocalRotation(heading);
      b->transform().SetLocalPosition(eng::HeadingToDir(heading) * 1.0f);
      BuildBullet(*b, 0.4f);
    }
  });
}

}  // namespace monsters
