// Tweens: timing under time scale, easing, sequences, loops, kill and completion, targets.
#include "engine/tween.h"

#include "engine/render.h"
#include "engine/ui.h"

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using eng::Vec2;

// Drives tweens by stepping the engine a fixed number of frames at sixty a second, so each
// Frames(n) moves real time on by n/60 s, and 30 frames are half a second. The tests start tweens
// on fresh objects, step to chosen moments and compare the tweened values with what the curve
// gives there. Linear easing is set wherever a value is checked part way, since only then is it a
// plain fraction of the distance.
class TweenTest : public test::Headless {
 protected:
  // Hands back a reference into the engine's world, so it must not be used after ResetWorld or
  // once the object is destroyed.
  eng::Transform& NewObject(const char* name = "Box") { return eng::CreateGameObject(name)->transform(); }
};

TEST(Easing, EndpointsAndKnownPoints) {
  // The list is kept by hand: an ease added to the engine gets its endpoints checked only if it is
  // added here too.
  const eng::Ease all[] = {eng::Ease::Linear,   eng::Ease::InSine,    eng::Ease::OutSine,  eng::Ease::InOutSine,
                           eng::Ease::InQuad,   eng::Ease::OutQuad,   eng::Ease::InOutQuad, eng::Ease::InCubic,
                           eng::Ease::OutCubic, eng::Ease::InOutCubic, eng::Ease::InExpo,  eng::Ease::OutExpo,
                           eng::Ease::InOutExpo, eng::Ease::InBack,   eng::Ease::OutBack,  eng::Ease::InOutBack,
                           eng::Ease::OutElastic, eng::Ease::OutBounce};
  // A curve that missed 0 or 1 would make a tween jump at its start or end. The tolerance has room
  // for the textbook exponential curves, which give 2^-10, about 0.00098, at the near end.
  for (eng::Ease e : all) {
    EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-3) << int(e);
    EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-3) << int(e);
  }
  // Values worked out from the formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, OutCubic is 1 - 0.5^3
  // = 0.875, and InOutSine at 0.25 is (1 - cos 45°) / 2 = 0.1464.
  struct Case { eng::Ease e; float t, v; } cases[] = {
      {eng::Ease::Linear, 0.25f, 0.25f},  {eng::Ease::OutQuad, 0.5f, 0.75f}, {eng::Ease::InQuad, 0.5f, 0.25f},
      {eng::Ease::InOutSine, 0.5f, 0.5f}, {eng::Ease::InOutSine, 0.25f, 0.1464f},
      {eng::Ease::OutCubic, 0.5f, 0.875f},
  };
  for (auto& c : cases) EXPECT_NEAR(eng::Evaluate(c.e, c.t), c.v, 1e-3) << int(c.e) << " at " << c.t;
  // out-back overshoots its goal before settling
  float peak = 0;
  // The overshoot lies between the endpoints, so the curve is sampled in steps of 0.01 to find its
  // highest value.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, eng::Evaluate(eng::Ease::OutBack, i / 100.f));
  EXPECT_GT(peak, 1.05f);
}

TEST_F(TweenTest, MoveTimingFollowsTimeScaleUnlessUnscaled) {
  // The expected x is 10 * 0.5 s * scale, so 2.5 at scale 0.5. An unscaled tween ignores the scale
  // and reaches 5 even when time stands still.
  struct Case { float timeScale; bool unscaled; float xAfterHalfSecond; } cases[] = {
      {1.f, false, 5.f}, {0.5f, false, 2.5f}, {0.f, false, 0.f}, {0.f, true, 5.f}, {0.5f, true, 5.f},
  };
  for (auto& c : cases) {
    // Drops the tween of the case before. The one at scale 0 is still running then and holds a
    // reference to a `done` that no longer exists.
    eng::ResetWorld();
    eng::Time::timeScale = c.timeScale;
    auto& t = NewObject();
    bool done = false;
    eng::DOMove(t, {10, 20}, 1.f).SetEase(eng::Ease::Linear).SetUpdate(c.unscaled).OnComplete([&] { done = true; });
    Frames(30);  // half a second of real time
    EXPECT_NEAR(t.position().x, c.xAfterHalfSecond, 0.02f) << "scale " << c.timeScale << " unscaled " << c.unscaled;
    // The y goal is 20, twice that of x, so both the value and the tolerance double.
    EXPECT_NEAR(t.position().y, c.xAfterHalfSecond * 2, 0.04f);
    EXPECT_FALSE(done);
    Frames(90);
    // At scale 0.5 the 120 frames make exactly one scaled second, the whole duration, so that case
    // completes right at the edge. At scale 0 it does not advance at all.
    bool shouldBeDone = c.unscaled || c.timeScale >= 0.5f;  // two real seconds have passed
    EXPECT_EQ(done, shouldBeDone) << "scale " << c.timeScale;
    if (shouldBeDone) {
      EXPECT_EQ(t.position(), (Vec2{10, 20}));
    }
  }
}

