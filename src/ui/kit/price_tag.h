// What a price button shows and does when the player cannot pay it.
//
// Every button that pays (the draw, a card, a merge, a queue place, a skill upgrade, the endless
// boards, the gold revive) carries a PriceTag: while the purse it pays from holds less than its
// price, the price reads in red and the button is dimmed (it still takes taps). A tap then goes
// through `ui::price::RefuseShort`, which says why in the banner and pays nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace ui::price {

// The purses a price is paid from: the main game's gold and diamonds ("新金币", "新钻石") and the
// endless mode's ("金币", "钻石").
enum class Purse { Gold, Diamonds, EndlessGold, EndlessDiamonds };

// What the purse holds now.
int64_t Balance(Purse purse);
// Whether the purse pays the price (a price of 0 or less costs nothing).
bool CanAfford(Purse purse, int64_t price);
// Why the price cannot be paid, in the player's language ("金币不足" / "Insufficient gold").
std::string ShortText(Purse purse);
// When the purse cannot pay the price: says why in the banner and returns true (the caller pays
// nothing). Returns false when it can.
bool RefuseShort(Purse purse, int64_t price);

// How an unaffordable price button looks.
inline constexpr float kDimAlpha = 0.5f;
inline const eng::Color kShortColor = eng::Color::Hex(0xFF3B4E);

}  // namespace ui::price

// The look of a price button against its purse, kept every frame.
class PriceTag : public eng::Component {
 public:
  eng::Ref<eng::Text> priceText;  // drawn in red, undimmed, while the price cannot be paid
  ui::price::Purse purse = ui::price::Purse::Gold;

  // Attaches a tag to the object a price button dims (the button itself, or a card).
  static PriceTag* Attach(eng::GameObject& dimmed, eng::Text* priceText, ui::price::Purse purse);

  // The price now asked; nothing (a level at its top, a companion owned, a free card) never dims.
  void SetPrice(std::optional<int64_t> price);
  std::optional<int64_t> price() const { return price_; }
  // A tap on the button: when its purse cannot pay its price, says why in the banner and
  // returns true (the tap pays nothing).
  bool RefuseTap() const { return price_ && ui::price::RefuseShort(purse, *price_); }
  // Whether the button now shows that its price cannot be paid.
  bool showsShort() const { return short_; }

  void Awake() override;
  void LateUpdate() override;
  // Applies the look at once (it is also kept every frame).
  void Refresh();

 private:
  std::optional<int64_t> price_;
  bool short_ = false;
  bool colourKept_ = false;
  eng::Color priceColour_ = eng::Color::White();  // the price's own colour while it can be paid
  eng::Ref<eng::CanvasGroup> fade_, priceFade_;
};
