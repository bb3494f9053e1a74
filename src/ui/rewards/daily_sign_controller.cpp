/*
 * Runs the daily sign-in calendar: the button that opens it, its seven day cells, the panel that
 * shows a prize, and the builders of their templates. DailySignInfoManager holds the state of the
 * days; Draw copies it into the cells and picks focusDay, the day the take buttons pay. Take pays
 * first, then opens the reward panel and redraws; closing that panel starts the flying stars or
 * jewels and rolls the currency bar a second later. The calendar stays hidden until
 * ServerTimeManager has the server's date, and RegisterTemplates has to run before either panel is
 * instantiated.
 */
#include "ui/rewards/daily_sign_controller.h"

#include <algorithm>
#include <cmath>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "framework/ad_mediation_service.h"
#include "framework/vfx_util.h"
#include "levels/normal_game_level.h"
#include "rewards/hang_up_info_manager.h"
#include "rewards/rewards_hooks.h"
#include "rewards/server_time_manager.h"
#include "ui/kit/back_key.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/reward_panels.h"  // the ribbon effect
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/rewards/hang_up_controller.h"
#include "ui/rewards/reward_bug_figure.h"
#include "ui/kit/screen_links.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

using namespace ui::uistyle;

// [SECTION] cell   [SECTION] calendar   [SECTION] reward panel   [SECTION] offer   [SECTION] button
// [SECTION] looks   [SECTION] templates

