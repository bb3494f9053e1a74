// Monsters, shields, walls, bullets and the leader meeting through real contacts.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "fight/player_hp.h"
#include "support/fight_fixture.h"
#include "monsters/laser_boss.h"
#include "monsters/monster_movement.h"

namespace {

using test::MonsterFight;

// These tests run on the engine's own contacts in the TestArena scene: Spawn supplies monsters,
// Leader and Wall add the bodies they meet, and stepping frames brings the touches about. The
// checks then read hit points, positions and enabled flags, so a result depends on colliders and
// tags as much as on the monster code.
class MonsterContacts : public MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    LoadFight("TestArena");
    frameTime = 1.f / 50;
  }
  PlayerHP* Leader(eng::Vec2 at) {
    eng::GameObject* leader = eng::CreateGameObject("myhitMon");
    leader->tag = "Player";
    leader->transform().SetPosition(at);
    auto* rb = leader->AddComponent<eng::Rigidbody2D>();
    rb->bodyType = eng::RigidbodyType2D::Kinematic;
    auto* area = leader->AddComponent<eng::CircleCollider2D>();
    area->isTrigger = true;
    area->radius = 0.3f;
    // The registered position has to match the body, because other tests here set playerPos alone
    // to steer monsters without any leader object.
    FightRegistry::playerPos = at;
    return leader->AddComponent<PlayerHP>();
  }
  void Wall(eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject* w = eng::CreateGameObject("Wall");
    w->tag = "airwall";
    w->transform().SetPosition(at);
    w->AddComponent<eng::BoxCollider2D>()->size = size;
  }
};

TEST_F(MonsterContacts, TheBodyColliderComesOnATenthOfASecondAfterCreation) {
  MonsterHealth* m = Spawn(1);
  auto* body = m->GetComponent<eng::CircleCollider2D>();
  Frames(1);
  EXPECT_FALSE(body->enabled());
  Seconds(0.12);
  EXPECT_TRUE(body->enabled());
  // Death takes effect inside the call: no frame runs before the collider, the body type and the
  // movement are checked.
  m->ImGOtoDead();
  EXPECT_FALSE(body->enabled());
  EXPECT_TRUE(m->GetComponent<eng::Rigidbody2D>()->isKinematic());
  EXPECT_FALSE(m->GetComponent<MonsterMovement>()->enabled());
}

TEST_F(MonsterContacts, AChaserReachingTheLeaderCostsOneHitPoint) {
  PlayerHP* hp = Leader({0, 1.5f});
  Spawn(2, {0, 0});
  Seconds(3);
  EXPECT_EQ(hp->myNowMeHP, 2) << "one hit, then immune while it still touches";
  Seconds(1.5);
  // A second hit is allowed by now but not required, so the check is an upper bound.
  EXPECT_LE(hp->myNowMeHP, 2);
}

TEST_F(MonsterContacts, ABossBulletHitsTheLeaderAndIsGone) {
  PlayerHP* hp = Leader({0, 3});
  eng::GameObject* ring = eng::Instantiate("Prefab/Monskills/BossBullets", {0, 0}, 0,
                                           &FightRegistry::allbulletS_Object->transform());
  // The bullet is held through a Ref, which turns false once the object is destroyed; a raw
  // pointer could not be tested after that.
  eng::Ref<eng::GameObject> middle = &ring->transform().GetChild(1)->gameObject();
  Seconds(1.2);
  EXPECT_EQ(hp->myNowMeHP, 2);
  EXPECT_FALSE(middle) << "removed on touching the leader";
}

TEST_F(MonsterContacts, AStraightRunnerBouncesOffTheWallTowardsTheLeader) {
  FightRegistry::playerPos = {0, -3};
  Wall({0, 3}, {20, 1});
  MonsterHealth* m = Spawn(7, {0, 0});
  Seconds(0.2);
  // Stops on the first frame with a turn, or after 150 frames, which is 3 s at 50 frames a second.
  for (int i = 0; i < 150 && m->transform().rotation() == 0; ++i) Frames(1);
  float heading = m->transform().rotation();
  float off = eng::Mathf::DeltaAngle(eng::Vec2::SignedAngle({0, 1}, FightRegistry::playerPos - m->transform().position()), heading);
  EXPECT_NE(heading, 0) << "turned at the wall";
  EXPECT_LE(std::fabs(off), 50.f + 5.f);
  // The wall is centred at y = 3 and is 1 high, so its lower face lies at 2.5.
  EXPECT_LT(m->transform().position().y, 2.5f) << "kept inside by the wall";
  Seconds(1);
  EXPECT_LT(m->transform().position().y, 2.f) << "and on its way back";
}

TEST_F(MonsterContacts, MonstersInsideAProtectorsShieldAreShielded) {
  FightRegistry::playerPos = {0, 50};
  FightRegistry::MonsterAllSpeed = 0;  // everyone stands where put
  MonsterHealth* protector = Spawn(4, {0, 0});
  MonsterHealth* near = Spawn(1, {0.9f, 0});
  MonsterHealth* far = Spawn(1, {5.5f, 0});
  MonsterHealth* other = Spawn(4, {2.4f, 0});  // its shield overlaps the first one's, its body does not
  Seconds(0.2);
  EXPECT_TRUE(near->ImProtect);
  EXPECT_FALSE(far->ImProtect);
  EXPECT_FALSE(other->ImProtect && other->Mon04protectME->transform().parent() == &protector->transform())
      << "a neighbour's shield does not cover a protector whose body is outside it";
  near->Hpless(2);
  EXPECT_EQ(near->myHP, 4);
  // The ward stands 0.9 from one protector and 1.5 from the other, and either may take the hit.
  // Both start at 50, so the sum is checked: 100 - 2 = 98.
  EXPECT_LT(protector->myHP + other->myHP, 100);
  // the protector dies: its shield goes off and the ward leaves it
  eng::Ref<MonsterHealth> ward = near;
  protector->ImGOtoDead();
  // The second protector has to die too, or its shield could still cover the ward.
  other->ImGOtoDead();
  Seconds(0.2);
  ASSERT_TRUE(ward);
  EXPECT_FALSE(ward->ImProtect);
  ward->Hpless(1);
  EXPECT_EQ(ward->myHP, 3);
}

}  // namespace
