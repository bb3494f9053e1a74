/*
 * Builds the steering hint's canvas in code, animates it and takes it down again. ShowIfDue makes
 * the one instance and keeps it in live. From then on Update polls the level runner and the
 * steering inputs, and either can end the hint through FadeOut, which destroys the whole canvas.
 * Steering stores the hint as seen; a level that ends first does not.
 */
#include "ui/screens/steer_hint.h"

#include <cmath>

#include "core/stick_state.h"
#include "core/texts.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "levels/normal_game_level.h"
#include "progression/normal_level_store.h"
#include "ui/hud/joystick.h"
#include "ui/kit/first_hints.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/ui_style.h"

namespace {
namespace look = ui::hud::look;

constexpr float kTrack = 150;  // the finger slides this far each side of the middle
// The box's height over the middle: under the leader, above where the stick waits for a thumb.
constexpr float kBoxY = -280;

eng::Image* Plain(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size, eng::Color c,
                  const eng::Sprite& s) {
  eng::Image* img = eng::Ui::CreateImage(name, parent, pos, size, c, s);
  img->raycastTarget = false;
  return img;
}
}  // namespace

// Call it once the runner's InTheLevel is true, as StartGame does: otherwise the first Update
// takes the level for over and fades the hint at once. A call while one exists returns that one,
// even if it is already fading.
SteerHint* SteerHint::ShowIfDue() {
  if (live) return live.get();
  if (NormalGameLevel::Level() != 1 || progression::testplay::Active()) return nullptr;
  if (!ui::hints::Due(ui::hints::kSteer)) return nullptr;
  eng::GameObject* root = &eng::Ui::CreateCanvas("SteerHint", kSortingOrder)->gameObject();
  auto* hint = root->AddComponent<SteerHint>();
  hint->fade = root->AddComponent<eng::CanvasGroup>();
  hint->fade->blocksRaycasts = false;
  eng::RectTransform* box = eng::Ui::CreateElement("box", &root->transform(), {}, {820, 300});
  box->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBoxY}, {820, 300});
  eng::Transform* b = &box->transform();
  Plain("plate", b, {}, {820, 300}, look::kPill, look::Rounded(0.2f));
  // the finger's track: a faint bar with arrow heads, the finger sliding along it
  Plain("track", b, {0, 78}, {2 * kTrack + 40, 10}, eng::Color(1, 1, 1, 0.25f), look::Rounded(0.5f));
  // side mirrors both place and shape: at -1 the arrow sits at x = -194 with its tip at -0.5,
  // pointing left; at 1 the signs flip.
  for (float side : {-1.f, 1.f})
    Plain(side < 0 ? "left" : "right", b, {side * (kTrack + 44), 78}, {30, 36}, eng::Color(1, 1, 1, 0.55f),
          eng::Sprite::FreePolygon({{-0.5f * side, 0.5f}, {0.5f * side, 0}, {-0.5f * side, -0.5f}}));
  eng::Image* tipRing = Plain("finger", b, {0, 78}, {92, 92}, eng::Color(1, 1, 1, 0.35f), eng::Sprite::Circle());
  Plain("tip", &tipRing->transform(), {}, {58, 58}, eng::Color::White(), eng::Sprite::Circle());
  hint->finger = &tipRing->rectTransform();
  eng::Text* steer = ui::uistyle::Label(b, "steer", {0, -22}, {780, 64}, core::text::Get("hint.steer"), 46, eng::Color::White());
  steer->outlineWidth = 3;
  steer->outlineColor = eng::Color(0, 0, 0, 0.3f);
  eng::Text* fire = ui::uistyle::Label(b, "fire", {0, -92}, {780, 52}, core::text::Get("hint.auto_fire"), 36, look::kGold);
  fire->outlineWidth = 2;
  fire->outlineColor = eng::Color(0, 0, 0, 0.3f);
  // Plain has cleared this flag on its images; the sweep also covers the two labels.
  for (eng::Graphic* g : root->GetComponentsInChildren<eng::Graphic>()) g->raycastTarget = false;
  live = hint;
  ui::hints::CountShown();
  return hint;
}

bool SteerHint::Steering() {
  if (core::stick::padMoving) return true;
  if (const JoyStick* stick = JoyStick::Live()) {
    if (stick->meONDrag) return true;
    if (const eng::Transform* p = stick->transform().parent())
      if (const auto* base = p->gameObject().GetComponent<StickBase>(); base && base->onT) return true;
  }
  for (const char* key : {"w", "a", "s", "d", "up", "down", "left", "right"})
    if (eng::Input::GetKey(key)) return true;
  return false;
}

// The order matters: leaving_ keeps a second FadeOut from starting, and the level check comes
// before Steering, so a key held after the level has ended does not mark the hint seen.
void SteerHint::Update() {
  if (leaving_) return;
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  if (!runner || !runner->InTheLevel) {  // the level is over: the hint goes with it, still due
    leaving_ = true;
    StartCoroutine(FadeOut());
    return;
  }
  if (Steering()) {
    ui::hints::MarkSeen(ui::hints::kSteer);
    leaving_ = true;
    StartCoroutine(FadeOut());
    return;
  }
  // hidden while the fight stands still under a panel (a pause, the game over)
  if (fade) fade->alpha = eng::Time::timeScale > 0 ? 1.f : 0.f;
  // The finger swings out and back in about 2.9 s (2 pi / 2.2), whatever the time scale.
  time_ += eng::Time::unscaledDeltaTime;
  if (eng::RectTransform* f = finger.get()) f->SetAnchoredPosition({kTrack * std::sin(time_ * 2.2f), 78});
}

void SteerHint::OnDestroy() {
  if (live.get() == this) live.reset();
}

// Starts from the current alpha, so a hint hidden by a pause does not flash up. From 1, the alpha
// is 0.5 after 0.15 s.
eng::Routine SteerHint::FadeOut() {
  const float from = fade ? fade->alpha : 1.f;
  for (float t = 0; t < kFadeSeconds; t += eng::Time::unscaledDeltaTime) {
    if (fade) fade->alpha = from * (1 - t / kFadeSeconds);
    co_await eng::NextFrame();
  }
  eng::Destroy(&gameObject());
}
