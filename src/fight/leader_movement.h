// The leader's movement (`move`): joystick and tilt steering, the trail that lays the
// companions along the recorded path, invincibility and the charge.
//
// Every physics step, in this order: steering and facing, the trail (unless frozen), the
// invincibility clock, the charge clock. Input steering moves the rig (the leader's parent,
// never rotated); the released stick and the charge move the leader itself along its facing.
// Durations are counted in physics steps (core::fightreg::StepsFor).
//
// [SECTION] maths   [SECTION] move
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths (pure, shared by the component and the tests)
// ---------------------------------------------------------------------------------------------
namespace fight::leadermath {

// What joystick steering does this step.
struct JoyMotion {
  enum Kind { MoveRig, DriftForward } kind = MoveRig;
  eng::Vec2 velocity;  // MoveRig: world units per second; DriftForward: (0, speed) along the facing
};
// The stick's deflection (h, v) at run switch P.
JoyMotion JoystickMotion(eng::Vec2 hv, float P);
// The leader turns to the stick's heading only for a clear deflection and while not frozen.
bool JoystickTurns(eng::Vec2 hv, float P);

// Takes each accelerometer axis inside (minAngle, maxAngle) into `dirZhongli`; an axis outside
// keeps its last accepted value.
void ReadTilt(eng::Vec2& dirZhongli, eng::Vec2 acceleration);
// Tilt steering's rig velocity; updates `v3Normal` when the tilt is clear of the dead zone.
eng::Vec2 TiltVelocity(eng::Vec2 dirZhongli, eng::Vec2& v3Normal, float P);
// The tilt heading: a new heading from `dirZhongli` when it is clear of `siqu`, else `angle03`.
float TiltHeading(eng::Vec2 dirZhongli, float angle03);
// Speed of the charge along the facing (and of nothing else) at run switch P.
float ChargeSpeed(float P);

// Where the trail puts the first `count` companions on `track` (newest point first):
// companion 0 on the newest point, companion i at 0.5 x i along the path, or on the
// second-oldest point when the path is too short.
std::vector<eng::Vec2> TrailPositions(const std::deque<eng::Vec2>& track, size_t count);
// Gap along the path between neighbouring companions.
constexpr float kTrailSpacing = 0.5f;
// Recorded points kept per companion.
constexpr size_t kTrackPointsPerCompanion = 50;

}  // namespace fight::leadermath

// ---------------------------------------------------------------------------------------------
// [SECTION] move
// ---------------------------------------------------------------------------------------------
class LeaderMovement : public eng::Component {
 public:
  // tilt steering on (the setting "重力" = 1)
  bool zhongli = false;
  float nowAngle = 0;
  eng::Ref<eng::GameObject> followPos;
  eng::Ref<eng::GameObject> myhitMon;
  eng::Ref<eng::GameObject> myAttMon;
  // template path of the shield and charge effect
  std::string wudi_chong_effect;
  eng::Ref<eng::GameObject> mywudi_chong_effect01;
  eng::Ref<eng::GameObject> mywudi_chong_effect02;
  float chongfengStartSize = 0;
  eng::Ref<eng::GameObject> myfatherTransform;
  eng::Vec2 dirZhongli{};
  eng::Vec2 v3Normal{};
  eng::Vec2 v3NormalJoy{};
  float angle03 = 0;
  // the steering's speed over the base speed (the endless mode's bought speed; the charge keeps
  // its own)
  float speedFactor = 1;
  int wudiTime = 0;
  bool imWUDI = false;
  int chargeTime = 0;
  int imCharge = 0;

  void Awake() override;
  void FixedUpdate() override;

  // start or renew invincibility
  void NowInvincible();
  // start, restart or resume a charge
  void Nowcharge();
  // leave any charge at once (a fight is left or restarted)
  void CancelCharge();
  // the tilt heading update (repeating)
  void ZhongliRotitaion();
  // the repeating rigid-body reset
  void RigidbodyStop();

 private:
  void JoystickSteering();
  void TiltSteering();
  void ChargeMovement();
  void EvernyOne();
  void EndInvincible();
  void BeginCoolOff();
  void EnterCharging();
  void NewShockEffect(float scale, float chargeSeconds);
  void DestroyEffects();
  eng::Routine CoolOffEnd(float seconds);
};
