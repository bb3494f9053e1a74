#include "monsters/monster_body.h"

#include "engine/animation.h"

namespace monsters {

eng::WorldText* FindHPText(eng::GameObject&) { return nullptr; }
eng::GameObject* TextObject(eng::WorldText*) { return nullptr; }
void SetText(eng::WorldText*, const std::string&) {}
void SetTextOrder(eng::WorldText*, int) {}
void SetBodyColliders(eng::GameObject&, bool) {}
void StopBody(eng::GameObject&) {}
void SetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name, bool v) {
  if (eng::Animator* anim = a.get()) anim->SetBool(name, v);
}
bool GetAnimBool(const eng::Ref<eng::Animator>& a, std::string_view name) {
  eng::Animator* anim = a.get();
  return anim && anim->GetBool(name);
}
void SetAnimFloat(const eng::Ref<eng::Animator>& a, std::string_view name, float v) {
  if (eng::Animator* anim = a.get()) anim->SetFloat(name, v);
}
void SetAnimTrigger(const eng::Ref<eng::Animator>& a, std::string_view name) {
  if (eng::Animator* anim = a.get()) anim->SetTrigger(name);
}
void PlayHitSound(eng::GameObject&) {}
void SetAlpha(eng::GameObject&, float) {}

}  // namespace monsters
