// UI toolkit: RectTransform maths, event routing (topmost target, drag threshold, passing to
// parents, disabled widgets), filled images, widgets (toggle, input field, scroll rect) and a
// drawn canvas.
#include "engine/ui.h"

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/window.h"
#include "support/headless.h"

namespace {

using eng::Vec2;

// The middle of the 1080 x 1920 reference screen, in pixels with y pointing up. An element created
// at (0, 0) under the canvas is centred here, so the tests aim their pointers at this point plus
// an offset.
constexpr Vec2 kCentre{540, 960};

// A handler that records the events it takes; `takes` selects which it overrides in effect.
class Recorder : public eng::Component, public eng::PointerHandler {
 public:
  // Borrowed from the fixture. While it is null, events are taken but not recorded.
  std::vector<std::string>* log = nullptr;
  // By default presses and clicks are taken and drags are passed on. The tests change these flags
  // to decide which object in a hierarchy answers which event.
  bool down = true, up = true, click = true, beginDrag = false, drag = false, endDrag = false;
  // Entries read "Name.event", so a single log shows both the order of events and who got them.
  void Note(const char* what) { if (log) log->push_back(gameObject().name + "." + what); }
  // Pass() declines the event, and the event system then offers it to the next parent. The other
  // handlers below work the same way.
  void OnPointerDown(eng::PointerEventData& e) override { if (down) Note("down"); else e.Pass(); }
  void OnPointerUp(eng::PointerEventData& e) override { if (up) Note("up"); else e.Pass(); }
  void OnPointerClick(eng::PointerEventData& e) override { if (click) Note("click"); else e.Pass(); }
  void OnBeginDrag(eng::PointerEventData& e) override { if (beginDrag) Note("begin"); else e.Pass(); }
  void OnDrag(eng::PointerEventData& e) override { if (drag) Note("drag"); else e.Pass(); }
  void OnEndDrag(eng::PointerEventData& e) override { if (endDrag) Note("end"); else e.Pass(); }
};

class UiTest : public test::Headless {
 protected:
  // Shared by all recorders of a test, so it keeps the order of events across objects.
  std::vector<std::string> log;
  eng::Canvas* canvas = nullptr;
  // The base class sets up first, because the canvas is created in the world it prepares.
  void SetUp() override {
    Headless::SetUp();
    canvas = eng::Ui::CreateCanvas("Canvas", 0);
  }
  // A null parent stands for the fixture's canvas. The position counts from the centre of the
  // parent, and the size is in reference pixels.
  eng::Image* Box(const char* name, eng::Transform* parent, Vec2 pos, Vec2 size) {
    return eng::Ui::CreateImage(name, parent ? parent : &canvas->transform(), pos, size, eng::Color::White());
  }
  Recorder* Rec(eng::GameObject& g) {
    auto* r = g.AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // Talks to the event system directly, with no frame in between, so the results can be checked at
  // once.
  void Tap(Vec2 p) {
    eng::EventSystem::PointerDown(0, p);
    eng::EventSystem::PointerUp(0, p);
  }
  // Moves in equal steps and ends exactly on `to` before it lets go: 40 pixels in four steps give
  // moves at 10, 20, 30 and 40. The step size decides which move crosses the drag threshold.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    eng::EventSystem::PointerDown(0, from);
    for (int i = 1; i <= steps; ++i) eng::EventSystem::PointerMove(0, from + (to - from) * (float(i) / steps));
    eng::EventSystem::PointerUp(0, to);
  }
};

// ---- RectTransform --------------------------------------------------------------------------
TEST_F(UiTest, RectTransformPlacesRectanglesByAnchorsPivotAndOffsets) {
  // a parent of 1000 x 500 centred on the screen: its lower-left corner is at (40, 710)
  auto* parent = eng::Ui::CreateElement("Parent", &canvas->transform(), {0, 0}, {1000, 500});
  // The size is the anchors' share of the parent plus sizeDelta, and the pivot lands on the anchor
  // point plus pos. For the top-right case, the parent's corner is (1040, 1210), the pivot comes
  // to (1030, 1190), and taking off 100 x 50 gives the lower-left (930, 1140).
  struct Case {
    const char* what;
    Vec2 amin, amax, pivot, pos, sizeDelta;
    Vec2 wantSize, wantLowerLeft;  // world (= screen) lower-left corner
  } cases[] = {
      {"centred point anchors", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {100, 50}, {490, 935}},
      {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {50, 730}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {100, 50}, {930, 1140}},
      {"stretch both ways with an inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {960, 460}, {60, 730}},
      {"stretch across the top, pivot at the top", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 80}, {1000, 80}, {40, 1120}},
      {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {500, 500}, {40, 710}},
  };
  for (auto& c : cases) {
    auto* rt = eng::Ui::CreateElement(c.what, &parent->transform());
    rt->Set(c.amin, c.amax, c.pivot, c.pos, c.sizeDelta);
    EXPECT_EQ(rt->size(), c.wantSize) << c.what;
    Vec2 corners[4];
    // Corner 0 is the lower-left one, the only one compared. With the size it fixes the whole
    // rectangle.
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.wantLowerLeft.x, 1e-3) << c.what;
    EXPECT_NEAR(corners[0].y, c.wantLowerLeft.y, 1e-3) << c.what;
    EXPECT_EQ(rt->anchoredPosition(), c.pos) << c.what;
  }
}

