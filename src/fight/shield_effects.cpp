#include "fight/shield_effects.h"

#include "engine/animation.h"
#include "engine/runtime.h"
#include "fight/companion_template.h"
#include "fight/follow_target.h"

namespace fight::shieldfx {

eng::GameObject* SpawnOn(const std::string& path, eng::GameObject& owner, const Spawn& how) {
  eng::GameObject* fx = eng::Instantiate(path, owner.transform().position(), 0,
                                         how.asChild ? &owner.transform() : nullptr);
  if (!fx) return nullptr;
  auto* follow = fx->GetComponent<StickToTarget>();
  if (!follow) follow = fx->AddComponent<StickToTarget>();
  follow->target = &owner;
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
