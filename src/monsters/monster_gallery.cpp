#include "monsters/monster_gallery.h"

#include <cmath>

#include "core/containers.h"
#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_looks.h"
#include "monsters/monster_templates.h"

namespace monsters {
namespace {

// Circles the stand-in leader and, now and then, knocks a monster down to show the burst.
class GalleryDirector : public eng::Component {
 public:
  eng::Ref<eng::GameObject> leader;
  float t = 0;
  float nextKill = 2;
  int killed = 0;
  void Update() override {
    t += eng::Time::deltaTime;
    if (eng::GameObject* l = leader.get()) {
      eng::Vec2 p{3.2f * std::sin(t * 0.6f), -5.8f + 0.8f * std::cos(t * 0.6f)};
      l->transform().SetPosition(p);
      FightRegistry::playerPos = p;
    }
    if (t >= nextKill) {
      nextKill += 2.5f;
      eng::Vec2 at{-3.f + float(killed % 4) * 2.f, 6.8f};
      ++killed;
      eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
      int kind = 1 + killed % 4;
      eng::GameObject* m = eng::Instantiate(MonsterTemplate(kind), at, 0, container ? &container->transform() : nullptr);
      if (!m) return;
      auto* hp = m->GetComponent<MonsterHealth>();
      hp->id = kind;
      hp->imYanshi = true;
      m->AddComponent<KnockDown>();
    }
  }
  // kills its monster a second after it appears
  class KnockDown : public eng::Component {
   public:
    void Start() override { StartCoroutine(Run()); }
    eng::Routine Run() {
      co_await eng::WaitForSeconds(1.2f);
      if (auto* hp = GetComponent<MonsterHealth>()) hp->Hpless(int(hp->myHP));
    }
  };
};

void Place(int kind, eng::Vec2 at, bool still) {
  eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
  eng::GameObject* m = eng::Instantiate(MonsterTemplate(kind), at, 0, container ? &container->transform() : nullptr);
  if (!m) return;
  auto* hp = m->GetComponent<MonsterHealth>();
  hp->id = kind;
  hp->imYanshi = still;
}

void BuildGallery() {
  eng::GameObject* cam = eng::CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 8;
  camera->backgroundColor = eng::Color::Hex(0x22303c);

  eng::CreateGameObject("eventhings")->AddComponent<FightRegistry>();
  eng::CreateGameObject("AllbulletS")->AddComponent<ProjectileContainer>();
  eng::CreateGameObject("AllmonsterS")->AddComponent<ObjectContainer>();
  eng::CreateGameObject("AllotherS")->AddComponent<ObjectContainer>();

  eng::GameObject* leader = eng::CreateGameObject("LeaderStandIn");
  leader->tag = "Player";
  auto* look = leader->AddComponent<eng::SpriteRenderer>();
  look->sprite = eng::Sprite::Circle(eng::Color::Hex(0xfafaf5)).WithOutline(0.1f, eng::Color::Hex(0x1d1b2a));
  look->size = {0.6f, 0.6f};
  look->sortingOrder = 8;
  FightRegistry::playercq = leader;

  // the kinds but the boss in rows, standing still (the protector and the healer lower down);
  // kinds beyond these spots line up along the top
  const eng::Vec2 spots[] = {{-3, 5}, {-1, 5}, {1, 5}, {-2.2f, 1.8f}, {2.2f, 1.8f}, {0, 0}, {3, 5}, {0, 3.2f}};
  int extra = 0;
  for (const MonsterKind& k : MonsterKinds()) {
    if (k.boss) continue;
    const bool spotted = k.id <= int(std::size(spots));
    Place(k.id, spotted ? spots[k.id - 1] : eng::Vec2{-3.f + 1.5f * float(extra++), 6.8f}, true);
  }
  // a ward inside the protector's shield and a patient in the healer's aura
  Place(2, {-2.9f, 1.1f}, true);
  Place(1, {3.0f, 1.0f}, true);
  // the boss in the middle, firing at the circling leader
  for (const MonsterKind& k : MonsterKinds())
    if (k.boss) Place(k.id, {0, -1.6f}, false);

  eng::CreateGameObject("GalleryDirector")->AddComponent<GalleryDirector>()->leader = leader;
}

}  // namespace

void RegisterMonsterGallery() { eng::SceneManager::Register("MonsterGallery", BuildGallery); }

}  // namespace monsters
