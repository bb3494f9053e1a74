/*
 * Spawns effects on an owner and draws them from simple shapes. SpawnOn creates the instance, ties
 * it to the owner and sets the look's animator parameter; Animate copies the parameters into
 * fields, and Draw paints the looks those fields switch on, so several can show at once. SpawnOn
 * stores nothing: the caller keeps the returned object for SetSpeed and Clear.
 */
#include "fight/shield_effects.h"

#include <cmath>

#include "engine/animation.h"
#include "engine/runtime.h"
#include "fight/follow_target.h"

namespace fight::shieldfx {

eng::GameObject* SpawnOn(const std::string& path, eng::GameObject& owner, const Spawn& how) {
  eng::GameObject* fx = eng::Instantiate(path, owner.transform().position(), 0,
                                         how.asChild ? &owner.transform() : nullptr);
  if (!fx) return nullptr;
  // Templates from RegisterTemplate already carry this component; adding it only when missing
  // avoids a second one.
  auto* follow = fx->GetComponent<StickToTarget>();
  if (!follow) follow = fx->AddComponent<StickToTarget>();
  follow->target = &owner;
  // Zero is a real value here and for the sorting order below; only negatives keep the template's
  // own.
  if (how.scale >= 0) fx->transform().SetLocalScale(how.scale);
  if (auto* anim = fx->GetComponent<eng::Animator>()) {
    if (how.trigger)
      anim->SetTrigger(how.look);
    else
      anim->SetBool(how.look, true);
    if (how.sortingOrder >= 0) anim->SetInteger("sortingOrder", how.sortingOrder);
  }
  return fx;
}

void SetSpeed(const eng::Ref<eng::GameObject>& fx, float speed) {
  if (eng::GameObject* g = fx.get())
    if (auto* anim = g->GetComponent<eng::Animator>()) anim->speed = speed;
}

void Clear(eng::Ref<eng::GameObject>& slot) {
  if (eng::GameObject* g = slot.get()) eng::Destroy(*g);
  slot.reset();
}

void RegisterTemplate(const char* path) {
  eng::Templates::Register(path, [](eng::GameObject& root) {
    root.AddComponent<eng::Animator>();
    root.AddComponent<StickToTarget>();
    root.AddComponent<ShieldEffectLook>()->sortingOrder = 17;
  });
}

}  // namespace fight::shieldfx

// ---------------------------------------------------------------------------------------------
// [SECTION] effect look
// ---------------------------------------------------------------------------------------------
void ShieldEffectLook::Animate(eng::Animator& a, float dt) {
  time_ += dt;
  shield_ = a.GetBool("unbreakable_shield");
  shine_ = a.GetBool("unbreakable_shine");
  glow_ = a.GetBool("charge_glow");
  streak_ = a.GetBool("charge_streak");
  // Consuming the trigger restarts the clock once. Nothing sets it below zero again, so the shock
  // look runs until the effect is destroyed.
  if (a.ConsumeTrigger("charge_shock")) shockTime_ = 0;
  if (shockTime_ >= 0) shockTime_ += dt;
  // While the parameter is unset, the 17 from RegisterTemplate stays.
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
  // Swings between 0.95 and 1.05, so the bubble measures 1.33 to 1.47 across.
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
      // Three rings run a third of a cycle apart, each cycle lasting 1 / 1.6 = 0.625 s. At shock
      // time 0, t is 0, 1/3 and 2/3, giving sizes 0.8, 1.27 and 1.73 and opacities 0.8, 0.53 and
      // 0.27; a ring has faded out by the time it wraps.
      const float t = std::fmod(shockTime_ * 1.6f + float(i) / 3, 1.f);
      const float r = 0.8f + 1.4f * t;
      list.DrawSprite(ring, box({0, 0}, r, r), eng::Color::Hex(0xFFC83D, 0.8f * (1 - t)));
    }
  }
  if (streak_) {  // speed streaks behind a follower
    for (int i = -1; i <= 1; ++i) {
      const float len = 0.5f + 0.15f * std::sin(time_ * 18 + float(i));
      // Moving the centre by half the length pins the near end at -0.35 while the length swings
      // between 0.35 and 0.65.
      list.DrawSprite(capsule, box({float(i) * 0.14f, -0.35f - len / 2}, 0.06f, len), eng::Color::Hex(0xFFE9A8, 0.8f));
    }
  }
  list.PopTransform();
}
