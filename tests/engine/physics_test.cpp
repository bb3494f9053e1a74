// Physics: contacts (triggers and solids), layers, bodies and queries, run headless at one
// fixed step per frame.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/time.h"
#include "support/headless.h"

using namespace eng;

namespace {

// Every contact callback as "<phase> <self> <other>", shared by all probes of a test.
std::vector<std::string> g_events;

// Turns contact callbacks into strings, so a test can compare a whole sequence of calls at once.
// The first letter tells a trigger (T) from a solid (C), the second enter, stay or exit. What a
// string can't hold is kept in fields: the normal and point count of the latest solid stay.
struct Probe : Component {
  std::function<void(const Collision2D&)> onCollisionEnter;
  void Record(const char* phase, const std::string& other) {
    // The names are copied here and now, so an event can still be read after the object it speaks
    // of has been destroyed.
    g_events.push_back(std::string(phase) + " " + gameObject().name + " " + other);
  }
  void OnTriggerEnter2D(Collider2D& o) override { Record("TE", o.gameObject().name); }
  void OnTriggerStay2D(Collider2D& o) override { Record("TS", o.gameObject().name); }
  void OnTriggerExit2D(Collider2D& o) override { Record("TX", o.gameObject().name); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Record("CE", c.gameObject->name);
    // The hook is optional and has to be tested first, since calling an empty std::function
    // throws. It runs inside the physics callback, so it can change the body while the contact is
    // being reported.
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    Record("CS", c.gameObject->name);
    // Each stay overwrites the one before. With several partners only the last reported contact is
    // left, so tests read these fields with a single partner.
    stayNormal = c.normal;
    stayContacts = c.contactCount();
  }
  Vec2 stayNormal;
  int stayContacts = 0;
  void OnCollisionExit2D(const Collision2D& c) override { Record("CX", c.gameObject->name); }
};

// Moves its object by a fixed velocity in Update, as projectiles do.
struct Mover : Component {
  Vec2 velocity;
  // At the fixture's 0.02 s frames a velocity of 5 moves the object 0.1 per frame. Only the
  // transform is written: a rigid body on the same object is never given a velocity by this.
  void Update() override { transform().Translate(velocity * Time::deltaTime, false); }
};

// Compares the whole string, so the side matters: "TE a b" is a hearing about b, and "TE b a" is a
// different event.
int Count(const std::string& e) {
  int n = 0;
  for (auto& x : g_events) n += x == e;
  return n;
}
// rfind with a start position of 0 can match only at the very beginning, which makes this a
// starts-with test. "TX" counts the exits heard by any probe, and "C" counts collision calls of
// all three phases.
int CountPrefix(const std::string& p) {
  int n = 0;
  for (auto& x : g_events) n += x.rfind(p, 0) == 0;
  return n;
}

// Every test runs twice: with ordinary triggers, and with every layer an area layer (its
// triggers tested by the engine's area pass, not by Box2D); the calls must be the same.
void SetAllAreaLayers(bool on) {
  // Covers layers 0 to 31, one for each bit of an int mask. The flags belong to Physics2D and not
  // to the fixture, so they last until they are set again.
  for (int l = 0; l < 32; ++l) Physics2D::SetAreaLayer(l, on);
}

// Builds small scenes of named, recording objects. The layer matrix, the area flags and g_events
// outlive a single test, so they are reset both before and after each one; a test that stops at a
// failed ASSERT still leaves the next one its usual start.
class PhysicsTest : public test::Headless, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Headless::SetUp();
    frameTime = 0.02f;  // one fixed step per frame
    g_events.clear();
    Physics2D::ResetLayerCollisions();
    SetAllAreaLayers(GetParam());
  }
  void TearDown() override {
    Headless::TearDown();
    Physics2D::ResetLayerCollisions();
    SetAllAreaLayers(false);
    // Cleared last, so that anything recorded while the base class tears down is dropped as well.
    g_events.clear();
  }
  // Gives a root object with a Probe and nothing physical yet. Tests that need an object which
  // doesn't record, or a child, call CreateGameObject themselves.
  GameObject* Obj(const std::string& name, Vec2 pos) {
    GameObject* g = CreateGameObject(name);
    g->transform().SetPosition(pos);
    g->AddComponent<Probe>();
    return g;
  }
  CircleCollider2D* Circle(GameObject* g, float r, bool trigger) {
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = r;
    c->isTrigger = trigger;
    return c;
  }
  // The size is the full width and height: {1, 1} reaches 0.5 from the centre. A circle of radius
  // 0.2 therefore meets such a box when their centres are 0.7 apart along an axis.
  BoxCollider2D* Box(GameObject* g, Vec2 size, bool trigger) {
    auto* c = g->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
};

// ---------------------------------------------------------------------------------------------
// triggers
// ---------------------------------------------------------------------------------------------
enum class Target { StaticSolid, StaticTrigger, DynamicBody, KinematicBody };

// None means the bullet has no Rigidbody2D at all, which is not the same as a Static one. The
// traces print these as numbers, so "carrier 2" is Dynamic.
enum class Carrier { None, Kinematic, Dynamic, Static };

// Runs all 4 x 4 pairings of what carries the bullet and what it meets, and asks the same counts
// of each. Pairings without a dynamic body must report like the others, although two solids
// without one give no collision calls.
TEST_P(PhysicsTest, TriggerMovedByItsTransformEntersStaysAndExitsOncePerPass) {
  for (Carrier carrier : {Carrier::None, Carrier::Kinematic, Carrier::Dynamic, Carrier::Static})
    for (Target target : {Target::StaticSolid, Target::StaticTrigger, Target::DynamicBody, Target::KinematicBody}) {
      SCOPED_TRACE("carrier " + std::to_string(int(carrier)) + " target " + std::to_string(int(target)));
      ResetWorld();
      g_events.clear();
      // a bullet crossing a 1-unit box at 5 units/s: overlapping from x = -0.7 to 0.7
      GameObject* wall = Obj("wall", {0, 0});
      Box(wall, {1, 1}, target == Target::StaticTrigger);
      // StaticSolid and StaticTrigger leave the wall without a rigid body. The dynamic wall has no
      // velocity and there is no gravity, so only a push from the bullet could move it from the
      // origin.
      if (target == Target::DynamicBody || target == Target::KinematicBody) {
        auto* rb = wall->AddComponent<Rigidbody2D>();
        if (target == Target::KinematicBody) rb->SetKinematic(true);
      }
      GameObject* bullet = Obj("bullet", {-2, 0});
      Circle(bullet, 0.2f, true);
      if (carrier != Carrier::None) {
        auto* rb = bullet->AddComponent<Rigidbody2D>();
        rb->bodyType = carrier == Carrier::Kinematic ? RigidbodyType2D::Kinematic
                       : carrier == Carrier::Static  ? RigidbodyType2D::Static
                                                     : RigidbodyType2D::Dynamic;
      }
      // Steps of 0.1 land on x = -0.7 and x = 0.7, just where the edges meet, so rounding decides
      // whether those steps count as touching. That is why the number of stays may be off by one.
      bullet->AddComponent<Mover>()->velocity = {5, 0};
      Frames(50);  // ends at x = 3
      EXPECT_EQ(Count("TE bullet wall"), 1);
      EXPECT_EQ(Count("TE wall bullet"), 1);
      EXPECT_EQ(Count("TX bullet wall"), 1);
      EXPECT_EQ(Count("TX wall bullet"), 1);
      // 1.4 units at 0.1 per step: 14 steps of overlap, the first one being the enter
      EXPECT_NEAR(Count("TS bullet wall"), 13, 1);
      EXPECT_EQ(CountPrefix("C"), 0) << "a trigger never gives collision callbacks";
      // enter before every stay, exit after
      auto first = [](const std::string& e) { return std::find(g_events.begin(), g_events.end(), e) - g_events.begin(); };
      // An event that never came gets the index one past the end. The two checks together
      // therefore fail when the stay or the exit is missing, not only when the order is wrong.
      EXPECT_LT(first("TE bullet wall"), first("TS bullet wall"));
      EXPECT_LT(first("TS bullet wall"), first("TX bullet wall"));
      EXPECT_EQ(wall->transform().position(), Vec2(0, 0)) << "the partner was not pushed";
      EXPECT_NEAR(bullet->transform().position().x, 3, 1e-4);
    }
}