namespace {
constexpr const char* kSprites = "textures/dailySign/";
constexpr float kDetailSize = 34;  // the prize's description, smaller for a longer one
const eng::Color kTaken = eng::Color::Hex(0xB8E0C8);
const eng::Color kOpen = eng::Color::Hex(0xFFE2A8);
const eng::Color kLater = eng::Color::Hex(0xE4E7EB);

eng::Sprite SignSprite(const std::string& name, eng::Sprite fallback) {
  return eng::Sprite::TextureOr(std::string(kSprites) + name, std::move(fallback));
}
// Inside DailySignItem this must be called as ::Show, because the member function Show hides the
// plain name.
void Show(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] cell
// ---------------------------------------------------------------------------------------------
void DailySignItem::SetBugData(int id, int grade) {
  if (bugSkeleton) bugSkeleton->SetBugData(id, grade);
}

void DailySignItem::Show(const DailySignItemData& item, int today, int focus) {
  const int d = item.day;
  const bool taken = item.take_flag;
  // Taken wins over later, and a day that is neither is open. With today at 5, an untaken day 3
  // therefore shows as open, not as lost.
  const bool later = d > today;
  const char* state = taken ? "Havetoreceive" : later ? "notreceive" : "Toreceive";
  frameSprite = std::string(kSprites) + state;
  if (frameImage) {
    frameImage->sprite = SignSprite(state, eng::Ui::RoundedSprite(0.14f));
    frameImage->color = taken ? kTaken : later ? kLater : kOpen;
  }
  // The focused day has a picture of its own, named with the number doubled: day 3 asks for "DAY
  // 33" in focus and "DAY 3" otherwise.
  const std::string dayName = "DAY " + (d == focus ? std::to_string(d) + std::to_string(d) : std::to_string(d));
  daySprite = std::string(kSprites) + dayName;
  if (dayImage) {
    dayImage->sprite = SignSprite(dayName, eng::Ui::RoundedSprite(0.5f));
    dayImage->color = d == focus ? kRed : taken ? kGreen : later ? kGrey : kOrange;
  }
  if (dayText) dayText->SetText(core::text::Format("sign.day", {std::to_string(d)}));
  const int type = item.dailySignData.type;
  ::Show(goldIconObj, type == 1);
  ::Show(gemIconObj, type == 2);
  // This switches the figure's parent, so the figure needs a holder of its own: if the cell were
  // its direct parent, gold and diamond days would vanish as a whole.
  if (bugSkeleton) bugSkeleton->gameObject().transform().parent()->gameObject().SetActive(type == 3);
  if (type == 3) SetBugData(item.dailySignData.bugbao, 1);
  ::Show(rightObj, taken);
  ::Show(tokenTitleObj, taken);
  ::Show(focusObj, d == focus);
  ::Show(greyObj, later);
  if (rewardNumText) {
    // The count gives way to the taken label, which BuildCell puts at the same spot.
    rewardNumText->gameObject().SetActive(!taken);
    rewardNumText->SetText("x" + std::to_string(item.dailySignData.num));
  }
  // As the last sibling, the focused cell and its wider glow are drawn over the neighbours. This
  // changes the child order, so look days up through dailySignItems, not by child index.
  if (d == focus) transform().SetAsLastSibling();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] calendar
// ---------------------------------------------------------------------------------------------
void DailySignController::ShowChildren(bool on) {
  // The children are switched rather than this object, so Update keeps running and can notice the
  // date arriving.
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(on);
  shown_ = on;
}

void DailySignController::Start() {
  // Without a date the children start hidden and Update makes the first Draw later. The buttons
  // are hooked up in both cases, as Start does not come round again.
  const bool synced = ServerTimeManager::Instance().InitServerFlag();
  ShowChildren(synced);
  if (take1Btn) take1Btn->onClick.AddListener([this] { Take(1); });
  if (take3Btn) take3Btn->onClick.AddListener([this] { Take3(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
  if (bgBtn) bgBtn->onClick.AddListener([this] { Close(); });
  if (synced) Draw();
}

void DailySignController::Update() {
  if (!ServerTimeManager::Instance().InitServerFlag()) return;
  if (!shown_) {
    ShowChildren(true);
    Draw();
  }
  // Asked on each frame once the date is known; a true answer redraws, which may also move
  // focusDay.
  if (DailySignInfoManager::Instance().FollowClock()) Draw();
}

void DailySignController::Draw() {
  DailySignInfoManager& m = DailySignInfoManager::Instance();
  const int today = m.Today();
  const auto& items = m.GetDailySignItemDatas();
  // One past the last cell, 8 for seven cells, means that nothing is left to take. The loop
  // replaces it with the earliest untaken day up to today: with today at 4 and days 1 and 2 taken
  // it gives 3, with all four taken it stays 8.
  focusDay = int(dailySignItems.size()) + 1;
  for (int d = 1; d <= today && d <= int(items.size()); ++d)
    if (!items[size_t(d - 1)].take_flag) {
      focusDay = d;
      break;
    }
  // Bounded by both lists, so a calendar with more rows than cells, or the reverse, stays in
  // range.
  for (size_t i = 0; i < dailySignItems.size() && i < items.size(); ++i)
    if (dailySignItems[i]) dailySignItems[i]->Show(items[i], today, focusDay);
  // The tip takes the place of the two take buttons; they share one row of the panel, so only one
  // of the two may be visible.
  const bool useUp = focusDay > int(dailySignItems.size());
  ::Show(useUpTipsObj, useUp);
  if (take1Btn) take1Btn->gameObject().SetActive(!useUp);
  if (take3Btn) take3Btn->gameObject().SetActive(!useUp);
}

void DailySignController::Take(int mul) {
  // The same marker as in Draw: past the last cell there is no open day to pay.
  if (focusDay > int(dailySignItems.size())) return;
  const int day = focusDay;
  if (!DailySignInfoManager::Instance().PayReward(day, mul)) return;  // taken already: pays once
  // The panel becomes a sibling of the calendar, not a child, so closing the calendar leaves the
  // prize on the screen.
  eng::Transform* parent = transform().parent();
  if (eng::GameObject* panel = eng::Instantiate(kSignedRewardTemplate, parent))
    if (auto* reward = panel->GetComponent<DailySignRewardController>()) reward->Init(day, mul);
  Draw();
}

void DailySignController::Take3() {
  AdMediationService* ads = AdMediationService::Instance();
  if (ads->provider().showing()) return;  // the advert of the last press is still on
  // The day is fixed at the press and compared again when the advert has paid off. If day 3 was
  // pressed and then taken singly meanwhile, focusDay has moved to 4 or 8 and the triple is
  // dropped.
  const int day = focusDay;
  // The callback may come after the calendar is gone, so it holds a Ref and tests it before use.
  eng::Ref<DailySignController> self(this);
  ads->ShowRewardedVideo([self, day] {
    if (!self || self->focusDay != day) return;  // the calendar moved on meanwhile: nothing twice
    self->Take(3);
  });
}

void DailySignController::Close() { eng::Destroy(&gameObject()); }

// ---------------------------------------------------------------------------------------------
// [SECTION] reward panel
// ---------------------------------------------------------------------------------------------
void DailySignRewardController::Start() {
  if (bgBtn) bgBtn->onClick.AddListener([this] { Close(); });
  if (titleObj) VFXUtil::PlayOnceVFX(kRibbonTemplate, &titleObj->transform(), 3.f, {0, -0.5f}, 1.f);
}

// Fills the panel for the day just paid; it pays nothing itself. Here num is the multiplier from
// Take, 1 or 3, not an amount. A day without a row leaves the panel as it was built, and
// dailySignData unset.
void DailySignRewardController::Init(int day, int num) {
  const DailySignData* row = DailySignInfoManager::Instance().GetDailySignData(day);
  if (!row) return;
  // Kept as a copy because Close needs the prize type later, to choose the flight.
  dailySignData = *row;
  rewardNum = num;
  const int type = row->type;
  if (bugSkeleton) bugSkeleton->gameObject().transform().parent()->gameObject().SetActive(type == 3);
  ::Show(goldIconObj, type == 1);
  ::Show(gemIconObj, type == 2);
  if (type == 3) {
    if (bugSkeleton) bugSkeleton->SetBugData(row->bugbao, 1);
    // A bug without unlock data still gets its figure and count; its name and description are left
    // empty.
    const RoleUnlockData* kind = SnakeInfoManager::Instance().GetRoleUnlockData(row->bugbao);
    if (nameText) nameText->SetText(kind ? ui::designtext::BugName(kind->id, kind->name) : "");
    ui::uistyle::SetBlock(detailText.get(), kind ? ui::designtext::BugAbout(kind->id, kind->miaoshu) : "", kDetailSize);
    // For a bug the multiplier itself is the number shown, so a triple take reads 3.
    if (numText) numText->SetText(std::to_string(num));
  } else {
    // Widened to 64 bits before the multiplication, so a large amount times three does not
    // overflow an int. A row of 200 taken threefold reads 600.
    if (numText) numText->SetText(std::to_string(int64_t(row->num) * num));
    if (nameText) nameText->SetText(core::text::Get(type == 1 ? "sign.gold_name" : "sign.gem_name"));
    ui::uistyle::SetBlock(detailText.get(), core::text::Get(type == 1 ? GoldDetail : GemDetail), kDetailSize);
  }
}

void DailySignRewardController::Close() {
  // Without this guard a second tap during the one-second wait would launch another flight and
  // another Closing routine.
  if (lingle) return;  // closing already
  lingle = true;
  // The flight runs at 4.3 / 5 = 86 % of the usual MOVE_SPEED.
  constexpr float kScale = 0.8f, kSpeed = VFXUtil::MOVE_SPEED * 4.3f / 5.f;
  if (dailySignData.type == 1) VFXUtil::PlayStar(kStarFrom, kGoldTo, kScale, kSpeed, nullptr);
  if (dailySignData.type == 2) VFXUtil::PlayJewel(kJewelFrom, kGemTo, kScale, kSpeed, nullptr);
  // A bug has no flight, but its panel goes through the same wait.
  StartCoroutine(Closing());
}

eng::Routine DailySignRewardController::Closing() {
  // The wait gives the flight time before the counters roll, and it counts real seconds, so a
  // paused game does not hold the panel open.
  co_await eng::WaitForSecondsRealtime(1.f);
  // The bar may be absent. When it is there both counters are rolled, whatever the prize was.
  if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) {
    bar->GunGold();
    bar->GunDiam();
  }
  eng::Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] offer
// ---------------------------------------------------------------------------------------------
void ui::rewardsui::OfferDailySign(bool outsideFight) {
  // The answer comes through a callback, so the screen, the flag and the fight are tested when it
  // arrives rather than when the question is asked.
  DailySignInfoManager::Instance().IsTakeFinish([outsideFight](bool finish) {
    eng::Log::Debug(std::string("finish==>") + (finish ? "True" : "False"));
    eng::Transform* m = ui::links::MainScreen();
    if (!m || finish || dailySignOffered) return;
    // A running level returns before dailySignOffered is set, so a later call can still make the
    // offer.
    if (outsideFight)
      if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get())
        if (runner->InTheLevel) return;
    // Set only when the calendar is really about to open; from then on further calls return above
    // while the flag stays set.
    dailySignOffered = true;
    eng::Instantiate(kDailySignTemplate, m);
  });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] button
// ---------------------------------------------------------------------------------------------
namespace {
constexpr float kDotCheckSeconds = 0.5f;  // real seconds between looks at the calendar's state
eng::GameObject* OpenCalendar() {
  // A calendar already marked for destruction does not count, so a press right after closing opens
  // a new one.
  for (DailySignController* c : eng::FindObjectsOfType<DailySignController>())
    if (!c->gameObject().destroyPending()) return nullptr;  // one calendar at once
  eng::Transform* m = ui::links::MainScreen();
  return eng::Instantiate(kDailySignTemplate, m);
}
}  // namespace

bool DailySignButton::AnyDayOpen() {
  if (!ServerTimeManager::Instance().InitServerFlag()) return false;
  DailySignInfoManager& m = DailySignInfoManager::Instance();
  // Capped at the number of rows: with today at 9 and seven rows, days 1 to 7 are checked and no
  // day past the end is asked for.
  const int today = std::min(m.Today(), int(m.GetDailySignItemDatas().size()));
  for (int d = 1; d <= today; ++d)
    if (!m.IsTaken(d)) return true;
  return false;
}

void DailySignButton::Awake() {
  eng::Ref<DailySignButton> self(this);
  // The listener holds a Ref and tests it, so a click that outlives this component does nothing.
  if (button) button->onClick.AddListener([self] { if (self) self->Open(); });
  if (dot) dot->SetActive(false);
}

void DailySignButton::Update() {
  // Real frame time is added up so that the days are scanned about twice a second instead of on
  // each frame, also while the game is paused.
  sinceCheck_ += eng::Time::unscaledDeltaTime;
  if (sinceCheck_ < kDotCheckSeconds) return;
  sinceCheck_ = 0;
  if (dot) dot->SetActive(AnyDayOpen());
}

void DailySignButton::Open() {
  // Far above kDotCheckSeconds, so the next Update checks the dot at once instead of waiting out
  // the interval.
  sinceCheck_ = 1e9f;  // the dot follows what the calendar changes
  if (!ServerTimeManager::Instance().InitServerFlag()) {
    // the calendar needs today's date from the server: ask for it and say so
    BannerTips::Show(core::text::Get("sign.waiting_for_date"));
    // The callback is empty on purpose of the flow here: nothing opens when the date arrives, and
    // the player presses the button again.
    ServerTimeManager::Instance().InitServerTime([] {});
    return;
  }
  // The answer is ignored: the calendar opens even when everything is taken, and then shows its
  // used-up tip.
  DailySignInfoManager::Instance().IsTakeFinish([](bool) { OpenCalendar(); });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] looks
// ---------------------------------------------------------------------------------------------
namespace {

// The focused cell's outline breathes.
struct Pulse : eng::Component {
  float t = 0;
  void Update() override {
    // One sine drives both effects, with a cycle of about 1.26 s: the scale moves between 0.975
    // and 1.025 and the alpha between 0.5 and 1. The alpha is overwritten here, so the one given
    // in the builder does not last.
    t += eng::Time::unscaledDeltaTime;
    transform().SetLocalScale(1.f + 0.025f * std::sin(t * 5));
    if (auto* img = GetComponent<eng::Image>()) img->color.a = 0.75f + 0.25f * std::sin(t * 5);
  }
};

// The see-through sheet over the screen behind a panel; pressing it closes the panel.
eng::Button* Shade(eng::Transform* parent, eng::Color color) {
  auto* img = eng::Ui::CreateImage("bg", parent, {0, 0}, {0, 0}, color);
  img->rectTransform().Stretch();
  auto* b = img->gameObject().AddComponent<eng::Button>();
  // Scale 1 and white switch the press effect off; a sheet over the whole screen would otherwise
  // shrink or tint visibly under a tap.
  b->pressedScale = 1;
  b->pressedColor = eng::Color::White();
  return b;
}

// Three stacked shapes sized from the diameter d: a 200-unit coin has an inner disc of 140 and a
// mark of 84. None of them catches taps, so a press goes to what lies beneath.
eng::Image* Coin(eng::Transform* parent, const std::string& name, eng::Vec2 pos, float d) {
  auto* coin = eng::Ui::CreateImage(name, parent, pos, {d, d}, kGold, eng::Sprite::Circle());
  coin->raycastTarget = false;
  auto* inner = eng::Ui::CreateImage("inner", &coin->transform(), {0, 0}, {d * 0.7f, d * 0.7f},
                                     eng::Color::Hex(0xF4B400), eng::Sprite::Circle());
  inner->raycastTarget = false;
  auto* mark = eng::Ui::CreateImage("mark", &coin->transform(), {0, 0}, {d * 0.42f, d * 0.42f},
                                    eng::Color::Hex(0xFFF1B8), eng::Sprite::Star(4, 0.45f));
  mark->raycastTarget = false;
  return coin;
}

// The outline is given in fractions of the box around its centre, with a flat top at 0.5 and the
// tip at -0.5. The box is 86 % as high as it is wide, 100 x 86 for d = 100.
eng::Image* Gem(eng::Transform* parent, const std::string& name, eng::Vec2 pos, float d) {
  auto* gem = eng::Ui::CreateImage(name, parent, pos, {d, d * 0.86f}, eng::Color::Hex(0x4CC9F0),
                                   eng::Sprite::FreePolygon({{-0.5f, 0.2f}, {-0.25f, 0.5f}, {0.25f, 0.5f},
                                                             {0.5f, 0.2f}, {0, -0.5f}}));
  gem->raycastTarget = false;
  auto* shine = eng::Ui::CreateImage("shine", &gem->transform(), {-d * 0.12f, d * 0.12f}, {d * 0.3f, d * 0.2f},
                                     eng::Color(1, 1, 1, 0.6f), eng::Ui::RoundedSprite(0.5f));
  shine->raycastTarget = false;
  return gem;
}

// One day cell, size w x h.
DailySignItem* BuildCell(eng::Transform* parent, int day, eng::Vec2 pos, eng::Vec2 size) {
  auto* cellRt = eng::Ui::CreateElement("day" + std::to_string(day), parent, pos, size);
  // Children are made back to front, and that order is the drawing order: the grey sheet comes
  // after the prize and count so that it dims them, and the taken mark comes after the sheet. Each
  // cell gets all three kinds of prize picture; DailySignItem::Show later leaves one of them on.
  auto* cell = cellRt->gameObject().AddComponent<DailySignItem>();
  eng::Transform* t = &cellRt->transform();
  // the focus glow sits behind the cell
  eng::Image* focus = Card(t, "focus", {0, 0}, size + eng::Vec2{26, 26}, eng::Color::Hex(0xFF6B35, 0.9f), 0.18f);
  focus->raycastTarget = false;
  focus->gameObject().AddComponent<Pulse>();
  cell->focusObj = &focus->gameObject();
  eng::Image* frame = Card(t, "frame", {0, 0}, size, kOpen, 0.14f);
  frame->raycastTarget = false;
  cell->frameImage = frame;
  // Positions count from the cell's centre: in a cell 290 high the day plate sits at 115, 30 units
  // below the top edge.
  eng::Image* dayImg = Card(t, "day", {0, size.y / 2 - 30}, {size.x - 30, 46}, kOrange, 0.5f);
  dayImg->raycastTarget = false;
  cell->dayImage = dayImg;
  eng::Text* dayText = Label(&dayImg->transform(), "Text", {0, 0}, {size.x - 30, 46}, core::text::Format("sign.day", {"1"}), 30, eng::Color::White());
  dayText->outlineWidth = 2;
  dayText->outlineColor = eng::Color(0, 0, 0, 0.25f);
  cell->dayText = dayText;
  const eng::Vec2 iconAt{0, 4};
  cell->goldIconObj = &Coin(t, "goldIcon", iconAt, 96)->gameObject();
  cell->gemIconObj = &Gem(t, "gemIcon", iconAt, 100)->gameObject();
  cell->bugSkeleton = ui::rewardsui::CreateBugFigure("bug", t, iconAt, 110);
  eng::Text* num = Label(t, "num", {0, -size.y / 2 + 36}, {size.x, 50}, "x0", 38, kInk);
  cell->rewardNumText = num;
  eng::Image* grey = Card(t, "grey", {0, 0}, size, eng::Color(0.35f, 0.38f, 0.42f, 0.35f), 0.14f);
  grey->raycastTarget = false;
  cell->greyObj = &grey->gameObject();
  eng::Image* right = eng::Ui::CreateImage("right", t, {0, 4}, {96, 96}, kGreen, eng::Sprite::Circle());
  right->raycastTarget = false;
  Label(&right->transform(), "Text", {0, 2}, {96, 96}, "✓", 64, eng::Color::White());
  cell->rightObj = &right->gameObject();
  eng::Text* token = Label(t, "token", {0, -size.y / 2 + 36}, {size.x, 50}, core::text::Get("common.taken"), 32, eng::Color::Hex(0x2A7F62));
  cell->tokenTitleObj = &token->gameObject();
  return cell;
}

void BuildDailySign(eng::GameObject& root) {
  FullScreen(root);
  auto* c = root.AddComponent<DailySignController>();
  eng::Transform* t = &root.transform();
  c->bgBtn = Shade(t, kShade);

  eng::Image* frame = Card(t, "frame", {0, 20}, {960, 1180}, kCream, 0.08f);
  // The card must keep catching taps for this to work, which is why raycastTarget is not switched
  // off as it is on the decorations.
  frame->gameObject().AddComponent<eng::Button>()->pressedScale = 1;  // a press on the calendar is not a close
  c->frameObj = &frame->gameObject();
  eng::Transform* f = &frame->transform();
  auto* head = Card(f, "head", {0, 540}, {620, 120}, kOrange, 0.5f);
  head->raycastTarget = false;
  eng::Text* title = Label(&head->transform(), "Text", {0, 4}, {620, 120}, core::text::Get("sign.title"), 66, eng::Color::White());
  title->outlineWidth = 5;
  title->outlineColor = eng::Color(0, 0, 0, 0.25f);
  Label(f, "sub", {0, 440}, {880, 60}, core::text::Get("sign.sub"), 34, kGrey);
  c->closeBtn = Btn(f, "close", {430, 560}, {96, 96}, "X", kRed, 50);
  BackKey::Attach(root, c->closeBtn.get());  // Esc closes the calendar as its X does

  auto* days = eng::Ui::CreateElement("days", f, {0, 60}, {880, 760});
  const eng::Vec2 cell{200, 290};
  // Days 1 to 4 fill the upper row at x = -330, -110, 110 and 330; days 5 and 6 take the first two
  // columns of the lower row. Day 7 is 420 wide and centred at 220, so it spans 10 to 430, exactly
  // the third and fourth columns.
  for (int d = 1; d <= 7; ++d) {
    eng::Vec2 pos;
    eng::Vec2 size = cell;
    if (d <= 4) {
      pos = {-330.f + 220.f * float(d - 1), 170};
    } else if (d <= 6) {
      pos = {-330.f + 220.f * float(d - 5), -160};
    } else {
      size = {420, 290};
      pos = {220, -160};
    }
    // Pushed in day order, because Draw pairs index i with row i and treats it as day i + 1.
    c->dailySignItems.push_back(BuildCell(&days->transform(), d, pos, size));
  }

  c->take1Btn = Btn(f, "take1", {-230, -440}, {380, 140}, core::text::Get("common.take"), kGreen, 56);
  c->take3Btn = Btn(f, "take3", {230, -440}, {380, 140}, core::text::Get("sign.take_triple"), kOrange, 56);
  auto* play = eng::Ui::CreateImage("video", &c->take3Btn->transform(), {-150, 0}, {54, 54}, eng::Color::White(),
                                    eng::Sprite::Polygon(3));
  play->raycastTarget = false;
  // The triangle is given a quarter turn to serve as a play mark.
  play->transform().SetLocalRotation(-90);
  eng::Text* tips = Label(f, "useUpTips", {0, -440}, {880, 140}, core::text::Get("sign.used_up"), 46, kGrey);
  c->useUpTipsObj = &tips->gameObject();
}

}  // namespace

DailySignButton* ui::rewardsui::BuildDailySignButton(eng::Transform* parent, eng::Vec2 pos) {
  eng::Button* b = Btn(parent, "signButton", pos, {130, 90}, core::text::Get("main.button_sign"), kOrange, 40);
  auto* dot = eng::Ui::CreateImage("dot", &b->transform(), {56, 36}, {34, 34}, kRed, eng::Sprite::Circle());
  dot->raycastTarget = false;
  // DailySignButton::Awake hooks up the button and hides the dot, so both fields have to be
  // assigned before it runs.
  auto* sign = b->gameObject().AddComponent<DailySignButton>();
  sign->button = b;
  sign->dot = &dot->gameObject();
  return sign;
}

namespace {

void BuildSignedReward(eng::GameObject& root) {
  FullScreen(root);
  auto* c = root.AddComponent<DailySignRewardController>();
  eng::Transform* t = &root.transform();
  // Darker than kShade (alpha 0.72 against 0.62), as this panel can lie over the calendar.
  c->bgBtn = Shade(t, eng::Color(0.05f, 0.07f, 0.1f, 0.72f));
  BackKey::Attach(root, c->bgBtn.get());  // Esc closes it as a tap anywhere does
  auto* frame = eng::Ui::CreateElement("frame", t, {0, 60}, {820, 900});
  eng::Transform* f = &frame->transform();
  // the rays behind the prize
  auto* glow = eng::Ui::CreateImage("glow", f, {0, 40}, {760, 760}, eng::Color::Hex(0xFFD166, 0.45f), eng::Sprite::Glow());
  // The glow, plate and title let taps through to the sheet behind them, whose button closes the
  // panel.
  glow->raycastTarget = false;
  auto* plate = Card(f, "plate", {0, -20}, {720, 640}, kCream, 0.1f);
  plate->raycastTarget = false;
  auto* title = Card(f, "title", {0, 300}, {640, 130}, kRed, 0.5f);
  title->raycastTarget = false;
  // Start plays the ribbon effect on this object, so it has to be set by then.
  c->titleObj = &title->gameObject();
  eng::Text* tt = Label(&title->transform(), "Text", {0, 4}, {640, 130}, core::text::Get("sign.congrats"), 70, eng::Color::White());
  tt->outlineWidth = 5;
  tt->outlineColor = eng::Color(0, 0, 0, 0.25f);
  auto* content = eng::Ui::CreateElement("content", f, {0, 40}, {700, 500});
  eng::Transform* ct = &content->transform();
  // All three prize pictures are built in the same area, and Init leaves on the one that matches
  // the prize type.
  c->goldIconObj = &Coin(ct, "goldIcon", {0, 70}, 200)->gameObject();
  c->gemIconObj = &Gem(ct, "gemIcon", {0, 70}, 210)->gameObject();
  c->bugSkeleton = ui::rewardsui::CreateBugFigure("bug", ct, {0, 100}, 200);
  c->numText = Label(ct, "num", {0, -86}, {600, 90}, "0", 80, kOrange);
  c->numText->outlineWidth = 4;
  c->numText->outlineColor = eng::Color(0, 0, 0, 0.2f);
  // The name and description set here are only starting texts; Init replaces them once it has
  // found the day's row.
  c->nameText = Label(ct, "name", {0, -180}, {640, 70}, core::text::Get("sign.gold_name"), 50, kInk);
  // the description under the name, down to the plate's foot
  c->detailText = Label(ct, "detail", {0, -285}, {620, 150}, core::text::Get(DailySignRewardController::GoldDetail), kDetailSize, kGrey);
  Label(t, "hint", {0, -560}, {900, 70}, core::text::Get("common.tap_to_close"), 40, eng::Color(1, 1, 1, 0.85f));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
void ui::rewardsui::RegisterTemplates() {
  eng::Templates::Register(kDailySignTemplate, BuildDailySign);
  eng::Templates::Register(kSignedRewardTemplate, BuildSignedReward);
  // Lets the rewards code show a banner through a hook instead of calling BannerTips itself. It is
  // set before Install, so it is already in place when that runs.
  rewards::showTip = [](const std::string& text) { BannerTips::Show(text); };
  rewards::Install();
}
