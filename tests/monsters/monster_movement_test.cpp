// The movement kinds: the chaser's first 0.5 s, the rusher under a seeded random source, the
// straight runner's wall bounce, the turning boss, and the global speed factor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation.h"
#include "engine/random.h"
#include "engine/render.h"
#include "support/fight_fixture.h"
#include "monsters/monster_movement.h"

namespace {

using test::MonsterFight;

// Gives nullptr when the monster has no HP text, so a test can assert on the result before it
// reads the text's transform.
eng::GameObject* TextOf(MonsterHealth* m) {
  eng::WorldText* t = m->hpText();
  return t ? &t->gameObject() : nullptr;
}

class MonsterMovementFight : public MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    LoadFight("TestArena");
  }
  static MonsterMovement* Move(MonsterHealth* m) { return m->GetComponent<MonsterMovement>(); }
  static float Heading(MonsterHealth* m) { return m->transform().rotation(); }
  // Signed angle from straight up to the line from the monster to p, on the same scale as Heading,
  // so the two compare directly. Up is 0 and a clockwise turn is negative: from (0,0), p = (10,0)
  // gives -90.
  static float HeadingTo(MonsterHealth* m, eng::Vec2 p) { return eng::Vec2::SignedAngle({0, 1}, p - m->transform().position()); }
};

TEST_F(MonsterMovementFight, KindsAreSetUpByTheObjectsName) {
  struct Case {
    int kind;
    int ai;
    float speed;
  } cases[] = {{1, 1, 0.8f}, {2, 1, 0.8f}, {3, 2, 0.8f}, {4, 1, 0.8f},
               {5, 1, 0.8f}, {6, 6, 0.f},  {7, 4, 2.2f}, {8, 4, 1.5f}};
  for (const Case& c : cases) {
    MonsterHealth* m = Spawn(c.kind);
    // The kind's values are read after a frame has run, because the set-up happens in the
    // monster's first frame and not in Spawn.
    Frames(1);
    EXPECT_EQ(Move(m)->myAI, c.ai) << "kind " << c.kind;
    EXPECT_FLOAT_EQ(Move(m)->nowSpeed, c.speed) << "kind " << c.kind;
  }
  MonsterHealth* demo = Spawn(1, {20, 20});  // away from the others, which would push it
  // Set between Spawn and the first frame, so the set-up already sees the flag and picks AI 3
  // where a plain kind 1 gets AI 1.
  demo->imYanshi = true;
  Frames(1);
  EXPECT_EQ(Move(demo)->myAI, 3);
  eng::Vec2 start = demo->transform().position();
  Seconds(1);
  EXPECT_EQ(demo->transform().position(), start) << "a demonstration monster never moves";
}

// Walks through the chaser's phases on one monster: still up to 0.1 s, then facing the leader
// exactly up to 0.5 s, then turning by a share of the remaining angle. The checks depend on the
// summed times, so changing one wait can move a later check into another phase.
TEST_F(MonsterMovementFight, AChaserFacesTheLeaderExactlyForHalfASecondThenOnlyDrifts) {
  FightRegistry::playerPos = {4, 0};
  MonsterHealth* m = Spawn(1, {0, 0});
  Frames(1);
  EXPECT_FALSE(Move(m)->canMoveMonster) << "still for the first 0.1 s";
  Seconds(0.15);
  EXPECT_TRUE(Move(m)->canMoveMonster);
  EXPECT_NEAR(Heading(m), HeadingTo(m, FightRegistry::playerPos), 1e-3);

  // the leader jumps to the other side: within the first 0.5 s the chaser follows at once
  FightRegistry::playerPos = {0, 5};
  Frames(1);
  EXPECT_NEAR(Heading(m), HeadingTo(m, FightRegistry::playerPos), 1e-3);

  // Brings the monster's age to about 0.58 s, just past the 0.5 s window of exact facing.
  Seconds(0.4);
  EXPECT_FALSE(Move(m)->canRotationToPlayer);
  // Straight below a monster that faces roughly up, so the turn it has to make is close to the
  // largest possible one.
  FightRegistry::playerPos = m->transform().position() + eng::Vec2{0, -5};
  float before = Heading(m);
  Frames(1);
  float turned = std::fabs(eng::Mathf::DeltaAngle(before, Heading(m)));
  // No turn is longer than 180 degrees, so 180 * 0.06 = 10.8 degrees bounds one frame's turn from
  // whatever heading it starts.
  EXPECT_LE(turned, 180 * 0.06f + 1e-3) << "at most a 0.06 share of the turn per frame";
  Seconds(3);
  // The chaser keeps moving while it turns, so the direction to the leader shifts too; the check
  // asks for within 20 degrees and not for an exact match.
  EXPECT_LT(std::fabs(eng::Mathf::DeltaAngle(Heading(m), HeadingTo(m, FightRegistry::playerPos))), 20)
      << "it comes round in the end";
}