// The sensor is a child without a body, so its circle is attached to the buff's. An enter is heard
// by the collider's object and by the body's object, while the wall is told of the collider's
// object, the sensor.
TEST_P(PhysicsTest, TriggerOnAKinematicBodyMovingByVelocityMeetsStaticColliders) {
  GameObject* wall = Obj("wall", {0, 0});
  wall->tag = "buffwall";
  Box(wall, {1, 10}, false);
  GameObject* buff = Obj("buff", {-2, 0});
  GameObject* sensor = CreateGameObject("sensor", &buff->transform());
  sensor->AddComponent<Probe>();
  // The leading edge starts at -2 + 0.5 + 0.3 = -1.2 and the wall's side is at -0.5. The 0.7
  // between them takes about 7 steps of 0.1, which the 10 frames below cover.
  Circle(sensor, 0.3f, true)->offset = {0.5f, 0};
  auto* rb = buff->AddComponent<Rigidbody2D>();
  rb->SetKinematic(true);
  rb->SetVelocity({5, 0});
  Frames(10);  // the sensor's edge reaches the wall's after 0.2 s
  EXPECT_EQ(Count("TE buff wall"), 1);
  EXPECT_EQ(Count("TE sensor wall"), 1);
  EXPECT_EQ(Count("TE wall sensor"), 1);
  EXPECT_EQ(sensor->GetComponent<Collider2D>()->attachedRigidbody(), rb);
  // By now 30 steps have brought the buff to -2 + 3 = 1. The circle's trailing edge runs 0.2 ahead
  // of the buff, so it left the wall's far side at 0.5 once the buff had passed 0.3.
  Frames(20);
  EXPECT_EQ(Count("TX buff wall"), 1);
  EXPECT_NEAR(buff->transform().position().x, 1, 1e-3);
}

TEST_P(PhysicsTest, StayIsDeliveredEveryStepWhileOverlapping) {
  GameObject* a = Obj("a", {0, 0});
  Circle(a, 0.5f, true);
  GameObject* b = Obj("b", {0.3f, 0});
  Circle(b, 0.5f, false);
  Frames(1);
  // The step that starts a contact gives the enter alone, with no stay beside it. The side created
  // first hears first.
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE a b", "TE b a"}));
  g_events.clear();
  Frames(10);
  EXPECT_EQ(Count("TS a b"), 10);
  EXPECT_EQ(Count("TS b a"), 10);
  // Two sides times ten steps. Together with the counts above this rules out any further enter or
  // exit among the stays.
  EXPECT_EQ(g_events.size(), 20u);
  // frames without a fixed step deliver nothing
  g_events.clear();
  Time::timeScale = 0;
  Frames(5);
  EXPECT_TRUE(g_events.empty());
}


// Components whose contact callbacks are empty are skipped once found so; whoever listens
// still hears every stay, including a listener added later beside them or on the rigid
// body's object above a child collider, for solids (with their contact points) and triggers.
TEST_P(PhysicsTest, StaysReachListenersBesideComponentsThatDoNotListen) {
  // Overrides nothing, so its contact callbacks are the empty ones of Component.
  struct Deaf : Component {};
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    g_events.clear();
    GameObject* body = CreateGameObject("body");
    body->AddComponent<Deaf>();
    body->AddComponent<Rigidbody2D>()->constraints = RigidbodyConstraints2D::FreezeAll;  // stays pressed on
    GameObject* child = CreateGameObject("child", &body->transform());
    child->AddComponent<Deaf>();
    Circle(child, 0.5f, trigger);
    GameObject* wall = CreateGameObject("wall");
    // Radii of 0.5 + 0.5 against a distance of 0.8 give an overlap of 0.2. The solver would push
    // two solids apart; the frozen body can't give way and the wall has none, so the contact
    // lasts.
    wall->transform().SetPosition({0.8f, 0});
    wall->AddComponent<Deaf>();
    Circle(wall, 0.5f, false);
    // These steps must come before the first Probe. They let the engine find the objects deaf, so
    // the counts below fail if that finding is not dropped when a listener is added.
    Frames(5);
    EXPECT_TRUE(g_events.empty());
    const std::string stay = trigger ? "TS" : "CS";
    Probe* above = body->AddComponent<Probe>();
    Frames(3);
    EXPECT_EQ(Count(stay + " body wall"), 3);
    // Still only the body's calls: the child and the wall have no listener yet, and a probe on one
    // object must not make the others report.
    EXPECT_EQ(g_events.size(), 3u);
    Probe* late = wall->AddComponent<Probe>();
    Frames(3);
    EXPECT_EQ(Count(stay + " wall child"), 3);
    // Three stays from before the second probe and three after it. Adding a listener on the other
    // side costs the first one no step.
    EXPECT_EQ(Count(stay + " body wall"), 6);
    // Trigger callbacks are handed a collider and no Collision2D, so in the trigger pass the
    // contact counts stay at 0.
    if (!trigger) {
      EXPECT_GT(late->stayContacts, 0);
      EXPECT_GT(above->stayContacts, 0);
    }
    // The next pass builds objects in the same place, so these must be gone first. Destroy waits
    // for the end of the frame, hence the extra frame; exits recorded on the way are cleared at
    // the top of the loop.
    Destroy(body);
    Destroy(wall);
    Frames(1);
  }
}
TEST_P(PhysicsTest, DisabledColliderAndDeactivatedObjectGiveTheirPartnerOneExit) {
  GameObject* zone = Obj("zone", {0, 0});
  Circle(zone, 1, true);
  GameObject* mon = Obj("mon", {0.5f, 0});
  CircleCollider2D* monCol = Circle(mon, 0.3f, false);
  Frames(2);
  ASSERT_EQ(Count("TE zone mon"), 1);

  // the collider alone switched off: both objects hear the exit at the next step
  g_events.clear();
  monCol->SetEnabled(false);
  // Three steps but one exit for each side: a pair that has ended is not reported again.
  Frames(3);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX zone mon", "TX mon zone"}));
  g_events.clear();
  monCol->SetEnabled(true);
  // Switching back on counts as a new contact, so the first event is an enter although neither
  // object has moved.
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE zone mon", "TE mon zone"}));

  // the object switched off: only the partner hears it, once
  g_events.clear();
  mon->SetActive(false);
  Frames(3);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX zone mon"}));
  g_events.clear();
  mon->SetActive(true);
  Frames(1);
  EXPECT_EQ(Count("TE zone mon"), 1);
}

// Destroys one of two touching triggers in both ways. The partner has to get one exit while the
// other object's name can still be read, since Record reads it inside the callback.
TEST_P(PhysicsTest, DestroyedObjectGivesItsPartnerOneExitWhileStillReadable) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    ResetWorld();
    g_events.clear();
    GameObject* hit = Obj("hit", {0, 0});
    Circle(hit, 1, true);
    GameObject* bullet = Obj("bullet", {0.2f, 0});
    Circle(bullet, 0.1f, true);
    Frames(2);
    ASSERT_EQ(Count("TE hit bullet"), 1);
    g_events.clear();
    if (immediate) {
      // The exit is delivered before this call returns, which is why the check that follows runs
      // no frame.
      DestroyImmediate(bullet);
    } else {
      Destroy(*bullet);
      EXPECT_TRUE(g_events.empty()) << "nothing happens before the end of the frame";
      // this frame's step still sees the bullet (dying, so it hears nothing itself); it is
      // destroyed at the end of the frame and the exit comes then
      Frames(1);
      EXPECT_EQ(g_events, (std::vector<std::string>{"TS hit bullet", "TX hit bullet"}));
      g_events.clear();
    }
    if (immediate) {
      EXPECT_EQ(g_events, (std::vector<std::string>{"TX hit bullet"}));
    }
    Frames(5);
    // The deferred case cleared the list after its exit, so 0 is right there. In the immediate
    // case the one exit is still in the list. Either way the five frames add none.
    EXPECT_EQ(Count("TX hit bullet"), immediate ? 1 : 0);
  }
}

