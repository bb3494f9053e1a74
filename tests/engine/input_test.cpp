// Input: key and pointer state per frame, multi-touch switched off, key-emulated tilt, and the
// window's events (pointer mapping through the letterbox, focus, minimise, quit).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/window.h"
#include "support/headless.h"

namespace {

using eng::Input;
using eng::TouchPhase;
using eng::Vec2;

// Input keeps its state in statics, which outlive a test. It is therefore reset on both sides of
// each one, and multiTouchEnabled is set back by hand because a test here switches it off.
class InputTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Input::Reset();
    Input::multiTouchEnabled = true;
  }
  void TearDown() override {
    Input::Reset();
    Input::multiTouchEnabled = true;
    // Only one test opens a window, but closing it here also covers an assertion that leaves that
    // test early.
    eng::Display::Close();
    Headless::TearDown();
  }
};

// ---- keys ----------------------------------------------------------------------------------
TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  // Injected events queue up until Frames runs a frame, so each step below is an injection, a
  // frame and then the reads for that frame.
  Input::InjectKeyDown("w");
  EXPECT_FALSE(Input::GetKey("w")) << "events wait for the next frame";
  Frames(1);
  EXPECT_TRUE(Input::GetKey("w"));
  EXPECT_TRUE(Input::GetKeyDown("w"));
  EXPECT_TRUE(Input::anyKeyDown());
  Frames(1);
  EXPECT_TRUE(Input::GetKey("w"));
  EXPECT_FALSE(Input::GetKeyDown("w"));
  Input::InjectKeyDown("w");  // a repeat of a held key is not a new press
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown("w"));
  Input::InjectKeyUp("w");
  Frames(1);
  EXPECT_FALSE(Input::GetKey("w"));
  EXPECT_TRUE(Input::GetKeyUp("w"));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyUp("w"));
  // a tap between two frames reads both down and up in one frame
  Input::InjectKeyDown("space");
  // Both events are taken in by the same frame. The key ends up released, so GetKey is false
  // although both edges are reported.
  Input::InjectKeyUp("space");
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_FALSE(Input::GetKey("space"));
}

// Names are injected in one spelling and read in another: case does not matter, and "escape" and
// "return" also answer to "esc" and "enter".
TEST_F(InputTest, KeyNamesAndAliases) {
  struct Case {
    const char* injected;
    const char* read;
  };
  const Case cases[] = {{"left", "left"}, {"W", "w"},           {"escape", "esc"}, {"return", "enter"},
                        {"7", "7"},       {"left shift", "left shift"}, {"f11", "F11"}, {"page up", "page up"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.injected);
    // Without this the key of the previous row would still be held.
    Input::Reset();
    Input::InjectKeyDown(c.injected);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(c.read));
    // A key that was not injected shows that the lookup does not simply answer true.
    EXPECT_FALSE(Input::GetKey("right"));
  }
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);
  EXPECT_FALSE(Input::GetKey("no such key"));
  EXPECT_FALSE(Input::GetKeyDown("no such key"));
  // Two reads of the same unknown name leave one warning, so a game that polls a misspelt key does
  // not fill the log.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(eng::Log::Contains("no such key"));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  Input::InjectText("金");
  // Texts that arrive before the same frame are joined in order of arrival.
  Input::InjectText("b");
  Frames(1);
  EXPECT_EQ(Input::inputString(), "金b");
  Frames(1);
  EXPECT_EQ(Input::inputString(), "");
}

// ---- pointers ------------------------------------------------------------------------------
TEST_F(InputTest, PointerGoesThroughBeganMovedStationaryEndedAndDrivesTheMouse) {
  Input::InjectPointerDown(1, {100, 200});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  Input::InjectPointerMove(1, {110, 190});
  // Two moves in one frame become one touch update. The delta runs from the last frame's position
  // to the newest one: (130, 180) minus (100, 200) is (30, -20).
  Input::InjectPointerMove(1, {130, 180});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -20));
  EXPECT_EQ(Input::mousePosition(), Vec2(130, 180));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  Input::InjectPointerUp(1, {130, 180});
  Frames(1);
  // A lifted touch stays listed for the one frame that reports Ended, and is gone in the next.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // the mouse: moving without a button only moves the position
  Input::InjectPointerMove(0, {5, 6});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec2(5, 6));
  Input::InjectMouseButton(0, true, {7, 8});
  // Only the left button makes a touch, with finger id 0. The right button is seen through the
  // mouse calls alone, so the count stays at 1.
  Input::InjectMouseButton(1, true, {7, 8});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  // The same steps run in both modes; just the count while two fingers are down differs.
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    Input::Reset();
    // Set before the pointers are injected, so that both presses are handled under the mode being
    // tested.
    Input::multiTouchEnabled = multi;
    Input::InjectPointerDown(1, {10, 10});
    Input::InjectPointerDown(2, {500, 500});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::InjectPointerMove(2, {520, 520});
    Input::InjectPointerUp(2, {520, 520});
    // With multi-touch on, the first frame still lists the second finger as ended and the next
    // drops it. After two frames both modes are left with finger 1.
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10)) << "the second finger never drives the mouse";
    Input::InjectPointerUp(1, {10, 10});
    // Again two frames, one to report the end and one to clear the touch, so that finger 3 starts
    // from an empty list.
    Frames(2);
    Input::InjectPointerDown(3, {40, 40});  // once the first is lifted, a new finger counts
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  }
}

