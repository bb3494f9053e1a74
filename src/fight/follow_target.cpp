/*
 * Update copies the target's position; an empty reference destroys the whole effect object.
 */
#include "fight/follow_target.h"

#include "engine/runtime.h"

void StickToTarget::Update() {
  eng::GameObject* t = target.get();
  if (!t) {
    eng::Destroy(gameObject());
    return;
  }
  transform().SetPosition(t->transform().position());
}
