// [SECTION] companion template   [SECTION] effect look
#include "fight/companion_template.h"

#include <cmath>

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

CompanionController* AddCompanionBody(eng::GameObject& root) {
  auto* body = root.AddComponent<eng::Rigidbody2D>();
  body->bodyType = eng::RigidbodyType2D::Kinematic;
  body->constraints = eng::RigidbodyConstraints2D::FreezeRotation;

  eng::GameObject* look = eng::CreateGameObject("body", &root.transform());
  auto* anim = look->AddComponent<eng::Animator>();
  auto* skeleton = look->AddComponent<eng::SkeletonAnimation>();
  skeleton->DefineAnimation("idle", 1.f);
  skeleton->DefineAnimation("atk", 0.3f);
  auto* drawn = look->AddComponent<CompanionLook>();
  drawn->skeleton = skeleton;

  auto* hc = root.AddComponent<CompanionController>();
  hc->myAnimator = anim;
  hc->skeleton = skeleton;
  hc->look = drawn;
  return hc;
}

void RegisterTemplate(const char* effectTemplate) {
  const std::string effect = effectTemplate;
  eng::Templates::Register(kHeroTemplate, [effect](eng::GameObject& root) {
    AddCompanionBody(root);

    eng::GameObject* hit = eng::CreateGameObject("myhitMon", &root.transform());
    auto* area = hit->AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kHitRadius;

    eng::GameObject* gun = eng::CreateGameObject("myGun", &root.transform());
    const eng::Vec2 muzzles[6] = {{0, 0.3f}, {-0.12f, 0.28f}, {-0.2f, 0.24f}, {0.12f, 0.28f}, {0.2f, 0.24f}, {0, 0.2f}};
    for (int i = 0; i < 6; ++i)
      eng::CreateGameObject("pos" + std::to_string(i + 1), &gun->transform())->transform().SetLocalPosition(muzzles[i]);

    auto* fp = root.AddComponent<FollowPlayer>();
    fp->myhitMon = hit;
    fp->wudi_chong_effect = effect;

    // the weapon: the search circle, the gun and its muzzles
    WeaponShooter::AttachTo(root);
    root.layer = core::layers::Hero;
    hit->layer = core::layers::Hero;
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
    bubble->sortingOrder = 14;
    for (eng::Vec2 bar : {eng::Vec2{0.36f, 0.1f}, eng::Vec2{0.1f, 0.36f}}) {
      auto* plus = eng::CreateGameObject("plus", &picture->transform())->AddComponent<eng::SpriteRenderer>();
      plus->sprite = eng::Sprite::Box(eng::Color::White(), 0.5f);
      plus->color = eng::Color::Hex(0x0E5E33);
      plus->size = bar;
      plus->sortingOrder = 15;
    }
    auto* pickup = root.AddComponent<CompanionPickup>();
    pickup->heroTemplate = kHeroTemplate;
    pickup->mySP = picture;
  });
}

}  // namespace fight::companions

// ---------------------------------------------------------------------------------------------
// [SECTION] effect look
// ---------------------------------------------------------------------------------------------
void ShieldEffectLook::Animate(eng::Animator& a, float dt) {
  time_ += dt;
  shield_ = a.GetBool("unbreakable_shield");
  shine_ = a.GetBool("unbreakable_shine");
  glow_ = a.GetBool("charge_glow");
  streak_ = a.GetBool("charge_streak");
  if (a.ConsumeTrigger("charge_shock")) shockTime_ = 0;
  if (shockTime_ >= 0) shockTime_ += dt;
  if (a.HasParameter("sortingOrder")) sortingOrder = a.GetInteger("sortingOrder");
}

void ShieldEffectLook::Draw(eng::DrawList& list) {
  static const eng::Sprite ring = eng::Sprite::Ring(0.1f);
  static const eng::Sprite disc = eng::Sprite::Circle();
  static const eng::Sprite glow = eng::Sprite::Glow();
  static const eng::Sprite sparkle = eng::Sprite::Star(4, 0.25f);
  static const eng::Sprite wedge = eng::Sprite::FreePolygon({{-0.5f, -0.5f}, {0, 0.5f}, {0.5f, -0.5f}, {0, -0.2f}});
  static const eng::Sprite capsule = eng::Sprite::Capsule();
  auto box = [](eng::Vec2 c, float w, float h) { return eng::Rect{c.x - w / 2, c.y - h / 2, w, h}; };
  list.PushTransform(eng::Affine2::Of(transform()));
  const float pulse = 1 + 0.05f * std::sin(time_ * 5);
  if (shield_) {  // a cool bubble round the owner
    list.DrawSprite(disc, box({0, 0}, 1.4f * pulse, 1.4f * pulse), eng::Color::Hex(0x6FE3FF, 0.16f));
    list.DrawSprite(ring, box({0, 0}, 1.4f * pulse, 1.4f * pulse), eng::Color::Hex(0x9BF0FF, 0.9f));
  }
  if (shine_) {  // a slow sparkle turning over the bubble
    list.PushTransform(eng::Affine2::Rotation(time_ * 60));
    list.DrawSprite(sparkle, box({0, 0}, 1.8f, 1.8f), eng::Color::Hex(0xFFFFFF, 0.35f + 0.2f * std::sin(time_ * 3)));
    list.PopTransform();
  }
  if (glow_) {  // a hot glow under the charger
    const float g = 1.8f + 0.2f * std::sin(time_ * 12);
    list.DrawSprite(glow, box({0, 0}, g, g), eng::Color::Hex(0xFF8A1F, 0.7f));
  }
  if (shockTime_ >= 0) {  // a spearhead in front and shock rings rolling out
    list.DrawSprite(wedge, box({0, 0.75f}, 0.9f, 0.7f), eng::Color::Hex(0xFFE45C, 0.95f));
    for (int i = 0; i < 3; ++i) {
      const float t = std::fmod(shockTime_ * 1.6f + float(i) / 3, 1.f);
      const float r = 0.8f + 1.4f * t;
      list.DrawSprite(ring, box({0, 0}, r, r), eng::Color::Hex(0xFFC83D, 0.8f * (1 - t)));
    }
  }
  if (streak_) {  // speed streaks behind a follower
    for (int i = -1; i <= 1; ++i) {
      const float len = 0.5f + 0.15f * std::sin(time_ * 18 + float(i));
      list.DrawSprite(capsule, box({float(i) * 0.14f, -0.35f - len / 2}, 0.06f, len), eng::Color::Hex(0xFFE9A8, 0.8f));
    }
  }
  list.PopTransform();
}
