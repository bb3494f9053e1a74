#include "levels/fight_camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "levels/camera_follow.h"
#include "support/headless.h"

namespace {

class Camera : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    core::fightreg::RestoreDefaults();
    eng::GameObject* g = eng::CreateGameObject("Main Camera");
    cam = g->AddComponent<eng::Camera>();
    fc = g->AddComponent<FightCamera>();
  }
  void TearDown() override {
    test::Headless::TearDown();
    core::fightreg::RestoreDefaults();
  }
  // A chain of n followers in a straight line below the leader, 0.6 apart.
  void Chain(int n, eng::Vec2 leader = {0, 0}) {
    FightRegistry::heroTranS.clear();
    FightRegistry::playerPos = leader;
    for (int i = 0; i < n; ++i) {
      eng::GameObject* f = eng::CreateGameObject("follower");
      f->transform().SetPosition(leader - eng::Vec2{0, 0.6f * float(i + 1)});
      FightRegistry::heroTranS.push_back(f);
    }
  }
  eng::Camera* cam = nullptr;
  FightCamera* fc = nullptr;
};

TEST_F(Camera, ChainZoomNeedsSixteenFollowers) {
  struct Case {
    int followers;
    float size;
    float after;  // size after one frame
  };
  // 16 followers: the third-last stands 8.4 from the leader, so the target is 16.8
  const std::vector<Case> cases = {
      {15, 10.f, 10.f},     // too short a chain: nothing
      {16, 10.f, 10.03f},   // grows by 0.03 a frame
      {16, 12.99f, 13.02f}, // below the cap: one more step
      {16, 13.f, 13.f},     // never grows past maxCamera
      {16, 20.f, 19.97f},   // shrinks towards the target from any size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.followers << " followers at size " << c.size);
    Chain(c.followers);
    cam->orthographicSize = c.size;
    fc->ChainZoom();
    EXPECT_NEAR(cam->orthographicSize, c.after, 1e-4);
  }
  EXPECT_NEAR(fc->cameranow, 16.8f, 1e-4);

  // a short tail gives a target under cameraStart: cameraStart holds
  Chain(16);
  for (int i = 0; i < 16; ++i) FightRegistry::heroTranS[size_t(i)]->transform().SetPosition({0, -0.1f});
  cam->orthographicSize = 12;
  fc->ChainZoom();
  EXPECT_FLOAT_EQ(fc->cameranow, 11.5f);
  EXPECT_NEAR(cam->orthographicSize, 11.97f, 1e-4);
}

TEST_F(Camera, EveryFrameTheCameraStandsOverTheLeader) {
  FightRegistry::playerPos = {3, -4};
  Frames(1);
  EXPECT_EQ(fc->transform().position(), (eng::Vec2{3, -4}));
  EXPECT_FLOAT_EQ(fc->transform().localZ(), -10.f);
}

TEST_F(Camera, EndlessStartZoomsOutFromThreePointFive) {
  cam->orthographicSize = 8.4f;  // already almost out: still starts again from 3.5
  fc->CanmerDA();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.5f);
  Seconds(0.06);
  EXPECT_NEAR(cam->orthographicSize, 3.62f, 1e-4);
  Seconds(1.0);
  EXPECT_GT(cam->orthographicSize, 5.f);
  EXPECT_LT(cam->orthographicSize, 8.5f);
  Seconds(1.5);
  EXPECT_GE(cam->orthographicSize, 8.5f);
  EXPECT_LT(cam->orthographicSize, 8.5f + 0.12f);
  const float final = cam->orthographicSize;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, final);
  // a second call while zooming restarts the zoom once, it does not double its speed
  fc->CanmerDA();
  Seconds(0.3);
  fc->CanmerDA();
  Seconds(0.06);
  EXPECT_NEAR(cam->orthographicSize, 3.62f, 1e-4);
}

