/*
 * Shows two timed gifts one after the other, gold and then a companion, and lets the player take
 * each when its countdown ends. The stored stage drives the panel: ShowStage turns it into visible
 * cards and starts the matching countdown, the countdown moves the stage on when its minutes run
 * out, and a successful take leads after a second to the next card or to none. Stage and minutes
 * live in Prefs through rewards::giftclock, so a hidden panel can resume from them.
 */
#include "ui/endless/new_gift.h"

#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "progression/player_profile.h"
#include "rewards/new_gift_clock.h"
#include "ui/endless/endless_ui.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/no_coin.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

// Wires the four buttons after the duplicate check, so a second panel adds no listeners. The
// buttons must already be set by the template.
void NewGift::Awake() {
  if (_newGift && _newGift.get() != this) {
    eng::Destroy(this);
    return;
  }
  _newGift = this;
  // Reuses the existing notice, and creates one from its template only when there is none. Nothing
  // is shown if that creation fails.
  auto noTime = [] {
    NoCoin* n = NoCoin::_noCoin.get();
    if (!n)
      if (eng::GameObject* g = eng::Instantiate(NoCoin::kTemplate)) n = g->GetComponent<NoCoin>();
    if (n) n->ShowMeNoTime();
  };
  if (getGoldbutton) getGoldbutton->onClick.AddListener([this] { TakeGold(); });
  if (getHeroTbutton) getHeroTbutton->onClick.AddListener([this] { TakeHero(); });
  if (notime01) notime01->onClick.AddListener(noTime);
  if (notime02) notime02->onClick.AddListener(noTime);
}

void NewGift::OnDestroy() {
  if (_newGift.get() == this) _newGift.reset();
}