TEST_P(PhysicsTest, CallbacksReachTheRigidBodyObjectOfAChildCollider) {
  GameObject* leader = Obj("leader", {0, 0});
  leader->AddComponent<Rigidbody2D>();
  GameObject* hitArea = CreateGameObject("hitArea", &leader->transform());
  hitArea->AddComponent<Probe>();
  Circle(hitArea, 0.5f, true);
  GameObject* mon = Obj("mon", {0.6f, 0});
  Circle(mon, 0.3f, false);
  Frames(1);
  EXPECT_EQ(Count("TE hitArea mon"), 1);
  // The leader has no collider of its own. It hears the contact because the circle of its child is
  // attached to its body.
  EXPECT_EQ(Count("TE leader mon"), 1);
  // The other direction names the collider's object, so the monster hears of hitArea and not of
  // the leader. Code that wants the leader goes through attachedRigidbody().
  EXPECT_EQ(Count("TE mon hitArea"), 1);
  EXPECT_EQ(hitArea->GetComponent<CircleCollider2D>()->attachedRigidbody(), leader->GetComponent<Rigidbody2D>());
}

TEST_P(PhysicsTest, CollidersOfOneObjectOrOneBodyNeverMeetEachOther) {
  for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
    SCOPED_TRACE(int(type));
    ResetWorld();
    g_events.clear();
    GameObject* loose = Obj("loose", {0, 0});  // no body: each collider is carried on its own
    Circle(loose, 0.5f, true);
    Box(loose, {1, 1}, true);
    Circle(loose, 0.3f, false);
    GameObject* carried = Obj("carried", {5, 0});
    carried->AddComponent<Rigidbody2D>()->bodyType = type;
    Circle(carried, 0.5f, true);  // a kinematic body's trigger rides a body of its own
    Box(carried, {1, 1}, false);
    GameObject* child = CreateGameObject("child", &carried->transform());
    child->AddComponent<Probe>();
    Circle(child, 0.4f, true);
    Frames(3);
    // front() is evaluated only if the check fails, and then the list has at least one event to
    // show.
    EXPECT_TRUE(g_events.empty()) << g_events.front();
    // while others still meet them
    Circle(Obj("visitor", {0.2f, 0}), 0.2f, false);
    Frames(1);
    // The visitor overlaps both the circle trigger and the box trigger, and each collider pair is
    // reported on its own. The two enters read the same because the events name objects, not
    // colliders.
    EXPECT_EQ(Count("TE loose visitor"), 2);  // one per trigger of the object
    EXPECT_EQ(Count("CE loose visitor"), 0);  // two solids without a dynamic body
  }
}

// The pairs are ordered by their earlier collider and then by their later one: c-a, c-b, a-b.
// Within a pair the earlier side hears first. The names are out of alphabetical order, so sorting
// by name would give another list.
TEST_P(PhysicsTest, EventsComeInCreationOrderOfThePairs) {
  GameObject* c = Obj("c", {0, 0});
  Circle(c, 0.5f, true);
  GameObject* a = Obj("a", {0.2f, 0});
  Circle(a, 0.5f, true);
  GameObject* b = Obj("b", {-0.2f, 0});
  Circle(b, 0.5f, true);
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE c a", "TE a c", "TE c b", "TE b c", "TE a b", "TE b a"}));
}

// Pairs that begin on later steps, and a pair that ends and begins again, take their place
// among the pairs already touching: every step's calls stay in creation order of the pairs.
TEST_P(PhysicsTest, PairsMadeOnLaterStepsKeepCreationOrder) {
  GameObject* a = Obj("a", {0, 0});
  Circle(a, 0.5f, true);
  GameObject* b = Obj("b", {5, 0});
  Circle(b, 0.5f, true);
  GameObject* c = Obj("c", {0.4f, 0});
  Circle(c, 0.5f, true);
  GameObject* d = Obj("d", {-5, 0});
  Circle(d, 0.5f, true);
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE a c", "TE c a"}));
  // b comes in beside a and c, d beside a only: their pairs sort in before and after a-c
  b->transform().SetPosition({0.2f, 0.3f});
  // Circles of radius 0.5 meet when their centres are less than 1 apart. From here d is about 0.85
  // from a, but 1.20 from b and 1.17 from c, so it pairs with a alone.
  d->transform().SetPosition({-0.6f, -0.6f});
  // This step mixes the new enters with the stay of a-c, so its events are dropped. The step after
  // it holds stays only and shows the order of the pairs by itself.
  Frames(1);
  g_events.clear();
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TS a b", "TS b a", "TS a c", "TS c a", "TS a d", "TS d a",
                                                "TS b c", "TS c b"}));
  // a-b ends, then begins again: it comes back first
  b->transform().SetPosition({5, 0});
  Frames(1);
  EXPECT_EQ(CountPrefix("TX"), 4);  // a-b and b-c, both sides
  b->transform().SetPosition({0.2f, 0.3f});
  // The same two-step pattern as before: the enters of the renewed pairs are dropped, then the
  // order is read from a step of stays.
  Frames(1);
  g_events.clear();
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TS a b", "TS b a", "TS a c", "TS c a", "TS a d", "TS d a",
                                                "TS b c", "TS c b"}));
  // a collider that goes leaves the others' pairs in order
  Destroy(c);
  Frames(1);
  g_events.clear();
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TS a b", "TS b a", "TS a d", "TS d a"}));
}

TEST_P(PhysicsTest, RadiusChangedAtRunTimeStartsAndEndsContacts) {
  GameObject* seeker = Obj("seeker", {0, 0});
  // The centres are 2 apart. Radii of 0.2 + 0.3 = 0.5 fall short, while 1.8 + 0.3 = 2.1 reach.
  // Neither object moves in this test, so the engine has to pick up the new radius without a
  // change of position.
  CircleCollider2D* circle = Circle(seeker, 0.2f, true);
  GameObject* mon = Obj("mon", {2, 0});
  Circle(mon, 0.3f, false);
  Frames(3);
  EXPECT_TRUE(g_events.empty());
  circle->radius = 1.8f;  // reaches the monster
  Frames(1);
  EXPECT_EQ(Count("TE seeker mon"), 1);
  // growing further while touching is no new contact
  g_events.clear();
  circle->radius = 2.5f;
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TS seeker mon", "TS mon seeker"}));
  EXPECT_TRUE(circle->IsTouching(*mon->GetComponent<CircleCollider2D>()));
  g_events.clear();
  circle->radius = 0.2f;
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX seeker mon", "TX mon seeker"}));
  EXPECT_FALSE(circle->IsTouching(*mon->GetComponent<CircleCollider2D>()));
}