// With the leader 100 units straight up the heading stays 0 and the whole step shows in y, so one
// second at kind 2's speed must add 0.8.
TEST_F(MonsterMovementFight, AChaserMovesAtItsFrameStepAlongItsFacing) {
  FightRegistry::playerPos = {0, 100};
  MonsterHealth* m = Spawn(2, {0, 0});
  // Skips the 0.1 s in which a new chaser stands still. The 0.03 tolerance below is a little over
  // two frame steps of 0.8 / 60 = 0.0133.
  Seconds(0.1);
  float y0 = m->transform().position().y;
  Seconds(1);
  EXPECT_NEAR(m->transform().position().y - y0, 0.8f, 0.03f);
  FightRegistry::MonsterAllSpeed = 0;
  FightRegistry::playerPos = {100, 0};
  eng::Vec2 still = m->transform().position();
  Frames(30);
  EXPECT_EQ(m->transform().position(), still) << "MonsterAllSpeed 0 stops every monster";
  // The heading was 0 while the leader was straight above, so a value other than 0 after these 30
  // frames comes from turning towards (100, 0).
  EXPECT_NE(Heading(m), 0) << "but it keeps turning";
}

// The leader is 1000 units up, so the monster heads straight up and its y step is its full frame
// step. The 6000 frames last 100 s, which at the rush speed of 1.6 covers at most 160 units, so
// the leader is not reached during the run.
TEST_F(MonsterMovementFight, TheRusherRestsAndRushesAtRandom) {
  eng::Random::InitState(77);
  FightRegistry::playerPos = {0, 1000};
  MonsterHealth* m = Spawn(3, {0, 0});
  MonsterMovement* move = Move(m);
  Seconds(0.15);
  int restFrames = 0, switches = 0;
  bool last = move->xiuxi;
  float restDistance = 0, rushDistance = 0;
  const int kFrames = 6000;
  for (int i = 0; i < kFrames; ++i) {
    float y = m->transform().position().y;
    Frames(1);
    float d = m->transform().position().y - y;
    // Each distance is overwritten on every matching frame, so the checks after the loop see the
    // last step of each state. Frames in which a rush is still held in place, with canMoveMonster
    // false, count for neither distance.
    if (move->xiuxi) {
      ++restFrames;
      restDistance = d;
      EXPECT_FLOAT_EQ(move->xuanzhuansud, 0.06f);
    } else if (move->canMoveMonster) {
      rushDistance = d;
      EXPECT_FLOAT_EQ(move->xuanzhuansud, 0.12f);
    }
    if (move->xiuxi != last) ++switches;
    last = move->xiuxi;
  }
  // about one change each way per 150 frames of the state it leaves
  EXPECT_GT(switches, 25);
  // One change per 150 frames gives about 6000 / 150 = 40 switches, well inside the window of 25
  // to 60.
  EXPECT_LT(switches, 60);
  // Leaving both states at the same rate means about half the time in each; the bounds are 1500
  // and 4500 of the 6000 frames.
  EXPECT_GT(restFrames, kFrames / 4);
  EXPECT_LT(restFrames, kFrames * 3 / 4);
  EXPECT_NEAR(restDistance, 0.8f / 60, 1e-4) << "resting still moves at base speed";
  EXPECT_NEAR(rushDistance, 1.6f / 60, 1e-4) << "rushing doubles it";
}

