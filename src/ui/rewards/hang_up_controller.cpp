/*
 * Shows the idle gold that has built up and pays it out on a press. RefreshLoop redraws the panel
 * once per payout interval and sets the ring's speed, while OnTake either asks HangUpInfoManager
 * to pay or shows a tip with the time left. A payment comes back through a callback that credits
 * the gold first and then, if the panel still exists, runs OnGoldPaid, which restarts the loop and
 * plays the effects. The amounts and the clock live in HangUpInfoManager; the panel keeps only its
 * widgets and the loop handle. BuildHangUp creates the objects and fills in the controller's
 * references.
 */
#include "ui/rewards/hang_up_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/texts.h"
#include "framework/stored_value.h"
#include "engine/time.h"
#include "framework/vfx_util.h"
#include "rewards/hang_up_info_manager.h"
#include "rewards/reward_tips.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

// [SECTION] controller   [SECTION] layout

// ---------------------------------------------------------------------------------------------
// [SECTION] controller
// ---------------------------------------------------------------------------------------------
void HangUpController::Start() {
  HangUpInfoManager& m = HangUpInfoManager::Instance();
  // While the idle income is off the frame stays hidden, so the server time is requested here and
  // its answer redraws at once instead of waiting for the loop's next turn. The Ref is tested
  // because the answer may arrive after the panel is destroyed.
  if (!m.IsShowHangUp()) {
    eng::Ref<HangUpController> self(this);
    m.InitServerTime([self] {
      if (self) self->Refresh();
    });
  }
  for (auto* b : {takeBtn.get(), takeBtn02.get(), frameBtn.get()})
    if (b) b->onClick.AddListener([this] { OnTake(); });
  RestartLoop();
}

// Stopping the old loop first keeps a single one alive; two would refresh at different moments and
// both drive the ring. The new loop redraws straight away and then waits a whole interval.
void HangUpController::RestartLoop() {
  StopCoroutine(loop_);
  loop_ = StartCoroutine(RefreshLoop());
}

eng::Routine HangUpController::RefreshLoop() {
  for (;;) {
    Refresh();
    const HangUpData* row = HangUpInfoManager::Instance().GetHangUpData();
    // The row's time is in seconds. Without a row, or with a time of 0 or less, 60 is used, which
    // keeps the division below and the wait valid.
    const float interval = row && row->time > 0 ? float(row->time) : 60.f;
    if (cdSkeleton) {
      // The time scale stretches one pass of the animation over the interval: a length of 1 second
      // and an interval of 60 give 1/60, so the ring completes its turn as the wait ends.
      if (eng::TrackEntry* e = cdSkeleton->SetAnimation(0, "time", true))
        e->timeScale = cdSkeleton->AnimationLength("time") / interval;
    }
    co_await eng::WaitForSecondsRealtime(interval);
  }
}

void HangUpController::Refresh() {
  HangUpInfoManager& m = HangUpInfoManager::Instance();
  const bool shown = m.IsShowHangUp();
  if (frameObj) frameObj->SetActive(shown);
  if (!shown) return;
  // Must come before the reads of the amount and the progress below, so that the number, the bar
  // and the button show the state as of now.
  m.UpdateData();
  if (goldNumText) goldNumText->SetText("x" + std::to_string(m.JackpotGoodNum()));
  const float p = m.JackpotProgress();
  if (p >= 1) {
    if (progressText) progressText->SetText(core::text::Get(kFull));
    if (progressImage) progressImage->SetFill(1);
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", double(p) * 100);
    if (progressText) progressText->SetText(buf);
    if (progressImage) progressImage->SetFill(p);
  }
  if (takeBtn) takeBtn->SetInteractable(m.JackpotGoodNum() > 0);
  // A full jackpot has nothing left to count down, so the ring is hidden and the chest stands
  // alone.
  if (cdSkeleton) cdSkeleton->gameObject().SetActive(p < 1);
}

void HangUpController::OnTake() {
  HangUpInfoManager& m = HangUpInfoManager::Instance();
  const HangUpData* row = m.GetHangUpData();
  if (!row) return;
  const int64_t gone = m.GetDiffTime();
  // Pays only once more than a whole interval has passed. Refresh greys out takeBtn alone, so a
  // press on the chest or the frame can still arrive early and gets the tip instead.
  if (gone > row->time) {
    eng::Ref<HangUpController> self(this);
    m.TakeGold([self](int32_t g) {
      // the gold is paid even when the panel has gone meanwhile (the player started a fight)
      HangUpInfoManager& hm = HangUpInfoManager::Instance();
      hm.SetGoldNum(framework::stored::SaturatedAdd(hm.GoldNum(), g));  // a full purse stays full
      if (self) self->OnGoldPaid(g);
    });
  } else {
    // a phone clock set back counts as no time gone: at most one whole interval is left
    const int64_t left = row->time - std::clamp<int64_t>(gone, 0, row->time);
    // With a time of 60 and 45 seconds gone the tip counts 15; with -30 gone the clamp gives 0 and
    // the tip counts the full 60.
    rewards::ShowTip(HangUpInfoManager::SecondsLeftText(left));
  }
}

void HangUpController::OnGoldPaid(int32_t) {
  RestartLoop();
  VFXUtil::PlayStar(kStarFrom, kStarTo, 0.5f, VFXUtil::MOVE_SPEED, nullptr);
  struct Roll {
    // A static function taking its delay by value keeps nothing of the panel in the coroutine's
    // frame. The gold bar is looked up after the wait, so one that has gone by then is skipped.
    static eng::Routine After(float s) {
      co_await eng::WaitForSeconds(s);
      if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) bar->GunGold();
    }
  };
  StartCoroutine(Roll::After(0.8f));
}

