// The first fight's hint: on a profile that has not steered yet, level 1 shows how to play
// (drag anywhere to steer; the bugs fire by themselves) low over the field, a finger sliding
// over a track above the two lines. It goes at the first drag of the stick or the drag pad (or
// the steering keys), which is stored as seen, and with the level; a pause hides it meanwhile.
// It takes no pointer: every drag goes through to the stick.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

class SteerHint : public eng::Component {
 public:
  static inline eng::Ref<SteerHint> live;
  static constexpr int kSortingOrder = 6;  // over the stick's canvas, under the panels
  static constexpr float kFadeSeconds = 0.3f;

  eng::Ref<eng::CanvasGroup> fade;
  eng::Ref<eng::RectTransform> finger;

  // Shows the hint when a level 1 fight starts and it is due (no test play from the editor).
  static SteerHint* ShowIfDue();

  void Update() override;
  void OnDestroy() override;
  bool leaving() const { return leaving_; }

 private:
  static bool Steering();
  eng::Routine FadeOut();
  float time_ = 0;
  bool leaving_ = false;
};