TEST_F(UiTest, ResizingKeepsAnchoredPositionsAndStretchesChildren) {
  auto* parent = eng::Ui::CreateElement("Parent", &canvas->transform(), {0, 0}, {400, 400});
  auto* corner = eng::Ui::CreateElement("Corner", &parent->transform());
  corner->Set({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
  auto* fill = eng::Ui::CreateElement("Fill", &parent->transform());
  // Anchored to all four edges with an inset of 20 on each, so its size follows the parent: 600 x
  // 200 becomes 560 x 160.
  fill->Stretch(20);
  parent->SetSizeDelta({600, 200});
  EXPECT_EQ(corner->anchoredPosition(), (Vec2{-10, -10}));
  EXPECT_EQ(corner->transform().position(), (Vec2{540 + 300 - 10, 960 + 100 - 10}));  // still hugging the corner
  EXPECT_EQ(fill->size(), (Vec2{560, 160}));
  // a new pivot keeps the anchored position, so the rectangle moves
  parent->SetPivot({0, 0});
  EXPECT_EQ(parent->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(parent->worldBounds().x, 540);
  EXPECT_EQ(corner->transform().position(), (Vec2{540 + 600 - 10, 960 + 200 - 10}));
  // the offsets move single edges
  fill->SetOffsetMin({0, 0});
  EXPECT_EQ(fill->size(), (Vec2{580, 180}));
  EXPECT_EQ(fill->offsetMax(), (Vec2{-20, -20}));
}

TEST_F(UiTest, OverlayPositionsAreScreenPixelsAndRotationIsHonouredByHits) {
  auto* img = Box("Bar", nullptr, {0, 0}, {400, 40});
  // Anchor and pivot are both at the lower left, so the transform's position, which is that of the
  // pivot, equals the offset from the screen's corner.
  img->rectTransform().Set({0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40});
  EXPECT_EQ(img->transform().position(), (Vec2{100, 200}));
  EXPECT_EQ(eng::EventSystem::RaycastTop({110, 210}), &img->gameObject());
  // The turn is counterclockwise about the pivot, so the bar now covers x from 60 to 100 and y
  // from 200 to 600. That takes in (90, 400) and leaves out (300, 210), which the unturned bar
  // covered.
  img->transform().SetLocalRotation(90);  // now standing up from (100, 200)
  EXPECT_EQ(eng::EventSystem::RaycastTop({300, 210}), nullptr);
  EXPECT_EQ(eng::EventSystem::RaycastTop({90, 400}), &img->gameObject());
}

TEST_F(UiTest, CameraCanvasSpansItsCameraAndTakesScreenPointers) {
  auto* camObj = eng::CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<eng::Camera>();
  // The size is half the visible height: 19.2 units for 1920 pixels. The canvas therefore gets a
  // scale of 0.01.
  cam->orthographicSize = 9.6f;  // 100 reference pixels per world unit
  canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera, cam);
  auto* img = Box("Card", nullptr, {0, 0}, {200, 200});
  EXPECT_NEAR(img->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(img->transform().lossyScale().x, 0.01f, 1e-5);
  // The card reaches 100 pixels to each side, so 90 is inside and 110 outside, although its world
  // size is only 2 units.
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre + Vec2{90, 0}), &img->gameObject());
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre + Vec2{110, 0}), nullptr);
  // the canvas follows its camera
  camObj->transform().SetPosition({5, 2});
  // The canvas is brought to its camera's new place when a frame runs, so one is needed before
  // positions are read.
  Frames(1);
  EXPECT_NEAR(img->transform().position().x, 5, 1e-4);
  EXPECT_NEAR(img->transform().position().y, 2, 1e-4);
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre), &img->gameObject());
  Vec2 local;
  // The result is in the rectangle's own units, reference pixels, and not in world units, where
  // the same offset would be 0.5 and -0.2.
  ASSERT_TRUE(eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(img->rectTransform(), kCentre + Vec2{50, -20}, &local));
  EXPECT_NEAR(local.x, 50, 1e-2);
  EXPECT_NEAR(local.y, -20, 1e-2);
  // an overlay canvas is above it whatever the orders
  eng::Canvas* hud = eng::Ui::CreateCanvas("Hud", -100);
  auto* top = Box("Top", &hud->transform(), {0, 0}, {50, 50});
  canvas->sortingOrder = 100;
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre), &top->gameObject());
}

