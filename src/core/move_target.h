// A marker that stands where the leader is heading: the drag pad's target while a pad drag
// runs, otherwise the leader's position (unless `dengyuPlayer` pins it in place).
#pragma once
#include "engine/object.h"

class MoveTarget : public eng::Component {
 public:
  bool dengyuPlayer = false;
  void FixedUpdate() override;
};
