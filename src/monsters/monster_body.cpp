#include "monsters/monster_body.h"

namespace monsters {

eng::WorldText* FindHPText(eng::GameObject&) { return nullptr; }
eng::GameObject* TextObject(eng::WorldText*) { return nullptr; }
void SetText(eng::WorldText*, const std::string&) {}
void SetTextOrder(eng::WorldText*, int) {}
void SetBodyColliders(eng::GameObject&, bool) {}
void StopBody(eng::GameObject&) {}
void SetAnimBool(const eng::Ref<eng::Animator>&, std::string_view, bool) {}
bool GetAnimBool(const eng::Ref<eng::Animator>&, std::string_view) { return false; }
void SetAnimFloat(const eng::Ref<eng::Animator>&, std::string_view, float) {}
void SetAnimTrigger(const eng::Ref<eng::Animator>&, std::string_view) {}
void PlayHitSound(eng::GameObject&) {}
void SetAlpha(eng::GameObject&, float) {}

}  // namespace monsters