// The Show overloads and ShowText ignore an empty reference, so callers can pass optional elements
// unchecked. The button and text forms switch the whole object, not just the component.
void NewGift::Show(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void NewGift::Show(const eng::Ref<eng::Button>& b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
void NewGift::ShowText(const eng::Ref<eng::Text>& t, bool on) {
  if (t) t->gameObject().SetActive(on);
}

void NewGift::Start() {
  // The order matters here: defaults are written before ShowStage reads the stage, and the streak
  // housekeeping runs before the streak is read into signNum.
  rewards::giftclock::WriteDefaults();
  ShowStage(true);
  today = PlayerProfile::Now();
  rewards::giftclock::StreakHousekeeping(today);
  signNum = eng::Prefs::GetInt(rewards::giftclock::kStreak);
  // Set last, so that an OnEnable coming before Start does nothing. Otherwise it could show a
  // stage before the defaults exist.
  started_ = true;
}

void NewGift::OnEnable() {
  // the countdown runs while the panel runs: shown again, it goes on from the stored minutes
  if (started_) ShowStage(false);
}

// Stages 0 and 2 count down to gold and companion, 1 and 3 have that gift ready to take, and any
// other value hides both cards. The time spent away is passed on only for the first showing, so
// that reopening the panel does not subtract it again.
void NewGift::ShowStage(bool first) {
  // Ends a countdown left from an earlier showing. Two running together would each step the same
  // stored minutes and make the time run double.
  StopAllCoroutines();
  const double offline = first ? PlayerProfile::offineTime : 0;
  switch (rewards::giftclock::Stage()) {
    case 0:
      Show(linGold, true);
      ShowText(mytimeText, true);
      Show(linHeroT, false);
      Show(getGoldbutton, false);
      rewards::giftclock::TakeOffline(rewards::giftclock::kGoldMinutes, offline);
      StartCoroutine(GoldCountdown());
      break;
    case 1:
      Show(linHeroT, false);
      Show(getGoldbutton, true);
      ShowText(mytimeText, false);
      break;
    case 2:
      Show(linGold, false);
      Show(linHeroT, true);
      Show(getHeroTbutton, false);
      rewards::giftclock::TakeOffline(rewards::giftclock::kHeroMinutes, offline);
      StartCoroutine(HeroCountdown());
      break;
    case 3:
      Show(linGold, false);
      Show(linHeroT, true);
      Show(getHeroTbutton, true);
      ShowText(mytimeHeroText, false);
      break;
    default:
      Show(linGold, false);
      Show(linHeroT, false);
      break;
  }
  // the "not yet" buttons stand where the take buttons are until they show
  Show(notime01, getGoldbutton && !getGoldbutton->gameObject().activeSelf());
  Show(notime02, getHeroTbutton && !getHeroTbutton->gameObject().activeSelf());
  // Filled after the time away has been taken off, so the first text already shows the reduced
  // time.
  if (mytimeText) mytimeText->text = rewards::giftclock::GoldTimeText(eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes));
  if (mytimeHeroText) mytimeHeroText->text = rewards::giftclock::HeroTimeText(eng::Prefs::GetFloat(rewards::giftclock::kHeroMinutes));
}

// One turn lasts a second, split into two waits of 0.5 s: the first ends in a step of the stored
// minutes and a new text, the second in a check of whether they have run out.
eng::Routine NewGift::GoldCountdown() {
  for (;;) {
    co_await eng::WaitForSeconds(0.5f);
    const float m = rewards::giftclock::Step(rewards::giftclock::kGoldMinutes);
    if (m <= 0) {
      Show(getGoldbutton, true);
      Show(notime01, false);
    }
    if (mytimeText) mytimeText->text = rewards::giftclock::GoldTimeText(m);
    co_await eng::WaitForSeconds(0.5f);
    // Reads the stored value again instead of trusting m, so a change made to it during the wait
    // counts.
    if (eng::Prefs::GetFloat(rewards::giftclock::kGoldMinutes) > 0) continue;
    eng::Prefs::SetInt(rewards::giftclock::kStage, 1);
    Show(getGoldbutton, true);
    Show(notime01, false);
    ShowText(mytimeText, false);
    co_return;
  }
}

// Works like GoldCountdown on the companion's minutes, but finishes by storing stage 3.
eng::Routine NewGift::HeroCountdown() {
  for (;;) {
    co_await eng::WaitForSeconds(0.5f);
    const float m = rewards::giftclock::Step(rewards::giftclock::kHeroMinutes);
    if (m <= 0) {
      Show(getHeroTbutton, true);
      Show(notime02, false);
    }
    if (mytimeHeroText) mytimeHeroText->text = rewards::giftclock::HeroTimeText(m);
    co_await eng::WaitForSeconds(0.5f);
    if (eng::Prefs::GetFloat(rewards::giftclock::kHeroMinutes) > 0) continue;
    eng::Prefs::SetInt(rewards::giftclock::kStage, 3);
    Show(getHeroTbutton, true);
    Show(notime02, false);
    ShowText(mytimeHeroText, false);
    co_return;
  }
}

// The giftclock call decides whether the gift is given; on a refusal nothing on screen changes.
// Afterwards the start screen, if there is one, has to be told to read the new balance.
void NewGift::TakeGold() {
  if (!rewards::giftclock::TakeGold()) return;  // once, and only when ready
  if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->ShowCoinVitalityTxtvitality();
  Show(getGoldbutton, false);
  Show(goldTakenAnim, true);
  StartCoroutine(AfterGold());
}

// Leaves the burst a second to be seen. The burst is a child of the gold card, so hiding the card
// removes it too. The companion countdown then starts directly, without passing through ShowStage.
eng::Routine NewGift::AfterGold() {
  co_await eng::WaitForSeconds(1);
  Show(linGold, false);
  Show(linHeroT, true);
  Show(getHeroTbutton, false);
  Show(notime02, true);
  ShowText(mytimeHeroText, true);
  StartCoroutine(HeroCountdown());
}

void NewGift::TakeHero() {
  if (!rewards::giftclock::TakeHero()) return;
  // Puts the start screen's tabs back to their unchosen state, closing any open board.
  if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->buttonAll();
  Show(getHeroTbutton, false);
  Show(heroTakenAnim, true);
  StartCoroutine(AfterHero());
}

// Ends with both cards hidden, the same picture ShowStage gives for a stage beyond 3.
eng::Routine NewGift::AfterHero() {
  co_await eng::WaitForSeconds(1);
  Show(linGold, false);
  Show(linHeroT, false);
}

// Adds an entry to the streak for the day recorded in Start, which must have run first. The text
// shows three coins per streak entry, so a signNum of 4 reads 12.
void NewGift::OnBtnGetRewordClick() {
  signNum = rewards::giftclock::AddStreakEntry(today);
  signData = today;
  if (text_Getcoin && text_Getcoin->transform().childCount() > 0) {
    eng::Transform* first = text_Getcoin->transform().GetChild(0);
    if (auto* t = first->gameObject().GetComponent<eng::Text>()) t->text = core::text::Format("gift.streak_coins", {std::to_string(3 * signNum)});
    first->SetLocalScale(1);
  }
  if (text_Getcoin) text_Getcoin->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// template
// ---------------------------------------------------------------------------------------------
namespace ui::newgift {
namespace {
// One gift: its picture, name, countdown, take button, "not yet" button and taken burst.
eng::GameObject* Gift(eng::Transform* parent, const char* name, const std::string& title, bool gold, eng::Ref<eng::Text>& time,
                      eng::Ref<eng::Button>& take, eng::Ref<eng::Button>& notYet, eng::Ref<eng::GameObject>& burst) {
  eng::Image* card = Card(parent, name, {0, -20}, {860, 300}, eng::Color::Hex(0xFDF2DA), 0.2f);
  eng::Transform* c = &card->transform();
  if (gold) {
    ui::hud::look::CoinIcon("icon", c, {-300, 10}, 170);
  } else {
    eng::Image* bug = eng::Ui::CreateImage("icon", c, {-300, 10}, {170, 170}, eng::Color::Hex(0xFC2500),
                                           eng::Sprite::Circle().WithOutline(0.06f, eng::Color::White()));
    for (float x : {-30.f, 30.f}) {
      eng::Image* eye = eng::Ui::CreateImage("eye", &bug->transform(), {x, 25}, {44, 44}, eng::Color::White(), eng::Sprite::Circle());
      eng::Ui::CreateImage("pupil", &eye->transform(), {0, -4}, {20, 20}, kInk, eng::Sprite::Circle());
    }
  }
  Label(c, "title", {60, 80}, {520, 70}, title, 50, kInk);
  time = Label(c, "time", {60, 10}, {520, 70}, "", 56, kOrange);
  take = Btn(c, "take", {60, -85}, {360, 110}, core::text::Get("common.take"), kGreen, 50);
  // Stands exactly where the take button does, so only one of the two should be active at a time;
  // ShowStage and the countdowns see to that.
  notYet = Btn(c, "notime", {60, -85}, {360, 110}, core::text::Get("gift.not_time"), kGrey, 46);
  eng::Image* fx = eng::Ui::CreateImage("taken", c, {-300, 10}, {300, 300}, kGold.WithAlpha(0.85f), ui::hud::look::Star());
  fx->raycastTarget = false;
  fx->gameObject().SetActive(false);
  burst = &fx->gameObject();
  return &card->gameObject();
}
}  // namespace

void RegisterTemplate() {
  eng::Templates::Register(kTemplate, [](eng::GameObject& root) {
    auto* rt = root.AddComponent<eng::RectTransform>();
    rt->Stretch();
    auto* g = root.AddComponent<NewGift>();
    eng::Transform* t = &root.transform();
    Label(t, "hint", {0, 150}, {860, 60}, core::text::Get("gift.hint"), 36, kGrey);
    g->linGold = Gift(t, "linGold", core::text::Format("gift.gold", {std::to_string(rewards::giftclock::kGoldGift)}), true, g->mytimeText, g->getGoldbutton, g->notime01, g->goldTakenAnim);
    g->linHeroT = Gift(t, "linHeroT", core::text::Get("gift.red_companion"), false, g->mytimeHeroText, g->getHeroTbutton, g->notime02,
                       g->heroTakenAnim);
    eng::Image* streak = eng::Ui::CreateImage("text_Getcoin", t, {0, -220}, {600, 70}, eng::Color(0, 0, 0, 0));
    // Must stay the first child of text_Getcoin, because OnBtnGetRewordClick finds it as child 0.
    Label(&streak->transform(), "Text", {}, {600, 70}, "", 40, kInk);
    streak->gameObject().SetActive(false);
    g->text_Getcoin = &streak->gameObject();
  });
}
}  // namespace ui::newgift
