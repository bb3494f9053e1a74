#include "fight/autoplay.h"

#include "engine/time.h"
#include "ui/joystick.h"

void AutoplayBot::FixedUpdate() {
  heading = eng::Mathf::WrapAngle(heading + turnRate * eng::Time::deltaTime);
  const eng::Vec2 d = eng::HeadingToDir(heading) * deflection;
  JoyStick::h = d.x;
  JoyStick::v = d.y;
  JoyStick::angle = heading;
}
