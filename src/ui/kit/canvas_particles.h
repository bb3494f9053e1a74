// CanvasParticleLayer and FlyingStar: particles drawn over a canvas (the renderers' order just above the
// canvas) and the star that flies to a point over it.
#pragma once
#include <vector>

#include "engine/object.h"

namespace eng {
class Renderer;
}  // namespace eng

// Keeps the particle renderers below it drawn just above the canvas it sits in.
class CanvasParticleLayer : public eng::Component {
 public:
  int order = 0;
  int lastorder = 0;
  std::vector<eng::Ref<eng::Renderer>> renderArray;

  void Start() override;
  void Update() override;

 private:
  void ApplyOrder();
  bool ready_ = false;
};

// A star that flies towards `v2`, 0.2 units a frame, and goes away after 0.9 s.
class FlyingStar : public eng::Component {
 public:
  static constexpr float kLifetime = 0.9f;
  static constexpr float kStep = 0.2f;
  eng::Vec2 v2{3.2f, 8.8f};
  void Start() override;
  void Update() override;
};