TEST_F(TweenTest, LocalMoveScaleRotateAndNumbersReachTheirGoals) {
  auto& parent = NewObject("Parent");
  // Moves the parent off the origin so that local and world positions differ: local (0, 5) must
  // read as (100, 5) in the world.
  parent.SetPosition({100, 0});
  auto& child = eng::CreateGameObject("Child", &parent)->transform();
  float number = 3;
  std::vector<float> reported;
  eng::DOLocalMove(child, {0, 5}, 0.5f);
  eng::DOScale(child, 2.f, 0.5f);
  eng::DOLocalRotate(child, 90.f, 0.5f);
  // The tween has no object: it takes its start, 3, from the getter and writes through the setter.
  // Half way that gives 3 + (13 - 3) / 2 = 8.
  eng::DOTo([&] { return number; }, [&](float v) { number = v; }, 13.f, 0.5f).SetEase(eng::Ease::Linear);
  eng::DOVirtualFloat(0, 100, 0.5f, [&](float v) { reported.push_back(v); }).SetEase(eng::Ease::Linear);
  Frames(15);
  EXPECT_NEAR(number, 8, 0.1f);
  // 35 frames in all, about 0.58 s, which is past the end of all five tweens.
  Frames(20);
  EXPECT_EQ(child.localPosition(), (Vec2{0, 5}));
  EXPECT_EQ(child.position(), (Vec2{100, 5}));
  EXPECT_EQ(child.localScale(), (Vec2{2, 2}));
  EXPECT_FLOAT_EQ(child.localRotation(), 90);
  EXPECT_FLOAT_EQ(number, 13);
  ASSERT_FALSE(reported.empty());
  // Sorted values show that the number did not step back, and the last one must be the goal itself
  // and not the value of the frame before it.
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_FLOAT_EQ(reported.back(), 100);
  EXPECT_EQ(eng::Tweens::ActiveCount(), 0);  // finished tweens are released
}

TEST_F(TweenTest, DelayLoopsAndCallbacksCountOnce) {
  auto& t = NewObject();
  int starts = 0, steps = 0, completes = 0;
  // The timeline is: wait until 0.25 s, go out until 0.75 s, come back until 1.25 s. The delay is
  // spent once, before the first loop, and not again between loops.
  eng::DOLocalMoveX(t, 10, 0.5f)
      .SetEase(eng::Ease::Linear)
      .SetDelay(0.25f)
      .SetLoops(2, eng::LoopType::Yoyo)
      .OnStart([&] { ++starts; })
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Frames(12);  // 0.2 s: still waiting
  EXPECT_EQ(starts, 0);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);
  Frames(33);  // 0.75 s: half way through the first loop... 0.5 s in, at the far end
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(steps, 1);
  EXPECT_NEAR(t.localPosition().x, 10, 0.01f);
  // One second in: 0.25 s of the way back is done, half of the second loop.
  Frames(15);  // yoyo half way back
  EXPECT_NEAR(t.localPosition().x, 5, 0.05f);
  Frames(60);
  // The last loop counts as a step as well as a completion, so two loops give two steps and one
  // complete.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);  // yoyo ends where it began
}

