// Routines, fixed steps, calls by name and messages under time scale.
#include <gtest/gtest.h>

#include <algorithm>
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
  // 40 steps of 0.01 s on a step clock; the unscaled time when the last is taken
  int stepsTaken = 0;
  double stepsDoneAt = -1;
  eng::Routine Stepped() {
    eng::StepClock clock(0.01f);
    while (stepsTaken < 40) stepsTaken += co_await clock.Next();
    stepsDoneAt = eng::Time::unscaledTime;
  }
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

// A step clock takes every step a long frame covers: 40 steps of 0.01 s end at 0.4 s (within a
// frame) whether frames come 30, 60 or 144 times a second, or under a time scale of one half.
struct StepCase {
  float fps;
  float scale;
};
class StepClocks : public Routines, public ::testing::WithParamInterface<StepCase> {};
TEST_P(StepClocks, StepsKeepToTheClockAtAnyFrameRate) {
  const StepCase c = GetParam();
  frameTime = 1.f / c.fps;
  eng::Time::timeScale = c.scale;
  const double start = eng::Time::unscaledTime;
  t->StartCoroutine(t->Stepped());
  Seconds(2);
  EXPECT_GE(t->stepsTaken, 40);
  EXPECT_LE(t->stepsTaken, 40 + int(0.01f * c.scale * c.fps + 0.5f) + 3);  // no step counted twice
  EXPECT_NEAR(t->stepsDoneAt - start, 0.4 / c.scale, 1.0 / c.fps + 1e-6);
}
INSTANTIATE_TEST_SUITE_P(Rates, StepClocks,
                         ::testing::Values(StepCase{30, 1}, StepCase{60, 1}, StepCase{144, 1},
                                           StepCase{30, 0.5f}));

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

