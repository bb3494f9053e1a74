// HangUpController: the idle-income jackpot on the start panel (object "hangUp" of
// "Prefab/ui/logo-Image"): a chest filling over time with its gold, a progress bar and a
// countdown ring that turns once per payout interval; the chest, its frame and the collect
// button all collect.
//
// Object paths: "hangUp/frame" (the frame, where the collected stars start), "hangUp/frame/take"
// (takeBtn), "hangUp/frame/chest" (takeBtn02), "hangUp/frame/cd" (the ring).
#pragma once
#include "engine/animation.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

class HangUpController : public eng::Component {
 public:
  static constexpr const char* kFull = "idle.full";  // a key of the text table
  static constexpr const char* kStarFrom = "Canvas-UIMain/logo-Image(Clone)/hangUp/frame";
  static constexpr const char* kStarTo = "Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image";

  eng::Ref<eng::Text> goldNumText, progressText;
  eng::Ref<eng::Image> progressImage;
  eng::Ref<eng::Button> takeBtn, takeBtn02, frameBtn;
  eng::Ref<eng::GameObject> frameObj;
  eng::Ref<eng::SkeletonAnimation> cdSkeleton;

  void Start() override;
  void Refresh();
  // A press of any of the three collect buttons.
  void OnTake();
  // What a paid collection does on the panel (the gold itself is paid by then).
  void OnGoldPaid(int32_t gold);

 private:
  eng::Routine RefreshLoop();
  void RestartLoop();
  eng::RoutineHandle loop_;
};

namespace ui::rewardsui {
// Builds the jackpot as the child "hangUp" of the start panel.
void BuildHangUp(eng::Transform* startPanel);
// The countdown ring's look: a ring filled by the progress of its skeleton's "time" animation.
class CountdownRing : public eng::Component {
 public:
  eng::Ref<eng::SkeletonAnimation> skeleton;
  eng::Ref<eng::Image> fill;
  void LateUpdate() override;
};
}  // namespace ui::rewardsui