// ---- the accelerometer ---------------------------------------------------------------------
TEST_F(InputTest, TiltKeysEaseTheEmulatedAccelerometer) {
  Frames(1);
  EXPECT_EQ(Input::acceleration(), (eng::Vec3{0, 0, -1})) << "flat on a table";
  EXPECT_FALSE(Input::accelerometerIsDevice());
  Input::InjectKeyDown("right");
  Seconds(0.1);  // 3 g/s: 0.3 g after a tenth of a second
  // The tolerance is just over 0.05, which is what one frame of 1/60 s adds at 3 g/s, so being a
  // frame early or late still passes.
  EXPECT_NEAR(Input::acceleration().x, 0.3f, 0.051f);
  Seconds(0.5);
  EXPECT_NEAR(Input::acceleration().x, Input::kTiltEmulation, 1e-5);
  // The emulated vector keeps a length of 1: with 0.5 on x and nothing on y, z is -sqrt(1 - 0.25),
  // about -0.866.
  EXPECT_NEAR(Input::acceleration().z, -std::sqrt(1 - 0.25f), 1e-5);
  Input::InjectKeyDown("w");  // WASD tilts too: now right and forward
  Seconds(0.5);
  EXPECT_NEAR(Input::acceleration().y, Input::kTiltEmulation, 1e-5);
  Input::InjectKeyUp("right");
  Input::InjectKeyUp("w");
  Input::InjectKeyDown("left");
  // Going from full right to full left is a change of 1 g, a third of a second at 3 g/s, so half a
  // second is enough. Forward tilt eases back to 0 in the same time.
  Seconds(0.5);
  EXPECT_NEAR(Input::acceleration().x, -Input::kTiltEmulation, 1e-5);
  EXPECT_NEAR(Input::acceleration().y, 0, 1e-5);
  // a real sensor takes over
  Input::InjectAcceleration({0.1f, -0.2f, -0.97f});
  Seconds(0.5);
  EXPECT_TRUE(Input::accelerometerIsDevice());
  // The "left" key is still held, yet the reading matches the injected one exactly: once a device
  // has reported, the keys neither tilt nor ease the value.
  EXPECT_EQ(Input::acceleration(), (eng::Vec3{0.1f, -0.2f, -0.97f}));
}

// ---- the window's events -------------------------------------------------------------------
class FocusProbe : public eng::Component {
 public:
  // Keeps the callbacks in the order they came, since the order is part of what is tested.
  std::vector<std::string> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Events take the real route here: they are pushed onto SDL's queue, PumpEvents translates them,
// and pointer state shows up in Input after the next frame. Focus, pause and quit take effect
// within PumpEvents itself, so those checks run no frame.
TEST_F(InputTest, WindowEventsMapThroughTheLetterboxAndReachTheGame) {
  eng::WindowOptions wo;
  // At a height of 960 a 9:16 picture is 540 wide, and (600 - 540) / 2 leaves the 30.
  wo.width = 600;  // wider than 9:16: bars of 30 pixels left and right
  wo.height = 960;
  wo.vsync = false;
  // A machine without a usable video driver skips the test instead of failing it.
  if (!eng::Display::OpenWindow(wo)) GTEST_SKIP() << "no video driver";
  // The pixel positions below are worked out for this output width and would be wrong for another.
  ASSERT_EQ(eng::Display::OutputWidth(), 600);
  const Uint32 wid = 0;  // one window: events are not told apart by window
  auto button = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = wid;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  };
  // Taking off the left bar leaves 270 of 540 across and 480 of 960 down. The reference frame is
  // twice that size, which gives (540, 960).
  button(SDL_MOUSEBUTTONDOWN, 30 + 270, 480);  // the centre of the reference frame
  eng::Display::PumpEvents();
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 540, 1e-3);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 960, 1e-3);
  // SDL counts y downwards from the top and Input counts it upwards from the bottom, so window row
  // 960 becomes 0. The x of 30 is where the left bar ends.
  button(SDL_MOUSEBUTTONUP, 30, 960);  // the frame's lower-left corner
  eng::Display::PumpEvents();
  Frames(1);
  EXPECT_NEAR(Input::mousePosition().x, 0, 1e-3);
  EXPECT_NEAR(Input::mousePosition().y, 0, 1e-3);

  auto* probe = eng::CreateGameObject("Probe")->AddComponent<FocusProbe>();
  auto window = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = wid;
    e.window.event = id;
    SDL_PushEvent(&e);
  };
  // Pressed and taken in by a frame first, so that the key is really held when focus goes.
  Input::InjectKeyDown("a");
  Frames(1);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  // All four events are handled in one pump, and the probe must hear each of them in the order
  // pushed.
  eng::Display::PumpEvents();
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  // The release that follows may go to another window, so a key kept as held could stay stuck.
  EXPECT_FALSE(Input::GetKey("a")) << "keys held when focus went are released";

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  eng::Display::PumpEvents();
  // F11 is acted on during the pump, with no frame and no game code involved.
  EXPECT_TRUE(eng::Display::IsFullscreen());

  EXPECT_FALSE(eng::QuitRequested());
  // Closing the window only raises the quit request; the process carries on, and the test can read
  // the flag.
  window(SDL_WINDOWEVENT_CLOSE);
  eng::Display::PumpEvents();
  EXPECT_TRUE(eng::QuitRequested());
}

}  // namespace
