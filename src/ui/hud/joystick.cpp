// [SECTION] maths   [SECTION] JoyStick   [SECTION] StickBase   [SECTION] StickPad
// [SECTION] canvas template
#include "ui/hud/joystick.h"

#include "core/registry.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "fight/hero_system.h"
#include "ui/kit/screen_links.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths
// ---------------------------------------------------------------------------------------------
namespace ui::joymath {

// Shortens the vector to maxDis and keeps its direction: (300, 400) has length 500, so with a
// limit of 110 it becomes (66, 88). The test for m > 0 prevents a division by zero when the limit
// is negative.
eng::Vec2 ClampKnob(eng::Vec2 a, float maxDis) {
  float m = a.magnitude();
  if (m > maxDis && m > 0) return a * (maxDis / m);
  return a;
}

// Turns a knob offset into a share of its reach, so 55 of 110 gives 0.5. A reach of zero or less
// counts as no deflection.
eng::Vec2 Deflection(eng::Vec2 k, float maxDis) {
  if (maxDis <= 0) return {};
  return {k.x / maxDis, k.y / maxDis};
}

float StickAngle(eng::Vec2 off) { return core::stick::AngleOf(off); }

// Keeps a point at least 2 * childJULI away from each edge: with 110 and a width of 1080, x stays
// between 220 and 860. The lower bounds are applied last, so they win on an area too small for
// both margins.
eng::Vec2 InsetClamp(eng::Vec2 p, float childJULI, float W, float H) {
  const float m = 2 * childJULI;
  if (p.y > H - m) p.y = H - m;
  if (p.y < m) p.y = m;
  if (p.x > W - m) p.x = W - m;
  if (p.x < m) p.x = m;
  return p;
}

// Moves the stick towards the finger in three parts: a share of the way, a step of limited length,
// and a smaller share of the rest. With c = 1 and joyMove = 10, a stick at x 300 and a target at
// 400 gives 320, then 330, then 337. The dead zone is measured to the finger itself, not to the
// clamped target.
eng::Vec2 FollowStep(eng::Vec2 stick, eng::Vec2 dragPos, bool onT, float childJULI, float W, float H,
                     float c, float joyMove) {
  if (!onT || eng::Vec2::Distance(dragPos, stick) <= kFollowDeadZone) return stick;
  const eng::Vec2 target = InsetClamp(dragPos, childJULI, W, H);
  eng::Vec2 p = eng::Vec2::Lerp(stick, target, c * 0.2f);
  p = eng::Vec2::MoveTowards(p, target, joyMove * c);
  return eng::Vec2::Lerp(p, target, c * 0.1f);
}

// The finger's travel is divided by kPadPixelsPerUnit to become world units. The shift adds how
// far the camera has moved since the drag began, so the target travels with the view.
eng::Vec2 PadTarget(eng::Vec2 playerPosAtStart, eng::Vec2 startV2, eng::Vec2 onV2, eng::Vec2 shift) {
  return playerPosAtStart + (onV2 - startV2) / kPadPixelsPerUnit + shift;
}

// Opposite keys cancel each other, and a diagonal is scaled to length 1, about 0.71 on each axis,
// so it deflects no further than a single key.
eng::Vec2 KeyDirection(bool up, bool down, bool left, bool right) {
  const eng::Vec2 d{float(right) - float(left), float(up) - float(down)};
  return d.normalized();
}

}  // namespace ui::joymath

// ---------------------------------------------------------------------------------------------
// [SECTION] JoyStick
// ---------------------------------------------------------------------------------------------
namespace {
eng::Image* ImageOf(eng::GameObject* g) { return g ? g->GetComponent<eng::Image>() : nullptr; }
}  // namespace

JoyStick* JoyStick::Live() { return live_.get(); }

// Sets the stick from code. With a live stick the knob is moved and h and v follow from its
// position through GetHV; without one the values are written directly. Either way the length is
// capped at 1.
void JoyStick::Deflect(eng::Vec2 d) {
  if (d.magnitude() > 1) d = d.normalized();
  if (JoyStick* s = Live()) {
    s->PlaceKnob(d * s->maxDis);
    angle = ui::joymath::StickAngle(d);
    return;
  }
  h = d.x;
  v = d.y;
  angle = ui::joymath::StickAngle(d);
}