TEST_F(UiTest, TextMeasuresItsPreferredSize) {
  eng::Text* t = eng::Ui::CreateText("Label", &canvas->transform(), {0, 0}, {200, 100}, "金币 Gold", 40);
  float oneLine = t->preferredWidth();
  EXPECT_GT(oneLine, 100);
  t->text = "金币 Gold 金币 Gold 金币 Gold";
  // The preferred width is that of the unwrapped text, so three copies exceed the 200 pixel box.
  // The height, in contrast, depends on wrapping.
  EXPECT_GT(t->preferredWidth(), oneLine * 2.5f);
  EXPECT_GT(t->preferredHeight(), 80);  // wraps at the 200 pixel width into several lines
  t->wrap = false;
  // Without wrapping the same text is one line again, so its height falls back below that of two
  // lines.
  EXPECT_LT(t->preferredHeight(), 70);
}

// ---- event routing ----------------------------------------------------------------------------
TEST_F(UiTest, TopmostTargetWinsByCanvasOrderThenHierarchy) {
  auto* below = Box("Below", nullptr, {0, 0}, {300, 300});
  // Reaches from -100 to 200 around the centre, while Below reaches from -150 to 150. The two
  // overlap at the centre, and only Below is there at -140.
  auto* above = Box("Above", nullptr, {50, 0}, {300, 300});  // later sibling: drawn on top
  Rec(below->gameObject());
  Rec(above->gameObject());
  Tap(kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"Above.down", "Above.up", "Above.click"}));
  log.clear();
  Tap(kCentre + Vec2{-140, 0});  // only the lower one is there
  EXPECT_EQ(log.front(), "Below.down");
  // a canvas with a higher sorting order is above, whatever the creation order
  eng::Canvas* popup = eng::Ui::CreateCanvas("Popup", 10);
  auto* panel = Box("Panel", &popup->transform(), {0, 0}, {200, 200});
  Rec(panel->gameObject());
  // Lifts the older canvas above the popup's order of 10. Setting it back to 0 further down puts
  // the popup on top again, so the order is read at each press.
  canvas->sortingOrder = 20;
  log.clear();
  Tap(kCentre);
  EXPECT_EQ(log.front(), "Above.down");
  canvas->sortingOrder = 0;
  log.clear();
  Tap(kCentre);
  EXPECT_EQ(log.front(), "Panel.down");
  // what is not a raycast target, inactive or in a group that lets pointers through is skipped
  panel->raycastTarget = false;
  log.clear();
  Tap(kCentre);
  EXPECT_EQ(log.front(), "Above.down");
  above->gameObject().SetActive(false);
  log.clear();
  Tap(kCentre);
  EXPECT_EQ(log.front(), "Below.down");
  // The last candidate. Panel is no raycast target and Above is inactive, so nothing is left to
  // hit.
  below->gameObject().AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre), nullptr);
}

TEST_F(UiTest, UnhandledEventsPassToTheNearestParentThatTakesThem) {
  auto* outer = Box("Outer", nullptr, {0, 0}, {600, 600});
  auto* middle = Box("Middle", &outer->transform(), {0, 0}, {400, 400});
  auto* inner = Box("Inner", &middle->transform(), {0, 0}, {200, 200});  // no handler at all
  Rec(outer->gameObject());
  Recorder* m = Rec(middle->gameObject());
  // Passing the press on while keeping the click splits one tap between two objects.
  m->down = m->up = false;  // takes clicks only
  (void)inner;
  Tap(kCentre);
  // each event goes to its own nearest taker: the press to Outer, the click to Middle
  EXPECT_EQ(log, (std::vector<std::string>{"Outer.down", "Outer.up", "Middle.click"}));
  log.clear();
  m->down = true;
  m->up = true;
  Tap(kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"Middle.down", "Middle.up", "Middle.click"}));
  // a release away from the pressed object is no click
  log.clear();
  eng::EventSystem::PointerDown(0, kCentre);
  // 250 pixels to the side is outside Middle, which reaches 200, but still on Outer. The release
  // goes to Middle, which took the press, and Outer gets no click although the pointer ends over
  // it.
  eng::EventSystem::PointerUp(0, kCentre + Vec2{250, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"Middle.down", "Middle.up"}));
}

TEST_F(UiTest, PressWithoutDownHandlerStillClicksTheNearestClickHandler) {
  auto* card = Box("Card", nullptr, {0, 0}, {300, 300});
  auto* icon = Box("Icon", &card->transform(), {0, 0}, {100, 100});
  Recorder* r = Rec(card->gameObject());
  // Nobody takes the press here. The click must not depend on a handler for the press, or a card
  // that only listens for clicks would stay dead.
  r->down = r->up = false;
  Tap(icon->transform().position());
  EXPECT_EQ(log, (std::vector<std::string>{"Card.click"}));
}

