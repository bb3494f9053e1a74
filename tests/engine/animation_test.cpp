// Animator parameters and looks; SkeletonAnimation tracks, queues and completion listeners.
#include "engine/animation.h"

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

class AnimationTest : public test::Headless {};

// A look that records what it sees each frame.
class RecordingLook : public eng::Component, public eng::AnimatorLook {
 public:
  int attacks = 0;
  int calls = 0;
  float seconds = 0;
  void Animate(eng::Animator& a, float dt) override {
    ++calls;
    seconds += dt;
    if (a.ConsumeTrigger("Att")) ++attacks;
  }
};

TEST_F(AnimationTest, ParametersReadBackAndUnknownOnesAreZero) {
  auto* a = eng::CreateGameObject("Body")->AddComponent<eng::Animator>();
  a->SetBool("unbreakable_shield", true);
  a->SetFloat("ID", 3.5f);
  a->SetInteger("level", 4);
  EXPECT_TRUE(a->GetBool("unbreakable_shield"));
  EXPECT_FLOAT_EQ(a->GetFloat("ID"), 3.5f);
  EXPECT_EQ(a->GetInteger("level"), 4);
  EXPECT_FALSE(a->GetBool("missing"));
  EXPECT_EQ(a->GetInteger("missing"), 0);
  EXPECT_FALSE(a->HasParameter("missing"));
  a->SetBool("unbreakable_shield", false);
  EXPECT_FALSE(a->GetBool("unbreakable_shield"));
  // AnyTriggerSet sees triggers only, set ones only
  EXPECT_FALSE(a->AnyTriggerSet()) << "a bool, a float and an int that are not 0 are no triggers";
  a->SetTrigger("Att");
  a->SetTrigger("Hit");
  EXPECT_TRUE(a->AnyTriggerSet());
  EXPECT_TRUE(a->ConsumeTrigger("Att"));
  EXPECT_TRUE(a->AnyTriggerSet()) << "Hit is still set";
  a->ResetTrigger("Hit");
  EXPECT_FALSE(a->AnyTriggerSet());
  a->SetTrigger("level");  // a parameter set as a trigger after it was an int
  EXPECT_TRUE(a->AnyTriggerSet());
}

TEST_F(AnimationTest, TriggerIsConsumedOnceByTheLook) {
  auto* body = eng::CreateGameObject("Body");
  auto* a = body->AddComponent<eng::Animator>();
  auto* look = eng::CreateGameObject("Look", &body->transform())->AddComponent<RecordingLook>();
  a->SetTrigger("Att");
  Frames(5);
  EXPECT_EQ(look->attacks, 1);
  EXPECT_FALSE(a->IsTriggerSet("Att"));
  a->SetTrigger("Att");
  a->SetTrigger("Att");  // setting twice before a frame is still one trigger
  Frames(1);
  EXPECT_EQ(look->attacks, 2);
  a->SetTrigger("Att");
  a->ResetTrigger("Att");
  Frames(3);
  EXPECT_EQ(look->attacks, 2);
  // a trigger nobody consumes stays set
  a->SetTrigger("frame");
  Frames(3);
  EXPECT_TRUE(a->IsTriggerSet("frame"));
}

TEST_F(AnimationTest, LooksRunEachFrameAtTheAnimatorsSpeedOnlyWhileEnabled) {
  auto* body = eng::CreateGameObject("Body");
  auto* a = body->AddComponent<eng::Animator>();
  auto* look = body->AddComponent<RecordingLook>();
  std::vector<float> steps;
  a->AddLook([&](eng::Animator&, float dt) { steps.push_back(dt); });
  a->speed = 2;
  Frames(30);
  EXPECT_EQ(look->calls, 30);
  EXPECT_NEAR(look->seconds, 1.0f, 1e-3);  // half a second at double speed
  ASSERT_EQ(steps.size(), 30u);
  a->SetEnabled(false);
  Frames(5);
  a->SetEnabled(true);  // re-enabling never doubles the ticks
  body->SetActive(false);
  Frames(5);
  body->SetActive(true);
  Frames(10);
  EXPECT_EQ(look->calls, 40);
  eng::Time::timeScale = 0;
  Frames(2);
  EXPECT_FLOAT_EQ(steps.back(), 0);
  a->unscaledTime = true;
  Frames(1);
  EXPECT_NEAR(steps.back(), 2.f / 60, 1e-5);
}

