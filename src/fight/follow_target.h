// Keeps an effect on the object it belongs to, and removes the effect once that object is gone.
#pragma once
#include "engine/object.h"

class StickToTarget : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  void Update() override;
};