TEST_F(UiTest, DragBeginsAfterTheThresholdAndTakesThePointerFromThePress) {
  auto* list = Box("List", nullptr, {0, 0}, {600, 600});
  auto* item = Box("Item", &list->transform(), {0, 0}, {200, 100});
  Recorder* l = Rec(list->gameObject());
  // The list takes drags only and the item presses only, as with a row in a scrolling list.
  l->down = l->up = l->click = false;
  l->beginDrag = l->drag = l->endDrag = true;
  Rec(item->gameObject());
  // 4 pixels: still a tap
  Drag(kCentre, kCentre + Vec2{0, 4});
  EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.up", "Item.click"}));
  // 40 pixels in four moves: the list drags, the item is released without a click
  log.clear();
  // The first move, 10 pixels, already crosses the threshold and gives both the begin and a drag.
  // The item's release follows that first drag, since the pointer now belongs to the list, and
  // three more moves give three more drags.
  Drag(kCentre, kCentre + Vec2{0, 40});
  EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "List.begin", "List.drag", "Item.up", "List.drag",
                                           "List.drag", "List.drag", "List.end"}));
  // an object that drags and presses keeps its press, and is clicked if released over it
  log.clear();
  Recorder* it = item->GetComponent<Recorder>();
  it->beginDrag = it->drag = it->endDrag = true;
  // The item now takes its own drags, so no other object claims the pointer. The release is 20
  // pixels from the centre, still over the item, so up and click come first and the end of the
  // drag last.
  Drag(kCentre, kCentre + Vec2{20, 0}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.begin", "Item.drag", "Item.drag", "Item.up",
                                           "Item.click", "Item.end"}));
}

TEST_F(UiTest, DragEventDataCarriesPressPositionAndDeltas) {
  struct Tracker : eng::Component, eng::PointerHandler {
    // Holds copies, so an event recorded earlier does not change when the pointer moves on.
    std::vector<eng::PointerEventData> seen;
    void OnBeginDrag(eng::PointerEventData& e) override { seen.push_back(e); }
    void OnDrag(eng::PointerEventData& e) override { seen.push_back(e); }
  };
  auto* area = Box("Area", nullptr, {0, 0}, {600, 600});
  auto* t = area->gameObject().AddComponent<Tracker>();
  // Pointer 3 and not 0, so that an id that is dropped or replaced by a default would show.
  eng::EventSystem::PointerDown(3, kCentre);
  eng::EventSystem::PointerMove(3, kCentre + Vec2{3, 0});
  eng::EventSystem::PointerMove(3, kCentre + Vec2{10, 0});
  eng::EventSystem::PointerMove(3, kCentre + Vec2{10, 25});
  eng::EventSystem::PointerUp(3, kCentre + Vec2{10, 25});
  ASSERT_EQ(t->seen.size(), 3u);  // begin + drag at the crossing move, then one drag
  EXPECT_EQ(t->seen[0].pointerId, 3);
  EXPECT_EQ(t->seen[0].pressPosition, kCentre);
  // The delta counts from the move before, 10 - 3 = 7, and not from the press. The first 3 pixels
  // stayed below the threshold and gave no event.
  EXPECT_EQ(t->seen[1].delta, (Vec2{7, 0}));
  EXPECT_EQ(t->seen[2].delta, (Vec2{0, 25}));
  EXPECT_EQ(t->seen[2].position, (kCentre + Vec2{10, 25}));
}

TEST_F(UiTest, DisabledButtonsDoNotClickAndDoNotPassTheClickOn) {
  auto* panel = Box("Panel", nullptr, {0, 0}, {800, 800});
  Rec(panel->gameObject());
  eng::Button* b = eng::Ui::CreateButton("Start", &canvas->transform(), {0, 0}, {300, 120}, "Start");
  // Puts the button under the recording panel, so that a press or click it passed on would show up
  // in the log.
  b->transform().SetParent(&panel->transform(), true);
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  // Covers the first tap too: the enabled button took its events itself and the panel saw none of
  // them.
  EXPECT_TRUE(log.empty());  // the disabled button still holds the pointer
  b->SetInteractable(true);
  auto* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
  group->interactable = false;  // a group switches its widgets off too
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  // Clicks from code, without a pointer. It counts here because both the button and its group are
  // interactable again.
  b->Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ButtonPressedLookDarkensAndShrinksWhileHeld) {
  eng::Button* b = eng::Ui::CreateButton("Buy", &canvas->transform(), {0, 0}, {300, 120}, "Buy");
  eng::Graphic* face = b->targetGraphic.get();
  // Asserted and not just expected, since the checks below read through the pointer.
  ASSERT_NE(face, nullptr);
  EXPECT_FLOAT_EQ(b->visualScale(), 1);
  eng::EventSystem::PointerDown(0, kCentre);
  EXPECT_TRUE(b->isPressed());
  // The look changes during the press itself, with no frame run, and goes back to white in the
  // same way on release.
  EXPECT_LT(face->transitionTint.r, 0.9f);
  EXPECT_LT(b->visualScale(), 1);
  eng::EventSystem::PointerUp(0, kCentre);
  EXPECT_EQ(face->transitionTint, eng::Color::White());
  b->SetInteractable(false);
  // A disabled button is shown partly transparent, where a pressed one is darker.
  EXPECT_LT(face->transitionTint.a, 1);
}

