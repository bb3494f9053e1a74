// Bug: one animated bug figure of the collection screens (the queue column, the bag, the tips
// and panels), with its grade badge (BugGradeController) and its drawn skeleton
// (BugSkeletonLook). Figures are made from the templates "Prefab/Snack/bug_" + the kind's
// `anim_name`, one per kind of the role table.
//
//   Bug* b = ui::bugfigure::Create(4, 2, parent);       // kind 4, grade 2, under parent
//   eng::SkeletonAnimation* s = ui::bugfigure::CreateSkeleton(parent, "bugSkeleton", {0, 0}, {200, 200});
//   s->SetAnimation(0, "firebeetle_idle", true);     // any kind's animation plays on it
//   BugGradeController* badge = Bug::CreateBugGradeController(&s->transform());
//   badge->SetGrade(1);
//
// A figure's template: root (RectTransform 150 x 120, a clear raycast image, Bug) with the child
// "skeleton" (SkeletonAnimation with <anim_name>_idle and <anim_name>_atk, BugSkeletonLook) and
// the badge "bugGrade(Clone)" at (64, 70). The look draws whichever kind's animation its skeleton
// plays, at the grade it is given, tinted by the skeleton's colour; nothing while the track is empty.
//
// [SECTION] badge   [SECTION] skeleton look   [SECTION] Bug   [SECTION] templates
#pragma once
#include <array>
#include <functional>
#include <string>

#include "collection/bug_data.h"
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/ui.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] badge
// ---------------------------------------------------------------------------------------------
class BugGradeController : public eng::Component {
 public:
  eng::Ref<eng::Image> iconImage;
  eng::Ref<eng::Text> gradeText;  // the number on the flat badge
  int grade = 0;
  // Shows the sprite "textures/lucky/<grade>" at its native size.
  void SetGrade(int grade);
};

// ---------------------------------------------------------------------------------------------
// [SECTION] skeleton look
// ---------------------------------------------------------------------------------------------
class BugSkeletonLook : public eng::Graphic {
 public:
  eng::Ref<eng::SkeletonAnimation> skeleton;
  int grade = 1;
  BugSkeletonLook() { raycastTarget = false; }
  // The kind whose animation the skeleton plays (0: none).
  int Kind() const;
  void Awake() override;

 protected:
  void DrawContent(eng::DrawList& list, eng::Rect local, eng::Color c) override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Bug
// ---------------------------------------------------------------------------------------------
class Bug : public eng::Component, public eng::PointerHandler {
 public:
  static constexpr std::array<float, 3> ScaleArr{1.0f, 1.2f, 1.4f};
  // The ScaleArr entry of a grade (1 outside 1..3).
  static float ScaleFor(int grade);

  BugData bugData;
  eng::Ref<eng::SkeletonAnimation> skeletonGraphic;
  eng::Ref<BugGradeController> bugGradeController;
  std::function<void(Bug*)> touchDownAction, touchDragAction, touchUpAction;
  // Whether drags on the figure are taken (off while it flies to the dustbin or back).
  bool takesDrags = true;

  void Awake() override;
  // Stores the data, plays <anim_name>_idle looping, scales by grade, sets the badge.
  void SetData(const BugData& data);
  void CopyBugData(const Bug& other) { SetData(other.bugData); }
  // The rectangle's height times the vertical scale.
  float GetHeight() const;
  bool dragging() const { return dragging_; }

  // A badge from "Prefab/Snack/bugGrade" under parent at (50, 60).
  static BugGradeController* CreateBugGradeController(eng::Transform* parent);

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

 private:
  void Follow(const eng::PointerEventData& e);
  bool dragging_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
namespace ui::bugfigure {
inline constexpr const char* kBugTemplatePrefix = "Prefab/Snack/bug_";
inline constexpr const char* kGradeTemplate = "Prefab/Snack/bugGrade";
inline constexpr const char* kEmptyBugTemplate = "Prefab/Snack/emptyBug";
inline constexpr float kFigureWidth = 150;
inline constexpr float kFigureHeight = 120;  // before the grade's scale
inline constexpr float kEmptySlotHeight = 120;

// "Prefab/Snack/bug_" + the kind's anim_name, or "" for a kind without one (or unknown).
std::string TemplateFor(int id);
// A figure of (id, grade) under parent at local (0, -height / 2), SetData done; nullptr (an
// error logged) for a kind without a figure.
Bug* Create(int id, int grade, eng::Transform* parent);
// A bare skeleton element (any kind's animations defined) drawn by a BugSkeletonLook.
eng::SkeletonAnimation* CreateSkeleton(eng::Transform* parent, const std::string& name, eng::Vec2 pos,
                                       eng::Vec2 size);
// Plays the kind's idle animation on a skeleton made by CreateSkeleton (or a figure's); false
// (and the skeleton's object hidden) when the kind has no animation.
bool PlayIdle(eng::SkeletonAnimation* skeleton, int id, int grade = 1);
// Registers the figure templates (one per kind of the role table), the badge and the empty slot.
void RegisterTemplates();
}  // namespace ui::bugfigure