// Looks may change the animator's list while they run: one added then first runs on the next
// tick, one removed still runs this tick and never again, and a look that takes its own
// animator away ends the tick without harm.
TEST_F(AnimationTest, LooksChangingTheListWhileTheyRun) {
  auto* a = eng::CreateGameObject("Body")->AddComponent<eng::Animator>();
  std::vector<std::string> calls;
  int second = 0;
  int first = 0;
  first = a->AddLook([&](eng::Animator& an, float) {
    calls.push_back("first");
    if (calls.size() == 1) {
      an.AddLook([&](eng::Animator&, float) { calls.push_back("added"); });
      an.RemoveLook(second);
      an.RemoveLook(first);
    }
  });
  second = a->AddLook([&](eng::Animator&, float) { calls.push_back("second"); });
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added", "added"}));

  auto* doomed = eng::CreateGameObject("Doomed")->AddComponent<eng::Animator>();
  int after = 0;
  doomed->AddLook([&](eng::Animator& an, float) { eng::DestroyImmediate(&an.gameObject()); });
  doomed->AddLook([&](eng::Animator&, float) { ++after; });
  Frames(2);
  EXPECT_EQ(after, 0);
}

// The looks an animator drives follow the hierarchy as it changes: a look added or moved
// below it joins, one moved away or put under an animator of its own leaves, a hidden one
// rests, a destroyed one goes.
TEST_F(AnimationTest, LooksFollowTheHierarchyAsItChanges) {
  eng::GameObject* body = eng::CreateGameObject("Body");
  body->AddComponent<eng::Animator>();
  eng::GameObject* arm = eng::CreateGameObject("Arm", &body->transform());
  Frames(2);
  auto* late = arm->AddComponent<RecordingLook>();  // added after the animator's first ticks
  eng::GameObject* stray = eng::CreateGameObject("Stray");
  auto* moved = stray->AddComponent<RecordingLook>();
  Frames(2);
  EXPECT_EQ(late->calls, 2);
  EXPECT_EQ(moved->calls, 0);
  stray->transform().SetParent(&arm->transform());
  Frames(2);
  EXPECT_EQ(moved->calls, 2);
  arm->SetActive(false);
  Frames(2);
  EXPECT_EQ(late->calls, 4);
  arm->SetActive(true);
  stray->AddComponent<eng::Animator>();  // the stray now has an animator of its own
  Frames(2);
  EXPECT_EQ(late->calls, 6);
  EXPECT_EQ(moved->calls, 4);  // driven once a frame by its own animator only
  stray->transform().SetParent(nullptr);
  eng::Destroy(late);
  Frames(2);
  EXPECT_EQ(moved->calls, 6);
}