TEST_F(UiTest, InputModuleFeedsPointersFromTheFrameInput) {
  eng::Button* b = eng::Ui::CreateButton("Ok", &canvas->transform(), {0, 0}, {300, 120}, "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  // Injected input waits until a frame runs, so each change is followed by Frames(1) before
  // anything is checked. This goes through the input module, where Tap calls the event system
  // directly.
  eng::Input::InjectPointerDown(1, kCentre);
  Frames(1);
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject(1));
  eng::Input::InjectPointerUp(1, kCentre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // The input state is global to the engine, so it is cleared here and not left to the next test.
  eng::Input::Reset();
}

// A tap shorter than a frame (a plain mouse click, a fast tap on glass) arrives as a press and
// a release in the same frame: both reach the button, in order.
TEST_F(UiTest, TapsShorterThanAFrameStillClickInOrder) {
  eng::Button* b = eng::Ui::CreateButton("Ok", &canvas->transform(), {0, 0}, {300, 120}, "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // Lies 600 below the button, clear of it, so taps on the button leave the log empty and the
  // flick does not count as a click.
  auto* drag = Rec(Box("Pad", nullptr, {0, -600}, {600, 400})->gameObject());
  drag->beginDrag = drag->drag = drag->endDrag = true;
  drag->click = false;
  Frames(1);
  struct Case {
    const char* what;
    // Feeds all the input of a case before a single frame runs, so press and release fall into
    // that one frame.
    std::function<void()> feed;
    int clicks;
    std::vector<std::string> log;
  };
  const Vec2 pad = kCentre + Vec2{0, -600};
  const Case cases[] = {
      {"the mouse, down and up", [&] { eng::Input::InjectMouseButton(0, true, kCentre);
                                       eng::Input::InjectMouseButton(0, false, kCentre); }, 1, {}},
      {"a finger, down and up", [&] { eng::Input::InjectPointerDown(3, kCentre);
                                      eng::Input::InjectPointerUp(3, kCentre); }, 1, {}},
      {"a double click", [&] { for (int i = 0; i < 2; ++i) {
                                 eng::Input::InjectPointerDown(0, kCentre);
                                 eng::Input::InjectPointerUp(0, kCentre); } }, 2, {}},
      {"a flick: down, moves, up", [&] { eng::Input::InjectPointerDown(1, pad);
                                         eng::Input::InjectPointerMove(1, pad + Vec2{40, 0});
                                         eng::Input::InjectPointerMove(1, pad + Vec2{90, 0});
                                         eng::Input::InjectPointerUp(1, pad + Vec2{90, 0}); },
       0, {"Pad.down", "Pad.begin", "Pad.drag", "Pad.up", "Pad.end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The button and the pad are shared by all cases, so the count and the log start afresh for
    // each.
    clicks = 0;
    log.clear();
    c.feed();
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(log, c.log);
    // A release handled out of order would leave the button held down after the frame.
    EXPECT_FALSE(b->isPressed());
    EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject(1));
  }
  eng::Input::Reset();
}

// The same through the window: SDL's own button events, pushed between two frames.
TEST_F(UiTest, AWindowClickBetweenTwoFramesClicks) {
  eng::WindowOptions wo;
  // Half the reference size in both directions, so the window's middle, (270, 480), maps to
  // kCentre, where the button is.
  wo.width = 540;
  wo.height = 960;
  wo.vsync = false;
  // A machine without a display cannot open a window. The test is then skipped and not failed.
  if (!eng::Display::OpenWindow(wo)) GTEST_SKIP() << "no video driver";
  eng::Button* b = eng::Ui::CreateButton("Ok", &canvas->transform(), {0, 0}, {300, 120}, "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 270;  // the middle of the window
    e.button.y = 480;
    // Both events are queued before PumpEvents reads them, so the press and the release reach the
    // engine ahead of the same frame.
    SDL_PushEvent(&e);
  }
  eng::Display::PumpEvents();
  Frames(1);
  EXPECT_EQ(clicks, 1);
  eng::Input::Reset();
  eng::Display::Close();
}

// A press or a drag whose object is hidden lets go: the object (shown again while the finger
// is still down) gets nothing more from that press, and no click follows.
TEST_F(UiTest, HidingAPressedOrDraggedObjectLetsGoOfIt) {
  auto* pad = Box("Pad", nullptr, {0, 0}, {600, 600});
  auto* r = Rec(pad->gameObject());
  // Takes everything, drags included, so any event sent after the hide would be added to the log.
  r->beginDrag = r->drag = r->endDrag = true;
  // The pad covers 300 pixels above and below the centre. The button at 600 and the list at -700
  // stay clear of it, so the three parts do not disturb each other.
  eng::Button* b = eng::Ui::CreateButton("Ok", &canvas->transform(), {0, 600}, {300, 120}, "OK");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  eng::ScrollRect* list = eng::Ui::CreateScrollView("List", &canvas->transform(), {0, -700}, {600, 400}, 2000);
  Frames(1);
  // a drag on the pad, hidden and shown again while held
  eng::EventSystem::PointerDown(1, kCentre);
  eng::EventSystem::PointerMove(1, kCentre + Vec2{60, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"Pad.down", "Pad.begin", "Pad.drag"}));
  pad->gameObject().SetActive(false);
  Frames(1);
  pad->gameObject().SetActive(true);
  // The pointer is still down and over the pad, which is visible again. Neither the move nor the
  // release may bring the old drag back to life.
  eng::EventSystem::PointerMove(1, kCentre + Vec2{120, 0});
  eng::EventSystem::PointerUp(1, kCentre + Vec2{120, 0});
  EXPECT_EQ(log.size(), 3u) << "no drag, up or end after the hide: " << log.back();
  // a press on a button that is hidden: no click on release, even shown again
  eng::EventSystem::PointerDown(1, b->transform().position());
  EXPECT_TRUE(b->isPressed());
  b->gameObject().SetActive(false);
  // Checked before a frame runs: hiding must let go at once, not at the next update.
  EXPECT_FALSE(b->isPressed());
  Frames(1);
  b->gameObject().SetActive(true);
  // The release is right over the button that was pressed, which would be a click if the hide had
  // not ended the press.
  eng::EventSystem::PointerUp(1, b->transform().position());
  EXPECT_EQ(clicks, 0);
  // a scrolling list that is hidden stops dragging
  const Vec2 at = list->transform().position();
  eng::EventSystem::PointerDown(1, at);
  eng::EventSystem::PointerMove(1, at + Vec2{0, 80});
  EXPECT_TRUE(list->isDragging());
  list->gameObject().SetActive(false);
  EXPECT_FALSE(list->isDragging());
  list->gameObject().SetActive(true);
  // The finger moves on over the list, shown again, but a drag that was let go needs a new press
  // to start.
  eng::EventSystem::PointerMove(1, at + Vec2{0, 160});
  EXPECT_FALSE(list->isDragging());
  eng::EventSystem::PointerUp(1, at + Vec2{0, 160});
}

// ---- filled images -----------------------------------------------------------------------------
TEST_F(UiTest, FilledImagesTakePointersOnlyOnTheirFilledPart) {
  auto* bar = Box("Bar", nullptr, {0, 0}, {400, 40});
  bar->type = eng::Image::Type::Filled;
  bar->fillMethod = eng::FillMethod::Horizontal;
  // The bar reaches from -200 to 200. Half filled from origin 0 it covers the left side, up to 0,
  // and from origin 1 the right side. At amount 0 even its edge takes nothing, and at 1 the far
  // end does.
  struct Case { float amount; int origin; float x; bool hit; } cases[] = {
      {0.5f, 0, -150, true}, {0.5f, 0, 150, false}, {0.5f, 1, 150, true}, {0.5f, 1, -150, false},
      {0.f, 0, -190, false}, {1.f, 0, 190, true},
  };
  for (auto& c : cases) {
    bar->SetFill(c.amount);
    bar->fillOrigin = c.origin;
    EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre + Vec2{c.x, 0}) != nullptr, c.hit)
        << "amount " << c.amount << " origin " << c.origin << " x " << c.x;
  }
  bar->fillMethod = eng::FillMethod::Vertical;
  bar->rectTransform().SetSizeDelta({40, 400});
  // A quarter of 400 from the bottom covers -200 to -100, so -150 is on the filled part and the
  // centre is not.
  bar->SetFill(0.25f);
  bar->fillOrigin = 0;
  EXPECT_NE(eng::EventSystem::RaycastTop(kCentre + Vec2{0, -150}), nullptr);
  EXPECT_EQ(eng::EventSystem::RaycastTop(kCentre + Vec2{0, 0}), nullptr);
}

