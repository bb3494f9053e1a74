// The follow camera of a fight and the bounding polygon each background carries.
//
// `LeaderCamera`, on its own object, follows the leader and keeps the whole view inside the
// bounding polygon of the current background (`CameraBounds`); its lens size is the size the
// view should have. The fight camera (fight_camera.h) takes its position and lens after every
// frame's updates.
//
// Confining: the polygon is taken as convex (the shipped backgrounds are). The view's centre
// is kept in the region where the whole view fits; when the view is larger than the polygon
// it is centred as well as it can be.
//
// [SECTION] CameraBounds   [SECTION] LeaderCamera   [SECTION] LeaderFollower
#pragma once
#include <vector>

#include "engine/object.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] CameraBounds
// ---------------------------------------------------------------------------------------------
// On every background template: the polygon (in the background's own space) that bounds the
// camera for that background.
class CameraBounds : public eng::Component {
 public:
  std::vector<eng::Vec2> myPolygonCollider2D;
  std::vector<eng::Vec2> WorldPolygon() const;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] LeaderCamera
// ---------------------------------------------------------------------------------------------
class LeaderCamera : public eng::Component {
 public:
  static inline eng::Ref<LeaderCamera> _newCamera;
  float lensOrthographicSize = 10;  // half the visible height the view should have
  float damping = 0.12f;            // seconds to close most of a gap; 0 snaps
  bool followEnabled = true;
  bool confinerEnabled = true;
  // The share of the view's height, from its top, that the screen's own parts cover (the fight
  // HUD), 0 to 0.9. The confiner keeps the field below it inside the bounding shape: at the top
  // wall the camera rises that much further, so the leader stays in sight below the HUD.
  float coveredTop = 0;

  void Awake() override;
  void OnDestroy() override;

  void SetBoundingShape(std::vector<eng::Vec2> worldPolygon);
  const std::vector<eng::Vec2>& boundingShape() const { return shape_; }
  // Off, to the origin, on again (the damping starts afresh).
  void BackToZero();
  // One follow step towards the leader for a view of that aspect (width / height).
  void Follow(float aspect, float dt);

  // The centre nearest to `desired` at which a view of `halfExtents` stays inside the convex
  // polygon (either winding); the best-centred one when the view cannot fit.
  static eng::Vec2 Confine(const std::vector<eng::Vec2>& polygon, eng::Vec2 desired, eng::Vec2 halfExtents);
  // The camera centre nearest to `desired` whose field below the covered top stays inside the
  // polygon, for a view of half height `lens` and that aspect.
  static eng::Vec2 ConfineField(const std::vector<eng::Vec2>& polygon, eng::Vec2 desired, float lens, float aspect,
                                float coveredTop);

 private:
  std::vector<eng::Vec2> shape_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] LeaderFollower
// ---------------------------------------------------------------------------------------------
// Where the leader is drawn this frame: between its last two fixed steps (it moves in fixed
// steps only), so a camera following it moves evenly at any frame rate: the registry's place
// (FightRegistry::playerPos) shifted by the leader's drawing offset, none without a leader.
eng::Vec2 DrawnLeaderPosition();

// Places its object over the leader every frame (where it is drawn).
class LeaderFollower : public eng::Component {
 public:
  void Update() override;
};