// ---------------------------------------------------------------------------------------------
// solid contacts
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, DynamicBodyBouncesOffAStaticWallByTheContactNormal) {
  GameObject* wall = Obj("wall", {3, 0});
  wall->tag = "airwall";
  Box(wall, {1, 10}, false);
  GameObject* mon = Obj("mon", {0, 0});
  Circle(mon, 0.5f, false);
  auto* rb = mon->AddComponent<Rigidbody2D>();
  rb->constraints = RigidbodyConstraints2D::FreezeRotation;
  rb->SetVelocity({4, 0});
  Vec2 normal, relVel;
  // The hook keeps references to locals of this test, so no enter may be delivered to it once the
  // test body has returned.
  mon->GetComponent<Probe>()->onCollisionEnter = [&](const Collision2D& c) {
    if (!c.gameObject->CompareTag("airwall")) return;
    normal = c.normal;
    relVel = c.relativeVelocity;
    // The approach velocity is written out instead of being read from the body, which the solver
    // may have stopped already.
    Vec2 v{4, 0};
    // With v = (4, 0) and normal = (-1, 0) the dot product is -4, so the result is (4, 0) + 8 *
    // (-1, 0) = (-4, 0). A normal of the opposite sign would give the same reflection, so its
    // direction is checked separately below.
    rb->SetVelocity(v - 2 * Vec2::Dot(v, normal) * normal);  // reflect
  };
  // The gap is 2 units, from the circle's edge at 0.5 to the wall's side at 2.5, and a step covers
  // 4 * 0.02 = 0.08. After 25 steps out, 55 steps back cover 4.4 and end near x = -2.4.
  Frames(80);  // 25 frames out, 55 back
  EXPECT_EQ(Count("CE mon wall"), 1);
  EXPECT_EQ(Count("CE wall mon"), 1);
  EXPECT_EQ(Count("CX mon wall"), 1);
  EXPECT_EQ(Count("CX wall mon"), 1);
  EXPECT_NEAR(normal.x, -1, 1e-4);  // from the wall towards the monster
  EXPECT_NEAR(normal.y, 0, 1e-4);
  EXPECT_NEAR(relVel.x, 4, 1e-3);   // the monster's approach, before the solver stopped it
  EXPECT_NEAR(rb->velocity().x, -4, 1e-3);
  EXPECT_LT(mon->transform().position().x, -1) << "it came back";
  EXPECT_EQ(wall->transform().position(), Vec2(3, 0));
}

TEST_P(PhysicsTest, SolidContactStaysWhilePressedAndReportsBothSides) {
  GameObject* wall = Obj("wall", {0, -1});
  // The top of the wall is at -1 + 0.5 = -0.5, and so is the bottom of the box. They touch without
  // overlapping and without any speed, and that is enough for an enter on the first step.
  Box(wall, {10, 1}, false);
  GameObject* box = Obj("box", {0, 0});
  Box(box, {1, 1}, false);
  auto* rb = box->AddComponent<Rigidbody2D>();
  rb->constraints = RigidbodyConstraints2D::FreezeRotation;
  Frames(1);
  EXPECT_EQ(Count("CE box wall"), 1);
  g_events.clear();
  for (int i = 0; i < 5; ++i) {
    // The solver takes away the speed into the wall on each step, so it has to be given again
    // before the next one.
    rb->SetVelocity({0, -1});  // keep pressing down
    Frames(1);
  }
  EXPECT_EQ(Count("CS box wall"), 5);
  EXPECT_EQ(Count("CS wall box"), 5);
  // each side's normal points from the other towards itself
  Probe* boxSide = box->GetComponent<Probe>();
  Probe* wallSide = wall->GetComponent<Probe>();
  EXPECT_NEAR(boxSide->stayNormal.y, 1, 1e-4);
  EXPECT_NEAR(wallSide->stayNormal.y, -1, 1e-4);
  EXPECT_EQ(boxSide->stayContacts, 2);  // a face on a face
  EXPECT_EQ(wallSide->stayContacts, 2);
  // If nothing held the box, five steps at speed 1 would sink it by 0.1, five times the tolerance.
  EXPECT_NEAR(box->transform().position().y, 0, 0.02) << "the wall holds it";
}

// ---------------------------------------------------------------------------------------------
// layers
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, LayerNamesAndMasks) {
  // Layer names are not among the things the fixture's SetUp and TearDown reset, so this test has
  // to take its own back at the end.
  LayerMask::SetLayerName(10, "playerbullet");
  LayerMask::SetLayerName(11, "monster");
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("playerbullet"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(11), "monster");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask("playerbullet", "monster"), (1 << 10) | (1 << 11));
  // An unknown name adds no bit to the mask, even though NameToLayer answers -1 for it.
  EXPECT_EQ(LayerMask::GetMask("monster", "nope"), 1 << 11);
  LayerMask::SetLayerName(10, "");
  LayerMask::SetLayerName(11, "");
}

// Each row tests one trigger pair and one solid pair on the same two layers. When the layers are
// area layers the trigger pair goes through the area pass while the solid pair stays with Box2D,
// so the matrix has to be respected in both.
TEST_P(PhysicsTest, IgnoredLayerPairsNeverMeet) {
  struct Case {
    int layerA, layerB;
    std::vector<std::pair<int, int>> ignored;
    bool meet;
  };
  const Case cases[] = {
      {0, 0, {}, true},
      {8, 9, {{8, 9}}, false},
      {9, 8, {{8, 9}}, false},  // the matrix is symmetric
      {8, 8, {{8, 8}}, false},
      {8, 9, {{8, 8}, {9, 9}}, true},
      {8, 31, {{8, 31}}, false},
      {8, 31, {{8, 30}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layerA) + "/" + std::to_string(c.layerB));
    ResetWorld();
    g_events.clear();
    // Ignored pairs add up and ResetWorld is not relied on to drop them. Without this reset a row
    // would also run with the pairs of the rows before it.
    Physics2D::ResetLayerCollisions();
    for (auto [x, y] : c.ignored) Physics2D::IgnoreLayerCollision(x, y);
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.layerA, c.layerB), !c.meet);
    GameObject* a = Obj("a", {0, 0});
    a->layer = c.layerA;
    Circle(a, 0.5f, true);
    GameObject* b = Obj("b", {3, 0});
    b->layer = c.layerB;
    Circle(b, 0.5f, false);
    b->AddComponent<Mover>()->velocity = {-5, 0};  // passes through a
    GameObject* s = Obj("s", {0, 3});              // solid pair too
    s->layer = c.layerA;
    Box(s, {1, 1}, false);
    GameObject* d = Obj("d", {0, 5});
    d->layer = c.layerB;
    Circle(d, 0.5f, false);
    d->AddComponent<Rigidbody2D>()->SetVelocity({0, -5});
    // In 60 steps of 0.1 b goes from x = 3 to -3, right across a, which makes one enter and no
    // second. If nothing stops d it falls from 5 to -1; if the box does, it stops near 4, on the
    // top at 3.5.
    Frames(60);
    EXPECT_EQ(Count("TE a b"), c.meet ? 1 : 0);
    EXPECT_EQ(Count("CE d s"), c.meet ? 1 : 0);
    if (!c.meet) {
      EXPECT_LT(d->transform().position().y, 0) << "it went through";
    }
  }
}

TEST_P(PhysicsTest, IgnoringTouchingLayersEndsTheContactAndUndoingItStartsItAgain) {
  GameObject* a = Obj("a", {0, 0});
  a->layer = 8;
  Circle(a, 0.5f, true);
  GameObject* b = Obj("b", {0.5f, 0});
  Circle(b, 0.5f, false);
  Frames(2);
  ASSERT_EQ(Count("TE a b"), 1);
  g_events.clear();
  // b was given no layer and is on 0, hence the pair 8 and 0. Nothing moves here, so the change of
  // the matrix alone has to end a contact that is already running.
  Physics2D::IgnoreLayerCollision(8, 0);
  Frames(3);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX a b", "TX b a"}));
  g_events.clear();
  Physics2D::IgnoreLayerCollision(8, 0, false);
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE a b", "TE b a"}));
  // moving an object to an ignored layer does the same
  Physics2D::IgnoreLayerCollision(8, 12);
  g_events.clear();
  // The pair 8 and 12 was ignored while b was still on layer 0 and went on touching. Only the move
  // to layer 12 ends the contact.
  b->layer = 12;
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX a b", "TX b a"}));
}

