/*
 * Shows the gold or diamond balance as a number and keeps it current through messages. OnEnable
 * registers OnUpdate and OnDisable removes it, while Start shows the stored balance. OnUpdate
 * either appends a count to the bar's sequence or stops the sequence and writes the number
 * directly. The base class reaches the label, button, sequence and last value through virtual
 * accessors, so these live in the subclasses. The two build functions add the bar first and then
 * fill its references.
 */
#include "ui/kit/currency_bars.h"

#include <cmath>
#include <string>

#include "progression/money_controller.h"
#include "ui/kit/flat_look.h"

using namespace eng;
using framework::ECustomMessageType;

namespace ui::hud {

int CurrencyBar::Balance() const {
  // the collection store's balances are the main balances
  return diamonds_ ? MoneyController::AllDiamonds() : MoneyController::AllGold();
}

void CurrencyBar::Show(int value) {
  shown_ = value;
  if (Text* t = NumText()) t->text = std::to_string(value);
}

void CurrencyBar::NewSequence() {
  // The old sequence is killed first, or a count still running would go on writing its numbers
  // over the new one's.
  Seq().Kill();
  Seq() = eng::NewSequence();
  Seq().SetAutoKill(false).SetLink(gameObject());
}

void CurrencyBar::Start() {
  NewSequence();
  if (Button* b = Btn()) b->onClick.AddListener([] {});  // the bar's button does nothing yet
  Old() = Balance();
  Show(Old());
}

void CurrencyBar::OnEnable() {
  AddMessageHandler(diamonds_ ? ECustomMessageType::UPDATE_DIAMOND : ECustomMessageType::UPDATE_GOLD,
                    framework::DelegateCustomMessage(this, &CurrencyBar::OnUpdate));
}

void CurrencyBar::OnDisable() {
  RemoveMessageHandler(diamonds_ ? ECustomMessageType::UPDATE_DIAMOND : ECustomMessageType::UPDATE_GOLD);
}

void CurrencyBar::OnDestroy() { Seq().Kill(); }

void CurrencyBar::OnUpdate(const framework::MsgParams& params) {
  // The store's balance stands in when the message carries no value.
  int a = Balance();
  if (params.size() == 2) {
    a = framework::MsgParam<int>(params, 0, a);
    if (framework::MsgParam<bool>(params, 1, false)) {
      // a count still running goes on into this one; otherwise a fresh sequence plays it
      if (!Seq().IsPlaying()) NewSequence();
      Ref<CurrencyBar> self(this);
      // Rounding down means a count from 100 to 103 shows 102 at 102.9, and 103 when it ends.
      Seq().Append(DOVirtualFloat(float(Old()), float(a), kCountSeconds, [self](float v) {
        if (self) self->Show(int(std::floor(v)));
      }));
      Seq().Play();
      // Old takes the target at once, not when the count ends: a message for 180 arriving during
      // 100 to 150 is appended as 150 to 180.
      Old() = a;
      return;
    }
  } else if (params.size() == 1) {
    a = framework::MsgParam<int>(params, 0, a);
  }
  Old() = a;
  NewSequence();
  Show(a);
}

namespace {
template <class Bar>
void BuildBar(GameObject& root, bool diamonds, Ref<Text>& text, Ref<Button>& btn) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({380, 100});
  Image* pill = root.AddComponent<Image>();
  pill->color = look::kPill;
  pill->sprite = look::Rounded(0.5f);
  pill->raycastTarget = false;
  if (diamonds)
    look::DiamondIcon("Icon", &root.transform(), {-140, 0}, 104);
  else
    look::CoinIcon("Icon", &root.transform(), {-140, 0}, 104);
  Text* t = look::Label("NumText", &root.transform(), {10, 0}, {200, 88}, "0", 48, Color::White(), TextAnchor::MiddleLeft);
  t->outlineWidth = 2;
  t->outlineColor = Color(0, 0, 0, 0.5f);
  Button* b = Ui::CreateButton("AddButton", &root.transform(), {150, 0}, {68, 68}, "+", look::kGreen);
  // its action does nothing, so it is not shown: a screen that has something to sell behind it
  // shows it and binds it
  b->gameObject().SetActive(false);
  text = t;
  btn = b;
}
}  // namespace

void BuildGoldBar(GameObject& root) {
  auto* bar = root.AddComponent<GoldBar>();
  BuildBar<GoldBar>(root, false, bar->goldNumText, bar->goldBtn);
}
void BuildGemBar(GameObject& root) {
  auto* bar = root.AddComponent<GemBar>();
  BuildBar<GemBar>(root, true, bar->gemNumText, bar->gemBtn);
}

}  // namespace ui::hud
