#include "core/move_target.h"

#include "core/registry.h"
#include "ui/joystick.h"

void MoveTarget::FixedUpdate() {
  if (KuaiBack::Moving)
    transform().SetPosition(KuaiBack::newPos2);
  else if (!dengyuPlayer)
    transform().SetPosition(eventhings::playerPos);
}
