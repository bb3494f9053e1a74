// Input: queued events applied at frame start; keys, pointers, the accelerometer.
//
// Guarantees: see input.h. Keys are identified by SDL key codes internally; names are looked
// up once. The primary pointer (the first one down) also drives mouse button 0 and the mouse
// position, so code written for the mouse works with a finger and the other way round.
//
// [SECTION] state   [SECTION] keys   [SECTION] pointers   [SECTION] accelerometer
// [SECTION] frame update
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "engine/log.h"
#include "engine/detail/input_internal.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
namespace {
enum class Ev { KeyDown, KeyUp, Text, PtrDown, PtrMove, PtrUp, Button, Scroll, Accel };
// One record for every kind of event; the fields a kind does not use keep their defaults. Pointer
// presses and releases are kinds of their own, so down matters only to Button.
struct Event {
  Ev kind;
  int code = 0;   // key code, pointer id, mouse button
  Vec2 pos;
  bool down = false;
  float value = 0;
  Vec3 accel;
  std::string text;
};
// What the queries read. Apart from the queue and the hook, it changes only in Update and Reset,
// so answers hold still for a whole frame.
struct State {
  std::vector<Event> queue;
  // held lasts from press to release; down and up last one frame.
  std::unordered_set<int> held, down, up;
  std::string typed;
  std::vector<Touch> touches;
  std::vector<PointerEvent> changes;  // this frame's pointer changes, in arrival order
  std::vector<int> ignored;      // fingers ignored while multi-touch is off
  bool buttons[3] = {}, buttonsDown[3] = {}, buttonsUp[3] = {};
  // -1 while no pointer drives it.
  int primary = -1;              // pointer driving button 0
  Vec2 mouse{0, 0};
  float scroll = 0;
  Vec3 accel{0, 0, -1};
  bool device = false;
  int hook = 0;
};
State& S() {
  static State s;
  return s;
}
// Registers Update on the first push only; a hook of 0 means not registered yet.
void EnsureHook() {
  State& s = S();
  if (!s.hook) s.hook = AddHook(Hook::FrameStart, [] { Input::Update(); });
}
Event Make(Ev kind, int code = 0, Vec2 pos = {}) {
  Event e;
  e.kind = kind;
  e.code = code;
  e.pos = pos;
  return e;
}
// Queued events stay invisible to the queries until the next Update applies them in arrival order.
void Push(Event e) {
  EnsureHook();
  S().queue.push_back(std::move(e));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] keys
// ---------------------------------------------------------------------------------------------
int KeyCode(std::string_view name) {
  // Keyed by the exact spelling asked for. Failures are stored as -1 too, so an unknown name warns
  // once and not on every frame that polls it.
  static std::map<std::string, int, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::string n(name);
  std::string lower;
  for (char c : n) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static const std::map<std::string, std::string, std::less<>> alias = {
      {"enter", "Return"}, {"esc", "Escape"}, {"page up", "PageUp"}, {"page down", "PageDown"},
      {"left control", "Left Ctrl"}, {"right control", "Right Ctrl"}, {"del", "Delete"}};
  // The alias keys are lower case, so this lookup needs the lowered name: "ESC" becomes "esc",
  // then "Escape".
  auto a = alias.find(lower);
  SDL_Keycode k = SDL_GetKeyFromName(a != alias.end() ? a->second.c_str() : lower.c_str());
  int code = k == SDLK_UNKNOWN ? -1 : int(k);
  if (code < 0) Log::Warning("Unknown key name \"" + n + "\"");
  cache.emplace(n, code);
  return code;
}
}  // namespace

bool Input::GetKey(std::string_view name) {
  int k = KeyCode(name);
  return k >= 0 && S().held.count(k);
}
// Stays true for the frame even if the key was released in it: a press and a release in one queue
// set both down and up, while GetKey is already false.
bool Input::GetKeyDown(std::string_view name) {
  int k = KeyCode(name);
  return k >= 0 && S().down.count(k);
}
bool Input::GetKeyUp(std::string_view name) {
  int k = KeyCode(name);
  return k >= 0 && S().up.count(k);
}
// Mouse buttons count as keys here, and so does a finger, since the primary pointer drives button
// 0.
bool Input::anyKey() { return !S().held.empty() || S().buttons[0] || S().buttons[1] || S().buttons[2]; }
bool Input::anyKeyDown() {
  const State& s = S();
  return !s.down.empty() || s.buttonsDown[0] || s.buttonsDown[1] || s.buttonsDown[2];
}
const std::string& Input::inputString() { return S().typed; }

