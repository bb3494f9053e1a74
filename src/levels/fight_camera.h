// The fight camera.
//
// Two pieces drive the one orthographic camera of a fight: the follow camera `LeaderCamera`
// (camera_follow.h) and `FightCamera`, on the camera itself, which keeps the camera over the
// leader, widens the view as a long chain grows (16 followers or more), zooms out at the start
// of an endless run and can sway. While its follow-camera driver is on and a follow camera
// exists, the camera takes the follow camera's position and lens size after every frame's
// updates (LateUpdate), and the zooms work on that lens; otherwise they work on the camera.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Camera;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] FightCamera
// ---------------------------------------------------------------------------------------------
class FightCamera : public eng::Component {
 public:
  static inline eng::Ref<FightCamera> _fightCamera;
  float cameraStart = 11.5f;
  float maxCamera = 13;
  float cameranow = 11.5f;
  bool goRotation = false;
  float f = 0;
  float f2 = 2;
  bool followDriverEnabled = true;

  static constexpr int kChainZoomFollowers = 16;
  static constexpr float kChainZoomStep = 0.03f;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  eng::Camera* camera() const;
  // The size in effect: the follow camera's lens while it drives the camera, else the camera's.
  float Size() const;
  void SetSize(float s);

  void GobackZero();
  void CanmerDA();
  void goforRotation(int zhuan);
  // One frame of the chain zoom.
  void ChainZoom();

 private:
  bool Driving() const;
  eng::Routine ZoomOut();
  eng::RoutineHandle zoom_;
};