TEST_F(UiTest, SetNativeSizeUsesHundredPixelsPerSpriteUnit) {
  auto* img = Box("Icon", nullptr, {0, 0}, {10, 10});
  // The circle sprite is one unit across, so its native size comes to 100 x 100 pixels.
  img->sprite = eng::Sprite::Circle();
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform().size(), (Vec2{100, 100}));
  img->rectTransform().SetSizeDelta({300, 100});
  // The rectangle is 300 x 100 but the sprite is square, so it is drawn 100 wide and centred, from
  // -50 to 50. Only the drawn part shrinks, not the rectangle.
  img->preserveAspect = true;
  eng::Rect r = img->drawRect();
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.x, -50);
}

// ---- widgets ----------------------------------------------------------------------------------
TEST_F(UiTest, TogglesSwitchNotifyAndKeepOneOnInAGroup) {
  auto* groupObj = eng::Ui::CreateElement("Tabs", &canvas->transform(), {0, 0}, {1000, 400});
  auto* group = groupObj->gameObject().AddComponent<eng::ToggleGroup>();
  eng::Toggle* a = eng::Ui::CreateToggle("A", &groupObj->transform(), {0, 100}, "Music", true);
  eng::Toggle* b = eng::Ui::CreateToggle("B", &groupObj->transform(), {0, -100}, "Sound", false);
  std::vector<std::string> changes;
  // The listeners are added after A was created switched on, so its first state is not among the
  // changes.
  a->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("A") + (on ? "on" : "off")); });
  b->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("B") + (on ? "on" : "off")); });
  EXPECT_TRUE(a->graphic->enabled());
  EXPECT_FALSE(b->graphic->enabled());
  Tap(b->transform().position());
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"Bon"}));
  // Both toggles are on when they join the group. Joining alone sends no notice, as the list of
  // changes below shows.
  a->group = group;
  b->group = group;
  // Allowed because B is still on. Switching A on again then turns B off, and the group reports
  // Boff before Aon.
  a->SetIsOn(false);
  a->SetIsOn(true);
  EXPECT_FALSE(b->isOn());  // the group keeps one on
  Tap(a->transform().position());
  EXPECT_TRUE(a->isOn());   // tapping the selected tab leaves it on
  // The tap on the selected tab left no entry: a change that the group refuses is not reported.
  EXPECT_EQ(changes, (std::vector<std::string>{"Bon", "Aoff", "Boff", "Aon"}));
  a->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(UiTest, InputFieldEditsFiltersLimitsAndEndsOnSubmitOrPressElsewhere) {
  eng::InputField* f = eng::Ui::CreateInputField("Name", &canvas->transform(), {0, 300}, {600, 100}, "名字");
  std::vector<std::string> ends;
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  EXPECT_TRUE(f->placeholder->enabled());
  Tap(f->transform().position());
  ASSERT_TRUE(f->isFocused());
  f->InsertText("虫子ab");
  EXPECT_EQ(f->text(), "虫子ab");
  // The caret counts characters, not bytes: four here, although the text takes eight bytes in
  // UTF-8.
  EXPECT_EQ(f->caretPosition(), 4);
  EXPECT_FALSE(f->placeholder->enabled());
  EXPECT_EQ(f->textComponent->text, "虫子ab");
  f->MoveCaret(-2);
  f->Backspace();  // removes 子, a character of three bytes
  EXPECT_EQ(f->text(), "虫ab");
  // The caret stands after 虫, so the mark goes in there. The line break is dropped while the rest
  // of the inserted text is kept.
  f->InsertText("\n!");
  EXPECT_EQ(f->text(), "虫!ab");  // one line only
  f->characterLimit = 5;
  // Four characters are there and five allowed, so only the x fits. The insertion is cut short and
  // not refused as a whole.
  f->InsertText("xyz");
  EXPECT_EQ(f->text(), "虫!xab");
  Tap({100, 100});  // a press elsewhere ends the edit
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"虫!xab"}));
  // numbers only
  f->contentType = eng::InputField::ContentType::IntegerNumber;
  // Zero means no limit: the "-12345" typed further down has six characters and would not fit in
  // the five set before.
  f->characterLimit = 0;
  // The letter goes, and a minus is kept only at the front.
  f->SetText("-12a3-");
  EXPECT_EQ(f->text(), "-123");
  // typed keys reach the focused field through the frame input
  f->ActivateInputField();
  eng::Input::InjectText("45");
  // Text, backspace and return each get a frame of their own, so the field sees them one after
  // another: "-12345", then "-1234", then the end of the edit.
  Frames(1);
  eng::Input::InjectKeyDown("backspace");
  Frames(1);
  eng::Input::InjectKeyUp("backspace");
  eng::Input::InjectKeyDown("return");
  Frames(1);
  EXPECT_EQ(f->text(), "-1234");
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends.back(), "-1234");
  eng::Input::Reset();
}