TEST_F(Camera, SwayPingPongsAndStopsAtOnce) {
  fc->goforRotation(1);
  std::vector<float> angles;
  for (int i = 0; i < 14; ++i) {
    Frames(1);
    angles.push_back(fc->transform().localRotation());
  }
  EXPECT_NEAR(angles[0], 0.3f - 1.f, 1e-4);   // f = 0.3
  EXPECT_NEAR(angles[5], 1.8f - 1.f, 1e-4);   // f = 1.8
  EXPECT_NEAR(angles[6], 2.f - 0.1f - 1.f, 1e-4);  // f = 2.1: on its way back
  for (float a : angles) {
    EXPECT_GE(a, -1.f - 1e-4);
    EXPECT_LE(a, 1.f + 1e-4);
  }
  fc->goforRotation(0);
  EXPECT_EQ(fc->transform().localRotation(), 0.f);
  Frames(3);
  EXPECT_EQ(fc->transform().localRotation(), 0.f);
  fc->goforRotation(2);
  EXPECT_EQ(fc->f, 0.f);
  Frames(1);
  EXPECT_NEAR(fc->transform().localRotation(), 0.3f - 1.f, 1e-4);  // from phase 0 again
}

TEST(Confiner, KeepsTheWholeViewInsideThePolygon) {
  const std::vector<eng::Vec2> box = {{-10, -16}, {10, -16}, {10, 16}, {-10, 16}};
  const std::vector<eng::Vec2> boxClockwise = {{-10, -16}, {-10, 16}, {10, 16}, {10, -16}};
  // an octagon with cut corners
  const std::vector<eng::Vec2> octagon = {{-7, -17}, {7, -17}, {11, -13}, {11, 13}, {7, 17}, {-7, 17}, {-11, 13}, {-11, -13}};
  struct Case {
    const char* what;
    const std::vector<eng::Vec2>* poly;
    eng::Vec2 desired, half, want;
  };
  const std::vector<Case> cases = {
      {"inside stays", &box, {1, 2}, {5, 9}, {1, 2}},
      {"right edge", &box, {9, 0}, {5, 9}, {5, 0}},
      {"top left corner", &box, {-9, 15}, {5, 9}, {-5, 7}},
      {"either winding", &boxClockwise, {-9, 15}, {5, 9}, {-5, 7}},
      {"wider than the polygon: centred across", &box, {6, 3}, {12, 9}, {0, 3}},
      {"larger both ways: as centred as it gets", &box, {6, 3}, {12, 20}, {0.4f, 0}},
      {"cut corner pushes inwards", &octagon, {11, 17}, {4, 4}, {5, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Vec2 got = LeaderCamera::Confine(*c.poly, c.desired, c.half);
    EXPECT_NEAR(got.x, c.want.x, 1e-3);
    EXPECT_NEAR(got.y, c.want.y, 1e-3);
  }
  // no polygon: no confining
  EXPECT_EQ(LeaderCamera::Confine({}, {30, 40}, {5, 9}), (eng::Vec2{30, 40}));
}

// With the top fifth of the view covered (the HUD), the field below it is what must stay inside:
// at the top wall the camera rises by the covered height, elsewhere nothing changes.
TEST(Confiner, TheFieldBelowACoveredTopStaysInside) {
  const std::vector<eng::Vec2> box = {{-10, -16}, {10, -16}, {10, 16}, {-10, 16}};
  const float a = 9.f / 16.f;
  struct Case {
    eng::Vec2 desired;
    float covered;
    eng::Vec2 want;
  };
  const Case cases[] = {
      {{0, 14}, 0, {0, 6}},        // the whole view inside: the wall at the view's top
      {{0, 14}, 0.2f, {0, 10}},    // the field's top (10 + 10 - 4) on the wall
      {{0, -14}, 0.2f, {0, -6}},   // the bottom wall: the view's bottom on it, as before
      {{0, 1}, 0.2f, {0, 1}},      // in the middle nothing moves
      {{0, 30}, 5, {0, 24}},       // an absurd share is held at 0.9: a field 2 high under the wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.covered);
    eng::Vec2 got = LeaderCamera::ConfineField(box, c.desired, 10, a, c.covered);
    EXPECT_NEAR(got.x, c.want.x, 1e-3);
    EXPECT_NEAR(got.y, c.want.y, 1e-3);
  }
}

TEST_F(Camera, TheFollowCameraDrivesTheCameraInsideTheBackground) {
  eng::GameObject* v = eng::CreateGameObject("CMvcam1");
  LeaderCamera* nc = v->AddComponent<LeaderCamera>();
  nc->damping = 0;
  nc->lensOrthographicSize = 10;
  nc->SetBoundingShape({{-10, -16}, {10, -16}, {10, 16}, {-10, 16}});
  FightRegistry::playerPos = {9, 14};
  Frames(1);
  const float halfWidth = 10 * cam->aspect();
  EXPECT_NEAR(fc->transform().position().x, 10 - halfWidth, 1e-3);
  EXPECT_NEAR(fc->transform().position().y, 6, 1e-3);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10.f);

  // the chain zoom works on the lens while the follow camera drives
  Chain(16, {9, 14});
  Frames(1);
  EXPECT_NEAR(nc->lensOrthographicSize, 10.03f, 1e-4);
  EXPECT_NEAR(cam->orthographicSize, 10.03f, 1e-4);

  // back to the origin, follow camera and all
  fc->GobackZero();
  EXPECT_EQ(fc->transform().position(), (eng::Vec2{0, 0}));
  EXPECT_EQ(nc->transform().position(), (eng::Vec2{0, 0}));
  EXPECT_TRUE(fc->followDriverEnabled);
  EXPECT_TRUE(nc->followEnabled && nc->confinerEnabled);

  // with damping it closes in over a few frames, never leaving the polygon
  nc->damping = 0.2f;
  FightRegistry::heroTranS.clear();
  FightRegistry::playerPos = {0, 14};
  Frames(1);
  const float y1 = nc->transform().position().y;
  EXPECT_GT(y1, 0.f);
  EXPECT_LT(y1, 6.f);
  Seconds(1);
  EXPECT_NEAR(nc->transform().position().y, 16 - nc->lensOrthographicSize, 1e-2);
}

TEST_F(Camera, OneOfEachPerScene) {
  eng::Ref<FightCamera> second = eng::CreateGameObject("Camera2")->AddComponent<FightCamera>();
  eng::Ref<LeaderCamera> n1 = eng::CreateGameObject("v1")->AddComponent<LeaderCamera>();
  eng::Ref<LeaderCamera> n2 = eng::CreateGameObject("v2")->AddComponent<LeaderCamera>();
  Frames(1);
  EXPECT_EQ(FightCamera::_fightCamera.get(), fc);
  EXPECT_FALSE(second);
  EXPECT_EQ(LeaderCamera::_newCamera, n1);
  EXPECT_FALSE(n2);
}

TEST_F(Camera, TheLeadersOwnSpriteTurnsTransparentAndTheLeaderFollowerFollows) {
  // the camera behaviour starts at the first frame: the leader is there by then
  eng::GameObject* leader = eng::CreateGameObject("Player");
  auto* sr = leader->AddComponent<eng::SpriteRenderer>();
  FightRegistry::playercq = leader;
  eng::GameObject* marker = eng::CreateGameObject("follow");
  marker->AddComponent<LeaderFollower>();
  FightRegistry::playerPos = {2, 7};
  Frames(1);
  EXPECT_EQ(sr->color, eng::Color(0, 0, 0, 0));
  EXPECT_EQ(marker->transform().position(), (eng::Vec2{2, 7}));
  EXPECT_FLOAT_EQ(marker->transform().localZ(), -10.f);
}

}  // namespace
