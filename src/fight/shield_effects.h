// The shield and charge effects shown on the leader and the companions: instances of one
// effect template that follow their owner, each showing one look ("unbreakable_shield",
// "unbreakable_shine", "charge_shock", "charge_streak", "charge_glow").
#pragma once
#include <optional>
#include <string>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"

namespace fight::shieldfx {

struct Spawn {
  const char* look;          // the animator parameter that shows the look
  bool trigger = false;      // a trigger instead of a bool
  int sortingOrder = -1;     // < 0: the template's own
  float scale = -1;          // < 0: the template's own
  bool asChild = false;      // a child of the owner instead of at the scene root
};
// A new effect instance following `owner`, or nullptr when the template is missing.
eng::GameObject* SpawnOn(const std::string& templatePath, eng::GameObject& owner, const Spawn& how);
// The effect's animation speed.
void SetSpeed(const eng::Ref<eng::GameObject>& fx, float speed);
// Destroys the effect in a slot (if any) and empties the slot.
void Clear(eng::Ref<eng::GameObject>& slot);
// Registers the effect template under `path`.
void RegisterTemplate(const char* path);

}  // namespace fight::shieldfx

// The shield and charge effect: draws whichever looks its animator has switched on.
class ShieldEffectLook : public eng::Renderer, public eng::AnimatorLook {
 public:
  void Draw(eng::DrawList& list) override;
  void Animate(eng::Animator& animator, float dt) override;

 private:
  bool shield_ = false, shine_ = false, glow_ = false, streak_ = false;
  float shockTime_ = -1;  // seconds since the shock started (< 0: none)
  float time_ = 0;
};
