// RewardBugFigure: a bug drawn on an interface panel (the sign-in's bug days and reward), with
// the same look as the companion in the fight, its idle animation "<anim_name>_idle" on its
// skeleton, and a grade badge (bugGradeController).
#pragma once
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/ui.h"

class CompanionLook;

class RewardBugFigure : public eng::Component, public eng::UiDrawable {
 public:
  eng::Ref<eng::SkeletonAnimation> skeleton;
  eng::Ref<eng::GameObject> badge;  // the grade badge
  eng::Ref<eng::Text> badgeText;
  float size = 120;  // reference pixels across

  // Shows kind `id` at `grade`: plays the kind's idle animation looping and sets the badge.
  void SetBugData(int id, int grade);
  int kind() const { return kind_; }
  int grade() const { return grade_; }

  void Update() override;
  void DrawUi(eng::UiDrawContext& ctx) override;

 private:
  eng::Ref<CompanionLook> look_;
  eng::Ref<eng::Animator> animator_;
  int kind_ = 0;
  int grade_ = 1;
};

namespace ui::rewardsui {
// A figure element named `name` under parent, size reference pixels across.
RewardBugFigure* CreateBugFigure(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float size);
}
