// [SECTION] companion template
#include "fight/companion_template.h"

#include <cmath>

#include "engine/interpolation.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "core/layers.h"
#include "fight/companion_look.h"
#include "fight/companion_pickup.h"
#include "fight/weapon_shooter.h"
#include "fight/follow_player.h"
#include "fight/hero_controller.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] companion template
// ---------------------------------------------------------------------------------------------
namespace fight::companions {

// Returns the controller, whose heroID and heroLv can still be changed until its Start copies them
// to the look.
CompanionController* AddCompanionBody(eng::GameObject& root) {
  auto* body = root.AddComponent<eng::Rigidbody2D>();
  body->bodyType = eng::RigidbodyType2D::Kinematic;
  body->constraints = eng::RigidbodyConstraints2D::FreezeRotation;

  eng::GameObject* look = eng::CreateGameObject("body", &root.transform());
  auto* anim = look->AddComponent<eng::Animator>();
  auto* skeleton = look->AddComponent<eng::SkeletonAnimation>();
  // The controller's Start plays "idle" by this name, so a rename has to be made in both places.
  skeleton->DefineAnimation("idle", 1.f);
  skeleton->DefineAnimation("atk", 0.3f);
  auto* drawn = look->AddComponent<CompanionLook>();
  drawn->skeleton = skeleton;

  auto* hc = root.AddComponent<CompanionController>();
  // The controller skips a reference that is empty, so a missed link here raises no error; the
  // blink or the draw order just stops working.
  hc->myAnimator = anim;
  hc->skeleton = skeleton;
  hc->look = drawn;
  return hc;
}

void RegisterTemplate(const char* effectTemplate) {
  // The builder keeps its own copy of the text, since it may run after the caller's pointer has
  // stopped being valid.
  const std::string effect = effectTemplate;
  eng::Templates::Register(kHeroTemplate, [effect](eng::GameObject& root) {
    AddCompanionBody(root);

    // A child of its own lets FollowPlayer switch the hit area off for the shield and the charge
    // without touching the root.
    eng::GameObject* hit = eng::CreateGameObject("myhitMon", &root.transform());
    auto* area = hit->AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kHitRadius;

    eng::GameObject* gun = eng::CreateGameObject("myGun", &root.transform());
    const eng::Vec2 muzzles[6] = {{0, 0.3f}, {-0.12f, 0.28f}, {-0.2f, 0.24f}, {0.12f, 0.28f}, {0.2f, 0.24f}, {0, 0.2f}};
    // Index 0 becomes "pos1", the front muzzle; "pos2" and "pos3" lie to the left, "pos4" and
    // "pos5" mirror them on the right, and "pos6" sits on the middle line again.
    for (int i = 0; i < 6; ++i)
      eng::CreateGameObject("pos" + std::to_string(i + 1), &gun->transform())->transform().SetLocalPosition(muzzles[i]);

    auto* fp = root.AddComponent<FollowPlayer>();
    fp->myhitMon = hit;
    fp->wudi_chong_effect = effect;

    // the weapon: the search circle, the gun and its muzzles
    WeaponShooter::AttachTo(root);
    root.layer = core::layers::Hero;
    hit->layer = core::layers::Hero;
    // placed on the leader's trail in fixed steps: drawn between their last two steps' poses
    eng::Interpolation::Track(root);
  });
}

void RegisterPickupTemplate() {
  eng::Templates::Register(kPickupTemplate, [](eng::GameObject& root) {
    auto* area = root.AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = 0.35f;
    eng::GameObject* picture = eng::CreateGameObject("mySP", &root.transform());
    auto* bubble = picture->AddComponent<eng::SpriteRenderer>();
    bubble->sprite = eng::Sprite::Circle().WithOutline(0.08f, eng::Color::White());
    bubble->color = eng::Color::Hex(0x7CF2A8, 0.85f);
    bubble->size = {0.7f, 0.7f};
    // One below the bars' 15, so the plus is drawn over the bubble.
    bubble->sortingOrder = 14;
    // One wide and one tall bar cross to form the plus.
    for (eng::Vec2 bar : {eng::Vec2{0.36f, 0.1f}, eng::Vec2{0.1f, 0.36f}}) {
      auto* plus = eng::CreateGameObject("plus", &picture->transform())->AddComponent<eng::SpriteRenderer>();
      plus->sprite = eng::Sprite::Box(eng::Color::White(), 0.5f);
      plus->color = eng::Color::Hex(0x0E5E33);
      plus->size = bar;
      plus->sortingOrder = 15;
    }
    auto* pickup = root.AddComponent<CompanionPickup>();
    // The path is used only when the pick-up is taken, so the companion template must be
    // registered by then.
    pickup->heroTemplate = kHeroTemplate;
    pickup->mySP = picture;
  });
}

}  // namespace fight::companions