// ---------------------------------------------------------------------------------------------
// bodies
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, VelocityIntegratesOverFiftyStepsASecond) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic);
    ResetWorld();
    GameObject* g = CreateGameObject("body");
    g->transform().SetPosition({1, 2});
    Circle(g, 0.5f, false);
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetKinematic(kinematic);
    rb->SetVelocity({3, -1});
    Seconds(1);
    // One second at 0.02 s a frame. Both passes of the loop expect 50, so ResetWorld has to start
    // the frame count again.
    EXPECT_EQ(Time::frameCount, 50);
    EXPECT_NEAR(g->transform().position().x, 4, 1e-3);
    EXPECT_NEAR(g->transform().position().y, 1, 1e-3);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-5) << "no gravity, no drag";
  }
}

// Each body gets the same push, (2, 1) units and 90 degrees a second, for one second. A frozen
// axis must stay at 0 while the free ones travel their full way, so a constraint may not slow what
// it doesn't name.
TEST_P(PhysicsTest, ConstraintsFreezeAxesAndRotation) {
  struct Case {
    RigidbodyConstraints2D cons;
    Vec2 pos;
    bool rotates;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, {2, 1}, true},
      {RigidbodyConstraints2D::FreezePositionX, {0, 1}, true},
      {RigidbodyConstraints2D::FreezePositionY, {2, 0}, true},
      {RigidbodyConstraints2D::FreezeRotation, {2, 1}, false},
      {RigidbodyConstraints2D::FreezeAll, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.cons));
    ResetWorld();
    GameObject* g = CreateGameObject("body");
    Circle(g, 0.5f, false);
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->constraints = c.cons;
    // Any angular drag would slow the spin during the second, and the body would not reach 90
    // degrees.
    rb->angularDrag = 0;
    rb->SetVelocity({2, 1});
    rb->SetAngularVelocity(90);
    Seconds(1);
    EXPECT_NEAR(g->transform().position().x, c.pos.x, 1e-3);
    EXPECT_NEAR(g->transform().position().y, c.pos.y, 1e-3);
    EXPECT_NEAR(g->transform().rotation(), c.rotates ? 90 : 0, 0.1);
  }
}

TEST_P(PhysicsTest, TransformMovedByCodeMovesTheBody) {
  GameObject* rig = CreateGameObject("rig");
  GameObject* g = CreateGameObject("leader", &rig->transform());
  Circle(g, 0.5f, false);
  auto* rb = g->AddComponent<Rigidbody2D>();
  Frames(1);
  // The new position is given to the transform only. The next step has to carry it into the body
  // instead of writing the body's old pose back over it.
  g->transform().SetPosition({5, 5});
  Frames(1);
  EXPECT_NEAR(rb->position().x, 5, 1e-5);
  rig->transform().SetPosition({1, 0});  // a moving parent moves it too
  Frames(1);
  EXPECT_NEAR(rb->position().x, 6, 1e-5);
  EXPECT_NEAR(g->transform().position().x, 6, 1e-5);
  // kinematic switch at run time: a kinematic body is not pushed by a dynamic one
  rb->SetKinematic(true);
  // The velocity is cleared so that the body stands still by itself. Any change of its position
  // below could then come only from the pusher.
  rb->SetVelocity({});
  GameObject* pusher = CreateGameObject("pusher");
  pusher->transform().SetPosition({4, 5});
  Circle(pusher, 0.5f, false);
  pusher->AddComponent<Rigidbody2D>()->SetVelocity({3, 0});
  // The pusher covers 0.06 a step and would reach 4 + 1.8 = 5.8 if nothing stood in its way. The
  // two circles meet with their centres 1 apart, so it has to stop near x = 5.
  Frames(30);
  EXPECT_NEAR(g->transform().position().x, 6, 1e-4);
  EXPECT_LT(pusher->transform().position().x, 5.1f);
}

TEST_P(PhysicsTest, MovePositionAndForces) {
  GameObject* g = CreateGameObject("body");
  Circle(g, 0.5f, false);
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->SetKinematic(true);
  // The whole way is made in the one step that follows, and the velocity needed for it must not be
  // left on the body.
  rb->MovePosition({1, 2});
  Frames(1);
  EXPECT_NEAR(g->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(g->transform().position().y, 2, 1e-4);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "MovePosition leaves the velocity as it was";

  GameObject* h = CreateGameObject("pushed");
  h->transform().SetPosition({10, 0});
  Circle(h, 0.5f, false);
  auto* rb2 = h->AddComponent<Rigidbody2D>();
  rb2->mass = 2;
  // The impulse has to be kept until the first step and then divided by the mass set above: 4 / 2
  // = 2 units a second.
  rb2->AddForce({4, 0}, ForceMode2D::Impulse);  // before the body exists
  Frames(1);
  EXPECT_NEAR(rb2->velocity().x, 2, 1e-4);
  rb2->AddForce({100, 0});  // 100 N on 2 kg for one step: +1 unit/s
  Frames(1);
  EXPECT_NEAR(rb2->velocity().x, 3, 1e-3);
  // Read as a damping rate per second, a drag of 5 over ten steps of 0.02 s leaves about 3 * e^-1
  // = 1.1 of the speed, which is under the limit of 1.5.
  rb2->linearDrag = 5;
  Frames(10);
  EXPECT_LT(rb2->velocity().x, 1.5f);
}

// ---------------------------------------------------------------------------------------------
// shapes and queries
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, OverlapQueriesFilterByLayerAndSeeCurrentShapes) {
  GameObject* m1 = Obj("m1", {1, 0});
  m1->layer = 9;
  Circle(m1, 0.5f, false);
  GameObject* m2 = Obj("m2", {3, 0});
  m2->layer = 9;
  Box(m2, {1, 1}, true);
  GameObject* w = Obj("w", {-1.4f, 0});
  Circle(w, 0.5f, false);
  // no step has run yet: queries bring things up to date themselves
  auto all = Physics2D::OverlapCircleAll({0, 0}, 1);
  // The results come in creation order, m1 before w. m2 is missing because its near side is at
  // 2.5; w, from -1.9 to -0.9, reaches 0.1 into the circle.
  EXPECT_EQ(all, (std::vector<Collider2D*>{m1->GetComponent<Collider2D>(), w->GetComponent<Collider2D>()}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 3, 1 << 9).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, 1 << 9), m1->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({0, 10}, 1), nullptr);
  // The point is inside the corner of the box, which ends at 3.5 and 0.5. A circle of radius 0.5
  // would miss it, being about 0.57 from the centre.
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), m2->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({3.6f, 0}), nullptr);
  // A static switch, so it must be set back below or the later queries would miss triggers too. m2
  // is a trigger, and its box is the only thing at this point.
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), nullptr);
  Physics2D::queriesHitTriggers = true;
  // scale applies to shapes
  m1->transform().SetLocalScale(3);
  // The radius of 0.5 at scale 3 reaches 1.5 from x = 1, so the circle now runs from -0.5 to 2.5.
  // This also gives the left edge and the width of 3 checked next.
  EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0}), m1->GetComponent<Collider2D>());
  Rect b = m1->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.x, -0.5f, 1e-5);
  EXPECT_NEAR(b.w, 3, 1e-5);
  // ignore-raycast layer is left out by default
  w->layer = 2;
  // w still touches the circle as it did at the start, so its layer is the only reason it is
  // missing. Passing AllLayers brings it back.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1, Physics2D::AllLayers).size(), 2u);
}