TEST_F(TweenTest, RestartLoopsAndIncrementalLoops) {
  auto& a = NewObject("A");
  auto& b = NewObject("B");
  eng::DOLocalMoveX(a, 10, 0.5f).SetEase(eng::Ease::Linear).SetLoops(3, eng::LoopType::Restart);
  eng::DOLocalMoveX(b, 10, 0.5f).SetEase(eng::Ease::Linear).SetLoops(3, eng::LoopType::Incremental);
  // Both are half way through loop two. Restart begins again at 0 and stands at 5, while
  // Incremental goes on from 10 and stands at 15.
  Frames(45);  // 0.75 s: half way through loop two
  EXPECT_NEAR(a.localPosition().x, 5, 0.05f);
  EXPECT_NEAR(b.localPosition().x, 15, 0.05f);
  // 1.75 s in all, past the 1.5 s of three loops. The incremental tween has added 10 three times
  // and ends at 30.
  Frames(60);
  EXPECT_FLOAT_EQ(a.localPosition().x, 10);
  EXPECT_FLOAT_EQ(b.localPosition().x, 30);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  auto& t = NewObject();
  bool done = false;
  int steps = 0;
  // A count of -1 loops without end, and Duration() then reports -1 as well, not a time.
  auto tw = eng::DOScale(t, 2.f, 0.1f).SetLoops(-1, eng::LoopType::Yoyo).OnStepComplete([&] { ++steps; })
                .OnComplete([&] { done = true; });
  Frames(120);
  EXPECT_FALSE(done);
  // Two seconds hold twenty loops of 0.1 s. One fewer is accepted, because the last may end just
  // after the final frame through rounding.
  EXPECT_GE(steps, 19);
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_FLOAT_EQ(tw.Duration(), -1);
}