void ui::rewardsui::CountdownRing::LateUpdate() {
  if (!skeleton || !fill) return;
  const eng::TrackEntry* e = skeleton->GetCurrent(0);
  // A missing or zero duration becomes 1 to avoid dividing by zero. The remainder folds a looping
  // time back into one turn: 1.25 with a length of 1 fills a quarter.
  const float len = e && e->duration > 0 ? e->duration : 1;
  fill->SetFill(e ? std::fmod(e->animationTime(), len) / len : 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] layout
// ---------------------------------------------------------------------------------------------
void ui::rewardsui::BuildHangUp(eng::Transform* startPanel) {
  // from the top: the title, the countdown ring round the chest, the gold held, the progress
  // bar and the collect button, each in a band of its own
  auto* root = eng::Ui::CreateElement("hangUp", startPanel, {-355, 15}, {320, 440});
  // The controller sits on the root, not on the frame, because Refresh switches the frame off and
  // on and the loop has to keep running meanwhile.
  auto* c = root->gameObject().AddComponent<HangUpController>();
  eng::Transform* r = &root->transform();

  // the frame: a warm card that is itself a collect button
  eng::Image* frame = Card(r, "frame", {0, 0}, {320, 440}, eng::Color::Hex(0xFFF6E5, 0.96f), 0.16f);
  c->frameObj = &frame->gameObject();
  c->frameBtn = frame->gameObject().AddComponent<eng::Button>();
  c->frameBtn->pressedScale = 0.98f;
  eng::Transform* f = &frame->transform();
  // Ornaments give up their raycasts so that a press on them reaches the button beneath.
  Card(f, "rim", {0, 0}, {300, 420}, eng::Color::Hex(0xFFD166, 0.35f), 0.15f)->raycastTarget = false;
  auto* title = Card(f, "title", {0, 184}, {250, 58}, kOrange, 0.5f);
  title->raycastTarget = false;
  Label(&title->transform(), "Text", {0, 0}, {236, 58}, core::text::Get("idle.title"), 34, eng::Color::White())->outlineWidth = 3;

  // the countdown ring behind the chest: one turn per payout interval
  auto* cd = eng::Ui::CreateElement("cd", f, {0, 56}, {170, 170});
  auto* sk = cd->gameObject().AddComponent<eng::SkeletonAnimation>();
  // Runs on unscaled time to keep step with RefreshLoop, which waits in real time.
  sk->unscaledTime = true;
  sk->DefineAnimation("time", 1.f);
  c->cdSkeleton = sk;
  eng::Ui::CreateImage("track", &cd->transform(), {0, 0}, {170, 170}, eng::Color::Hex(0xE0D5C0), eng::Sprite::Ring(0.12f))
      ->raycastTarget = false;
  eng::Image* ring = eng::Ui::CreateImage("fill", &cd->transform(), {0, 0}, {170, 170}, kGreen, eng::Sprite::Ring(0.12f));
  ring->raycastTarget = false;
  ring->type = eng::Image::Type::Filled;
  ring->fillMethod = eng::FillMethod::Radial360;
  ring->fillOrigin = 2;
  auto* ringLook = cd->gameObject().AddComponent<ui::rewardsui::CountdownRing>();
  ringLook->skeleton = sk;
  ringLook->fill = ring;

  // the chest (the second collect button)
  eng::Button* chest = eng::Ui::CreateButton("chest", f, {0, 46}, {110, 96}, "", eng::Color(0, 0, 0, 0));
  c->takeBtn02 = chest;
  eng::Transform* ch = &chest->transform();
  Card(ch, "body", {0, -12}, {110, 62}, eng::Color::Hex(0xC8782A), 0.18f)->raycastTarget = false;
  Card(ch, "lid", {0, 24}, {118, 38}, eng::Color::Hex(0xE8973A), 0.4f)->raycastTarget = false;
  Card(ch, "band", {0, 0}, {110, 12}, kGold, 0.5f)->raycastTarget = false;
  Card(ch, "lock", {0, 4}, {26, 30}, eng::Color::Hex(0xFFE9A8), 0.3f)->raycastTarget = false;
  for (int i = 0; i < 3; ++i)
    eng::Ui::CreateImage("coin" + std::to_string(i), ch, {-28.f + 28.f * i, 50.f + (i == 1 ? 8.f : 0.f)}, {28, 28},
                         kGold, eng::Sprite::Circle())
        ->raycastTarget = false;

  // the gold held and the progress
  auto* coin = eng::Ui::CreateImage("coinIcon", f, {-70, -62}, {44, 44}, kGold, eng::Sprite::Circle());
  coin->raycastTarget = false;
  eng::Text* gold = Label(f, "goldNum", {30, -62}, {180, 56}, "x0", 44, kInk, eng::TextAnchor::MiddleLeft);
  gold->outlineWidth = 0;
  c->goldNumText = gold;
  Card(f, "barBack", {0, -114}, {270, 36}, eng::Color::Hex(0xE0D5C0), 0.5f)->raycastTarget = false;
  eng::Image* bar = Card(f, "bar", {0, -114}, {270, 36}, kGreen, 0.5f);
  bar->raycastTarget = false;
  bar->type = eng::Image::Type::Filled;
  bar->fillMethod = eng::FillMethod::Horizontal;
  bar->fillAmount = 0;
  c->progressImage = bar;
  // dark ink reads on the filled part and on the empty track alike
  eng::Text* pt = Label(f, "progress", {0, -114}, {270, 36}, "0.0%", 26, kInk);
  pt->outlineWidth = 0;
  c->progressText = pt;

  c->takeBtn = Btn(f, "take", {0, -176}, {200, 62}, core::text::Get("common.take"), kOrange, 36);
  c->frameObj->SetActive(false);  // shown once the idle income has started
}