TEST_F(MonsterMovementFight, TheRusherIsTheSameUnderTheSameSeed) {
  // Rebuilds the world for each run, so no monster of an earlier run can push this one. The seed
  // is set after the arena is loaded, so random draws made during loading cannot shift the
  // sequence the monster sees.
  auto run = [this](uint64_t seed) {
    eng::ResetWorld();
    LoadFight("TestArena");
    eng::Random::InitState(seed);
    FightRegistry::playerPos = {3, 7};
    MonsterHealth* m = Spawn(3, {0, 0});
    Seconds(5);
    return m->transform().position();
  };
  eng::Vec2 a = run(5), b = run(5), c = run(6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(MonsterMovementFight, TheStraightRunnerStartsUpAndBouncesTowardsTheLeader) {
  // To the right of the monster, so a heading of 0 after the start shows that the runner does not
  // aim at the leader until it bounces.
  FightRegistry::playerPos = {5, 0};
  MonsterHealth* m = Spawn(7, {0, 0});
  Seconds(0.15);
  EXPECT_FLOAT_EQ(Heading(m), 0) << "the set-up's random heading is reset: straight up";
  float y0 = m->transform().position().y;
  Seconds(0.5);
  EXPECT_NEAR(m->transform().position().y - y0, 2.2f * 0.5f, 0.05f);
  EXPECT_NEAR(m->transform().position().x, 0, 1e-4);
  // HitWall draws a random heading within 50 degrees of the direction to the leader, so it is
  // repeated to sample the range. The lower end can be drawn and has a little slack for rounding;
  // the upper end is excluded.
  for (int i = 0; i < 40; ++i) {
    Move(m)->HitWall();
    float off = eng::Mathf::DeltaAngle(HeadingTo(m, FightRegistry::playerPos), Heading(m));
    EXPECT_GE(off, -50.f - 1e-3);
    EXPECT_LT(off, 50.f);
  }
  MonsterHealth* chaser = Spawn(1);
  // Takes the chaser past its 0.5 s of exact facing. No frame runs between reading the heading and
  // the last check, so only HitWall could change it.
  Seconds(0.6);
  float before = Heading(chaser);
  Move(chaser)->HitWall();
  EXPECT_EQ(Heading(chaser), before) << "only the straight runner bounces";
}

TEST_F(MonsterMovementFight, TheBossTurnsByItsFractionAndStaysInPlace) {
  FightRegistry::playerPos = {10, 0};
  MonsterHealth* boss = Spawn(6, {0, 0});
  MonsterMovement* move = Move(boss);
  Seconds(0.15);
  // Undoes the turning done during the start, so the next frame begins from a known angle: a
  // twentieth of the way from 0 to -90 is -4.5.
  boss->transform().SetRotation(0);
  Frames(1);
  float target = HeadingTo(boss, FightRegistry::playerPos);  // a quarter turn to the right: -90
  float first = Heading(boss);
  EXPECT_NEAR(first, target * 0.05f, 0.2f);
  // Each frame leaves 0.95 of the remaining angle, so after 180 frames less than a hundredth of a
  // degree is left.
  Seconds(3);
  EXPECT_NEAR(Heading(boss), target, 1);
  EXPECT_EQ(boss->transform().position(), eng::Vec2(0, 0));
  move->canRotationBoss = false;
  // On the opposite side from where the boss now faces, so any turning in the next ten frames
  // would show.
  FightRegistry::playerPos = {-10, 0};
  float held = Heading(boss);
  Frames(10);
  EXPECT_EQ(Heading(boss), held);
}

TEST_F(MonsterMovementFight, TheBodyAnimatorKnowsWhereTheLeaderIs) {
  FightRegistry::playerPos = {-3, 1};
  MonsterHealth* m = Spawn(1, {2, 2});
  // With movement off the monster stays at (2, 2), so the fed values can be compared exactly: (-3,
  // 1) - (2, 2) = (-5, -1).
  m->GetComponent<MonsterMovement>()->SetEnabled(false);
  Frames(1);
  eng::Animator* anim = m->myAnim.get();
  EXPECT_FLOAT_EQ(anim->GetFloat("x"), -5);
  EXPECT_FLOAT_EQ(anim->GetFloat("y"), -1);
  EXPECT_TRUE(m->bodyObject->GetComponent<MonsterAnim>()->mirrored) << "the leader is to its left";
  EXPECT_FALSE(anim->GetBool("canAttack"));
  // Only (0.3, 0.2) from the monster, which is near enough to attack, and now on its right, so the
  // mirroring must go too.
  FightRegistry::playerPos = {2.3f, 2.2f};
  Frames(1);
  EXPECT_TRUE(anim->GetBool("canAttack"));
  EXPECT_FALSE(m->bodyObject->GetComponent<MonsterAnim>()->mirrored);
}

TEST_F(MonsterMovementFight, TheRushersAttackAnimationHoldsItBrieflyAtTheStartOfEachRush) {
  eng::Random::InitState(3);
  FightRegistry::playerPos = {0, 1000};
  MonsterHealth* m = Spawn(3, {0, 0});
  MonsterMovement* move = Move(m);
  auto* attack = m->bodyObject->GetComponent<MonsterAttackAnim>();
  Seconds(0.15);
  // The rest of the test needs a monster that is rushing; seed 3 gives that, and this stops the
  // test if a change in the order of random draws breaks it.
  ASSERT_FALSE(move->xiuxi);
  EXPECT_TRUE(m->myAnim->GetBool("Attack")) << "the first rush switches the attack on";
  EXPECT_TRUE(attack->inState());
  EXPECT_FALSE(move->canMoveMonster);
  Seconds(0.5);
  EXPECT_FALSE(attack->inState());
  EXPECT_TRUE(move->canMoveMonster);
  // Attack and donghuaqie are put back to false by hand, so an Attack found on after the next
  // frame could only have been set during that frame.
  m->myAnim->SetBool("Hit", true);
  move->donghuaqie = false;
  m->myAnim->SetBool("Attack", false);
  Frames(1);
  // The state can change at random in that very frame, so the check applies only if the monster is
  // still rushing.
  if (!move->xiuxi) {
    EXPECT_FALSE(m->myAnim->GetBool("Attack")) << "no attack while the hit animation is on";
  }
}

TEST_F(MonsterMovementFight, TheHPTextStaysUprightBelowItsMonsterWhileItTurns) {
  // Lies at about -107 degrees from straight up, so the boss turns far enough for a text that
  // turned with it to be plainly tilted and moved.
  FightRegistry::playerPos = {10, -3};
  MonsterHealth* boss = Spawn(6, {0, 0});
  Seconds(3);
  ASSERT_LT(std::fabs(eng::Mathf::DeltaAngle(Heading(boss), 0)), 170);
  ASSERT_GT(std::fabs(Heading(boss)), 20) << "it has turned";
  eng::GameObject* text = TextOf(boss);
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->transform().rotation(), 0, 1e-3);
  EXPECT_NEAR(text->transform().position().x, 0, 1e-3);
  EXPECT_LT(text->transform().position().y, -0.5f);
  EXPECT_EQ(boss->hpText()->text, "500");
}

}  // namespace