TEST_P(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
  GameObject* near = Obj("near", {3, 0});
  near->layer = 8;
  Box(near, {1, 1}, false);
  GameObject* far = Obj("far", {6, 0});
  Circle(far, 0.5f, false);
  // The direction is not a unit vector. The distance must still come back in world units, 2.5 to
  // the box's near side, and not as 1.25 lengths of the vector.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near->GetComponent<Collider2D>());
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);  // polygons carry a thin skin
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  EXPECT_EQ(hit.transform, &near->transform());
  // The mask has every bit set but that of layer 8, so the ray passes through the near box and
  // goes on to the circle, whose side is at 6 - 0.5 = 5.5.
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, ~(1 << 8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, far->GetComponent<Collider2D>());
  EXPECT_NEAR(hit.point.x, 5.5f, 1e-3);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));    // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));       // wrong way
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100));  // no direction
}

TEST_P(PhysicsTest, CapsuleAndPolygonShapes) {
  GameObject* cap = Obj("cap", {0, 0});
  auto* c = cap->AddComponent<CapsuleCollider2D>();
  // A size of {1, 3} gives round ends of radius 0.5 centred at y = 1 and y = -1. The point (0,
  // 1.4) is 0.4 from the upper centre and inside; (0.45, 1.45) is about 0.64 away and outside,
  // though a box of this size would contain it.
  c->size = {1, 3};
  EXPECT_TRUE(c->OverlapPoint({0, 1.4f}));
  EXPECT_FALSE(c->OverlapPoint({0.45f, 1.45f}));  // outside the round end
  EXPECT_TRUE(c->OverlapPoint({0.45f, 0}));
  c->direction = CapsuleDirection2D::Horizontal;
  c->size = {3, 1};
  EXPECT_FALSE(c->OverlapPoint({0, 1.4f}));
  EXPECT_TRUE(c->OverlapPoint({1.4f, 0}));

  // a concave L: the notch is empty
  GameObject* l = Obj("l", {10, 0});
  auto* p = l->AddComponent<PolygonCollider2D>();
  // The points are local to the object at x = 10, so world (11.5, 1.5) is (1.5, 1.5) here, in the
  // corner cut out of the L.
  p->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_TRUE(p->OverlapPoint({10.5f, 1.5f}));
  EXPECT_TRUE(p->OverlapPoint({11.5f, 0.5f}));
  EXPECT_FALSE(p->OverlapPoint({11.5f, 1.5f}));
  EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 1.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0.5f}), p);
  // a degenerate outline makes no shape and no crash
  p->points = {{0, 0}, {1, 0}, {2, 0}};
  Frames(1);
  // The point lies on the flat line and also on the bottom edge of the former L. Finding nothing
  // shows that the old shape was taken away and not just left unreplaced.
  EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), nullptr);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// run-time switches
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, AddingOrRemovingARigidBodyKeepsTouchingPairsTouching) {
  GameObject* zone = Obj("zone", {0, 0});
  Circle(zone, 1, true);
  GameObject* mon = Obj("mon", {0.5f, 0});
  CircleCollider2D* col = Circle(mon, 0.3f, false);
  Frames(2);
  g_events.clear();
  auto* rb = mon->AddComponent<Rigidbody2D>();
  // The circle lies inside the zone. Freezing it means that any enter or exit could come only from
  // the change of carrier, not from movement.
  rb->constraints = RigidbodyConstraints2D::FreezeAll;
  Frames(2);
  EXPECT_EQ(col->attachedRigidbody(), rb);
  Destroy(rb);
  Frames(2);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  // Two steps with the rigid body and two around its removal, each with its stay. The change of
  // carrier must not cost a step, nor show up as an exit and a new enter.
  EXPECT_EQ(Count("TS zone mon"), 4);
  EXPECT_EQ(CountPrefix("TE"), 0);
  EXPECT_EQ(CountPrefix("TX"), 0);
}

TEST_P(PhysicsTest, AColliderRidesTheNearestEnabledBodyUpItsChain) {
  GameObject* parent = Obj("parent", {0, 0});
  auto* outer = parent->AddComponent<Rigidbody2D>();
  GameObject* child = CreateGameObject("child", &parent->transform());
  CircleCollider2D* col = Circle(child, 0.3f, false);
  Frames(2);
  EXPECT_EQ(col->attachedRigidbody(), outer);
  auto* first = child->AddComponent<Rigidbody2D>();
  auto* second = child->AddComponent<Rigidbody2D>();
  // The rows build on each other: each change starts from the state the previous one left, so they
  // can't be reordered or run alone. The third row sets the less obvious rule: a collider keeps
  // its body while that body is still enabled, even when an earlier one on the object comes back.
  struct Step {
    std::function<void()> change;
    Rigidbody2D* rides;
    const char* what;
  } steps[] = {
      {[] {}, first, "its own first body before its parent's"},
      {[&] { first->SetEnabled(false); }, second, "the second takes over when the first is disabled"},
      {[&] { first->SetEnabled(true); }, second, "and keeps it when the first comes back"},
      {[&] { Destroy(second); }, first, "the first takes over when the second goes"},
      {[&] { first->SetEnabled(false); }, outer, "with none of its own, the parent's"},
      {[&] { child->transform().SetParent(nullptr); }, nullptr, "with none up its chain, none"},
  };
  for (const Step& s : steps) {
    s.change();
    Frames(2);
    EXPECT_EQ(col->attachedRigidbody(), s.rides) << s.what;
  }
}

TEST_P(PhysicsTest, SwitchingTriggerOrSimulatedEndsAndStartsContacts) {
  GameObject* wall = Obj("wall", {0, 0});
  Box(wall, {1, 1}, false);
  GameObject* mon = Obj("mon", {0.8f, 0});
  CircleCollider2D* col = Circle(mon, 0.5f, true);
  auto* rb = mon->AddComponent<Rigidbody2D>();
  rb->constraints = RigidbodyConstraints2D::FreezeAll;
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TE wall mon", "TE mon wall"}));
  g_events.clear();
  col->isTrigger = false;  // the trigger contact ends, a solid one begins
  Frames(1);
  // Both kinds are reported within one step, the new solid's enters before the old trigger's
  // exits. A listener that keeps one touching flag for both kinds would therefore end up with it
  // cleared while the objects still touch.
  EXPECT_EQ(g_events, (std::vector<std::string>{"CE wall mon", "CE mon wall", "TX wall mon", "TX mon wall"}));
  g_events.clear();
  // Both objects stay active, so both hear the exit, as when a collider is disabled.
  rb->simulated = false;
  Frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"CX wall mon", "CX mon wall"}));
  g_events.clear();
  Frames(3);
  EXPECT_TRUE(g_events.empty());
  rb->simulated = true;
  Frames(1);
  EXPECT_EQ(Count("CE mon wall"), 1);
}

TEST_P(PhysicsTest, SwitchingBodyTypeKeepsContactsThatStillHold) {
  GameObject* zone = Obj("zone", {0, 0});
  Circle(zone, 1, true);
  GameObject* mon = Obj("mon", {0.5f, 0});
  Circle(mon, 0.3f, false);
  auto* rb = mon->AddComponent<Rigidbody2D>();
  Frames(2);
  g_events.clear();
  rb->SetKinematic(true);  // a dying monster stops
  Frames(1);
  rb->SetKinematic(false);
  Frames(1);
  // One stay per side for each of the two steps. While the monster is kinematic neither side has a
  // dynamic body, and the trigger contact has to go on all the same.
  EXPECT_EQ(g_events, (std::vector<std::string>{"TS zone mon", "TS mon zone", "TS zone mon", "TS mon zone"}));
}

TEST_P(PhysicsTest, DestroyingOnlyTheColliderLetsItsOwnObjectHearTheExit) {
  GameObject* zone = Obj("zone", {0, 0});
  Circle(zone, 1, true);
  GameObject* mon = Obj("mon", {0.5f, 0});
  CircleCollider2D* col = Circle(mon, 0.3f, false);
  Frames(1);
  g_events.clear();
  // Only the component goes and mon lives on, so it hears the exit as well, before this call
  // returns. Destroying the whole object would tell the zone alone.
  DestroyImmediate(col);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX zone mon", "TX mon zone"}));
}