TEST_F(TweenTest, ColourAndAlphaOfSpritesImagesTextsAndGroups) {
  auto* sprite = eng::CreateGameObject("Coin")->AddComponent<eng::SpriteRenderer>();
  eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas");
  eng::Image* img = eng::Ui::CreateImage("Flash", &canvas->transform(), {}, {100, 100}, eng::Color::White());
  eng::Text* text = eng::Ui::CreateText("Tip", &canvas->transform(), {}, {100, 100}, "tip");
  auto* group = canvas->gameObject().AddComponent<eng::CanvasGroup>();
  eng::DOColor(*sprite, eng::Color::Red(), 0.5f).SetEase(eng::Ease::Linear);
  eng::DOFade(*img, 0.f, 0.5f).SetEase(eng::Ease::Linear);
  eng::DOColor(*text, eng::Color(0, 0, 1, 1), 0.5f).SetEase(eng::Ease::Linear);
  // The group starts at alpha 1, so half way to 0.2 it stands at 0.6. The three others run between
  // 1 and 0 in the channel checked and pass 0.5.
  eng::DOFade(*group, 0.2f, 0.5f).SetEase(eng::Ease::Linear);
  Frames(15);
  EXPECT_NEAR(sprite->color.g, 0.5f, 0.02f);
  EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(text->color.r, 0.5f, 0.02f);
  EXPECT_NEAR(group->alpha, 0.6f, 0.02f);
  Frames(20);
  EXPECT_EQ(sprite->color, eng::Color::Red());
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_EQ(text->color, eng::Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(group->alpha, 0.2f);
  // a destroyed graphic stops its tween silently
  auto tw = eng::DOFade(*img, 1.f, 0.5f);
  // Destroys just the Image component, which is the tween's target here, and not the object that
  // carries it.
  eng::Destroy(img);
  Frames(2);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
  auto& a = NewObject("A");
  auto& b = NewObject("B");
  int doneA = 0, doneB = 0, killedA = 0;
  auto ta = eng::DOMoveX(a, 10, 1).SetEase(eng::Ease::Linear).OnComplete([&] { ++doneA; }).OnKill([&] { ++killedA; });
  auto tb = eng::DOMoveX(b, 10, 1).SetEase(eng::Ease::Linear).OnComplete([&] { ++doneB; });
  Frames(30);
  ta.Kill();
  // Killing with true first jumps to the goal and runs OnComplete, so b lands on 10 after half a
  // second. The plain Kill above leaves a where it was, at 5.
  tb.Kill(true);
  float ax = a.position().x;
  EXPECT_NEAR(ax, 5, 0.05f);
  EXPECT_FLOAT_EQ(b.position().x, 10);
  Frames(60);
  EXPECT_FLOAT_EQ(a.position().x, ax);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(killedA, 1);
  EXPECT_EQ(doneB, 1);
  EXPECT_FALSE(ta.IsActive());
  ta.Kill(true);  // a dead handle is harmless
  ta.Restart();
  // Kill(true) would have completed a live tween, so the unchanged count shows that the dead
  // handle did nothing.
  EXPECT_EQ(doneA, 0);
}

TEST_F(TweenTest, KillByTargetReachesTheObjectsTweens) {
  auto& a = NewObject("A");
  auto& b = NewObject("B");
  eng::DOMoveX(a, 10, 1);
  eng::DOScale(a, 3.f, 1);
  eng::DOMoveX(b, 10, 1);
  // The tweens were started on the transform but are looked up by game object, so both ways must
  // lead to the same owner.
  EXPECT_TRUE(eng::Tweens::IsTweening(&a.gameObject()));
  // Returns how many tweens were stopped: the move and the scale of A, not the move of B. No frame
  // has run yet, so A stays at 0.
  EXPECT_EQ(eng::DOKill(a), 2);
  EXPECT_FALSE(eng::Tweens::IsTweening(&a.gameObject()));
  Frames(70);
  EXPECT_FLOAT_EQ(a.position().x, 0);
  EXPECT_FLOAT_EQ(b.position().x, 10);
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenForRestartAndRewind) {
  auto& t = NewObject();
  int completes = 0;
  auto tw = eng::DOLocalMoveX(t, 10, 0.5f).SetEase(eng::Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
  // 0.67 s, so the tween is over. With auto-kill off it stays active and complete, and its handle
  // can still be used.
  Frames(40);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_EQ(completes, 1);
  tw.Rewind();
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);
  Frames(10);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);  // rewound tweens wait, paused
  tw.Restart();
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 5, 0.05f);  // the start value is the one first read
  // 45 frames since the restart, enough for the second run to complete and call OnComplete again.
  Frames(30);
  EXPECT_EQ(completes, 2);
  // Still counted although it is complete: a tween without auto-kill stays until it is killed or
  // the world is reset.
  EXPECT_EQ(eng::Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, SequenceOrdersAppendInsertIntervalAndCallbacks) {
  auto& t = NewObject();
  std::vector<std::string> log;
  // Logs the name with the time in hundredths of a second. Adding 0.5 rounds to the nearest, so a
  // frame time just below 0.25 s still gives "quarter@25".
  auto stamp = [&](const char* what) { log.push_back(std::string(what) + "@" + std::to_string(int(eng::Time::unscaledTime * 100 + 0.5))); };
  eng::Sequence s = eng::NewSequence();
  // The timeline is: x from 0 to 0.5 s, y to 1.0 s, the interval to 1.5 s, then the callback.
  // Insert puts the scale at 0 beside the x move and adds nothing to the length, and
  // InsertCallback works the same way.
  s.Append(eng::DOLocalMoveX(t, 10, 0.5f).SetEase(eng::Ease::Linear))
      .Append(eng::DOLocalMoveY(t, 4, 0.5f).SetEase(eng::Ease::Linear))  // begins where the first ended
      .Insert(0, eng::DOScale(t, 2.f, 0.25f).SetEase(eng::Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { stamp("callback"); })
      .InsertCallback(0.25f, [&] { stamp("quarter"); })
      .OnComplete([&] { stamp("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Frames(15);  // 0.25 s
  EXPECT_EQ(t.localScale(), (Vec2{2, 2}));
  EXPECT_NEAR(t.localPosition().x, 5, 0.05f);
  Frames(30);  // 0.75 s
  EXPECT_FLOAT_EQ(t.localPosition().x, 10);
  EXPECT_NEAR(t.localPosition().y, 2, 0.05f);
  Frames(30);  // 1.25 s: in the interval
  EXPECT_EQ(t.localPosition(), (Vec2{10, 4}));
  EXPECT_EQ(log, (std::vector<std::string>{"quarter@25"}));
  // 95 frames, about 1.58 s. The callback sits at the very end of the timeline, in the frame that
  // completes the sequence, and must still run before OnComplete.
  Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"quarter@25", "callback@150", "complete@150"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceJoinPrependAndFromPlaceTweensOnTheTimeline) {
  auto& a = NewObject("A");
  auto& b = NewObject("B");
  // Set before the From() tween is made, since that one takes the current scale, 3, as its goal
  // and the given 1 as its start.
  a.SetLocalScale(3.f);
  eng::Sequence s = eng::NewSequence();
  s.Append(eng::DOLocalMoveX(a, 10, 0.5f).SetEase(eng::Ease::Linear))
      .Join(eng::DOLocalMoveX(b, 10, 0.5f).SetEase(eng::Ease::Linear))  // together with A's move
      .Prepend(eng::DOScale(a, 1.f, 0.25f).From().SetEase(eng::Ease::Linear));  // grows from 1 to 3 first
  // Join adds no time, as it shares the start of the tween appended before it. Prepend pushes both
  // moves back by 0.25 s, so the total is 0.25 + 0.5.
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(1);
  // One frame is 1/15 of the 0.25 s, so the scale is 1 + 2/15, about 1.13.
  EXPECT_NEAR(a.localScale().x, 1.13f, 0.05f);
  EXPECT_FLOAT_EQ(a.localPosition().x, 0);
  Frames(29);  // 0.5 s: half way through both moves
  EXPECT_FLOAT_EQ(a.localScale().x, 3);
  EXPECT_NEAR(a.localPosition().x, 5, 0.05f);
  EXPECT_NEAR(b.localPosition().x, 5, 0.05f);
  Frames(16);
  EXPECT_FLOAT_EQ(b.localPosition().x, 10);
}

TEST_F(TweenTest, SequenceUnderTimeScaleZeroRunsOnlyWhenUnscaled) {
  eng::Time::timeScale = 0;
  int scaledCalls = 0, unscaledCalls = 0;
  // No handle is kept: the engine holds a running sequence by itself.
  eng::NewSequence().AppendInterval(0.2f).AppendCallback([&] { ++scaledCalls; });
  eng::NewSequence().AppendInterval(0.2f).AppendCallback([&] { ++unscaledCalls; }).SetUpdate(true);
  int delayed = 0;
  // The last argument makes the delay run on unscaled time, so it fires although the scale is 0.
  eng::DelayedCall(0.1f, [&] { ++delayed; }, true);
  Frames(30);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 1);
  EXPECT_EQ(delayed, 1);
  eng::Time::timeScale = 0.5f;
  // The waiting sequence was not lost at scale 0. It now gets 30 frames at half speed, 0.25 s, and
  // passes its 0.2 s interval.
  Frames(30);  // 0.25 s of scaled time
  EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, SequenceLoopsReplayTheirContentAndCallbacks) {
  auto& t = NewObject();
  int calls = 0, completes = 0;
  eng::NewSequence()
      .Append(eng::DOLocalMoveX(t, 10, 0.25f).SetEase(eng::Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3)
      .OnComplete([&] { ++completes; });
  Frames(20);  // 0.333 s: a third into the second pass
  EXPECT_EQ(calls, 1);
  // One pass lasts 0.25 s, so 0.083 s of the second pass are done: a third of the way to 10,
  // starting again from 0.
  EXPECT_NEAR(t.localPosition().x, 3.33f, 0.1f);
  Frames(40);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(t.localPosition().x, 10);
}

TEST_F(TweenTest, DestroyedTargetsStopSilently) {
  auto& a = NewObject("A");
  auto& b = NewObject("B");
  int doneA = 0, doneSeq = 0;
  eng::DOMoveX(a, 10, 0.5f).OnComplete([&] { ++doneA; });
  eng::Sequence s = eng::NewSequence();
  s.Append(eng::DOMoveX(b, 10, 0.25f)).Append(eng::DOMoveY(a, 10, 0.25f)).OnComplete([&] { ++doneSeq; });
  // Destroyed before any frame has run, so neither tween on A gets a step.
  eng::Destroy(a.gameObject());
  Frames(60);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneSeq, 1);  // the sequence skips the child whose target is gone
  EXPECT_FLOAT_EQ(b.position().x, 10);
  // a linked tween stops with its link
  auto* keeper = eng::CreateGameObject("Keeper");
  float v = 0;
  // A tween of plain functions has no target whose end could stop it, so SetLink ties it to the
  // life of an object instead.
  auto linked = eng::DOTo([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetLink(*keeper);
  Frames(3);
  eng::Destroy(*keeper);
  // Gives the destruction a frame to take effect. The value is read after it, so that a last step
  // in that frame does no harm.
  Frames(1);
  float frozen = v;
  Frames(60);
  EXPECT_FLOAT_EQ(v, frozen);
  EXPECT_FALSE(linked.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  auto& t = NewObject();
  eng::Tween second;
  // The callback reaches `first` through a reference to the variable. That works because it runs
  // in a later frame, when the assignment is done. Killing a tween inside its own OnComplete and
  // adding one while the others are being stepped must both leave the engine's list intact.
  eng::Tween first = eng::DOLocalMoveX(t, 1, 0.1f).OnComplete([&] {
    first.Kill();
    second = eng::DOLocalMoveX(t, 2, 0.1f).SetEase(eng::Ease::Linear);
  });
  Frames(30);
  EXPECT_FLOAT_EQ(t.localPosition().x, 2);
  EXPECT_FALSE(second.IsActive());
  // a world reset drops every tween with it
  eng::DOLocalMoveX(t, 5, 1);
  eng::ResetWorld();
  EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
  // Steps on after the reset, when the target of the last tween is gone, to show that nothing
  // still writes to it.
  Frames(5);
}

}  // namespace