void JoyStick::Awake() {
  if (transform().childCount() > 0)
    childRectTrans = transform().GetChild(0)->gameObject().GetComponent<eng::RectTransform>();
  // The colours have to be read before the first Release, which makes both images transparent;
  // Drag and KeyboardStep bring them back from these copies.
  if (eng::Image* base = ImageOf(&gameObject())) JoyAcolor = base->color;
  if (eng::RectTransform* knob = childRectTrans.get())
    if (eng::Image* k = ImageOf(&knob->gameObject())) JoyBcolor = k->color;
  live_ = this;
  core::stick::SetDeflectHook(&JoyStick::Deflect);
}

// A stick hidden in the middle of a press is centred, so h and v do not keep the last direction.
void JoyStick::OnDisable() {
  keysDriving_ = false;
  Release();
}

void JoyStick::OnDestroy() {
  // A newer stick may have taken over live_ in its Awake; that one must stay registered.
  if (live_.get() == this) live_.reset();
}

// The touch area is the stick's direct parent, so the two must keep that nesting. Callers handle a
// null result.
StickBase* JoyStick::Back() const {
  eng::Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<StickBase>() : nullptr;
}

void JoyStick::SetImageColors(eng::Color base, eng::Color knob) {
  if (eng::Image* b = ImageOf(&gameObject())) b->color = base;
  if (eng::RectTransform* k = childRectTrans.get())
    if (eng::Image* ki = ImageOf(&k->gameObject())) ki->color = knob;
}

void JoyStick::GetHV() {
  const eng::RectTransform* k = childRectTrans.get();
  const eng::Vec2 hv = ui::joymath::Deflection(k ? k->anchoredPosition() : eng::Vec2{}, maxDis);
  h = hv.x;
  v = hv.y;
}

// h and v are read back from the knob after the clamp, so what is shown and what is reported
// agree.
void JoyStick::PlaceKnob(eng::Vec2 anchored) {
  if (eng::RectTransform* k = childRectTrans.get()) k->SetAnchoredPosition(ui::joymath::ClampKnob(anchored, maxDis));
  GetHV();
}

void JoyStick::OnPointerDown(eng::PointerEventData&) {
  meONDrag = true;
  if (StickBase* back = Back()) back->onT = true;
}

void JoyStick::OnPointerUp(eng::PointerEventData& e) {
  // a tap on the stick that never became a drag ends the press too
  if (!e.dragging && meONDrag) {
    meONDrag = false;
    if (StickBase* back = Back()) back->onT = false;
  }
}

void JoyStick::OnBeginDrag(eng::PointerEventData&) {}

void JoyStick::OnDrag(eng::PointerEventData& e) { Drag(e); }

void JoyStick::OnEndDrag(eng::PointerEventData&) { Release(); }

// Serves both the stick's own drag and a drag that began on the area, which StickBase::OnDrag
// passes on.
void JoyStick::Drag(const eng::PointerEventData& e) {
  keysDriving_ = false;
  SetImageColors(JoyAcolor, JoyBcolor);
  eng::RectTransform* knob = childRectTrans.get();
  auto* self = GetComponent<eng::RectTransform>();
  eng::Vec2 world;
  if (knob && self && eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(*self, e.position, &world)) {
    // The knob is first put under the finger in world space and then limited by its anchored
    // position, which is the offset from the stick's rest point that maxDis is measured in.
    knob->transform().SetPosition(world);
    knob->SetAnchoredPosition(ui::joymath::ClampKnob(knob->anchoredPosition(), maxDis));
    GetHV();
  }
  // For a press that began on the stick, the area gets no drag event of its own, so the finger's
  // position is handed over for StickBase::FixedUpdate to follow.
  if (meONDrag)
    if (StickBase* back = Back()) back->DragPos = e.position;
}

// Centres the knob, zeroes h and v through GetHV, fades both images out and ends the press on the
// stick and the area alike.
void JoyStick::Release() {
  if (eng::RectTransform* k = childRectTrans.get()) k->SetAnchoredPosition({0, 0});
  GetHV();
  SetImageColors(JoyAcolor.WithAlpha(0), JoyBcolor.WithAlpha(0));
  meONDrag = false;
  if (StickBase* back = Back()) back->onT = false;
}