// A component that destroys things from inside contact callbacks, as hit handlers do.
struct Killer : Component {
  bool immediate = false;
  bool killSelf = false;
  void OnTriggerEnter2D(Collider2D& other) override {
    GameObject* victim = killSelf ? &gameObject() : &other.gameObject();
    // Recorded before the destroy call, while the name can still be read. With immediate and
    // killSelf both set this component is destroyed inside its own callback, so nothing after that
    // call may use its members.
    g_events.push_back("kill " + victim->name);
    if (immediate) DestroyImmediate(victim);
    else Destroy(*victim);
  }
};

TEST_P(PhysicsTest, CallbacksMayDestroyEitherSideAtOnceOrAtTheEndOfTheFrame) {
  for (bool immediate : {false, true})
    for (bool killSelf : {false, true}) {
      SCOPED_TRACE(std::to_string(immediate) + std::to_string(killSelf));
      ResetWorld();
      g_events.clear();
      GameObject* bullet = Obj("bullet", {0, 0});
      Circle(bullet, 0.2f, true);
      auto* k = bullet->AddComponent<Killer>();
      k->immediate = immediate;
      k->killSelf = killSelf;
      // three monsters touched in the same step
      for (int i = 0; i < 3; ++i) Circle(Obj("mon" + std::to_string(i), {0.1f * float(i), 0.3f}), 0.2f, false);
      // The monsters are 0.3, about 0.32 and about 0.36 from the bullet, all less than the 0.2 +
      // 0.2 at which they touch. All three enters are therefore due in the first step, and a death
      // in one callback happens while the others are still waiting.
      Frames(3);
      int kills = CountPrefix("kill");
      if (killSelf) {
        // the first kill silences the bullet; the monsters hear of it once and then its exit
        EXPECT_EQ(kills, 1);
      } else {
        // every monster dies once, however the deaths come
        EXPECT_EQ(kills, 3);
      }
      // Either the three monsters are left or the bullet is. The overlap query has to agree, which
      // shows that no collider of a destroyed object stayed behind in the physics world.
      EXPECT_EQ(ObjectCount(), size_t(killSelf ? 3 : 1));
      EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5).size() == size_t(killSelf ? 3 : 1));
    }
}

TEST_P(PhysicsTest, SceneChangeGivesSurvivorsTheirExit) {
  GameObject* keeper = Obj("keeper", {0, 0});
  Circle(keeper, 1, true);
  DontDestroyOnLoad(keeper);
  Circle(Obj("mon", {0.5f, 0}), 0.3f, false);
  // The new scene creates nothing, so events after the load can come only from the keeper and what
  // it had touched.
  SceneManager::Register("PhysicsEmpty", [] {});
  Frames(1);
  g_events.clear();
  SceneManager::LoadScene("PhysicsEmpty");
  // The exit arrives during LoadScene, before any further frame. The monster goes with its scene
  // and hears nothing; the frames below show that the keeper isn't told a second time.
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX keeper mon"}));
  Frames(3);
  EXPECT_EQ(g_events, (std::vector<std::string>{"TX keeper mon"}));
}

TEST_P(PhysicsTest, ResetWorldLeavesThePhysicsWorldEmpty) {
  GameObject* a = Obj("a", {0, 0});
  Circle(a, 1, true);
  a->AddComponent<Rigidbody2D>();
  GameObject* child = CreateGameObject("child", &a->transform());
  child->transform().SetLocalPosition({-3, 0});
  Box(child, {1, 1}, false);
  Circle(Obj("b", {0.5f, 0}), 0.5f, false);
  GameObject* hidden = Obj("hidden", {0, 0});
  Circle(hidden, 1, false);
  Frames(2);
  hidden->SetActive(false);
  // This destruction is still pending, due in 10 seconds, when ResetWorld runs. The reset has to
  // cope with it as well as with the inactive object and the child.
  Destroy(*a, 10);
  Frames(1);
  Physics2D::Stats s = Physics2D::GetStats();
  EXPECT_EQ(s.bodies, 2);  // a's body (with its child's box) and b's
  // The circles of a and b and the child's box; the inactive object's circle is not counted. b has
  // no Rigidbody2D, yet its collider still sits on a body of its own, which is why it counted
  // among the bodies above.
  EXPECT_EQ(s.colliders, 3);
  EXPECT_EQ(s.touchingPairs, 1);
  ResetWorld();
  s = Physics2D::GetStats();
  EXPECT_EQ(s.bodies, 0);
  EXPECT_EQ(s.colliders, 0);
  EXPECT_EQ(s.touchingPairs, 0);
}

TEST_P(PhysicsTest, SameSetUpGivesTheSameRun) {
  auto run = [&] {
    ResetWorld();
    g_events.clear();
    // The same seed gives both runs the same objects, as long as the numbers are drawn in the same
    // order. The draws inside braces run from left to right, which the order of plain function
    // arguments doesn't promise.
    Random::InitState(7);
    for (int i = 0; i < 40; ++i) {
      GameObject* g = Obj("o" + std::to_string(i), {Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f)});
      Circle(g, Random::Range(0.1f, 0.5f), i % 3 == 0);
      if (i % 2) g->AddComponent<Rigidbody2D>()->SetVelocity({Random::Range(-2.f, 2.f), Random::Range(-2.f, 2.f)});
      else g->AddComponent<Mover>()->velocity = {Random::Range(-2.f, 2.f), 0};
    }
    Frames(100);
    std::string state;
    // to_string writes six decimals, so the positions of the two runs are compared to that
    // precision, while the events have to match exactly and in order.
    for (auto* g : RootObjects())
      state += std::to_string(g->transform().position().x) + "," + std::to_string(g->transform().position().y) + ";";
    for (auto& e : g_events) state += e + ";";
    return state;
  };
  std::string first = run();
  // Guards against a hollow pass: two runs in which nothing met would be equal as well. It has to
  // be read before the second run clears the list.
  EXPECT_GT(g_events.size(), 50u);
  EXPECT_EQ(run(), first);
}

