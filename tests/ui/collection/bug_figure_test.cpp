// The bug figures: one template per kind, the grade's scale and badge, the drawn kind following
// the animation played, and a drag moving the figure under the pointer.
#include <gtest/gtest.h>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "support/headless.h"
#include "collection_screens_fixture.h"
#include "ui/collection/bug_figure.h"

namespace {

class Figures : public test::CollectionScreens {
 protected:
  void SetUp() override {
    CollectionScreens::SetUp();
    canvas = eng::Ui::CreateCanvas("Canvas-Test");
  }
  eng::Canvas* canvas = nullptr;
};

// Creates 15 kinds times 3 grades, 45 figures, all on one canvas that keeps them until the test
// ends.
TEST_F(Figures, EveryKindAtEveryGradeHasItsFigure) {
  const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
  ASSERT_EQ(roles.size(), 15u);
  for (const RoleUnlockData& r : roles)
    for (int g = 1; g <= 3; ++g) {
      EXPECT_TRUE(eng::Templates::Has("Prefab/Snack/bug_" + r.anim_name)) << r.anim_name;
      Bug* b = ui::bugfigure::Create(r.id, g, &canvas->transform());
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->gameObject().name, "bug_" + r.anim_name + "(Clone)");
      EXPECT_EQ(b->bugData, BugData(r.id, g));
      // Grades count from 1 and the scale array from 0, hence g - 1.
      EXPECT_FLOAT_EQ(b->transform().localScale().x, Bug::ScaleArr[size_t(g - 1)]);
      EXPECT_FLOAT_EQ(b->GetHeight(), 120.f * Bug::ScaleArr[size_t(g - 1)]);
      // The figure is placed half its scaled height below its parent's origin: at a scale of 1 the
      // height is 120 and y is -60.
      EXPECT_FLOAT_EQ(b->transform().localPosition().y, -b->GetHeight() / 2);
      EXPECT_EQ(b->skeletonGraphic->AnimationName(0), r.anim_name + "_idle");
      EXPECT_EQ(b->skeletonGraphic->gameObject().name, "skeleton");
      // The kind is not handed to the look component here; it must match what the idle animation
      // just played stands for.
      EXPECT_EQ(b->skeletonGraphic->gameObject().GetComponent<BugSkeletonLook>()->Kind(), r.id);
      ASSERT_TRUE(b->bugGradeController);
      EXPECT_EQ(b->bugGradeController->grade, g);
      EXPECT_EQ(b->bugGradeController->transform().localPosition(), eng::Vec2(64, 70));
    }
  // One check after the loop covers all 45 figures, including errors that left the figure itself
  // looking right.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(Figures, ABareSkeletonPlaysAnyKindAndABadgeSitsAtItsCorner) {
  // This is a skeleton without the Bug component around it, so kind and grade reach it only
  // through PlayIdle.
  eng::SkeletonAnimation* s = ui::bugfigure::CreateSkeleton(&canvas->transform(), "bugSkeleton", {0, 0}, {200, 200});
  auto* look = s->gameObject().GetComponent<BugSkeletonLook>();
  EXPECT_EQ(look->Kind(), 0);  // nothing played yet
  EXPECT_TRUE(ui::bugfigure::PlayIdle(s, 7, 2));
  EXPECT_EQ(look->Kind(), 7);
  EXPECT_EQ(look->grade, 2);
  BugGradeController* badge = Bug::CreateBugGradeController(&s->transform());
  ASSERT_NE(badge, nullptr);
  // On a bare skeleton the badge sits at another place than the (64, 70) it has on a full figure.
  EXPECT_EQ(badge->transform().localPosition(), eng::Vec2(50, 60));
  badge->SetGrade(3);
  EXPECT_EQ(badge->gradeText->text, "3");
  // PlayIdle reports the unknown kind by returning false, and also switches the object off so that
  // the earlier kind 7 does not stay visible.
  EXPECT_FALSE(ui::bugfigure::PlayIdle(s, 99));  // no such kind: the figure hides
  EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(Figures, ADragPastTheThresholdFollowsThePointerAndReportsItsSteps) {
  Bug* b = ui::bugfigure::Create(1, 1, &canvas->transform());
  // The figure is put exactly where the pointer will press, so the press hits it.
  b->transform().SetPosition({540, 960});
  int down = 0, drag = 0, up = 0;
  b->touchDownAction = [&](Bug*) { ++down; };
  b->touchDragAction = [&](Bug*) { ++drag; };
  b->touchUpAction = [&](Bug*) { ++up; };
  Frames(1);
  eng::EventSystem::PointerDown(0, {540, 960});
  // The pointer has moved by (3, 2), about 3.6 units. touchDownAction waits for the threshold and
  // not for the press, so its count is still 0.
  eng::EventSystem::PointerMove(0, {543, 962});  // below the threshold: still a tap
  EXPECT_EQ(down, 0);
  // Now the pointer is about 267 units from the press, far past the threshold, and the drag
  // begins.
  eng::EventSystem::PointerMove(0, {600, 700});
  EXPECT_EQ(down, 1);
  eng::EventSystem::PointerMove(0, {650, 600});
  // The number of drag reports is left open; what counts is that the figure ends up under the
  // pointer.
  EXPECT_GE(drag, 1);
  EXPECT_NEAR(b->transform().position().x, 650, 0.5f);
  EXPECT_NEAR(b->transform().position().y, 600, 0.5f);
  eng::EventSystem::PointerUp(0, {660, 590});
  EXPECT_EQ(up, 1);
  // a figure that does not take drags stays put
  b->takesDrags = false;
  // The press lands where the figure was released, so it is the switched-off flag that stops the
  // drag and not a miss.
  eng::EventSystem::PointerDown(0, {660, 590});
  eng::EventSystem::PointerMove(0, {300, 300});
  eng::EventSystem::PointerUp(0, {300, 300});
  EXPECT_EQ(down, 1);
  // The figure is still at 660, the x of the earlier release, although the pointer went on to 300.
  EXPECT_NEAR(b->transform().position().x, 660, 0.5f);
}

}  // namespace
