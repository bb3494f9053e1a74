/*
 * Decides whether a first-time hint is due, and builds, animates and removes the bubbles that show
 * it. Create puts a bubble together from child images and adds it to a shared list; Used searches
 * that list by key and dismisses the matches. Dismiss, reached by a tap or through Used, starts a
 * fade that ends in destroying the object, and OnDestroy takes the bubble off the list. Create
 * does not consult Due, store the seen flag or raise the run's count, so those calls are separate.
 */
#include "ui/kit/first_hints.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/run_options.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/ui_style.h"

namespace ui::hints {
namespace {
int g_shown = 0;
std::vector<eng::Ref<HintBubble>>& LiveBubbles() {
  static std::vector<eng::Ref<HintBubble>> live;
  return live;
}
}  // namespace

bool Due(const char* key) {
  const std::string& look = core::game::Show("hints");
  if (look == "off") return false;
  if (look == "always") return true;
  return eng::Prefs::GetInt(key) != 1;
}

void MarkSeen(const char* key) {
  if (eng::Prefs::GetInt(key) != 1) eng::Prefs::SetInt(key, 1);
}

void CountShown() { ++g_shown; }
int ShownThisRun() { return g_shown; }

void Used(const char* key) {
  auto& live = LiveBubbles();
  live.erase(std::remove_if(live.begin(), live.end(), [](const eng::Ref<HintBubble>& b) { return !b; }), live.end());
  const std::vector<eng::Ref<HintBubble>> now = live;  // a dismissal may change the list
  for (const auto& b : now)
    if (b && b->key == key) b->Dismiss();
}

}  // namespace ui::hints

namespace {
using ui::hints::Arrow;
eng::Vec2 Towards(Arrow a) {
  switch (a) {
    case Arrow::Up: return {0, 1};
    case Arrow::Down: return {0, -1};
    case Arrow::Left: return {-1, 0};
    case Arrow::Right: return {1, 0};
  }
  return {};
}
}  // namespace

HintBubble* HintBubble::Create(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float width,
                               const std::string& text, Arrow arrow, const char* key) {
  namespace look = ui::hud::look;
  constexpr float kArrow = 30, kFont = 34, kPad = 48;
  const eng::Color plate = eng::Color::Hex(0xFFE066);
  eng::RectTransform* root = eng::Ui::CreateElement(name, parent, pos, {width, 96});
  // one line, or two when the text (in the player's language) is longer than the bubble
  eng::Text* label = ui::uistyle::Label(&root->transform(), "text", {0, 2}, {width - kPad, 84}, text, kFont, look::kInk);
  label->wrap = false;
  // With width 400 the text has 352: a label measuring 400 counts as 340 and is shrunk onto one
  // line, one measuring 420 counts as 357 and gets two.
  const bool twoLines = label->preferredWidth() * 0.85f > width - kPad;  // a little smaller fits one line
  if (!twoLines) ui::uistyle::FitLine(label, width - kPad);
  const float kHeight = twoLines ? 136 : 96;
  root->SetSizeDelta({width, kHeight});
  eng::GameObject& g = root->gameObject();
  auto* hit = g.AddComponent<eng::Image>();
  hit->color = eng::Color::Clear();  // the whole bubble takes the tap that puts it away
  auto* bubble = g.AddComponent<HintBubble>();
  bubble->key = key;
  bubble->arrow = arrow;
  bubble->home = pos;
  bubble->fade = g.AddComponent<eng::CanvasGroup>();
  eng::Transform* t = &g.transform();
  // the arrow: a triangle on the side facing the target, its tip kArrow beyond the plate
  const eng::Vec2 dir = Towards(arrow);
  const eng::Vec2 half{width / 2, kHeight / 2};
  // The base sits 4 inside the edge so that plate and arrow overlap. For Down on a 400 by 96
  // bubble, base is (0, -44) and the arrow's centre (0, -59).
  const eng::Vec2 base{dir.x * (half.x - 4), dir.y * (half.y - 4)};
  const eng::Vec2 at = base + dir * (kArrow / 2);
  const bool vertical = dir.y != 0;
  const eng::Vec2 size = vertical ? eng::Vec2{kArrow * 2, kArrow + 4} : eng::Vec2{kArrow + 4, kArrow * 2};
  // Multiplying by dir flips the triangle: for Down its flat side is at y 0.5 and its tip at -0.5.
  std::vector<eng::Vec2> tri = vertical ? std::vector<eng::Vec2>{{-0.5f, -0.5f * dir.y}, {0.5f, -0.5f * dir.y}, {0, 0.5f * dir.y}}
                                        : std::vector<eng::Vec2>{{-0.5f * dir.x, -0.5f}, {-0.5f * dir.x, 0.5f}, {0.5f * dir.x, 0}};
  auto* shadow = eng::Ui::CreateImage("shadow", t, {0, -6}, {width, kHeight}, eng::Color(0, 0, 0, 0.28f), look::Rounded(0.5f));
  shadow->raycastTarget = false;
  auto* tip = eng::Ui::CreateImage("arrow", t, at, size, plate, eng::Sprite::FreePolygon(tri));
  tip->raycastTarget = false;
  auto* face = eng::Ui::CreateImage("plate", t, {}, {width, kHeight}, plate,
                                    look::Rounded(0.5f).WithOutline(0.04f, eng::Color::Hex(0xE0A100)));
  face->raycastTarget = false;
  label->rectTransform().SetSizeDelta({width - kPad, kHeight - 12});
  // The label was made first, because its width decides the height of the other parts, so it has
  // to be moved in front now.
  label->transform().SetAsLastSibling();  // over the plate
  if (twoLines) {
    label->fontSize = 31;
    label->wrap = true;
  }
  bubble->text = label;
  auto* button = g.AddComponent<eng::Button>();
  button->pressedScale = 0.97f;
  eng::Ref<HintBubble> self(bubble);
  button->onClick.AddListener([self] {
    if (self) self->Dismiss();
  });
  ui::hints::LiveBubbles().push_back(self);
  return bubble;
}

void HintBubble::Update() {
  // Once dismissed, FadeOut owns the alpha; going on here would set it back to 1 every frame.
  if (dismissed_) return;
  const bool aside = hiddenWhile && hiddenWhile->activeInHierarchy();
  if (fade) fade->alpha = aside ? 0.f : 1.f;
  if (auto* hit = GetComponent<eng::Image>()) hit->raycastTarget = !aside;
  time_ += eng::Time::unscaledDeltaTime;
  // s runs from 0 to 1, so the bubble moves between home and 10 units towards the target, never to
  // the far side of home.
  const float s = 0.5f + 0.5f * std::sin(time_ * 4.f);
  if (auto* rt = GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(home + Towards(arrow) * (kBob * s));
}

void HintBubble::OnDestroy() {
  auto& live = ui::hints::LiveBubbles();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const eng::Ref<HintBubble>& b) { return !b || b.get() == this; }),
             live.end());
}

// The bubble stays on the live list while it fades, so a second call can come; the flag keeps it
// from starting another fade.
void HintBubble::Dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  if (auto* hit = GetComponent<eng::Image>()) hit->raycastTarget = false;
  StartCoroutine(FadeOut());
}

eng::Routine HintBubble::FadeOut() {
  // Unscaled time lets the fade finish even when game time is stopped.
  for (float t = 0; t < kFadeSeconds; t += eng::Time::unscaledDeltaTime) {
    if (fade) fade->alpha = 1 - t / kFadeSeconds;
    co_await eng::NextFrame();
  }
  eng::Destroy(&gameObject());
}
