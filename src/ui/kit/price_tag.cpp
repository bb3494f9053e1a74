/*
 * Compares a price with the purse it is paid from and shows the result on the button.
 * PriceTag::Refresh asks CanAfford, which reads the balance afresh, then fades the button and
 * colours the price; running in every LateUpdate, it picks up balances changed elsewhere without
 * being told. RefuseShort applies the same CanAfford test to a tap, so the look and the refusal
 * follow one rule.
 */
#include "ui/kit/price_tag.h"

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/storage.h"
#include "framework/notice.h"

namespace ui::price {

int64_t Balance(Purse purse) {
  switch (purse) {
    case Purse::Gold: return SnakeInfoManager::Instance().GoldNum();
    case Purse::Diamonds: return SnakeInfoManager::Instance().GemNum();
    case Purse::EndlessGold: return eng::Prefs::GetInt("金币");
    case Purse::EndlessDiamonds: return eng::Prefs::GetInt("钻石");
  }
  return 0;
}

bool CanAfford(Purse purse, int64_t price) { return price <= 0 || Balance(purse) >= price; }

std::string ShortText(Purse purse) {
  const bool gems = purse == Purse::Diamonds || purse == Purse::EndlessDiamonds;
  return core::text::Get(gems ? "notice.no_diamonds" : "notice.no_gold");
}

bool RefuseShort(Purse purse, int64_t price) {
  if (CanAfford(purse, price)) return false;
  framework::notice::Show(ShortText(purse));  // the banner
  return true;
}

}  // namespace ui::price

PriceTag* PriceTag::Attach(eng::GameObject& dimmed, eng::Text* priceText, ui::price::Purse purse) {
  // A tag already on the object is reused, so attaching again rebinds it instead of stacking a
  // second one.
  PriceTag* tag = dimmed.GetComponent<PriceTag>();
  if (!tag) tag = dimmed.AddComponent<PriceTag>();
  tag->priceText = priceText;
  tag->purse = purse;
  tag->Refresh();
  return tag;
}

void PriceTag::Awake() { Refresh(); }

void PriceTag::SetPrice(std::optional<int64_t> price) {
  // Zero and negative prices are stored as no price, so RefuseTap lets them through.
  price_ = price && *price > 0 ? price : std::nullopt;
  Refresh();
}

void PriceTag::LateUpdate() { Refresh(); }

void PriceTag::Refresh() {
  const bool isShort = price_ && !ui::price::CanAfford(purse, *price_);
  if (isShort && !fade_) {
    fade_ = gameObject().GetComponent<eng::CanvasGroup>();
    if (!fade_) fade_ = gameObject().AddComponent<eng::CanvasGroup>();
  }
  if (fade_) fade_->alpha = isShort ? ui::price::kDimAlpha : 1.f;
  eng::Text* text = priceText.get();
  if (!text) {
    short_ = isShort;
    return;
  }
  // the price itself keeps its full strength on the dimmed button (a fade of the screen around
  // it still fades it)
  const bool inside = text->transform().IsChildOf(&transform());
  if (isShort && inside && !priceFade_) priceFade_ = text->gameObject().AddComponent<eng::CanvasGroup>();
  // The two alphas multiply: 1 / 0.5 = 2 on the price cancels the 0.5 of the button around it.
  if (priceFade_) priceFade_->alpha = isShort ? 1.f / ui::price::kDimAlpha : 1.f;
  // The colour is saved only on the change to short; saving it on each refresh would keep the red
  // as the price's own colour.
  if (isShort != short_) {
    if (isShort) {
      priceColour_ = text->color;
      colourKept_ = true;
      text->color = ui::price::kShortColor;
    } else if (colourKept_) {
      text->color = priceColour_;
    }
  }
  short_ = isShort;
}
