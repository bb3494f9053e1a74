// The battle preview: where it puts the companion and the practice monsters, the refill every
// five seconds at any frame rate, closing without a trace, and the scene where it stays away.
#include <gtest/gtest.h>

#include <cmath>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/hero_controller.h"
#include "fight/weapon_shooter.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "support/headless.h"
#include "collection_screens_fixture.h"
#include "ui/collection/mini_fight.h"

namespace {

class Preview : public test::CollectionScreens {
 protected:
  void SetUp() override {
    CollectionScreens::SetUp();
    // The merge scene is registered as an empty one, which is enough for the test that the preview
    // stays away there. The static flag keeps it to one registration per program.
    static bool registered = false;
    if (!registered) {
      eng::SceneManager::Register("HeCheng", [] {});
      registered = true;
    }
    eng::SceneManager::LoadScene("FightNormal");
    // The preview hangs its picture on a canvas of the fight scene, so the scene gets time to
    // start before a test opens it.
    Seconds(1.5);
  }
  void TearDown() override {
    MiniFightControl::CloseBattle();
    CollectionScreens::TearDown();
  }
  // Counts objects of this name in the whole world, below the roots too. Those already marked for
  // destruction are left out, so replaced objects do not count twice.
  static int Objects(const std::string& name) {
    int n = 0;
    for (eng::GameObject* r : eng::RootObjects())
      r->VisitHierarchy(true, [&](eng::GameObject& g) {
        if (g.name == name && !g.destroyPending()) ++n;
        return true;
      });
    return n;
  }
  // The preview's objects are placed relative to their parent, so the expected places hold
  // wherever the preview camera stands.
  static eng::Vec2 LocalOf(const eng::Ref<eng::GameObject>& g) { return g->transform().localPosition(); }
};

TEST_F(Preview, TheCompanionStandsWhereItsKindBelongs) {
  struct Case { int kind; eng::Vec2 at; };
  for (Case c : {Case{9, {0, -0.3f}}, Case{10, {0, -0.3f}}, Case{14, {0, 0.6f}}, Case{3, {0, -1.8f}}}) {
    // The loop does not close the preview between kinds, so each call also has to replace the
    // companion of the one before.
    MiniFightControl::ShowBattle(c.kind, 1);
    ASSERT_TRUE(MiniFightControl::BugNow) << c.kind;
    EXPECT_NEAR(LocalOf(MiniFightControl::BugNow).x, c.at.x, 1e-4f) << c.kind;
    EXPECT_NEAR(LocalOf(MiniFightControl::BugNow).y, c.at.y, 1e-4f) << c.kind;
    const auto* hc = MiniFightControl::BugNow->GetComponent<CompanionController>();
    EXPECT_EQ(hc->heroID, c.kind);
    EXPECT_EQ(hc->heroLv, 1);
    // With this flag off, the shooter knows that it works for the preview and not for the fight.
    EXPECT_FALSE(MiniFightControl::BugNow->GetComponent<WeaponShooter>()->imNotYanshi);
    EXPECT_EQ(&MiniFightControl::BugNow->transform().parent()->gameObject(), MiniFightControl::theBattleCamera.get());
  }
}

TEST_F(Preview, OpeningTwiceLeavesOneCameraOnePictureAndThreeMonsters) {
  MiniFightControl::ShowBattle(1, 1);
  MiniFightControl::ShowBattle(2, 1);
  // One frame lets the first preview's objects go before the count.
  Frames(1);
  EXPECT_EQ(Objects("CameraMiniFight(Clone)"), 1);
  EXPECT_EQ(Objects("Battle_RawImage(Clone)"), 1);
  EXPECT_EQ(Objects("bug(Clone)"), 1);
  EXPECT_EQ(Objects("NewMonster02(Clone)"), 3);
  ASSERT_TRUE(MiniFightControl::theBattleRawImage);
  EXPECT_EQ(MiniFightControl::theBattleRawImage->transform().parent()->gameObject().name, "Canvas_4Button");
  // the picture shows the camera's texture
  auto* raw = MiniFightControl::theBattleRawImage->transform().Find("picture")->gameObject().GetComponent<eng::RawImage>();
  auto* cam = MiniFightControl::theBattleCamera->GetComponent<eng::Camera>();
  // The null check comes first, since two missing textures would also be equal and the comparison
  // below would pass with nothing to show.
  ASSERT_NE(cam->targetTexture, nullptr);
  EXPECT_EQ(raw->texture, cam->targetTexture);
  const eng::Vec2 places[3] = {{0, 1}, {-1.2f, 1.4f}, {1.2f, 1.4f}};
  // The addresses of the static references are kept, so the loop reads what they hold at that
  // moment.
  const eng::Ref<eng::GameObject>* mons[3] = {&MiniFightControl::Mon1, &MiniFightControl::Mon2, &MiniFightControl::Mon3};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(*mons[i]);
    EXPECT_NEAR(LocalOf(*mons[i]).x, places[i].x, 1e-4f);
    EXPECT_NEAR(LocalOf(*mons[i]).y, places[i].y, 1e-4f);
    const MonsterHealth* hp = (*mons[i])->GetComponent<MonsterHealth>();
    EXPECT_EQ(hp->id, 2);
    EXPECT_TRUE(hp->imYanshi);
  }
}