// Routines waiting on a clock leave the per-frame list and come back when due: the order in
// which routines resume within a frame stays the order they were started, whatever each waits
// on, and stopping or destroying a waiting routine still ends it.
TEST_F(Routines, WaitingRoutinesResumeInStartOrder) {
  struct Log : eng::Component {
    std::vector<std::string> log;
    eng::Routine Sleep(std::string n, float s) {
      co_await eng::WaitForSeconds(s);
      log.push_back(n);
    }
    eng::Routine SleepReal(std::string n, float s) {
      co_await eng::WaitForSecondsRealtime(s);
      log.push_back(n);
    }
    eng::Routine Ticker(std::string n) {
      for (;;) {
        co_await eng::NextFrame();
        log.push_back(n);
      }
    }
    eng::Routine Nested(std::string n, float s) {
      co_await Sleep(n + "-child", s);
      log.push_back(n);
    }
    eng::Routine Twice(std::string n, float a, float b) {
      co_await eng::WaitForSeconds(a);
      log.push_back(n + "1");
      co_await eng::WaitForSeconds(b);
      log.push_back(n + "2");
    }
  };
  auto* a = eng::CreateGameObject("A")->AddComponent<Log>();
  auto* b = eng::CreateGameObject("B")->AddComponent<Log>();
  std::vector<std::string> shared;
  a->StartCoroutine(a->Sleep("a", 0.5f));
  a->StartCoroutine(a->Ticker("tick"));
  a->StartCoroutine(a->SleepReal("real", 0.5f));
  auto stopped = a->StartCoroutine(a->Sleep("stopped", 0.5f));
  a->StartCoroutine(a->Nested("nested", 0.5f));
  a->StartCoroutine(a->Twice("twice", 0.25f, 0.25f));
  a->StartCoroutine(a->Sleep("late", 0.5f + 1.f / 60.f));
  auto gone = b->StartCoroutine(b->Sleep("gone", 0.5f));
  Frames(2);  // every clock waiter is parked by now
  a->StopCoroutine(stopped);
  EXPECT_FALSE(stopped.running());
  eng::Destroy(&b->gameObject());
  // run up to the frame in which the half-second waits are due
  while (eng::Time::time + 1e-9 < 0.5) {
    a->log.clear();
    Frames(1);
  }
  EXPECT_EQ(a->log, (std::vector<std::string>{"a", "tick", "real", "nested-child", "nested", "twice2"}));
  a->log.clear();
  Frames(3);  // the one due a frame later comes after the frame's ticker
  EXPECT_EQ(std::count(a->log.begin(), a->log.end(), "late"), 1);
  EXPECT_EQ(a->log.at(0), "tick");
  EXPECT_FALSE(gone.running());
  a->log.clear();
  Seconds(1);
  for (const std::string& n : a->log) EXPECT_EQ(n, "tick");

  // stopping all of them, waiting or not, ends every one
  auto w1 = a->StartCoroutine(a->Sleep("w1", 5));
  auto w2 = a->StartCoroutine(a->SleepReal("w2", 5));
  Frames(2);
  a->StopAllCoroutines();
  a->log.clear();
  Seconds(6);
  EXPECT_TRUE(a->log.empty());
  EXPECT_FALSE(w1.running());
  EXPECT_FALSE(w2.running());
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

// Components with routines or invokes are stepped in the order they first got one. A
// component leaves that order at the end of a frame in which all its routines and invokes
// are gone, however they went, and one that comes back joins at the end; one that still has
// something waiting keeps its place.
std::vector<std::string> g_order;
struct Member : eng::Component {
  std::string name;
  void Awake() override { Expose("Note", [this] { g_order.push_back(name + ":invoke"); }); }
  eng::Routine Tick() {
    for (;;) {
      co_await eng::NextFrame();
      g_order.push_back(name);
    }
  }
  eng::Routine Nap(float s) {
    co_await eng::WaitForSeconds(s);
    g_order.push_back(name + ":nap");
  }
  eng::Routine OneFrame() { co_await eng::NextFrame(); }
};
Member* AddMember(const std::string& name) {
  auto* m = eng::CreateGameObject(name)->AddComponent<Member>();
  m->name = name;
  return m;
}

TEST_F(Routines, AComponentWhoseRoutinesAndInvokesAreAllGoneRejoinsLast) {
  struct Case {
    const char* how;
    void (*give)(Member&);    // before the other one is scheduled
    void (*empty)(Member&);   // after a frame
    bool leaves;
  };
  const Case cases[] = {
      {"invokes cancelled", [](Member& m) { m.InvokeRepeating("Note", 100, 1); }, [](Member& m) { m.CancelInvoke(); }, true},
      {"invoke cancelled by name", [](Member& m) { m.Invoke("Note", 100); }, [](Member& m) { m.CancelInvoke("Note"); }, true},
      {"its one invoke made", [](Member& m) { m.Invoke("Note", 0); }, [](Member&) {}, true},
      {"routine finished", [](Member& m) { m.StartCoroutine(m.OneFrame()); }, [](Member&) {}, true},
      {"waiting routine stopped", [](Member& m) { m.StartCoroutine(m.Nap(100)); }, [](Member& m) { m.StopAllCoroutines(); }, true},
      {"a routine still waits", [](Member& m) { m.StartCoroutine(m.Nap(100)); m.Invoke("Note", 100); },
       [](Member& m) { m.CancelInvoke(); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    eng::ResetWorld();
    Member* p = AddMember("P");
    Member* q = AddMember("Q");
    k.give(*p);
    q->StartCoroutine(q->Tick());
    Frames(1);
    k.empty(*p);
    Frames(2);
    p->StartCoroutine(p->Tick());
    g_order.clear();
    Frames(1);
    EXPECT_EQ(g_order, k.leaves ? (std::vector<std::string>{"Q", "P"}) : (std::vector<std::string>{"P", "Q"}));
  }
}

// Many leaving at once (destroyed, or their invokes cancelled) leave holes that are squeezed
// out; the others keep their order, and an invoke given to one of them later still comes.
TEST_F(Routines, ManyLeavingKeepTheOthersInOrder) {
  std::vector<Member*> all;
  for (int i = 0; i < 300; ++i) {
    all.push_back(AddMember("m" + std::to_string(i)));
    all.back()->InvokeRepeating("Note", 1000, 1);  // waits, keeping its place
  }
  std::vector<Member*> kept, cancelled;
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) kept.push_back(all[size_t(i)]);
    else if (i % 3 == 1) eng::Destroy(&all[size_t(i)]->gameObject());
    else { all[size_t(i)]->CancelInvoke(); cancelled.push_back(all[size_t(i)]); }
  }
  Frames(2);
  g_order.clear();
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) (*it)->Invoke("Note", 0);  // given last to first
  cancelled[5]->Invoke("Note", 0);  // back again: after every one still there
  Frames(1);
  std::vector<std::string> expected;
  for (Member* m : kept) expected.push_back(m->name + ":invoke");
  expected.push_back(cancelled[5]->name + ":invoke");
  EXPECT_EQ(g_order, expected);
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
