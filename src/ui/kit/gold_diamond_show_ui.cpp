#include "ui/kit/gold_diamond_show_ui.h"

#include "framework/stored_value.h"

#include <algorithm>
#include <string>

#include "core/texts.h"
#include "engine/runtime.h"
#include "progression/money_controller.h"
#include "ui/kit/flat_look.h"

using namespace eng;

void GoldDiamondShowUI::Start() {
  if (_me && _me.get() != this) {
    Destroy(this);
    return;
  }
  _me = this;
  ShowMoneyLIKE();
}

void GoldDiamondShowUI::OnDestroy() {
  if (_me.get() == this) _me.reset();
}

void GoldDiamondShowUI::Write(bool gold, int value) {
  (gold ? shownGold_ : shownDiamonds_) = value;
  const Ref<Text>& text = gold ? mygold : mydiamond;
  if (text) text->text = std::to_string(value);
}

void GoldDiamondShowUI::ShowMoneyLIKE() {
  Write(true, MoneyController::AllGold());
  Write(false, MoneyController::AllDiamonds());
}

void GoldDiamondShowUI::ShowFightGold(int gold) {
  StopCoroutine(goldRoll_);
  shownGold_ = gold;
  if (mygold) mygold->text = core::text::Format("hud.run_gold", {std::to_string(gold)});
}

void GoldDiamondShowUI::ShowBalancesBefore(int gold, int diamonds) {
  StopCoroutine(goldRoll_);
  StopCoroutine(diamRoll_);
  Write(true, std::max(0, MoneyController::AllGold() - std::max(0, gold)));
  Write(false, std::max(0, MoneyController::AllDiamonds() - std::max(0, diamonds)));
}

void GoldDiamondShowUI::Pulse(RectTransform* icon) {
  if (!icon) return;
  Tweens::Kill(&icon->transform().gameObject(), true);
  DOPunchScale(icon->transform(), {0.35f, 0.35f}, 0.35f).SetUpdate(true);
}

void GoldDiamondShowUI::GunGold() {
  Pulse(goldAnim.get());
  StopCoroutine(goldRoll_);  // a new payout takes over the counter from where it stands
  goldRoll_ = StartCoroutine(Roll(true));
}

void GoldDiamondShowUI::GunDiam() {
  Pulse(diamAnim.get());
  StopCoroutine(diamRoll_);
  diamRoll_ = StartCoroutine(Roll(false));
}

Routine GoldDiamondShowUI::Roll(bool gold) {
  auto balance = [gold] { return gold ? MoneyController::AllGold() : MoneyController::AllDiamonds(); };
  // in 64 bits: the gap between a full purse and a negative shown value does not fit in 32
  const int64_t step = (int64_t(balance()) - (gold ? shownGold_ : shownDiamonds_)) / kRollSteps;
  // the steps keep to the clock: a slow frame takes every step it covers, so the roll lasts
  // the same at any frame rate
  StepClock clock(kRollStepSeconds);
  for (int i = 0; i < kRollSteps;) {
    for (int n = co_await clock.Next(); n > 0 && i < kRollSteps; --n, ++i) {
      const int shown = gold ? shownGold_ : shownDiamonds_;
      Write(gold, balance() < shown ? balance() : framework::stored::SaturatedAdd(shown, step));
    }
  }
  // the last step stands for one more tick before the exact balance, so it is seen
  co_await clock.Next();
  Write(gold, balance());
}

namespace ui::hud {
namespace {
Text* CurrencyPill(Transform* parent, const std::string& name, Vec2 pos, bool gold, RectTransform** icon) {
  Image* pill = Ui::CreateImage(name, parent, pos, {400, 104}, look::kPill, look::Rounded(0.5f));
  pill->raycastTarget = false;
  *icon = gold ? look::CoinIcon("Image", &pill->transform(), {-150, 0}, 112)
               : look::DiamondIcon("Image", &pill->transform(), {-150, 0}, 112);
  Text* t = look::Label("Text", &pill->transform(), {15, 0}, {210, 90}, "0", 52, Color::White(),
                        TextAnchor::MiddleLeft);
  t->outlineWidth = 2;
  t->outlineColor = Color(0, 0, 0, 0.5f);
  // no "+" plate: the bar has nothing to sell from here, and a plate that does nothing
  // looks like a broken button
  return t;
}
}  // namespace

void BuildGoldDiamonds(GameObject& root) {
  // a strip along the top of the main canvas
  LayoutRoot(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 130});
  auto* ui = root.AddComponent<GoldDiamondShowUI>();
  RectTransform* coin = nullptr;
  RectTransform* gem = nullptr;
  ui->mygold = CurrencyPill(&root.transform(), "Gold-Image", {-230, 0}, true, &coin);
  ui->mydiamond = CurrencyPill(&root.transform(), "Diamonds-Image", {230, 0}, false, &gem);
  ui->goldAnim = coin;
  ui->diamAnim = gem;
}
}  // namespace ui::hud