TEST_F(Preview, TheCompanionFiresItsRealWeaponAtThePracticeMonsters) {
  MiniFightControl::ShowBattle(1, 1);
  // Three seconds stay short of the refill at five, so the monsters hit are still the ones being
  // counted.
  Seconds(3);
  // The practice monsters start with 999 health, so one left at 990 adds 9. A monster that is gone
  // is skipped and adds nothing.
  int64_t hurt = 0;
  for (auto* m : {&MiniFightControl::Mon1, &MiniFightControl::Mon2, &MiniFightControl::Mon3})
    if (*m) hurt += 999 - (*m)->GetComponent<MonsterHealth>()->myHP;
  EXPECT_GT(hurt, 0);
}

// The refill comes five seconds after opening whatever the frame rate, with three fresh
// monsters back at their places.
TEST_F(Preview, TheFieldIsRefilledEveryFiveSecondsAtAnyFrameRate) {
  for (float fps : {30.f, 60.f, 144.f}) {
    frameTime = 1.f / fps;
    // Opening again starts the countdown afresh, so each frame rate is measured from its own
    // opening.
    MiniFightControl::ShowBattle(2, 1);
    eng::Ref<eng::GameObject> first = MiniFightControl::Mon1;
    const double opened = eng::Time::time;
    double refilled = -1;
    // Half a second past the due time is enough to see a late refill and too short for a second
    // one.
    while (eng::Time::time - opened < 5.5) {
      Frames(1);
      if (refilled < 0 && MiniFightControl::Mon1 != first) refilled = eng::Time::time - opened;
    }
    // The refill can only happen on a frame, so it may be off by one frame's length: about 0.034
    // seconds at 30 fps, and 0.008 at 144.
    EXPECT_NEAR(refilled, 5.0, 1.0 / fps + 1e-3) << fps << " fps";
    Frames(1);
    EXPECT_EQ(Objects("NewMonster02(Clone)"), 3) << fps << " fps";
    EXPECT_NEAR(LocalOf(MiniFightControl::Mon2).x, -1.2f, 1e-4f);
    EXPECT_NEAR(LocalOf(MiniFightControl::Mon2).y, 1.4f, 1e-4f);
  }
}

TEST_F(Preview, ClosingLeavesNothingAndTheFightUntouched) {
  // Deaths and chain length are noted before the preview opens and compared afterwards, so the
  // test does not depend on what either held at the start.
  const int kills = MonsterHealth::deathsThisRun;
  const size_t chain = FightRegistry::heroTranS.size();
  MiniFightControl::ShowBattle(10, 1);  // the bombardier hits everything around it
  // Twelve seconds take in two refills, at five and at ten, so monsters from more than one round
  // have to be cleared away.
  Seconds(12);
  MiniFightControl::CloseBattle();
  Frames(1);
  EXPECT_FALSE(MiniFightControl::onYanshi);
  EXPECT_EQ(Objects("CameraMiniFight(Clone)"), 0);
  EXPECT_EQ(Objects("Battle_RawImage(Clone)"), 0);
  EXPECT_EQ(Objects("NewMonster02(Clone)"), 0);
  // Bullets, monsters and other objects of the fight have a parent each. The preview may have put
  // some there, so the three must be empty after it closes.
  EXPECT_EQ(FightRegistry::allbulletS_Object->transform().childCount(), 0);
  EXPECT_EQ(FightRegistry::AllmonsterS_Object->transform().childCount(), 0);
  EXPECT_EQ(FightRegistry::AllotherS_Object->transform().childCount(), 0);
  EXPECT_EQ(MonsterHealth::deathsThisRun, kills);
  EXPECT_EQ(FightRegistry::heroTranS.size(), chain);
  EXPECT_FALSE(NormalGameLevel::_NormalGameLevel->InTheLevel);
  // the countdown stops with it
  MiniFightControl::Tick(10);
  EXPECT_EQ(Objects("NewMonster02(Clone)"), 0);
}

TEST_F(Preview, InTheMergeSceneOnlyTheFlagsChange) {
  eng::SceneManager::LoadScene("HeCheng");
  Frames(1);
  // An object that has nothing to do with the preview. It must survive the closing, which has no
  // camera or picture to remove in this scene.
  eng::GameObject* stray = eng::CreateGameObject("stray");
  MiniFightControl::ShowBattle(1, 1);
  EXPECT_TRUE(MiniFightControl::onYanshi);
  EXPECT_EQ(MiniFightControl::timejishu, MiniFightControl::kRefillSeconds);
  EXPECT_FALSE(MiniFightControl::theBattleCamera);
  EXPECT_FALSE(MiniFightControl::theBattleRawImage);
  MiniFightControl::CloseBattle();
  Frames(1);
  EXPECT_FALSE(MiniFightControl::onYanshi);
  EXPECT_NE(eng::Find("stray"), nullptr);
  (void)stray;
}

// A bare component, there only to own the delayed actions.
struct Owner : eng::Component {};

TEST_F(Preview, DelayTimeRunsItsActionOnceAndStopsWithItsOwner) {
  int ran = 0, orphan = 0;
  Owner* owner = eng::CreateGameObject("owner")->AddComponent<Owner>();
  BugDisplay::DelayTime(*owner, 0.5f, [&] { ++ran; });
  BugDisplay::DelayTime(*owner, 0.1f, nullptr);  // nothing to run
  Owner* gone = eng::CreateGameObject("gone")->AddComponent<Owner>();
  BugDisplay::DelayTime(*gone, 0.5f, [&] { ++orphan; });
  // Destroyed well before its half second is up, so its action must be dropped and not run late.
  eng::Destroy(&gone->gameObject());
  Seconds(0.4);
  EXPECT_EQ(ran, 0);
  Seconds(1);
  // 1.4 seconds have passed, more than twice the delay, so a repeating timer would have counted to
  // 2.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(orphan, 0);
}

}  // namespace
