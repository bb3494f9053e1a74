#include "fight/leader_rig.h"

#include "core/registry.h"
#include "engine/runtime.h"
#include "fight/shield_effects.h"
#include "fight/leader_movement.h"
#include "fight/player_hp.h"
#include "ui/joystick.h"

namespace leaderrig {

eng::GameObject* BuildLeaderRig() {
  eng::GameObject* rig = eng::CreateGameObject("PlayerRig");
  eng::GameObject* leader = eng::CreateGameObject("Player", &rig->transform());
  leader->tag = "Player";
  leader->SetActive(false);  // Awake of `move` waits until every reference is in place

  eng::GameObject* follow = eng::CreateGameObject("followPos", &leader->transform());
  follow->transform().SetLocalPosition({0, -0.35f});
  eng::GameObject* hit = eng::CreateGameObject("myhitMon", &leader->transform());
  hit->tag = "Player";
  hit->AddComponent<PlayerHP>();
  eng::GameObject* att = eng::CreateGameObject("myAttMon", &leader->transform());

  auto* m = leader->AddComponent<move>();
  m->followPos = follow;
  m->myhitMon = hit;
  m->myAttMon = att;
  m->wudi_chong_effect = kEffectTemplate;
  leader->SetActive(true);
  return leader;
}

void BuildArenaWalls(float halfW, float halfH) {
  eng::Transform* parent = nullptr;
  if (eng::GameObject* walls = eventhings::Allwalls_Object.get()) parent = &walls->transform();
  struct Side {
    const char* name;
    eng::Vec2 at;
  };
  const Side sides[] = {{"WallTop", {0, halfH}},
                        {"WallBottom", {0, -halfH}},
                        {"WallLeft", {-halfW, 0}},
                        {"WallRight", {halfW, 0}}};
  for (const Side& s : sides) {
    eng::GameObject* w = eng::CreateGameObject(s.name, parent);
    w->tag = "airwall";
    w->transform().SetPosition(s.at);
  }
}

void RegisterTemplates() {
  shieldfx::RegisterTemplate(kEffectTemplate);
  joystickui::RegisterCanvas(kJoystickCanvas);
}

}  // namespace leaderrig
