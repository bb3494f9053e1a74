// Drawing between fixed steps: a body moving at constant speed is drawn advancing by the same
// distance every frame at any frame rate, and the simulation never sees a drawn pose.
#include "engine/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "support/headless.h"

using namespace eng;

namespace {

constexpr float kSpeed = 3;  // world units per second

// Moves its object along x at kSpeed in fixed steps only, as the leader is steered.
struct StepMover : Component {
  void FixedUpdate() override { transform().Translate(Vec2{kSpeed * Time::deltaTime, 0}); }
};

class InterpolationTest : public test::Headless {
 protected:
  // How far the object is drawn to advance in each of `frames` frames at `fps`, after a second
  // of warm-up.
  std::vector<float> DrawnSteps(GameObject& g, int fps, int frames) {
    frameTime = 1.f / float(fps);
    Frames(fps);
    std::vector<float> steps;
    float last = Interpolation::DrawnPosition(g).x;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const float now = Interpolation::DrawnPosition(g).x;
      steps.push_back(now - last);
      last = now;
    }
    return steps;
  }
};

// Every frame's advance within 10 % of speed / fps.
void ExpectEven(const std::vector<float>& steps, int fps) {
  const float want = kSpeed / float(fps);
  for (size_t i = 0; i < steps.size(); ++i)
    ASSERT_NEAR(steps[i], want, 0.1f * want) << "frame " << i << " at " << fps << " fps";
}

TEST_F(InterpolationTest, ABodyAtConstantSpeedAdvancesEvenlyEachFrame) {
  // moved by its own FixedUpdate, and by its rigid body's velocity
  for (bool byBody : {false, true})
    for (int fps : {30, 60, 144}) {
      ResetWorld();
      GameObject* g = CreateGameObject("mover");
      if (byBody) {
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetVelocity({kSpeed, 0});
      } else {
        g->AddComponent<StepMover>();
      }
      Interpolation::Track(*g);
      SCOPED_TRACE(byBody ? "rigid body" : "fixed update");
      ExpectEven(DrawnSteps(*g, fps, 2 * fps), fps);
    }
}

TEST_F(InterpolationTest, UntrackedStepMoverStandsStillOneFrameInSix) {
  // the fault the tracking mends: at 60 frames a second under 50 steps, one frame runs no step
  GameObject* g = CreateGameObject("mover");
  g->AddComponent<StepMover>();
  const std::vector<float> steps = DrawnSteps(*g, 60, 60);
  int still = 0;
  for (float s : steps) still += s == 0 ? 1 : 0;
  EXPECT_GE(still, 9);  // ten, give or take the accumulator's rounding
}

TEST_F(InterpolationTest, TheSimulationNeverSeesADrawnPose) {
  // two identical runs, one tracked and drawn every frame: the same positions after every frame
  auto run = [&](bool tracked) {
    ResetWorld();
    GameObject* g = CreateGameObject("mover");
    g->AddComponent<StepMover>();
    auto* rb = CreateGameObject("body")->AddComponent<Rigidbody2D>();
    rb->SetVelocity({-1.5f, 0.5f});
    if (tracked) {
      Interpolation::Track(*g);
      Interpolation::Track(rb->gameObject());
    }
    std::vector<Vec2> seen;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      if (tracked) {
        Interpolation::ApplyDrawnPoses();
        Interpolation::RestorePoses();
      }
      seen.push_back(g->transform().position());
      seen.push_back(rb->transform().position());
    }
    return seen;
  };
  EXPECT_EQ(run(false), run(true));
}

TEST_F(InterpolationTest, PlacementsOutsideStepsAndJumpsAreDrawnWhereTheyAre) {
  GameObject* parent = CreateGameObject("rig");
  GameObject* child = CreateGameObject("leader", &parent->transform());
  parent->AddComponent<StepMover>();
  Interpolation::Track(*parent);
  Interpolation::Track(*child);
  Frames(30);
  // a tracked parent carries its child: the child's drawn place follows the parent's
  const Vec2 drawnParent = Interpolation::DrawnPosition(*parent);
  EXPECT_LT(drawnParent.x, parent->transform().position().x);  // a step behind at most
  EXPECT_GT(drawnParent.x, parent->transform().position().x - kSpeed * Time::fixedDeltaTime - 1e-4f);
  EXPECT_EQ(Interpolation::DrawnPosition(*child), drawnParent);
  // placed between steps: drawn there at once
  child->transform().SetLocalPosition({0, 5});
  EXPECT_EQ(Interpolation::DrawnPosition(*child).y, 5);
  // a step's jump farther than a placement's distance is drawn at once too
  frameTime = Time::fixedDeltaTime;  // one step a frame
  Frames(2);
  parent->transform().SetPosition({40, 0});
  Frames(1);
  EXPECT_EQ(Interpolation::DrawnPosition(*parent), parent->transform().position());
  // destroyed or untracked objects are forgotten
  Interpolation::Untrack(*child);
  EXPECT_FALSE(Interpolation::IsTracked(*child));
  Destroy(parent);
  Frames(2);
  EXPECT_EQ(Interpolation::TrackedCount(), 0);
}

}  // namespace
