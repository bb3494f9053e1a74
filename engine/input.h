// Input: keyboard state, pointers (touches and the mouse as one touch) and the accelerometer.
//
// Guarantees:
// - Events (from the window or injected by tests) are queued and applied at the start of the
//   next frame, so a key pressed between two frames reads GetKeyDown for exactly one frame.
// - Pointer positions are reference pixels (1080 x 1920, origin bottom-left, like screen
//   space), mapped through the window's letterbox.
// - With multiTouchEnabled false only the first finger down counts until it is lifted.
// - Every press and every release reaches pointerEvents() in the order it arrived, however
//   short the tap: a press and release between two frames read Began then Ended in one frame.
// - acceleration reads the device's accelerometer in g (flat on a table: (0, 0, -1)); on a
//   desktop without one, the arrow keys and WASD tilt it smoothly by up to kTiltEmulation.
//
// [SECTION] keys   [SECTION] pointers   [SECTION] accelerometer   [SECTION] feeding
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vec3&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One change of a pointer this frame (Began, Moved, Ended or Canceled).
struct PointerEvent {
  int id = 0;  // 0 the mouse, > 0 touch fingers
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
};

struct Touch {
  int fingerId = 0;           // 0 for the mouse; touch fingers count up from 1
  Vec2 position;              // reference pixels
  Vec2 deltaPosition;         // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---------------------------------------------------------------- [SECTION] keys
  // Key names: letters and digits ("w", "7"), "left", "right", "up", "down", "space",
  // "escape", "return" (or "enter"), "tab", "backspace", "delete", "left shift", "right shift",
  // "left ctrl", "right ctrl", "left alt", "f1".."f12", "home", "end", "page up", "page down".
  // An unknown name logs one warning and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();
  // Text typed this frame (UTF-8), for text fields.
  static const std::string& inputString();

  // ---------------------------------------------------------------- [SECTION] pointers
  // Mouse buttons: 0 left, 1 right, 2 middle. A touch also drives button 0 and the position.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static float mouseScrollDelta();  // wheel steps this frame (positive up)
  // Active touches this frame (the mouse's left button counts as finger 0).
  static int touchCount();
  static Touch GetTouch(int i);
  static const std::vector<Touch>& touches();
  // This frame's pointer changes in arrival order: each press and release of every counted
  // pointer, with the moves between them (a run of moves of one pointer is kept as its last
  // position). The UI event system reads these, so no tap is lost however short.
  static const std::vector<PointerEvent>& pointerEvents();
  static inline bool multiTouchEnabled = true;

  // ---------------------------------------------------------------- [SECTION] accelerometer
  static Vec3 acceleration();
  static bool accelerometerIsDevice();  // a real sensor (not the key emulation)
  static constexpr float kTiltEmulation = 0.5f;  // g reached by holding a tilt key
  static constexpr float kTiltRate = 3.f;        // g per second while a key is held or released

  // ---------------------------------------------------------------- [SECTION] feeding
  // For the window backend and tests: queued, applied at the next frame start.
  static void InjectKeyDown(std::string_view name);
  static void InjectKeyUp(std::string_view name);
  static void InjectText(std::string_view utf8);
  // Pointer ids: 0 the mouse, > 0 touch fingers. Positions in reference pixels.
  static void InjectPointerDown(int id, Vec2 pos);
  static void InjectPointerMove(int id, Vec2 pos);
  static void InjectPointerUp(int id, Vec2 pos);
  static void InjectMouseButton(int button, bool down, Vec2 pos);  // 1, 2: right, middle
  static void InjectScroll(float steps);
  // A device reading in g; stops the key emulation for the rest of the run.
  static void InjectAcceleration(Vec3 g);
  // Forgets every key, pointer and queued event (tests, focus loss).
  static void Reset();
  // Applies the queued events now (the frame-start hook does this; exposed for tools).
  static void Update();
};

}  // namespace eng
