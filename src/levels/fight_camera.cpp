/*
 * Keeps the fight's camera on the leader, and sizes and sways its view. Each frame Update sways,
 * moves onto the leader and steps the chain zoom; LateUpdate then lets the follow camera, while it
 * drives, overwrite position and size. Size and SetSize hide which of the two is in charge, so the
 * zooms work the same either way.
 */
#include "levels/fight_camera.h"

#include <algorithm>
#include <cmath>

#include "core/registry.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "levels/camera_follow.h"

using eng::Vec2;

// ---------------------------------------------------------------------------------------------
// [SECTION] FightCamera
// ---------------------------------------------------------------------------------------------
void FightCamera::Awake() {
  if (_fightCamera && _fightCamera.get() != this) {
    eng::Destroy(this);
    return;
  }
  _fightCamera = this;
  cameranow = cameraStart;
}

void FightCamera::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here, and must not clear the survivor's
  // registration.
  if (_fightCamera.get() == this) _fightCamera.reset();
}

eng::Camera* FightCamera::camera() const { return gameObject().GetComponent<eng::Camera>(); }

bool FightCamera::Driving() const {
  LeaderCamera* nc = LeaderCamera::_newCamera.get();
  return followDriverEnabled && nc && nc->isActiveAndEnabled();
}

float FightCamera::Size() const {
  if (Driving()) return LeaderCamera::_newCamera->lensOrthographicSize;
  eng::Camera* cam = camera();
  return cam ? cam->orthographicSize : 0.f;
}

void FightCamera::SetSize(float s) {
  // While the follow camera drives, its lens has to change too, or LateUpdate would put the old
  // size back.
  if (Driving()) LeaderCamera::_newCamera->lensOrthographicSize = s;
  if (eng::Camera* cam = camera()) cam->orthographicSize = s;
}

void FightCamera::Start() {
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* sr = leader->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color(0, 0, 0, 0);
}

void FightCamera::Update() {
  if (goRotation) {
    f += 0.3f;
    // ping-pong between 0 and f2, shifted to swing round zero
    float m = std::fmod(f, 2 * f2);
    // With f2 = 2 the angle swings between -1 and 1: f = 0 gives -1, f = 2 gives 1, f = 3 gives 0
    // on the way back.
    float pingPong = f2 - std::fabs(m - f2);
    transform().SetLocalRotation(pingPong - f2 / 2);
  }
  transform().SetPosition(DrawnLeaderPosition());
  transform().SetLocalZ(-10);
  ChainZoom();
}

void FightCamera::ChainZoom() {
  const auto& chain = FightRegistry::heroTranS;
  if (int(chain.size()) < kChainZoomFollowers) return;
  eng::GameObject* third = chain[chain.size() - 3].get();
  if (!third) return;
  const float d = Vec2::Distance(third->transform().position(), FightRegistry::playerPos);
  // A third-from-last follower 6 units from the leader asks for size 12; one at 8 asks for 16, but
  // growth stops once the size reaches maxCamera, 13.
  cameranow = std::max(cameraStart, 2 * d);
  const float size = Size();
  if (size > cameranow) {
    SetSize(size - kChainZoomStep);
  } else if (size < cameranow && size < maxCamera) {
    SetSize(size + kChainZoomStep);
  }
}

void FightCamera::LateUpdate() {
  if (!Driving()) return;
  LeaderCamera* nc = LeaderCamera::_newCamera.get();
  eng::Camera* cam = camera();
  nc->Follow(cam ? cam->aspect() : 9.f / 16.f, eng::Time::deltaTime);
  transform().SetPosition(nc->transform().position());
  if (cam) cam->orthographicSize = nc->lensOrthographicSize;
}

void FightCamera::GobackZero() {
  followDriverEnabled = false;
  transform().SetPosition({0, 0});
  if (LeaderCamera* nc = LeaderCamera::_newCamera.get()) nc->BackToZero();
  followDriverEnabled = true;
}

void FightCamera::CanmerDA() {
  // A zoom still running is stopped first, or two would add their steps together.
  StopCoroutine(zoom_);
  SetSize(3.5f);
  zoom_ = StartCoroutine(ZoomOut());
}

// From 3.5, 42 steps of 0.12 reach about 8.54 and end it, a little over two seconds.
eng::Routine FightCamera::ZoomOut() {
  for (;;) {
    co_await eng::WaitForSeconds(0.05f);
    if (Size() >= 8.5f) co_return;
    SetSize(Size() + 0.12f);
  }
}

void FightCamera::goforRotation(int zhuan) {
  f = 0;
  if (zhuan == 0) {
    goRotation = false;
    transform().SetLocalRotation(0);
  } else {
    goRotation = true;
  }
}
