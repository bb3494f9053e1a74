/*
 * Shows one notice at a time and reports changes in the store's ability to save. Show creates the
 * banner if needed, sets the text, fits the plate to it and restarts the clock, in that order
 * because Fit measures the text. Each Update checks the store first, then advances the clock, and
 * Pose turns the elapsed time into scale and alpha.
 */
#include "ui/kit/banner_tips.h"

#include <algorithm>

#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "ui/kit/flat_look.h"

using namespace eng;

std::string BannerTips::NoBreak(const std::string& text) {
  std::string out;
  // A no-break space takes two bytes in UTF-8, so the spare 8 bytes cover eight spaces without
  // another allocation.
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == ' ')
      out += no_breaking_space;
    else
      out += c;
  }
  return out;
}

void BannerTips::Show(const std::string& text) {
  if (!instance) {
    GameObject* g = Instantiate(kTemplate);
    if (!g) return;  // the missing template is already logged
    DontDestroyOnLoad(g);
    instance = g->GetComponent<BannerTips>();
    if (!instance) return;
  }
  BannerTips& b = *instance;
  if (b.tipsText) b.tipsText->text = NoBreak(text);
  b.Fit();
  b.Restart();
}

// The store is checked from Update, so a live banner must exist even when there is nothing to show
// yet.
void BannerTips::WatchStore() {
  if (instance) return;
  GameObject* g = Instantiate(kTemplate);
  if (!g) return;
  DontDestroyOnLoad(g);
  instance = g->GetComponent<BannerTips>();
}

std::string BannerTips::TroubleText(eng::Prefs::Trouble trouble) {
  using eng::Prefs::Trouble;
  switch (trouble) {
    case Trouble::Locked: return core::text::Get("store.locked");
    case Trouble::DiskFull: return core::text::Get("store.disk_full");
    case Trouble::ReadOnly: return core::text::Get("store.read_only");
    case Trouble::CannotOpen: return core::text::Get("store.cannot_open");
    case Trouble::None:
    // Both cases leave the switch for the general wording below.
    case Trouble::WriteFailed: break;
  }
  return core::text::Get("store.write_failed");
}

void BannerTips::ShowNotSaved() {
  Show(core::text::Format("notice.not_saved", {TroubleText(eng::Prefs::CurrentTrouble())}));
}

// Told when the banner is free, so a refused purchase's own notice is read first.
void BannerTips::TellStoreTrouble() {
  using eng::Prefs::Trouble;
  const Trouble now = eng::Prefs::CurrentTrouble();
  sinceTold_ += Time::unscaledDeltaTime;
  const bool changed = now != told_;
  if (!changed && (now == Trouble::None || sinceTold_ < kRetell)) return;
  // Leaves `told_` and `sinceTold_` as they are, so the pending notice is tried again each frame
  // until the banner is free. A trouble that comes and goes meanwhile is not told.
  if (playing_) return;
  if (now != Trouble::None) Show(core::text::Format("notice.cannot_save", {TroubleText(now)}));
  else Show(core::text::Get("notice.saving_again"));
  told_ = now;
  sinceTold_ = 0;
}

void BannerTips::Awake() {
  if (!instance) instance = this;
  Pose();
}

void BannerTips::Fit() {
  if (!tipsTf || !tipsText) return;
  // the plate grows with the line; a very long line gets a smaller letter instead of breaking
  constexpr float kFont = 46, kMaxText = 940;
  // Measuring starts from the full size again; otherwise a line shown after a very long one would
  // keep its smaller letters.
  tipsText->fontSize = kFont;
  const float width = tipsText->preferredWidth();
  if (width > kMaxText) tipsText->fontSize = kFont * kMaxText / width;
  const float textWidth = std::min(width, kMaxText);
  // Lines up to 310 wide share the minimum plate of 420; a 940 line gets 1050.
  tipsTf->SetSizeDelta({std::max(420.f, textWidth + 110), tipsTf->sizeDelta().y});
  tipsText->rectTransform().SetSizeDelta({textWidth + 20, tipsText->rectTransform().sizeDelta().y});
  tipsText->rectTransform().SetAnchoredPosition({14, 0});
  // Keeps the stripe's centre 40 inside the left edge: at -170 on a plate 420 wide.
  if (accent) accent->rectTransform().SetAnchoredPosition({-tipsTf->sizeDelta().x / 2 + 40, 0});
}

void BannerTips::Restart() {
  playing_ = true;
  time_ = 0;
  if (tipsTf) tipsTf->gameObject().SetActive(true);
  Pose();
}

void BannerTips::Update() {
  TellStoreTrouble();
  if (!playing_) return;
  time_ += Time::unscaledDeltaTime;  // the banner also shows while the game is paused
  // The whole run lasts 0.18 + 1.6 + 0.45 = 2.23 seconds.
  if (time_ >= kPopIn + kHold + kFadeOut) {
    playing_ = false;
    if (tipsTf) tipsTf->gameObject().SetActive(false);
    return;
  }
  Pose();
}

void BannerTips::Pose() {
  if (!tipsTf) return;
  if (!playing_) {
    // Only the plate is switched off. The component sits on the root, so Update keeps running and
    // watching the store.
    tipsTf->gameObject().SetActive(false);
    return;
  }
  float scale = 1, alpha = 1;
  if (time_ < kPopIn) {
    const float t = time_ / kPopIn;
    // OutBack overshoots before it settles, so the plate briefly grows past full size on its way
    // from 0.6 to 1.
    scale = 0.6f + 0.4f * Evaluate(Ease::OutBack, t);
    alpha = t;
  } else if (time_ > kPopIn + kHold) {
    // Halfway through the fade, at 2.005 seconds, alpha is 1 - 0.225 / 0.45 = 0.5.
    alpha = 1 - (time_ - kPopIn - kHold) / kFadeOut;
  }
  tipsTf->transform().SetLocalScale({scale, scale});
  if (fade) fade->alpha = Mathf::Clamp01(alpha);
}

namespace ui::hud {
void BuildBannerTips(GameObject& root) {
  root.AddComponent<RectTransform>();
  Canvas* canvas = root.AddComponent<Canvas>();
  canvas->sortingOrder = kBannerSortingOrder;
  auto* banner = root.AddComponent<BannerTips>();

  // a dark pill across the upper middle of the screen, lettered in white
  Image* plate = Ui::CreateImage("tipsTf", &root.transform(), {0, 260}, {900, 132}, look::kPill, look::Rounded(0.5f));
  plate->raycastTarget = false;  // a notice never blocks a tap
  Image* stripe = Ui::CreateImage("Accent", &plate->transform(), {-410, 0}, {18, 72}, look::kGold, look::Rounded(0.5f));
  stripe->raycastTarget = false;
  banner->accent = stripe;
  Text* text = look::Label("tipsText", &plate->transform(), {14, 0}, {800, 110}, "", 46, Color::White());
  // With wrapping off the line stays whole, and Fit deals with its length.
  text->wrap = false;
  text->shadow = true;
  banner->tipsTf = &plate->rectTransform();
  banner->tipsText = text;
  // One group on the plate fades the plate, stripe and text together.
  banner->fade = plate->gameObject().AddComponent<CanvasGroup>();
  banner->fade->blocksRaycasts = false;
}
}  // namespace ui::hud
