// The look of the advert card ("Prefab/Ui/RewardedVideo"): backdrop, countdown ring, close
// button and a bright advert; the card's behaviour is framework::ads::AdvertOverlay (framework/).
#include <string>
#include <tuple>

#include "engine/render.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "framework/ad_mediation_service.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace framework::ads {

// Builds the whole card in code under `root`, then hands the parts that change or take a tap to
// AdvertOverlay. Positions are offsets from the parent's centre, so moving the bar or the card
// takes its contents along.
void BuildAdvertOverlay(GameObject& root) {
  using namespace ::ui::hud;
  root.AddComponent<RectTransform>();
  Canvas* canvas = root.AddComponent<Canvas>();
  canvas->sortingOrder = kAdvertSortingOrder;
  // the backdrop covers the whole screen and takes every tap meant for the game beneath
  Image* backdrop = Ui::CreateImage("Backdrop", &root.transform(), {}, {1080, 1920}, Color::Hex(0x101622, 0.94f));
  // The 1080 x 1920 size is only a starting value: stretching ties the backdrop to the root's
  // rectangle, so other screen shapes are covered too.
  backdrop->rectTransform().Stretch();

  // top bar: the advert tag, the countdown ring, the close button
  RectTransform* bar = Ui::CreateElement("TopBar", &root.transform(), {0, 850}, {1000, 140});
  Image* tag = Ui::CreateImage("AdTag", &bar->transform(), {-420, 0}, {150, 72}, Color(1, 1, 1, 0.16f),
                               look::Rounded(0.5f));
  // Decoration is taken out of hit testing here and below, so that the backdrop and the buttons
  // are what a tap finds.
  tag->raycastTarget = false;
  look::Label("Text", &tag->transform(), {0, 2}, {150, 72}, core::text::Get("advert.tag"), 40, Color::White());
  // Same place, size and ring sprite as the gold ring that follows, so this faint one shows as the
  // track wherever the gold is not filled. Change both together.
  Image* ringBack = Ui::CreateImage("CountdownBack", &bar->transform(), {300, 0}, {112, 112}, Color(1, 1, 1, 0.15f),
                                    Sprite::Ring(0.16f));
  ringBack->raycastTarget = false;
  Image* ring = Ui::CreateImage("CountdownRing", &bar->transform(), {300, 0}, {112, 112}, look::kGold, Sprite::Ring(0.16f));
  // A filled radial image can be drawn as a partial circle, which lets the countdown change the
  // arc without a new sprite.
  ring->type = Image::Type::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->raycastTarget = false;
  Text* number = look::Label("Countdown", &bar->transform(), {300, 2}, {112, 112}, "5", 54, Color::White());
  Button* close = look::CloseButton("CloseButton", &bar->transform(), {430, 0}, 92);

  // the advert itself: a bright card with a picture, a headline and a call to action
  Image* card = look::Panel("Card", &root.transform(), {0, 40}, {900, 1300}, Color::White(), 0.06f);
  // The card is 1300 high, so its contents must stay within y -650 to 650: the picture takes -130
  // to 570, the headline and body lie below it, and the button ends at -510.
  Transform* c = &card->transform();
  Image* sky = Ui::CreateImage("Picture", c, {0, 220}, {820, 700}, Color::Hex(0x7FD3FF), look::Rounded(0.06f));
  sky->raycastTarget = false;
  // The hills are larger than the picture and need this clipping: the first spans x -550 to 90,
  // while the picture's left edge is at -410.
  sky->gameObject().AddComponent<RectMask2D>();
  Transform* pic = &sky->transform();
  for (auto [pos, size, col] : {std::tuple{Vec2{-230, -330}, Vec2{640, 440}, Color::Hex(0x6CCB5F)},
                                std::tuple{Vec2{250, -360}, Vec2{720, 420}, Color::Hex(0x4CAF50)}}) {
    Image* hill = Ui::CreateImage("Hill", pic, pos, size, col, Sprite::Circle());
    hill->raycastTarget = false;
  }
  Image* sun = Ui::CreateImage("Sun", pic, {250, 200}, {170, 170}, Color::Hex(0xFFE066), Sprite::Circle());
  sun->raycastTarget = false;
  Image* glow = Ui::CreateImage("Glow", pic, {250, 200}, {320, 320}, Color(1, 0.95f, 0.6f, 0.5f), Sprite::Glow());
  glow->raycastTarget = false;
  // Created after the hills and the sun, the glow is moved to the front of the sibling list so
  // that it lies behind them.
  glow->transform().SetAsFirstSibling();
  Image* gift = Ui::CreateImage("Gift", pic, {-90, -60}, {260, 220}, Color::Hex(0xFF5C8A), look::Rounded(0.12f));
  gift->raycastTarget = false;
  Image* ribbonV = Ui::CreateImage("RibbonV", &gift->transform(), {}, {46, 220}, Color::Hex(0xFFD54F));
  ribbonV->raycastTarget = false;
  Image* ribbonH = Ui::CreateImage("RibbonH", &gift->transform(), {0, 30}, {260, 40}, Color::Hex(0xFFD54F));
  ribbonH->raycastTarget = false;
  // The bow spans y 99 to 169 over a gift whose top is at 110, so the two overlap by 11 and leave
  // no gap.
  Image* bow = Ui::CreateImage("Bow", &gift->transform(), {0, 134}, {130, 70}, Color::Hex(0xFFD54F), Sprite::Capsule());
  bow->raycastTarget = false;

  Text* head = look::Label("Headline", c, {0, -230}, {820, 90}, core::text::Get("advert.headline"), 64, look::kInk);
  head->outlineWidth = 0;
  look::Label("Body", c, {0, -320}, {820, 70}, core::text::Get("advert.body"), 40, look::kGrey);
  Button* more = Ui::CreateButton("MoreButton", c, {0, -450}, {440, 120}, core::text::Get("advert.more"), look::kGreen);
  // Belongs to the root, not the card. The card ends at y -610 and the hint begins at -720, so
  // they do not touch; it starts empty.
  Text* hint = look::Label("Hint", &root.transform(), {0, -760}, {1000, 80}, "", 42, Color(1, 1, 1, 0.85f));

  // The fields are filled only after AddComponent returns, so nothing that runs during that call
  // can rely on them.
  auto* o = root.AddComponent<AdvertOverlay>();
  o->countdownText = number;
  o->countdownRing = ring;
  o->hintText = hint;
  o->closeButton = close;
  o->cardButton = more;
}

}  // namespace framework::ads