TEST_F(UiTest, ScrollRectDragsClampedAndCoastsWithInertia) {
  // The content is 2000 high in a view of 800, so it can scroll from 0 at the top to 1200 at the
  // bottom.
  eng::ScrollRect* s = eng::Ui::CreateScrollView("List", &canvas->transform(), {0, 0}, {600, 800}, 2000);
  eng::RectTransform* content = s->content.get();
  ASSERT_NE(content, nullptr);
  EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1);  // starts at the top
  // dragging down at the top is held by the clamp
  Drag(kCentre, kCentre + Vec2{0, -200});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  // dragging up scrolls by the pointer's movement
  eng::EventSystem::PointerDown(0, kCentre);
  for (int i = 1; i <= 10; ++i) {
    eng::EventSystem::PointerMove(0, kCentre + Vec2{0, 30.f * i});
    // A frame after each move lets the list measure its speed: 30 pixels a frame is about 1800 a
    // second, well above the 500 asked for below.
    Frames(1);
  }
  // The full 300 pixels, so the distance covered before the drag threshold is not lost.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  eng::EventSystem::PointerUp(0, kCentre + Vec2{0, 300});
  EXPECT_GT(s->velocity().y, 500);
  Frames(30);
  float coasted = content->anchoredPosition().y;
  EXPECT_GT(coasted, 400);  // kept moving after release
  // Four more seconds, enough for the inertia to die down to exactly zero and not merely to a
  // small crawl. The position must then hold still.
  Frames(240);
  EXPECT_EQ(s->velocity(), (Vec2{0, 0}));  // slowed to a stop
  float rest = content->anchoredPosition().y;
  EXPECT_GT(rest, coasted);
  Frames(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, rest);
  // a hard fling stops at the bottom: 2000 - 800
  s->SetVelocity({0, 8000});
  Frames(120);
  EXPECT_NEAR(content->anchoredPosition().y, 1200, 0.5f);
  EXPECT_NEAR(s->verticalNormalizedPosition(), 0, 1e-3);
  // 1 is the top and 0 the bottom, so the middle of the 1200 range is 600. It also brings the
  // button added next into view.
  s->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
  // a button inside the list still clicks on a tap
  eng::Button* b = eng::Ui::CreateButton("Row", &content->transform(), {0, 300}, {500, 100}, "Row");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap(b->transform().position());
  EXPECT_EQ(clicks, 1);
  // ... but not when the press turns into a scroll
  Drag(b->transform().position(), b->transform().position() + Vec2{0, 60});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(UiTest, MaskedChildrenTakeNoPointersOutsideTheMask) {
  eng::ScrollRect* s = eng::Ui::CreateScrollView("List", &canvas->transform(), {0, 0}, {600, 400}, 2000);
  eng::Button* b = eng::Ui::CreateButton("Hidden", &s->content->transform(), {0, -500}, {300, 100}, "Hidden");
  Vec2 p = b->transform().position();  // below the viewport
  // The button is active and takes pointers, so only the mask of the list can keep it from being
  // hit.
  EXPECT_NE(eng::EventSystem::RaycastTop(p), &b->gameObject());
  // Goes further than the line above: the list does not take the pointer in the button's place
  // either.
  EXPECT_EQ(eng::EventSystem::RaycastTop(p), nullptr);
}

