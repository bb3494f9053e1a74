/*
 * Each physics step, a running pad drag moves the marker even when dengyuPlayer is set.
 */
#include "core/move_target.h"

#include "core/registry.h"
#include "core/stick_state.h"

void MoveTarget::FixedUpdate() {
  if (core::stick::padMoving)
    transform().SetPosition(core::stick::padTarget);
  else if (!dengyuPlayer)
    transform().SetPosition(FightRegistry::playerPos);
}
