#include "core/move_target.h"

#include "core/registry.h"
#include "core/stick_state.h"

void MoveTarget::FixedUpdate() {
  if (stick::padMoving)
    transform().SetPosition(stick::padTarget);
  else if (!dengyuPlayer)
    transform().SetPosition(eventhings::playerPos);
}
