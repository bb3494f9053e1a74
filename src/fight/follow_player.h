// A companion's place among the followers: it joins the follower list when it starts, links
// to the one ahead of it, turns towards it when asked, and shows the shield and charge looks
// when the leader is invincible or charging.
#pragma once
#include <string>

#include "engine/object.h"

namespace fight::followmath {
// The follow speed for distance `d` to the target with gap `T`, before the run factors.
float FollowSpeed(float d, float T, float heroSpeed);
}  // namespace fight::followmath

class FollowPlayer : public eng::Component {
 public:
  float thisDistance = 0;
  eng::Ref<eng::GameObject> tofollowtarget;
  float myspeed = 4.8f;
  bool canRotatToFollower = false;
  // the first companion of the follower list: sits on the leader
  bool stopmove = false;
  // a display copy that never joins the follower list
  bool imSynthesis = false;
  eng::Ref<eng::GameObject> myhitMon;
  // template path of the shield and charge effect
  std::string wudi_chong_effect;
  eng::Ref<eng::GameObject> mywudi_chong_effect01;
  eng::Ref<eng::GameObject> mywudi_chong_effect02;
  int wudiTime = 0;
  bool imWUDI = false;
  int chargeTime = 0;
  int imCharge = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void GotoFollow();
  void NowInvincible();
  void Nowcharge();
  // The follow movement offered to companions outside the trail (no step calls it).
  void FollowStep(float dt);
  void RigidbodyStop();

 private:
  void EndInvincible();
  void EndCharge();
};
