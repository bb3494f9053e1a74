// Routines, fixed steps, calls by name and messages under time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "support/headless.h"

namespace {

struct Timed : eng::Component {
  std::vector<double> marks;  // unscaled time of each resume
  eng::Routine Scaled(float s) {
    co_await eng::WaitForSeconds(s);
    marks.push_back(eng::Time::unscaledTime);
  }
  eng::Routine Real(float s) {
    co_await eng::WaitForSecondsRealtime(s);
    marks.push_back(eng::Time::unscaledTime);
  }
  eng::Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await eng::NextFrame();
    marks.push_back(double(eng::Time::frameCount));
  }
  eng::Routine Child() {
    co_await eng::WaitForSeconds(0.1f);
    marks.push_back(1);
  }
  eng::Routine Parent() {
    co_await Child();
    marks.push_back(2);
  }
  int fixedAfter = 0;
  eng::Routine Fixed() {
    for (;;) {
      co_await eng::WaitForFixedUpdate();
      ++fixedAfter;
    }
  }
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

class Routines : public test::Headless {
 protected:
  Timed* t = nullptr;
  void SetUp() override {
    Headless::SetUp();
    t = eng::CreateGameObject("T")->AddComponent<Timed>();
  }
};

struct ScaleCase {
  float scale;
  bool realtime;
  double expectAt;  // unscaled seconds; < 0: never within the run
};
class RoutineScale : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScale, WaitsCountTheRightClock) {
  auto c = GetParam();
  eng::Time::timeScale = c.scale;
  t->StartCoroutine(c.realtime ? t->Real(1.f) : t->Scaled(1.f));
  Seconds(3);
  if (c.expectAt < 0) {
    EXPECT_TRUE(t->marks.empty());
  } else {
    ASSERT_EQ(t->marks.size(), 1u);
    EXPECT_NEAR(t->marks[0], c.expectAt, 1.0 / 60 + 1e-6);
  }
}
INSTANTIATE_TEST_SUITE_P(Scales, RoutineScale,
                         ::testing::Values(ScaleCase{1, false, 1.0}, ScaleCase{0.5f, false, 2.0},
                                           ScaleCase{0.01f, false, -1}, ScaleCase{0, false, -1},
                                           ScaleCase{0, true, 1.0}, ScaleCase{0.01f, true, 1.0}));

TEST_F(Routines, FixedStepsPerScaledSecond) {
  Frames(1);  // start
  t->fixedSteps = 0;
  Seconds(1);
  EXPECT_NEAR(t->fixedSteps, 50, 1);
  eng::Time::timeScale = 0.5f;
  t->fixedSteps = 0;
  Seconds(1);
  EXPECT_NEAR(t->fixedSteps, 25, 1);
  eng::Time::timeScale = 0;
  t->fixedSteps = 0;
  Seconds(1);
  EXPECT_EQ(t->fixedSteps, 0);
}

TEST_F(Routines, NextFrameChildRoutinesAndFixedWaits) {
  t->StartCoroutine(t->Frames(3));
  int64_t start = eng::Time::frameCount;
  Frames(5);
  ASSERT_EQ(t->marks.size(), 1u);
  EXPECT_EQ(t->marks[0], double(start + 3));

  t->marks.clear();
  t->StartCoroutine(t->Parent());
  Seconds(0.5);
  EXPECT_EQ(t->marks, (std::vector<double>{1, 2}));

  frameTime = 0.02f;
  t->StartCoroutine(t->Fixed());
  Frames(10);
  EXPECT_EQ(t->fixedAfter, 10);
}

TEST_F(Routines, StoppedByStopDeactivationAndDestruction) {
  auto h = t->StartCoroutine(t->Scaled(0.5f));
  EXPECT_TRUE(h.running());
  t->StopCoroutine(h);
  EXPECT_FALSE(h.running());
  t->StartCoroutine(t->Scaled(0.5f));
  t->gameObject().SetActive(false);
  t->gameObject().SetActive(true);
  auto h2 = t->StartCoroutine(t->Scaled(0.5f));
  eng::Destroy(&t->gameObject());
  Seconds(1);
  EXPECT_FALSE(h2.running());
}

TEST_F(Routines, StopAllFromInsideARoutineIsSafe) {
  struct Self : eng::Component {
    int after = 0;
    eng::Routine Body() {
      co_await eng::NextFrame();
      StopAllCoroutines();
      co_await eng::NextFrame();
      ++after;  // never reached
    }
  };
  auto* s = eng::CreateGameObject("S")->AddComponent<Self>();
  s->StartCoroutine(s->Body());
  s->StartCoroutine(s->Body());
  Frames(4);
  EXPECT_EQ(s->after, 0);
}

struct Caller : eng::Component {
  std::vector<double> calls;
  int messages = 0;
  int lastArg = 0;
  void Awake() override {
    Expose("Tick", [this] { calls.push_back(eng::Time::time); });
    Expose("Hpless", std::function<void(const std::any&)>([this](const std::any& a) {
             ++messages;
             lastArg = eng::ArgInt(a);
           }));
  }
};

TEST_F(Routines, InvokeRepeatingFirstCallAndPeriod) {
  auto* c = eng::CreateGameObject("C")->AddComponent<Caller>();
  c->InvokeRepeating("Tick", 0.5f, 0.1f);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  Seconds(0.95);
  ASSERT_EQ(c->calls.size(), 5u);  // 0.5, 0.6, 0.7, 0.8, 0.9
  EXPECT_NEAR(c->calls[0], 0.5, 1.0 / 60);
  EXPECT_NEAR(c->calls[4] - c->calls[0], 0.4, 1.0 / 60);
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking("Tick"));
  Seconds(0.5);
  EXPECT_EQ(c->calls.size(), 5u);
  c->Invoke("Tick", 0.2f);
  Seconds(0.3);
  EXPECT_EQ(c->calls.size(), 6u);
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(Routines, SendMessageReachesEveryComponentThatExposesIt) {
  eng::GameObject* g = eng::CreateGameObject("M");
  auto* a = g->AddComponent<Caller>();
  auto* b = g->AddComponent<Caller>();
  struct Deaf : eng::Component {};
  g->AddComponent<Deaf>();
  EXPECT_TRUE(g->SendMessage("Hpless", 7));
  EXPECT_EQ(a->messages, 1);
  EXPECT_EQ(b->messages, 1);
  EXPECT_EQ(b->lastArg, 7);
  g->SendMessage("Hpless", 2.9f);  // numbers convert
  EXPECT_EQ(a->lastArg, 2);
  EXPECT_FALSE(g->SendMessage("NobodyHasThis"));  // dropped
}

}  // namespace