namespace {
// Colours of the sprites under the body's "shape" child, in the order the engine returns them.
// Without that child the list is empty, and two empty lists compare equal, so a test must first
// assert that it has colours.
std::vector<eng::Color> ShapeColours(MonsterHealth* m) {
  std::vector<eng::Color> out;
  if (eng::Transform* shape = m->bodyObject->transform().Find("shape"))
    for (auto* r : shape->gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) out.push_back(r->color);
  return out;
}
}  // namespace

// A body nobody sees is not posed, but its look's clock and triggers run on: the frame a camera
// comes onto it, it looks as a body seen all along does.
TEST_F(MonsterMovementFight, ABodyOffEveryCameraLooksRightTheFrameItComesIntoView) {
  FightRegistry::playerPos = {0, 1000};  // far away: neither attacks
  eng::GameObject* camObj = eng::CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  // An orthographic size is half the view's height, so this camera shows 10 units from top to
  // bottom; the body at x = 60 is far outside it.
  camObj->AddComponent<eng::Camera>()->orthographicSize = 5;
  MonsterHealth* seen = Spawn(1, {0, 0});
  MonsterHealth* unseen = Spawn(1, {60, 0});
  Frames(2);
  const std::vector<eng::Color> before = ShapeColours(unseen);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(ShapeColours(seen), before) << "two bodies of a kind at rest look alike";
  for (MonsterHealth* m : {seen, unseen}) m->myAnim->SetTrigger("flash");
  // Moved in the same frame as the trigger: a body that is fed now would hold a "y" near 900,
  // while one that is not stays more than 1 away from it.
  FightRegistry::playerPos = {0, 900};
  Frames(1);
  EXPECT_NE(ShapeColours(seen), before) << "the seen body flashes";
  EXPECT_EQ(ShapeColours(unseen), before) << "the unseen one is not posed";
  EXPECT_GT(std::fabs(unseen->myAnim->GetFloat("y") - (900 - unseen->bodyObject->transform().position().y)), 1)
      << "nor fed where the leader went";
  // The first camera stays where it is, so both bodies are now in view, each through its own
  // camera.
  auto* second = eng::CreateGameObject("Second Camera")->AddComponent<eng::Camera>();
  second->orthographicSize = 5;
  second->transform().SetPosition(unseen->bodyObject->transform().position());
  Frames(1);
  // Both flashes were triggered together, so equal colours here mean that the hidden body's flash
  // advanced while it was not posed, and did not start when it came into view.
  EXPECT_EQ(ShapeColours(unseen), ShapeColours(seen)) << "in view, it is mid-flash like the other";
  const eng::Vec2 toLeader = FightRegistry::playerPos - unseen->bodyObject->transform().position();
  EXPECT_NEAR(unseen->myAnim->GetFloat("x"), toLeader.x, 0.05f) << "and fed again";
  EXPECT_NEAR(unseen->myAnim->GetFloat("y"), toLeader.y, 0.05f);
  Seconds(0.5);
  EXPECT_EQ(ShapeColours(unseen), before) << "and the flash is over for both";
  EXPECT_EQ(ShapeColours(seen), before);
}