void Input::InjectKeyDown(std::string_view name) {
  int k = KeyCode(name);
  if (k >= 0) Push(Make(Ev::KeyDown, k));
}
void Input::InjectKeyUp(std::string_view name) {
  int k = KeyCode(name);
  if (k >= 0) Push(Make(Ev::KeyUp, k));
}
void Input::InjectText(std::string_view utf8) {
  Event e = Make(Ev::Text);
  e.text = std::string(utf8);
  Push(std::move(e));
}
void rdetail::KeyEvent(int sdlKeycode, bool down) { Push(Make(down ? Ev::KeyDown : Ev::KeyUp, sdlKeycode)); }

// ---------------------------------------------------------------------------------------------
// [SECTION] pointers
// ---------------------------------------------------------------------------------------------
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[b]; }
Vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().scroll; }
int Input::touchCount() { return int(S().touches.size()); }
// An index out of range gives a default Touch instead of reading past the list.
Touch Input::GetTouch(int i) {
  const auto& t = S().touches;
  return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : Touch{};
}
// This reference and the one below are to live lists that the next Update rewrites; copy what must
// outlast the frame.
const std::vector<Touch>& Input::touches() { return S().touches; }
const std::vector<PointerEvent>& Input::pointerEvents() { return S().changes; }

void Input::InjectPointerDown(int id, Vec2 pos) { Push(Make(Ev::PtrDown, id, pos)); }
void Input::InjectPointerMove(int id, Vec2 pos) { Push(Make(Ev::PtrMove, id, pos)); }
void Input::InjectPointerUp(int id, Vec2 pos) { Push(Make(Ev::PtrUp, id, pos)); }
// Button 0 is sent as pointer 0, so a left click also appears among the touches; other buttons
// have no touch.
void Input::InjectMouseButton(int button, bool down, Vec2 pos) {
  if (button == 0) {
    Push(Make(down ? Ev::PtrDown : Ev::PtrUp, 0, pos));
    return;
  }
  Event e = Make(Ev::Button, button, pos);
  e.down = down;
  Push(e);
}
void Input::InjectScroll(float steps) {
  Event e = Make(Ev::Scroll);
  e.value = steps;
  Push(e);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] accelerometer
// ---------------------------------------------------------------------------------------------
Vec3 Input::acceleration() { return S().accel; }
bool Input::accelerometerIsDevice() { return S().device; }
void Input::InjectAcceleration(Vec3 g) {
  Event e = Make(Ev::Accel);
  e.accel = g;
  Push(e);
}