void JoyStick::KeyboardStep() {
  using eng::Input;
  const eng::Vec2 d = ui::joymath::KeyDirection(Input::GetKey("w") || Input::GetKey("up"),
                                            Input::GetKey("s") || Input::GetKey("down"),
                                            Input::GetKey("a") || Input::GetKey("left"),
                                            Input::GetKey("d") || Input::GetKey("right"));
  const StickBase* back = Back();
  const bool fingerDown = meONDrag || (back && back->onT);
  if (fingerDown) return;  // a finger on the stick wins over the keys
  // The colours are restored just on the first step with a key down. Releasing only after the keys
  // were driving leaves a direction set through Deflect in place while no key is pressed.
  if (d.sqrMagnitude() > 0) {
    if (!keysDriving_) SetImageColors(JoyAcolor, JoyBcolor);
    keysDriving_ = true;
    PlaceKnob(d * maxDis);
  } else if (keysDriving_) {
    keysDriving_ = false;
    Release();
  }
}

void JoyStick::FixedUpdate() {
  // The keys move the knob first, so the angle below already includes this step's input.
  KeyboardStep();
  const eng::RectTransform* k = childRectTrans.get();
  const eng::Vec2 offset = k ? k->transform().position() - transform().position() : eng::Vec2{};
  angle = ui::joymath::StickAngle(offset);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] StickBase
// ---------------------------------------------------------------------------------------------
JoyStick* StickBase::Stick() const {
  eng::GameObject* g = joystick.get();
  return g ? g->GetComponent<JoyStick>() : nullptr;
}

// Takes the knob's reach as childJULI, which also sets the margin in InsetClamp, and makes the
// touch area smaller than the reference screen by that amount in each direction.
void StickBase::Awake() {
  if (JoyStick* s = Stick()) childJULI = s->maxDis;
  if (auto* rt = GetComponent<eng::RectTransform>()) {
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, eng::kReferenceWidth - childJULI);
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, eng::kReferenceHeight - childJULI);
  }
}

eng::Vec2 StickBase::DragPosSIQU(eng::Vec2 p) const {
  return ui::joymath::InsetClamp(p, childJULI, eng::kReferenceWidth, eng::kReferenceHeight);
}

void StickBase::OnDisable() {
  onT = false;
  if (JoyStick* s = Stick()) s->Release();
}

void StickBase::OnPointerDown(eng::PointerEventData& e) {
  // The stick jumps to the touch, so the drag that follows starts from no deflection.
  if (eng::GameObject* s = joystick.get()) s->transform().SetPosition(e.position);
  v2StartDrag = e.position;
}

void StickBase::OnBeginDrag(eng::PointerEventData&) {}

void StickBase::OnDrag(eng::PointerEventData& e) {
  onT = true;
  DragPos = e.position;
  if (JoyStick* s = Stick()) s->Drag(e);
}

void StickBase::OnEndDrag(eng::PointerEventData&) {
  onT = false;
  if (JoyStick* s = Stick()) s->Release();
}

void StickBase::FixedUpdate() {
  eng::GameObject* s = joystick.get();
  if (!s) return;
  const eng::Vec2 p = s->transform().position();
  const eng::Vec2 next = ui::joymath::FollowStep(p, DragPos, onT, childJULI, eng::kReferenceWidth, eng::kReferenceHeight,
                                             FightRegistry::joyMoveControl, FightRegistry::JoyMove);
  // An unchanged position is not written back; FollowStep returns its input while no finger is
  // down or the finger is within the dead zone.
  if (!(next == p)) s->transform().SetPosition(next);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] StickPad
// ---------------------------------------------------------------------------------------------
namespace {
eng::Vec2 FightCameraPos() {
  const eng::Camera* cam = eng::Camera::main();
  return cam ? cam->transform().position() : eng::Vec2{};
}
}  // namespace

void StickPad::OnPointerDown(eng::PointerEventData& e) { startV2 = onV2 = e.position; }

void StickPad::OnBeginDrag(eng::PointerEventData&) {
  // Moving is set nowhere else, so a drag that begins at zero speed is ignored to its end, even if
  // the speed returns meanwhile.
  if (FightRegistry::PlayerAllSpeed == 0) return;
  // The camera and leader positions at the start are the fixed points from which FixedUpdate works
  // out the target.
  fightCanmeraPos = FightCameraPos();
  playerPos = FightRegistry::playerPos;
  Moving = true;
}