// ---- drawing ----------------------------------------------------------------------------------
TEST_F(UiTest, CanvasDrawsInHierarchyOrderWithGroupAlphaAndPressedScale) {
  // Half the reference size, so one picture pixel stands for two reference pixels each way.
  // Asserted, because the checks below need a surface to read.
  ASSERT_TRUE(eng::Display::OpenHeadless(540, 960));
  auto* back = Box("Back", nullptr, {0, 0}, {400, 400});
  back->color = eng::Color::Hex(0x1E88E5);
  auto* front = Box("Front", nullptr, {0, 0}, {200, 200});
  front->color = eng::Color::Hex(0xE53935);
  auto* hidden = Box("Hidden", nullptr, {300, 600}, {100, 100});
  hidden->color = eng::Color::Hex(0x00FF00);
  // Inactive, so its bright green must be missing from the picture. The colour is used nowhere
  // else here.
  hidden->gameObject().SetActive(false);
  // Halves the reference position and turns y round, since rows in the picture count from the top:
  // kCentre becomes (270, 480).
  auto px = [](const eng::Picture& img, Vec2 ref) { return img.At(int(ref.x / 2), int((1920 - ref.y) / 2)); };
  eng::Picture img = eng::Display::CaptureFrame();
  EXPECT_EQ(px(img, kCentre), eng::Color::Hex(0xE53935));
  // 150 to the side is past the front box, which reaches 100, but still on the back one, which
  // reaches 200.
  EXPECT_EQ(px(img, kCentre + Vec2{150, 0}), eng::Color::Hex(0x1E88E5));
  EXPECT_NE(px(img, kCentre + Vec2{300, 600}), eng::Color::Hex(0x00FF00));
  // half alpha over the blue: a mix
  front->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  // A picture is a copy of one frame, so it must be captured again after each change.
  img = eng::Display::CaptureFrame();
  eng::Color mix = px(img, kCentre);
  // The average of the two colours per channel: red is (229 + 30) / 2 / 255, about 0.51, and blue
  // about 0.55. The tolerance leaves room for rounding in the blend.
  EXPECT_NEAR(mix.r, (0xE5 + 0x1E) / 2.f / 255, 0.03f);
  EXPECT_NEAR(mix.b, (0x35 + 0xE5) / 2.f / 255, 0.03f);
  // a radial fill draws only its share: a quarter from the bottom, clockwise, covers the lower left
  auto* dial = Box("Dial", nullptr, {0, -500}, {300, 300});
  dial->color = eng::Color::Hex(0xFDD835);
  dial->sprite = eng::Sprite::Circle();
  dial->type = eng::Image::Type::Filled;
  dial->fillMethod = eng::FillMethod::Radial360;
  dial->SetFill(0.25f);
  img = eng::Display::CaptureFrame();
  Vec2 c = kCentre + Vec2{0, -500};
  // (-80, -80) is about 113 from the centre and so inside the circle's radius of 150. The point
  // opposite is just as far out, so only the fill can make the two differ.
  EXPECT_EQ(px(img, c + Vec2{-80, -80}), eng::Color::Hex(0xFDD835));
  EXPECT_NE(px(img, c + Vec2{80, 80}), eng::Color::Hex(0xFDD835));
  eng::Display::Close();
}

}  // namespace