TEST_F(AnimationTest, AnimatorStateHelperCountsTime) {
  auto* a = eng::CreateGameObject("Body")->AddComponent<eng::Animator>();
  a->Play("chuxian");
  Frames(30);
  EXPECT_EQ(a->state(), "chuxian");
  EXPECT_NEAR(a->stateTime(), 0.5f, 1e-3);
  a->Play("PassLevel");
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

class SkeletonTest : public test::Headless {
 protected:
  eng::SkeletonAnimation* skel = nullptr;
  std::vector<std::string> completed;
  void SetUp() override {
    Headless::SetUp();
    skel = eng::CreateGameObject("skeleton")->AddComponent<eng::SkeletonAnimation>();
    skel->DefineAnimation("b_birth", 0.5f);
    skel->DefineAnimation("blend", 0.25f);
    skel->DefineAnimation("idle", 1.0f);
    skel->AddCompleteListener([this](eng::TrackEntry& e) {
      completed.push_back(e.animation + "@" + std::to_string(int(eng::Time::time * 100 + 0.5)));
    });
  }
};

TEST_F(SkeletonTest, OnceAnimationCompletesOnceAndHoldsItsLastPose) {
  auto* e = skel->SetAnimation(0, "b_birth", false);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(skel->AnimationLength("b_birth"), 0.5f);
  Frames(15);
  EXPECT_EQ(skel->AnimationName(), "b_birth");
  EXPECT_NEAR(skel->AnimationTime(), 0.25f, 1e-3);
  EXPECT_TRUE(completed.empty());
  Frames(45);
  EXPECT_EQ(completed, (std::vector<std::string>{"b_birth@50"}));
  EXPECT_FLOAT_EQ(skel->AnimationTime(), 0.5f);
  EXPECT_TRUE(skel->GetCurrent()->isComplete());
}

TEST_F(SkeletonTest, LoopingAnimationCompletesEveryPassAtItsTimeScale) {
  skel->timeScale = 2;
  skel->SetAnimation(0, "blend", true);
  Frames(60);  // one second at double speed: eight passes of a quarter second
  EXPECT_EQ(completed.size(), 8u);
  EXPECT_LT(skel->AnimationTime(), 0.25f);
}

TEST_F(SkeletonTest, AddAnimationQueuesAfterTheCurrentEntry) {
  skel->SetAnimation(0, "b_birth", false);
  skel->AddAnimation(0, "idle", true, 0);     // after b_birth's end
  skel->AddAnimation(0, "blend", false, 0.3f);  // 0.3 s into idle
  Frames(29);
  EXPECT_EQ(skel->AnimationName(), "b_birth");
  Frames(2);
  EXPECT_EQ(skel->AnimationName(), "idle");
  Frames(18);  // 0.3 s into idle
  EXPECT_EQ(skel->AnimationName(), "blend");
  Frames(30);
  EXPECT_EQ(completed, (std::vector<std::string>{"b_birth@50", "blend@105"}));
  // on an empty track a queued entry waits out its delay
  skel->AddAnimation(1, "blend", false, 0.5f);
  EXPECT_EQ(skel->AnimationName(1), "blend");
  Frames(30);
  EXPECT_EQ(completed.size(), 2u);
  Frames(15);
  EXPECT_EQ(completed.back(), "blend@207");
}

TEST_F(SkeletonTest, ListenersMayChangeTheTrackAndTracksAreIndependent) {
  eng::TrackEntry* e = skel->SetAnimation(0, "blend", false);
  int own = 0;
  e->onComplete.push_back([&](eng::TrackEntry&) {
    ++own;
    skel->SetAnimation(0, "b_birth", false);  // a merge effect hands over to the birth effect
  });
  skel->SetAnimation(1, "idle", true);
  Frames(16);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(skel->AnimationName(0), "b_birth");
  EXPECT_EQ(skel->AnimationName(1), "idle");
  // every listener heard of the completion; the new entry then ran its full length
  Frames(30);
  EXPECT_EQ(completed, (std::vector<std::string>{"blend@25", "b_birth@75"}));
  skel->ClearTrack(0);
  EXPECT_EQ(skel->AnimationName(0), "");
}

TEST_F(SkeletonTest, UnknownAnimationLogsAnErrorAndKeepsTheTrack) {
  skel->SetAnimation(0, "idle", true);
  EXPECT_EQ(skel->SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(skel->AnimationName(), "idle");
  EXPECT_TRUE(eng::Log::Contains("no animation named \"dance\""));
  skel->SetColor(eng::Color(1, 1, 1, 0.25f));
  EXPECT_FLOAT_EQ(skel->color.a, 0.25f);
}

}  // namespace