// A crowd of bodies and triggers of every kind of carrier, with colliders switched off, taken
// away, resized, put on ignored layers and turned solid on the way: making the triggers' layer
// an area layer changes no call, no order and no position (Box2D's solid contacts are made and
// solved as before).
TEST_P(PhysicsTest, AnAreaLayerChangesNoCallAndNoMove) {
  constexpr int kAreaLayer = 11;
  auto run = [&](bool areas) {
    ResetWorld();
    g_events.clear();
    Physics2D::ResetLayerCollisions();
    // Sets this one layer over what the fixture chose. In the AsAreas variant the other layers
    // remain area layers in both runs, so there the comparison is about this layer among them.
    Physics2D::SetAreaLayer(kAreaLayer, areas);
    Random::InitState(11);
    std::vector<GameObject*> objs;
    std::vector<Collider2D*> cols;
    for (int i = 0; i < 60; ++i) {
      GameObject* g = Obj("o" + std::to_string(i), {Random::Range(-4.f, 4.f), Random::Range(-4.f, 4.f)});
      const bool trigger = i % 3 == 0;
      if (trigger) g->layer = kAreaLayer;
      Collider2D* c = nullptr;
      if (i % 5 == 1) c = Box(g, {Random::Range(0.3f, 1.2f), Random::Range(0.3f, 1.2f)}, trigger);
      else c = Circle(g, Random::Range(0.2f, trigger ? 1.4f : 0.5f), trigger);
      if (i % 7 == 3) g->transform().SetRotation(Random::Range(0.f, 90.f));
      // The remainders by 3, 4, 5 and 7 have no common factor, so triggers, carriers, shapes and
      // rotations fall in many combinations over the 60 objects.
      switch (i % 4) {
        case 0: g->AddComponent<Mover>()->velocity = {Random::Range(-2.f, 2.f), Random::Range(-2.f, 2.f)}; break;
        case 1: g->AddComponent<Rigidbody2D>()->SetVelocity({Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f)}); break;
        case 2: {
          auto* rb = g->AddComponent<Rigidbody2D>();
          rb->SetKinematic(true);
          rb->SetVelocity({Random::Range(-1.f, 1.f), 0});
          break;
        }
        default: break;  // stands still without a body
      }
      objs.push_back(g);
      cols.push_back(c);
    }
    // a trigger riding a child of a moving body, as a shield rides its monster
    GameObject* child = CreateGameObject("rider", &objs[1]->transform());
    child->AddComponent<Probe>();
    child->layer = kAreaLayer;
    Circle(child, 1.f, true);
    // areas meet each other too, except on ignored pairs
    Physics2D::IgnoreLayerCollision(kAreaLayer, 5);
    std::string state;
    // Each change is made after its frame and shows from the next one on. Object 6 is gone after
    // frame 40, so its pointers in objs and cols must not be used in any later row.
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      if (f == 20) cols[3]->SetEnabled(false);
      if (f == 30) cols[3]->SetEnabled(true);
      if (f == 40) Destroy(objs[6]);
      // The cast holds because 9 % 5 is 4, which makes object 9 a circle. If the rule for shapes
      // above changes, this index has to be checked again.
      if (f == 50) static_cast<CircleCollider2D*>(cols[9])->radius = 2.f;
      if (f == 60) Physics2D::IgnoreLayerCollision(kAreaLayer, 0);
      if (f == 70) Physics2D::IgnoreLayerCollision(kAreaLayer, 0, false);
      if (f == 80) cols[12]->isTrigger = false;
      if (f == 90) objs[15]->SetActive(false);
      // Object 18 is a trigger, since 18 % 3 is 0. When areas are on it leaves the area layer in
      // the middle of the run, and its contacts must go on without a break in the calls.
      if (f == 95) objs[18]->layer = 0;
      if (f == 100) objs[21]->layer = kAreaLayer;
      // Every tenth frame the queries add their answers in the order given, so that order is
      // compared between the two runs too.
      if (f % 10 == 0) {
        for (Collider2D* c : Physics2D::OverlapCircleAll({0, 0}, 2.f)) state += "Q " + c->gameObject().name + ";";
        if (auto hit = Physics2D::Raycast({-6, 0.1f}, {1, 0}, 12.f)) state += "R " + hit.collider->gameObject().name + ";";
      }
    }
    for (auto* g : RootObjects())
      state += g->name + "@" + std::to_string(g->transform().position().x) + "," + std::to_string(g->transform().position().y) + ";";
    for (auto& e : g_events) state += e + ";";
    Physics2D::SetAreaLayer(kAreaLayer, false);
    return state;
  };
  std::string plain = run(false);
  // Makes sure the reference run is worth comparing: many entries, and stays of both triggers and
  // solids among them.
  EXPECT_GT(std::count(plain.begin(), plain.end(), ';'), 500);
  EXPECT_NE(plain.find("TS "), std::string::npos);
  EXPECT_NE(plain.find("CS "), std::string::npos);
  EXPECT_EQ(run(true), plain);
}

TEST_P(PhysicsTest, ValuesThatAreNotNumbersAreRefusedWithoutHarm) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  GameObject* zone = Obj("zone", {0, 0});
  CircleCollider2D* zoneCol = Circle(zone, 1, true);
  GameObject* mon = Obj("mon", {0.5f, 0});
  Circle(mon, 0.3f, false);
  auto* rb = mon->AddComponent<Rigidbody2D>();
  Frames(1);
  ASSERT_EQ(Count("TE zone mon"), 1);
  rb->SetVelocity({nan, 0});
  rb->AddForce({0, inf});
  rb->MovePosition({nan, nan});
  rb->mass = nan;
  rb->linearDrag = nan;
  zoneCol->radius = nan;  // no shape: the zone touches nothing
  // The bad values are set in one go before any step runs, so the steps meet them together. The
  // zone loses its shape and gives an exit; the body has to stay as it was.
  Frames(3);
  EXPECT_EQ(Count("TX zone mon"), 1);
  zone->transform().SetPosition({inf, 0});
  Frames(3);
  // Still the zero it had before: the velocity that is not a number and the infinite force were
  // both turned away instead of reaching the body.
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-5);
  mon->transform().SetPosition({nan, 1});
  Frames(3);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-5) << "the body keeps its last good pose";
  // The one hit is the monster at its last good place. The zone has no shape at this point,
  // because its radius is still not a number.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 100).size(), 1u);
  // Refused values have to leave errors in the log. This is a lower limit, so reporting more of
  // them is allowed.
  EXPECT_GE(Log::Count(LogLevel::Error), 4);
  // good values work again
  mon->transform().SetPosition({2, 0});
  zone->transform().SetPosition({2, 0});
  zoneCol->radius = 1;
  Frames(1);
  // The events were not cleared in this test, so 2 means one new enter beside that of the first
  // step.
  EXPECT_EQ(Count("TE zone mon"), 2);
}

// Without this line none of the TEST_P bodies would run. It also covers the one further down,
// since gtest joins tests and parameters only at start-up. The names end in InBox2D or AsAreas,
// which can be used to filter one variant.
INSTANTIATE_TEST_SUITE_P(Triggers, PhysicsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "AsAreas" : "InBox2D"; });

}  // namespace

// ---------------------------------------------------------------------------------------------
// bodies Box2D solves
// ---------------------------------------------------------------------------------------------
TEST_P(PhysicsTest, StillKinematicBodiesAndAreasCostNoSolveAndStillMeet) {
  // a kinematic carrier placed by its transform (a companion), a trigger it carries, a shield
  // area on a kinematic child of a dynamic monster, and the monster
  GameObject* carrier = Obj("carrier", {0, 0});
  auto* crb = carrier->AddComponent<Rigidbody2D>();
  crb->bodyType = RigidbodyType2D::Kinematic;
  Circle(carrier, 0.3f, true);
  GameObject* monster = Obj("monster", {5, 0});
  monster->AddComponent<Rigidbody2D>()->linearDrag = 0;
  Circle(monster, 0.4f, false);
  GameObject* shield = Obj("shield", {5, 0});
  shield->transform().SetParent(&monster->transform());
  shield->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  Circle(shield, 1.2f, true);
  Frames(2);
  // Taken after two steps, before the kinematic bodies have rested long enough to sleep. The 60
  // frames that follow are 1.2 s, more than the half second of rest Box2D asks for by default.
  const int before = Physics2D::GetStats().movingBodies;
  for (int i = 0; i < 60; ++i) {  // placed every step, never given a velocity
    carrier->transform().SetPosition({0, 0.001f * float(i)});
    Frames(1);
  }
  // the two kinematic bodies sleep; the monster and the carrier's trigger body do not (as areas,
  // the triggers' own bodies are not ones Box2D moves at all)
  EXPECT_EQ(Physics2D::GetStats().movingBodies, GetParam() ? 1 : 3);
  EXPECT_LT(Physics2D::GetStats().movingBodies, before);
  // asleep, both still meet: the carrier placed onto the monster, the monster under its shield
  g_events.clear();
  // Put at the monster's centre, the carrier's circle is inside both the monster's and the
  // shield's, so one placement has to start both contacts.
  carrier->transform().SetPosition({5, 0});
  Frames(2);
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "TE carrier monster"), g_events.end());
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "TE shield carrier"), g_events.end()) << "the shield meets the carrier's trigger";
  // a velocity wakes a kinematic body and it moves by it
  crb->SetVelocity({1, 0});
  // 50 steps of 0.02 at speed 1 add one unit to the 5 it was placed at. A body still asleep would
  // have stayed at 5.
  Frames(50);
  EXPECT_NEAR(carrier->transform().position().x, 6, 0.05f);
}