namespace {
// Stands in for the sensor: arrow keys or WASD pull x and y towards a target at a limited rate,
// and back to 0 on release. Opposite keys cancel out.
void EmulateTilt(State& s, float dt) {
  auto held = [&](SDL_Keycode a, SDL_Keycode b) { return s.held.count(int(a)) || s.held.count(int(b)); };
  float tx = (held(SDLK_RIGHT, SDLK_d) ? 1.f : 0.f) - (held(SDLK_LEFT, SDLK_a) ? 1.f : 0.f);
  float ty = (held(SDLK_UP, SDLK_w) ? 1.f : 0.f) - (held(SDLK_DOWN, SDLK_s) ? 1.f : 0.f);
  float step = Input::kTiltRate * std::max(0.f, dt);
  s.accel.x = Mathf::MoveTowards(s.accel.x, tx * Input::kTiltEmulation, step);
  s.accel.y = Mathf::MoveTowards(s.accel.y, ty * Input::kTiltEmulation, step);
  // z completes a vector of length 1: with x = 0.6 and y = 0 it is -0.8. The max keeps rounding or
  // a large x and y from giving the root a negative number.
  s.accel.z = -std::sqrt(std::max(0.f, 1.f - s.accel.x * s.accel.x - s.accel.y * s.accel.y));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] frame update
// ---------------------------------------------------------------------------------------------
void Input::Reset() {
  State& s = S();
  // The hook number must survive the wipe; with 0 the next Push would register Update a second
  // time. Events still queued are dropped.
  int hook = s.hook;
  s = State{};
  s.hook = hook;
}

// Clears the one-frame results, ages the touches, replays the queue, then emulates tilt. Run it
// once per frame: a second call would wipe the presses and releases the first one reported.
void Input::Update() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  s.typed.clear();
  s.scroll = 0;
  s.changes.clear();
  for (int b = 0; b < 3; ++b) s.buttonsDown[b] = s.buttonsUp[b] = false;
  // touches that ended last frame go; the rest hold still until moved
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  s.touches.end());
  // Deltas restart at zero here because the moves below add to them.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  auto find = [&](int id) {
    return std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
  };
  auto note = [&](int id, TouchPhase phase, Vec2 pos) {
    // a run of moves of one pointer keeps only its latest position
    if (phase == TouchPhase::Moved && !s.changes.empty() && s.changes.back().id == id &&
        s.changes.back().phase == TouchPhase::Moved) {
      s.changes.back().position = pos;
      return;
    }
    s.changes.push_back({id, phase, pos});
  };
  auto queue = std::move(s.queue);
  s.queue.clear();
  for (const Event& e : queue) {
    switch (e.kind) {
      case Ev::KeyDown:
        // Only a key not yet held counts as pressed, so repeated key-downs do not report a new
        // press.
        if (s.held.insert(e.code).second) s.down.insert(e.code);
        break;
      case Ev::KeyUp:
        // A release without a known press reports nothing.
        if (s.held.erase(e.code)) s.up.insert(e.code);
        break;
      case Ev::Text: s.typed += e.text; break;
      case Ev::PtrDown: {
        auto it = find(e.code);
        if (it != s.touches.end() && it->phase != TouchPhase::Ended) break;  // already down
        bool othersActive = std::any_of(s.touches.begin(), s.touches.end(),
                                        [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; });
        if (!multiTouchEnabled && othersActive) {
          // Remembered until its release, so that the matching PtrUp is swallowed too.
          s.ignored.push_back(e.code);
          break;
        }
        // The same pointer went up earlier in this frame. Its old entry goes, so an id is listed
        // once; the changes list still shows the release and the new press.
        if (it != s.touches.end()) s.touches.erase(it);
        s.touches.push_back({e.code, e.pos, {}, TouchPhase::Began});
        note(e.code, TouchPhase::Began, e.pos);
        // Only a new press can take over button 0. When the primary lifts, fingers already down do
        // not inherit it.
        if (s.primary < 0) {
          s.primary = e.code;
          s.buttons[0] = true;
          s.buttonsDown[0] = true;
          s.mouse = e.pos;
        }
        break;
      }
      case Ev::PtrMove: {
        // Pointer 0 moves the mouse position even when it is not pressed, which makes hovering
        // work; the check below then drops the move, as there is no touch to update.
        if (e.code == 0 || e.code == s.primary) s.mouse = e.pos;
        auto it = find(e.code);
        if (it == s.touches.end() || it->phase == TouchPhase::Ended) break;
        // Sums all moves of the frame: from x = 10 to 13 to 17 gives 3 + 4 = 7.
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        // A touch that began this frame stays Began even if it also moved, so that the press is
        // not hidden.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        note(e.code, TouchPhase::Moved, e.pos);
        break;
      }
      case Ev::PtrUp: {
        auto ig = std::find(s.ignored.begin(), s.ignored.end(), e.code);
        if (ig != s.ignored.end()) {
          s.ignored.erase(ig);
          break;
        }
        auto it = find(e.code);
        if (it == s.touches.end() || it->phase == TouchPhase::Ended) break;
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        // The entry stays listed as Ended for this frame and is erased by the next Update. After a
        // press and release within one frame, the touch shows only Ended, while the changes list
        // holds both.
        it->phase = TouchPhase::Ended;
        note(e.code, TouchPhase::Ended, e.pos);
        if (e.code == s.primary) {
          s.primary = -1;
          s.buttons[0] = false;
          s.buttonsUp[0] = true;
          s.mouse = e.pos;
        }
        break;
      }
      case Ev::Button:
        // Button 0 follows the primary pointer and is not set here; numbers outside the array are
        // dropped.
        if (e.code > 0 && e.code < 3) {
          // Both tests compare with the old state, so they must run before it is overwritten; a
          // repeated press or release sets no flag.
          if (e.down && !s.buttons[e.code]) s.buttonsDown[e.code] = true;
          if (!e.down && s.buttons[e.code]) s.buttonsUp[e.code] = true;
          s.buttons[e.code] = e.down;
          s.mouse = e.pos;
        }
        break;
      case Ev::Scroll: s.scroll += e.value; break;
      case Ev::Accel:
        // One sample turns the key emulation off until Reset; between samples the last value
        // stays.
        s.device = true;
        s.accel = e.accel;
        break;
    }
  }
  // Runs after the queue, so keys pressed this frame already tilt.
  if (!s.device) EmulateTilt(s, Time::unscaledDeltaTime);
}

}  // namespace eng
