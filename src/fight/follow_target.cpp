/*
 * Copies the target's position at every Update; an unset target also removes the effect.
 */
#include "fight/follow_target.h"

#include "engine/runtime.h"

void followTarget_skill06::Update() {
  eng::GameObject* t = target.get();
  if (!t) {
    eng::Destroy(gameObject());
    return;
  }
  transform().SetPosition(t->transform().position());
}
