// The floating on-screen stick and the relative drag pad.
//
// - `JoyStick` (the stick base, knob as its first child) turns the finger into a deflection
//   (`h`, `v`, length at most 1) and a heading `angle` (0 = knob straight up, +90 = left),
//   published as statics that the leader's movement reads every physics step.
// - `StickBase` (the touch area, the stick's parent) moves the stick under a new touch and
//   lets the stick base trail a finger that runs more than 80 pixels away.
// - `StickPad` (a drag pad) publishes a target point for the leader while a pad drag runs.
// The canvas is a screen overlay: UI world positions are screen pixels.
//
// [SECTION] maths   [SECTION] JoyStick   [SECTION] StickBase   [SECTION] StickPad
#pragma once
#include "core/stick_state.h"
#include "engine/object.h"
#include "engine/ui.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths (pure, shared by the components and the tests)
// ---------------------------------------------------------------------------------------------
namespace ui::joymath {
// The stick base does not trail a finger this close to its centre (pixels).
constexpr float kFollowDeadZone = 80;
// Pixels of finger travel per world unit of pad target movement.
constexpr float kPadPixelsPerUnit = 108;

// The knob's anchored position shortened to `maxDis` if it is longer.
eng::Vec2 ClampKnob(eng::Vec2 anchored, float maxDis);
// (h, v): the knob's anchored position divided by `maxDis`.
eng::Vec2 Deflection(eng::Vec2 knobAnchored, float maxDis);
// Signed angle in degrees from up to the knob's offset (0 up, +90 left, -90 right; 0 centred).
float StickAngle(eng::Vec2 knobOffset);
// The finger position kept 2 x childJULI pixels inside each screen edge; on each axis the
// upper bound is applied first, so on a screen narrower than the margins the lower one wins.
eng::Vec2 InsetClamp(eng::Vec2 p, float childJULI, float screenW, float screenH);
// One physics step of the stick base trailing the finger: the new base position.
eng::Vec2 FollowStep(eng::Vec2 stick, eng::Vec2 dragPos, bool onT, float childJULI, float screenW,
                     float screenH, float joyMoveControl, float joyMove);
// The pad's target point: the leader's start position plus the finger's travel in world
// units, plus the camera's own movement since the drag began.
eng::Vec2 PadTarget(eng::Vec2 playerPosAtStart, eng::Vec2 startV2, eng::Vec2 onV2,
                    eng::Vec2 cameraShift);
// The full deflection the steering keys ask for (unit length, or zero: none or opposite keys).
eng::Vec2 KeyDirection(bool up, bool down, bool left, bool right);
}  // namespace ui::joymath

// ---------------------------------------------------------------------------------------------
// [SECTION] JoyStick
// ---------------------------------------------------------------------------------------------
class StickBase;

class JoyStick : public eng::Component, public eng::PointerHandler {
 public:
  // deflection (length at most 1) and heading of the knob, read by the leader's movement
  // (the stick state of core/stick_state.h under the stick's own names)
  static inline float& h = core::stick::h;
  static inline float& v = core::stick::v;
  static inline float& angle = core::stick::angle;

  // how far, in canvas units, the knob may leave the base's centre
  float maxDis = 110;
  eng::Ref<eng::RectTransform> childRectTrans;
  // a press that began on the stick itself is in progress
  bool meONDrag = false;
  eng::Color JoyAcolor;
  eng::Color JoyBcolor;

  // The live stick (the last one created), if any.
  static JoyStick* Live();
  // Steers as a finger would: the knob at `deflection` x maxDis from the centre (the keyboard
  // and anything steering from outside). Without a live stick the statics are written directly.
  static void Deflect(eng::Vec2 deflection);

  void Awake() override;
  // a stick that is hidden, disabled or destroyed lets go: its release may never arrive
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

  // The drag and release of the stick (also reached through the touch area).
  void Drag(const eng::PointerEventData& e);
  void Release();
  void GetHV();

 private:
  StickBase* Back() const;
  void SetImageColors(eng::Color base, eng::Color knob);
  void KeyboardStep();
  void PlaceKnob(eng::Vec2 anchored);
  bool keysDriving_ = false;
  static inline eng::Ref<JoyStick> live_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] StickBase
// ---------------------------------------------------------------------------------------------
class StickBase : public eng::Component, public eng::PointerHandler {
 public:
  eng::Ref<eng::GameObject> joystick;
  eng::Vec2 v2StartDrag{};
  // a finger is down and dragging
  bool onT = false;
  // latest finger position, screen pixels
  eng::Vec2 DragPos{};
  float childJULI = 0;

  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  eng::Vec2 DragPosSIQU(eng::Vec2 dragPos) const;

 private:
  JoyStick* Stick() const;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] StickPad
// ---------------------------------------------------------------------------------------------
class StickPad : public eng::Component, public eng::PointerHandler {
 public:
  // the pad's target, the finger's offset and whether a pad drag runs (core/stick_state.h)
  static inline eng::Vec2& newPos2 = core::stick::padTarget;
  static inline eng::Vec2& angle = core::stick::padOffset;
  static inline bool& Moving = core::stick::padMoving;

  eng::Vec2 startV2{};
  eng::Vec2 onV2{};
  eng::Vec2 playerPos{};
  eng::Vec2 fightCanmeraPos{};

  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
};
// The joystick canvas's pause button: the main screen's pause (one panel however often it is
// pressed).
class StickPauseButton : public eng::Component {
 public:
  void Awake() override;
  void Pause();
};

namespace ui::joystickui {
// The joystick canvas: touch area, stick base and knob.
inline constexpr const char* kCanvasTemplate = "Prefab/ui/UIJoy/Canvas-UIJoy";
// The canvas's pause button ("JoyPause"): its size and its offset from the top-right corner
// (reference pixels), on the row of the hearts under the currency bar.
inline constexpr float kPauseButtonSize = 112;
inline constexpr eng::Vec2 kPauseButtonOffset{-32, -160};
// Registers the joystick canvas template under `path`.
void RegisterCanvas(const char* path = kCanvasTemplate);
}  // namespace ui::joystickui