void StickPad::OnDrag(eng::PointerEventData& e) {
  // Must come before onV2 is overwritten: it holds the finger's movement since the previous event.
  angle = e.position - onV2;
  onV2 = e.position;
}

void StickPad::OnEndDrag(eng::PointerEventData&) {
  startV2 = {};
  onV2 = {};
  Moving = false;
}

void StickPad::OnDisable() {
  // a pad that is hidden mid-drag leaves no drag behind
  startV2 = {};
  onV2 = {};
  Moving = false;
}

void StickPad::OnDestroy() {
  // a pad that goes away mid-drag leaves no drag behind
  Moving = false;
}

void StickPad::FixedUpdate() {
  if (!Moving) return;
  // Updated even when the leader cannot be turned below for lack of a hero system, a leader or
  // enough track.
  newPos2 = ui::joymath::PadTarget(playerPos, startV2, onV2, FightCameraPos() - fightCanmeraPos);
  HeroSystem* hs = HeroSystem::_me.get();
  eng::GameObject* leader = FightRegistry::playercq.get();
  // The heading uses entries 0 and 5, so six are needed. Comparing points five entries apart evens
  // out small jitters in the path.
  if (!hs || !leader || hs->movingTrack.size() < 6) return;
  const eng::Vec2 dir = hs->movingTrack[0] - hs->movingTrack[5];
  leader->transform().SetRotation(eng::Vec2::SignedAngle(transform().up(), dir));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] canvas template
// ---------------------------------------------------------------------------------------------
namespace ui::joystickui {

void RegisterCanvas(const char* path) {
  eng::Templates::Register(path, [](eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>();
    root.AddComponent<eng::Canvas>()->sortingOrder = 5;

    // the touch area: nearly the whole screen, invisible
    eng::Image* area = eng::Ui::CreateImage("JoyStickback", &root.transform(), {0, 0},
                                            {eng::kReferenceWidth, eng::kReferenceHeight}, eng::Color::Clear());
    // the stick: a soft ring with a knob, resting low in the middle of the screen
    eng::Image* base = eng::Ui::CreateImage("JoyStick", &area->transform(), {0, -560}, {300, 300},
                                            eng::Color::Hex(0xFFFFFF, 0.55f), eng::Sprite::Ring(0.12f));
    // The knob must remain the stick's first child, because JoyStick::Awake takes GetChild(0). It
    // ignores raycasts so that a touch on it reaches the stick beneath.
    eng::Image* knob = eng::Ui::CreateImage("Knob", &base->transform(), {0, 0}, {130, 130},
                                            eng::Color::Hex(0xFFFFFF, 0.85f), eng::Sprite::Circle());
    knob->raycastTarget = false;
    auto* stick = base->gameObject().AddComponent<JoyStick>();
    // StickBase::Awake reads this reach; at 110 the followed stick stays 220 from the edges.
    stick->maxDis = 110;
    area->gameObject().AddComponent<StickBase>()->joystick = &base->gameObject();

    // the pause button: top right, on the hearts' row under the currency bar, above the area
    eng::Button* pause = eng::Ui::CreateButton("JoyPause", &root.transform(), {0, 0}, {kPauseButtonSize, kPauseButtonSize},
                                               "", eng::Color(0.09f, 0.12f, 0.18f, 0.72f));
    pause->GetComponent<eng::RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, kPauseButtonOffset,
                                                   {kPauseButtonSize, kPauseButtonSize});
    if (auto* face = pause->GetComponent<eng::Image>()) face->sprite = eng::Ui::RoundedSprite(0.3f);
    // The two bars of the pause sign span -27 to -7 and 7 to 27, leaving a gap of 14. They ignore
    // raycasts so that a tap on them still reaches the button.
    for (float x : {-17.f, 17.f}) {
      eng::Image* bar = eng::Ui::CreateImage("Bar", &pause->transform(), {x, 0}, {20, 52}, eng::Color::White(),
                                             eng::Ui::RoundedSprite(0.4f));
      bar->raycastTarget = false;
    }
    pause->gameObject().AddComponent<StickPauseButton>();
  });
}

}  // namespace ui::joystickui

void StickPauseButton::Awake() {
  if (auto* b = GetComponent<eng::Button>()) b->onClick.AddListener([this] { Pause(); });
}
void StickPauseButton::Pause() { ui::links::Pause(); }
