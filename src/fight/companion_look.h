// How a companion is drawn: one flat bug per kind (15 kinds), dressed up by its grade
// (grade 2: wings and a white rim; grade 3: a golden rim, a crown and a glow). The look is the
// companion's skeleton renderer: its sorting order decides which companion is drawn on top,
// the skeleton's colour tints it (the blink), and the animator's "Att" trigger makes it recoil.
#pragma once
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"

namespace fight::bugs {
constexpr int kKinds = 15;
// The kind's main colour (kinds 1 to 5 match the head colours of the chain).
eng::Color KindColor(int kind);
// Draws a bug of `kind` and `grade` centred on the origin of the list's current transform,
// head up, about half a unit across. time: seconds of its idle animation (legs, wings, glow);
// recoil: 1 just after a shot, falling to 0; tint multiplies every colour.
void DrawBug(eng::DrawList& list, int kind, int grade, float time, float recoil, eng::Color tint);
}  // namespace fight::bugs

class CompanionLook : public eng::Renderer, public eng::AnimatorLook {
 public:
  int kind = 1;
  int grade = 1;
  // the drawing's size over the template's (colliders and spacing stay as they are)
  static constexpr float kLookScale = 1.45f;
  // the skeleton whose colour tints the look
  eng::Ref<eng::SkeletonAnimation> skeleton;

  void Draw(eng::DrawList& list) override;
  void Animate(eng::Animator& animator, float dt) override;

 private:
  float time_ = 0;
  float recoil_ = 0;  // seconds left of the firing recoil
};
