/*
 * Builds the leader's object tree, the arena's walls and floor, and registers the effect template.
 * The leader stays inactive while its components and references are attached; activating it lets
 * LeaderMovement read its parent, its follow point and the attack radius. The walls hang under the
 * registry's wall container if that exists when they are built. The registered template path is
 * the same one handed to the leader's movement for its shield and charge effects.
 */
#include "fight/leader_rig.h"

#include "core/arena.h"
#include "core/registry.h"
#include "engine/interpolation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "fight/charge_hit.h"
#include "fight/shield_effects.h"
#include "fight/leader_movement.h"
#include "core/layers.h"
#include "fight/player_hp.h"

namespace fight::leaderrig {

eng::GameObject* BuildLeaderRig() {
  eng::GameObject* rig = eng::CreateGameObject("PlayerRig");
  eng::GameObject* leader = eng::CreateGameObject("Player", &rig->transform());
  leader->tag = "Player";
  leader->layer = core::layers::Player;
  leader->SetActive(false);  // Awake of `move` waits until every reference is in place

  auto* body = leader->AddComponent<eng::Rigidbody2D>();
  // The facing is set by script, so contacts with walls must not spin the body.
  body->constraints = eng::RigidbodyConstraints2D::FreezeRotation;
  body->linearDrag = 2;
  leader->AddComponent<eng::CircleCollider2D>()->radius = kBodyRadius;  // meets the walls
  auto* tint = leader->AddComponent<eng::SpriteRenderer>();
  tint->sprite = eng::Sprite::Circle().WithOutline(0.08f, eng::Color::White());
  // 2.4 radii make the sprite 0.672 wide, a little more than the 0.56 of the solid body.
  tint->size = {kBodyRadius * 2.4f, kBodyRadius * 2.4f};
  tint->color = eng::Color::Clear();  // the chain build tints it
  tint->sortingOrder = 16;

  eng::GameObject* follow = eng::CreateGameObject("followPos", &leader->transform());
  // The leader's facing is its local +y, so this point lies 0.35 behind it.
  follow->transform().SetLocalPosition({0, -0.35f});
  eng::GameObject* hit = eng::CreateGameObject("myhitMon", &leader->transform());
  hit->tag = "Player";
  auto* hitArea = hit->AddComponent<eng::CircleCollider2D>();
  // A trigger reports overlaps without pushing; being stopped by walls is left to the leader's own
  // collider.
  hitArea->isTrigger = true;
  hitArea->radius = kHitRadius;
  hit->AddComponent<PlayerHP>();
  eng::GameObject* att = eng::CreateGameObject("myAttMon", &leader->transform());
  auto* attArea = att->AddComponent<eng::CircleCollider2D>();
  attArea->isTrigger = true;
  // Must be set before the leader is activated, because Awake stores it as the base for charge
  // bonuses.
  attArea->radius = kAttackRadius;
  attArea->SetEnabled(false);  // only while charging
  att->AddComponent<ChargeHitArea>();

  auto* m = leader->AddComponent<LeaderMovement>();
  m->followPos = follow;
  m->myhitMon = hit;
  m->myAttMon = att;
  m->wudi_chong_effect = kEffectTemplate;
  leader->SetActive(true);
  // the leader and its rig move in fixed steps: drawn between their last two steps' poses
  eng::Interpolation::Track(*rig);
  // Both are tracked because steering moves the rig while the drift and the charge move the leader
  // inside it.
  eng::Interpolation::Track(*leader);
  return leader;
}

void BuildArenaWalls(float halfW, float halfH) {
  core::arena::SetCurrent({halfW, halfH});
  eng::Transform* parent = nullptr;
  if (eng::GameObject* walls = FightRegistry::Allwalls_Object.get()) parent = &walls->transform();
  struct Side {
    const char* name;
    eng::Vec2 at;
  };
  const Side sides[] = {{"WallTop", {0, halfH}},
                        {"WallBottom", {0, -halfH}},
                        {"WallLeft", {-halfW, 0}},
                        {"WallRight", {halfW, 0}}};
  const float t = kWallThickness;
  for (const Side& s : sides) {
    eng::GameObject* w = eng::CreateGameObject(s.name, parent);
    w->tag = "airwall";
    w->layer = core::layers::Wall;
    const bool horizontal = s.at.x == 0;
    // One coordinate of `at` is zero, so normalizing gives the outward direction. With halfH 5 and
    // thickness 1 the top wall is centred at 5.5 and spans 5 to 6, leaving the field its full
    // size.
    const eng::Vec2 out = s.at.normalized() * (t / 2);  // just outside the field
    w->transform().SetPosition(s.at + out);
    // The extra thickness at both ends closes the corners: with halfW 8 the top wall is 18 long
    // and covers the side walls from 8 to 9.
    const eng::Vec2 size = horizontal ? eng::Vec2{2 * halfW + 2 * t, t} : eng::Vec2{t, 2 * halfH + 2 * t};
    w->AddComponent<eng::BoxCollider2D>()->size = size;
    auto* look = w->AddComponent<eng::SpriteRenderer>();
    look->sprite = eng::Sprite::Box(eng::Color::White(), 0.3f);
    look->color = eng::Color::Hex(0x3B4A6B);
    look->size = size;
    look->sortingOrder = -50;
  }
  // the floor: a calm flat field with a faint grid, under everything else
  eng::GameObject* floor = eng::CreateGameObject("Floor", parent);
  auto* fl = floor->AddComponent<eng::SpriteRenderer>();
  fl->sprite = eng::Sprite::Box(eng::Color::White(), 0.02f);
  fl->color = eng::Color::Hex(0x1E2A44);
  fl->size = {2 * halfW, 2 * halfH};
  fl->sortingOrder = -100;
  // Lines stand one unit apart and skip the edges: halfW 4 gives i from 1 to 7, at x from -3 to 3.
  // Their order of -99 puts them just above the floor.
  for (int i = 1; i < int(2 * halfW); ++i) {
    eng::GameObject* line = eng::CreateGameObject("GridX", &floor->transform());
    line->transform().SetLocalPosition({-halfW + float(i), 0});
    auto* r = line->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::Box();
    r->color = eng::Color::Hex(0x2A3A5C);
    r->size = {0.03f, 2 * halfH};
    r->sortingOrder = -99;
  }
  for (int i = 1; i < int(2 * halfH); ++i) {
    eng::GameObject* line = eng::CreateGameObject("GridY", &floor->transform());
    line->transform().SetLocalPosition({0, -halfH + float(i)});
    auto* r = line->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::Box();
    r->color = eng::Color::Hex(0x2A3A5C);
    r->size = {2 * halfW, 0.03f};
    r->sortingOrder = -99;
  }
}

void RegisterTemplates() {
  fight::shieldfx::RegisterTemplate(kEffectTemplate);
}

}  // namespace fight::leaderrig
