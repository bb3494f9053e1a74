// First-time hints: what a new player is told once (drag to steer in the first fight; the draw
// button and the merge tips the first time the lucky-draw screen opens).
//
// Whether a hint was seen is the player's progress, stored under its key (1: seen). What this
// run shows is also steered by the look `hints` (a run option, never stored): `off` shows none,
// `always` shows each again although it was seen. The run report counts the hints shown in
// this run (`hints_shown`).
//
// A HintBubble is the pointing bubble: a bright plate with a line of text and an arrow towards
// what it explains, bobbing towards it. A tap on it puts it away, and so does using what it
// points at (`Used`).
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace ui::hints {

// The stored "seen" flags.
inline constexpr const char* kSteer = "hint_steer";             // drag to steer, the bugs fire by themselves
inline constexpr const char* kLuckyDraw = "hint_lucky_draw";    // the draw button
inline constexpr const char* kLuckyMerge = "hint_lucky_merge";  // the merge tips

// Whether the hint under `key` is to be shown now (not yet seen, or the look asks for it).
bool Due(const char* key);
// Stores the hint as seen (it is not shown again on this profile).
void MarkSeen(const char* key);
// Counts a hint shown in this run.
void CountShown();
int ShownThisRun();

// Where a bubble's arrow points, from the bubble towards its target.
enum class Arrow { Up, Down, Left, Right };

// Puts away every live bubble of this hint (what it points at was used).
void Used(const char* key);

}  // namespace ui::hints

class HintBubble : public eng::Component {
 public:
  static constexpr float kBob = 10;          // reference pixels towards the target and back
  static constexpr float kFadeSeconds = 0.2f;
  std::string key;  // the hint it shows
  ui::hints::Arrow arrow = ui::hints::Arrow::Down;
  eng::Vec2 home{};
  eng::Ref<eng::CanvasGroup> fade;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::GameObject> hiddenWhile;  // the bubble steps aside while this shows (a backdrop over its target)

  // A bubble at `pos` under `parent` (a canvas element), `width` wide, with the text of the
  // hint and its arrow on the side facing its target.
  static HintBubble* Create(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float width,
                            const std::string& text, ui::hints::Arrow arrow, const char* key);

  void Update() override;
  void OnDestroy() override;
  // Fades out and goes (once).
  void Dismiss();
  bool dismissed() const { return dismissed_; }

 private:
  eng::Routine FadeOut();
  float time_ = 0;
  bool dismissed_ = false;
};
