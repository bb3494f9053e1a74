// The lucky-draw screen's templates: the screen, the cards, the bag entry, the tips and panels,
// the birth and merge effect and the dealing sparkle.
#include <cmath>
#include <string>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "ui/kit/back_key.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_art.h"
#include "ui/collection/lucky_screen.h"
#include "ui/kit/currency_bars.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;
using eng::Color;
using eng::Vec2;

namespace {

// Returns the same text it was given, so it can wrap a Label call and the result can go straight
// into a controller's field. Small badges pass a width of 2 instead of 3.
eng::Text* Outlined(eng::Text* t, float w = 3) {
  t->outlineWidth = w;
  t->outlineColor = Color(0, 0, 0, 0.3f);
  return t;
}

// The 1080 x 1920 size is only a starting value; Stretch then makes the shade fill its parent. Its
// raycastTarget is left alone, unlike that of Coin, because callers put a Button on it that has to
// catch presses.
eng::Image* Shade(eng::Transform* parent, const std::string& name, float alpha) {
  eng::Image* s = eng::Ui::CreateImage(name, parent, {0, 0}, {1080, 1920}, Color(0.05f, 0.07f, 0.12f, alpha));
  s->rectTransform().Stretch();
  return s;
}

// A small coin or gem drawn flat.
eng::Image* Coin(eng::Transform* parent, const std::string& name, Vec2 pos, float d, bool gem = false) {
  eng::Sprite sp = gem ? eng::Sprite::FreePolygon({{0, 0.5f}, {0.45f, 0.1f}, {0, -0.5f}, {-0.45f, 0.1f}})
                       : eng::Sprite::Circle().WithOutline(0.12f, Color::Hex(0xE09A00));
  auto* img = eng::Ui::CreateImage(name, parent, pos, {d, d}, gem ? Color::Hex(0x4FC3F7) : kGold, sp);
  // Coins lie on top of buttons such as luckyStartBtn and goldBtn; as a raycast target the coin
  // would take the press meant for the button under it.
  img->raycastTarget = false;
  return img;
}

// A pulsing scale on an object (the birth and merge effect, the dealing sparkle).
struct Pulse : eng::Component {
  float t = 0;
  void Update() override {
    // Unscaled time keeps the pulse going while the game's time scale is zero.
    t += eng::Time::unscaledDeltaTime;
    // The scale swings between 0.94 and 1.06 and starts at exactly 1, since t starts at 0. One
    // full swing takes 2π / 5, about 1.26 seconds.
    transform().SetLocalScale(1.f + 0.06f * std::sin(t * 5));
  }
};

// ---------------------------------------------------------------------------------------------
// the screen
// ---------------------------------------------------------------------------------------------
eng::Transform* TopBar(eng::Transform* root) {
  auto* bar = Card(root, "topBar", {0, 880}, {1080, 160}, Color(1, 1, 1, 0.12f), 0.0f);
  // BuildScreen makes this bar after the close button, and the bar's area (x from -540 to 540, y
  // from 800 to 960) covers that button at {460, 880}. If the bar took presses, the screen could
  // not be closed by its ×.
  bar->raycastTarget = false;
  // the gold bar: "goldBar/gold" is the coin the stars fly to
  auto* gold = Card(root, "goldBar", {-300, 880}, {330, 84}, Color(0, 0, 0, 0.35f), 0.5f);
  Coin(&gold->transform(), "gold", {-135, 0}, 72);
  eng::Text* gt = Outlined(Label(&gold->transform(), "num", {25, 0}, {250, 84}, "0", 46, Color::White()));
  auto* gb = gold->gameObject().AddComponent<GoldBar>();
  gb->goldNumText = gt;
  auto* gem = Card(root, "gemBar", {80, 880}, {300, 84}, Color(0, 0, 0, 0.35f), 0.5f);
  Coin(&gem->transform(), "gem", {-120, 0}, 64, true);
  eng::Text* mt = Outlined(Label(&gem->transform(), "num", {25, 0}, {230, 84}, "0", 46, Color::White()));
  gem->gameObject().AddComponent<GemBar>()->gemNumText = mt;
  return &gold->transform();
}

// Gives one slot two looks side by side under the card: cardFrameLock for an empty slot and
// cardFrame for a dealt card. Both are left active here, so the choice between them is up to
// BugCard, which gets a reference to each. The Button goes on the slot itself and therefore serves
// both looks.
void BuildCard(eng::Transform* parent, BugCard* card, const std::string& name) {
  (void)parent;
  (void)name;
  eng::Transform* t = &card->transform();
  // locked: a slot waiting for the next draw
  auto* lock = Card(t, "cardFrameLock", {0, 0}, {280, 380}, Color(1, 1, 1, 0.16f), 0.1f);
  lock->raycastTarget = false;
  Outlined(Label(&lock->transform(), "q", {0, 10}, {280, 200}, "?", 150, Color(1, 1, 1, 0.6f)));
  card->cardFrameLockObj = &lock->gameObject();
  eng::RectTransform* frameObj = eng::Ui::CreateElement("cardFrame", t, {0, 0}, {280, 380});
  card->cardFrameObj = &frameObj->gameObject();
  eng::Transform* f = &frameObj->transform();
  // Made before frameImage so that the frame covers its middle. What remains visible is a rim of
  // 15 on each side: (310 - 280) / 2 across and (410 - 380) / 2 up and down.
  auto* focus = Card(f, "cardFocus", {0, 0}, {310, 410}, Color::Hex(0xFFF176), 0.12f);
  focus->raycastTarget = false;
  card->cardFocusObj = &focus->gameObject();
  // Of the images made for the card, this one alone keeps its raycastTarget, so a press on a dealt
  // card has something to land on while the parts laid over it let the press through.
  auto* frame = eng::Ui::CreateImage("frameImage", f, {0, 0}, {280, 380}, Color::White(), ui::luckyart::Get("framekp_01"));
  card->cardFrameImage = frame;
  auto* inner = Card(f, "inner", {0, 30}, {244, 240}, Color(1, 1, 1, 0.25f), 0.14f);
  inner->raycastTarget = false;
  // The skeleton and the icon below take the same place and size: they are two ways to show the
  // card's content, and with both visible they would overlap.
  card->bugSkeleton = ui::bugfigure::CreateSkeleton(f, "bugSkeleton", {0, 40}, {190, 190});
  auto* icon = eng::Ui::CreateImage("icon", f, {0, 40}, {190, 190}, Color::White());
  icon->raycastTarget = false;
  card->iconImage = icon;
  // A child of the icon, so it is hidden and moved together with it. Its centre is 70 from the
  // icon's and it is 70 wide, so it reaches 105 and sticks out 10 past the icon's edge at 95.
  auto* iconGrade = eng::Ui::CreateImage("iconGrade", &icon->transform(), {70, 70}, {70, 70}, Color::White());
  iconGrade->raycastTarget = false;
  card->iconGradeImage = iconGrade;
  card->nameText = Outlined(Label(f, "name", {0, -112}, {270, 50}, "", 34, Color::White()));
  auto* goldFrame = Card(f, "goldFrame", {0, -162}, {200, 58}, Color(0, 0, 0, 0.4f), 0.5f);
  goldFrame->raycastTarget = false;
  Coin(&goldFrame->transform(), "coin", {-66, 0}, 40);
  card->goldNumText = Outlined(Label(&goldFrame->transform(), "goldNum", {18, 0}, {130, 58}, "0", 36, kGold));
  card->goldFrameObj = &goldFrame->gameObject();
  // Shares the exact place of goldFrame: a card shows either its price or the free-by-video mark,
  // and BugCard holds both objects to switch between them.
  auto* video = Card(f, "videoIcon", {0, -162}, {200, 58}, kRed, 0.5f);
  video->raycastTarget = false;
  auto* play = eng::Ui::CreateImage("play", &video->transform(), {-60, 0}, {34, 34}, Color::White(),
                                    eng::Sprite::FreePolygon({{-0.4f, 0.5f}, {0.5f, 0}, {-0.4f, -0.5f}}));
  play->raycastTarget = false;
  Outlined(Label(&video->transform(), "Text", {18, 0}, {130, 58}, core::text::Get("lucky.free"), 34, Color::White()));
  card->videoIconObj = &video->gameObject();
  auto* btn = card->gameObject().AddComponent<eng::Button>();
  btn->pressedScale = 0.96f;
  card->cardBtn = btn;
}

// Builds the whole screen in drawing order, since a later sibling lies over an earlier one:
// backdrop and columns, then greyBg, then the cards and draw button, then the capacity panels, and
// the blocker last. Moving a block changes what covers what and what can be pressed. References
// between controllers are filled in as soon as both ends exist, which is why some are set far
// below the component they belong to.
void BuildScreen(eng::GameObject& root) {
  auto* canvas = root.AddComponent<eng::Canvas>();
  canvas->sortingOrder = ui::luckyscreen::kSortingOrder;
  auto* rt = root.GetComponent<eng::RectTransform>();
  // A RectTransform is added only when the root has none, so it never gets a second; the placement
  // below is applied either way.
  if (!rt) rt = root.AddComponent<eng::RectTransform>();
  rt->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {eng::kReferenceWidth, eng::kReferenceHeight});
  eng::Transform* t = &root.transform();
  auto* bg = eng::Ui::CreateImage("bg", t, {0, 0}, {1080, 1920}, Color::White(),
                                  eng::Sprite::LinearGradient(Color::Hex(0x2A2356), Color::Hex(0x5E4BB6), 0));
  bg->rectTransform().Stretch();  // takes every press the screen's parts do not

  // the draw frame with its three slots
  auto* frame = Card(t, "bgFrame", {0, 570}, {1040, 540}, Color(1, 1, 1, 0.14f), 0.08f);
  Outlined(Label(&frame->transform(), "title", {0, 228}, {600, 60}, core::text::Get("lucky.title"), 44, kGold));
  // the queue column, left
  auto* colBack = Card(t, "queueBack", {-270, -430}, {500, 1040}, Color(0, 0, 0, 0.22f), 0.06f);
  colBack->raycastTarget = false;
  eng::RectTransform* snackRt = eng::Ui::CreateElement("snack", t, {-270, -430}, {500, 1040});
  auto* area = snackRt->gameObject().AddComponent<eng::Image>();
  // Fully transparent, but still an image the pointer can hit. Without it a drag that starts
  // between two figures would find nothing on this object.
  area->color = Color(1, 1, 1, 0);  // the column's drag area
  // Cuts off the figures that are scrolled beyond the 500 x 1040 column; it works on them because
  // "bugs" is a child of this element.
  snackRt->gameObject().AddComponent<eng::RectMask2D>();
  auto* drag = snackRt->gameObject().AddComponent<DragEventDelegate>();
  // The queue hangs from this small element, and scrolling moves it inside the masked column. Its
  // start height of 400 is 120 below the column's top edge, which is at 1040 / 2 = 520.
  eng::RectTransform* bugsRt = eng::Ui::CreateElement("bugs", &snackRt->transform(), {0, 400}, {10, 10});
  auto* bugs = bugsRt->gameObject().AddComponent<BugsController>();
  auto* snack = snackRt->gameObject().AddComponent<ChainController>();
  snack->dragEventDelegate = drag;
  snack->bugsController = bugs;
  // the counter over the column
  auto* counter = Card(t, "snackPreview", {-270, 140}, {300, 70}, Color(0, 0, 0, 0.4f), 0.5f);
  auto* preview = counter->gameObject().AddComponent<ChainPreviewController>();
  preview->progressText = Outlined(Label(&counter->transform(), "progress", {-30, 0}, {200, 70}, "1/8", 40, Color::White()));
  preview->addCapacityBtn = Btn(&counter->transform(), "addCapacity", {112, 0}, {62, 62}, "+", kGreen, 48);
  eng::Button* zin = Btn(t, "zoomIn", {-470, 140}, {60, 60}, "+", kBlue, 36);
  eng::Button* zout = Btn(t, "zoomOut", {-400, 140}, {60, 60}, "-", kBlue, 36);
  // The lambda keeps a plain pointer. That holds because the button and the ChainController belong
  // to the same screen and go away with it.
  zin->onClick.AddListener([snack] { snack->OnClickZoomIn(); });
  zout->onClick.AddListener([snack] { snack->OnClickZoomOut(); });

  // the merge tips, right: the handle with its badge and the sliding list in its window
  auto* tips = eng::Ui::CreateElement("hechengTips", t, {270, 0}, {500, 10});
  auto* tc = tips->gameObject().AddComponent<MergeTipsController>();
  eng::Button* handle = Btn(&tips->transform(), "hechengBtn", {0, 140}, {300, 70}, core::text::Get("lucky.merge_tips"), kPurple, 38);
  tc->mergeBtn = handle;
  auto* badge = eng::Ui::CreateImage("badge", &handle->transform(), {140, 30}, {52, 52}, kRed, eng::Sprite::Circle());
  badge->raycastTarget = false;
  tc->mergeNumText = Outlined(Label(&badge->transform(), "num", {0, 1}, {52, 52}, "0", 30, Color::White()), 2);
  auto* toggle = tips->gameObject().AddComponent<eng::Toggle>();
  // Sets the starting state to on without calling the toggle's listeners, so building the screen
  // does not count as a press by the player.
  toggle->SetIsOnWithoutNotify(true);
  tc->eyeToggle = toggle;
  // The window and the frame inside it have the same size, 480 x 390. The mask sits on the window,
  // which stays put, so the frame disappears as it slides out; a mask on the frame would move
  // along with it.
  eng::RectTransform* window = eng::Ui::CreateElement("window", &tips->transform(), {0, -100}, {480, 390});
  window->gameObject().AddComponent<eng::RectMask2D>();
  auto* fr = Card(&window->transform(), "frame", {0, 0}, {480, 390}, Color(1, 1, 1, 0.92f), 0.08f);
  fr->raycastTarget = false;
  tc->frameRTf = &fr->rectTransform();
  Label(&fr->transform(), "hint", {0, 165}, {460, 50}, core::text::Get("lucky.merge_hint"), 28, kGrey);
  Label(&fr->transform(), "none", {0, -10}, {440, 120}, core::text::Get("lucky.merge_none"), 30, Color::Hex(0xB0BEC5));
  eng::RectTransform* content = eng::Ui::CreateElement("content", &fr->transform(), {0, 150}, {460, 10});
  tc->contentTf = content;

  // the bag
  auto* bagBack = Card(t, "bagBack", {270, -470}, {480, 300}, Color(0, 0, 0, 0.22f), 0.08f);
  bagBack->raycastTarget = false;
  // The bag proper is separate from its backdrop bagBack, which carries the title and the red dot.
  // It spans -615 to -365 in height, inside the backdrop's -620 to -320, which leaves a strip at
  // the top for the title.
  eng::RectTransform* bagRt = eng::Ui::CreateElement("bag", t, {270, -490}, {460, 250});
  auto* bag = bagRt->gameObject().AddComponent<BagController>();
  bag->bgTf = bagRt;
  Outlined(Label(&bagBack->transform(), "title", {-150, 120}, {160, 50}, core::text::Get("lucky.bag"), 32, Color::White()));
  auto* tipsIcon = eng::Ui::CreateImage("tipsIcon", &bagBack->transform(), {-90, 126}, {24, 24}, kRed, eng::Sprite::Circle());
  bag->tipsIconObj = &tipsIcon->gameObject();
  Label(&bagRt->transform(), "empty", {0, 10}, {440, 60}, core::text::Get("lucky.bag_empty"), 26, Color(1, 1, 1, 0.35f));
  eng::RectTransform* layout = eng::Ui::CreateElement("layout", &bagRt->transform(), {0, 0}, {450, 150});
  bag->layoutTf = layout;
  bag->bugsController = bugs;

  // the dustbin
  eng::RectTransform* binRt = eng::Ui::CreateElement("dustbin", t, {270, -800}, {260, 220});
  auto* bin = binRt->gameObject().AddComponent<BugDustbinController>();
  // The bin's area is the outer element and not one of its two looks, so it does not change when
  // the bin switches from the 200 x 200 normal look to the 250 x 220 red one.
  bin->rectRtf = binRt;
  auto* normal = Card(&binRt->transform(), "normal", {0, 0}, {200, 200}, Color(1, 1, 1, 0.18f), 0.2f);
  normal->raycastTarget = false;
  Label(&normal->transform(), "lid", {0, 20}, {200, 100}, core::text::Get("lucky.recycle"), 44, Color(1, 1, 1, 0.8f));
  Label(&normal->transform(), "hint", {0, -50}, {200, 60}, core::text::Get("lucky.drag_here"), 26, Color(1, 1, 1, 0.5f));
  auto* red = Card(&binRt->transform(), "red", {0, 0}, {250, 220}, kRed, 0.2f);
  red->raycastTarget = false;
  Outlined(Label(&red->transform(), "lid", {0, 20}, {240, 100}, core::text::Get("lucky.recycle"), 52, Color::White()));
  Label(&red->transform(), "hint", {0, -56}, {240, 60}, core::text::Get("lucky.release_for_gold"), 28, Color::White());
  bin->normalObj = &normal->gameObject();
  bin->redObj = &red->gameObject();
  // The queue and the bag get the same bin, because a figure can be dragged to it from either.
  bugs->bugDustbinController = bin;
  bag->bugDustbinController = bin;

  // the grey backdrop of a previewed card, the cards above it, the draw button
  auto* grey = Shade(t, "greyBg", 0.72f);
  // A pressedScale of 1 turns off the shrink on press; otherwise the whole backdrop would pull in
  // from the screen's edges at each tap. The other full-screen shades and the tip cards do the
  // same.
  grey->gameObject().AddComponent<eng::Button>()->pressedScale = 1;
  Outlined(Label(&grey->transform(), "hint", {0, 230}, {1000, 60}, core::text::Get("lucky.buy_hint"), 34, kGold));
  eng::RectTransform* cards = eng::Ui::CreateElement("cards", t, {0, 560}, {1040, 420});
  eng::GameObject* ctrlObj = eng::CreateGameObject("controller", t);
  auto* lucky = ctrlObj->AddComponent<BugLuckyController>();
  for (int i = 0; i < 3; ++i) {
    // The centres come out at -330, 0 and 330. With cards 280 wide that leaves gaps of 50, and the
    // outer edges at 470 stay inside the 1040-wide holder. The names card0 to card2 are part of
    // the object paths listed in the header.
    eng::RectTransform* c = eng::Ui::CreateElement("card" + std::to_string(i), &cards->transform(),
                                                   {-330.f + 330.f * float(i), 0}, {280, 380});
    auto* card = c->gameObject().AddComponent<BugCard>();
    BuildCard(&cards->transform(), card, c->gameObject().name);
    // Pushed in loop order, so bugCards[i] is the object "card<i>"; Cards() promises slot order
    // and depends on this.
    lucky->bugCards.push_back(card);
  }
  // The button's own label is empty because the coin, the cost and the word are separate children
  // laid out side by side.
  eng::Button* start = Btn(t, "luckyStartBtn", {0, 245}, {420, 110}, "", kOrange, 48);
  Coin(&start->transform(), "coin", {-120, 6}, 56);
  // The text "100" is a literal that agrees with BugLuckyController::COST_NUM but is not taken
  // from it, so a new price has to be checked in both places.
  lucky->costNumText = Outlined(Label(&start->transform(), "cost", {-40, 6}, {120, 90}, "100", 48, Color::White()));
  Outlined(Label(&start->transform(), "label", {90, 6}, {200, 90}, core::text::Get("lucky.draw_once"), 48, Color::White()));
  lucky->luckyStartBtn = start;
  lucky->zoomInBtn = zin;
  lucky->zoomOutBtn = zout;
  lucky->greyBgObj = &grey->gameObject();
  lucky->bgFrameImage = frame;
  lucky->bugsController = bugs;
  bag->bugLuckyController = lucky;

  // the close button
  eng::Button* close = Btn(t, "close", {460, 880}, {110, 110}, "×", kRed, 70);
  eng::GameObject* uiObj = eng::CreateGameObject("BugLuckyUI", t);
  uiObj->AddComponent<BugLuckyUI>()->closeBtn = close;
  BackKey::Attach(root, close);  // Esc closes the screen as its × does
  TopBar(t);

  // the capacity panels (shown and hidden, never created or destroyed)
  auto* buyPanel = Shade(t, "buyBugCapacity", 0.6f);
  // This button gets no listener here. It is there to take presses beside the card, so that they
  // do not reach the screen below while the panel is open.
  buyPanel->gameObject().AddComponent<eng::Button>()->pressedScale = 1;
  auto* bp = Card(&buyPanel->transform(), "frame", {0, 100}, {720, 520}, kCream, 0.1f);
  Label(&bp->transform(), "title", {0, 180}, {680, 80}, core::text::Get("lucky.grow_queue"), 56, kInk);
  Label(&bp->transform(), "body", {0, 80}, {680, 80}, core::text::Get("lucky.grow_queue_body"), 34, kGrey);
  Coin(&bp->transform(), "gem", {-70, -30}, 70, true);
  auto* buyCtl = buyPanel->gameObject().AddComponent<BuyBugCapacityController>();
  buyCtl->costText = Label(&bp->transform(), "cost", {30, -30}, {200, 80}, "0", 56, kBlue);
  buyCtl->buyBtn = Btn(&bp->transform(), "buyBtn", {0, -170}, {360, 110}, core::text::Get("lucky.buy"), kGreen, 52);
  eng::Button* closeBuy = Btn(&bp->transform(), "closeBtn", {320, 220}, {80, 80}, "×", kGrey, 50);
  eng::GameObject* buyObj = &buyPanel->gameObject();
  // Hides the panel and does not destroy it: the counter and the queue-full panel both keep a
  // reference to this object and open it again later.
  closeBuy->onClick.AddListener([buyObj] { buyObj->SetActive(false); });
  BackKey::Attach(*buyObj, closeBuy);
  buyObj->SetActive(false);
  // Set only now because the counter is built long before the panel it opens.
  preview->buyBugCapacityObj = buyObj;

  auto* full = Shade(t, "buyBugCapacityTips", 0.6f);
  full->gameObject().AddComponent<eng::Button>()->pressedScale = 1;
  auto* fp = Card(&full->transform(), "frame", {0, 100}, {720, 440}, kCream, 0.1f);
  Label(&fp->transform(), "title", {0, 130}, {680, 80}, core::text::Get("lucky.queue_full_title"), 56, kInk);
  Label(&fp->transform(), "body", {0, 30}, {680, 80}, core::text::Get("lucky.queue_full_body"), 34, kGrey);
  auto* fullCtl = full->gameObject().AddComponent<BuyBugCapacityTipsController>();
  fullCtl->buyBtn = Btn(&fp->transform(), "buyBtn", {0, -110}, {360, 110}, core::text::Get("lucky.go_grow"), kOrange, 50);
  // Lets the queue-full notice lead on to the purchase panel. That panel must therefore be built
  // first, and it lies beneath the notice in drawing order.
  fullCtl->buyBugCapacityObj = buyObj;
  eng::Button* closeFull = Btn(&fp->transform(), "closeBtn", {320, 180}, {80, 80}, "×", kGrey, 50);
  eng::GameObject* fullObj = &full->gameObject();
  closeFull->onClick.AddListener([fullObj] { fullObj->SetActive(false); });
  BackKey::Attach(*fullObj, closeFull);
  fullObj->SetActive(false);
  lucky->buyBugCapacityTipsObj = fullObj;

  // the blocker during animations, on top
  auto* block = eng::Ui::CreateImage("block", t, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.001f));
  block->rectTransform().Stretch();
  block->gameObject().SetActive(false);
  // The draw, the queue and the bag share this one object and nothing counts its users. When one
  // of them hides it, it is gone for the other two as well, so their animations must not rely on
  // separate blockers.
  lucky->blockObj = &block->gameObject();
  bugs->blockObj = &block->gameObject();
  bag->blockObj = &block->gameObject();
}

// ---------------------------------------------------------------------------------------------
// small templates
// ---------------------------------------------------------------------------------------------
void BuildBagItem(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({140, 140});
  auto* item = root.AddComponent<BagItem>();
  auto* pill = Card(&root.transform(), "count", {42, -52}, {76, 40}, Color(0, 0, 0, 0.55f), 0.5f);
  pill->raycastTarget = false;
  auto* num = Outlined(Label(&pill->transform(), "num", {0, 0}, {76, 40}, "x1", 28, Color::White()), 2);
  item->bugNumText = num;
}

void BuildDustbinTip(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = Color(0.05f, 0.07f, 0.12f, 0.65f);
  auto* tip = root.AddComponent<DustbinTipsController>();
  // The button is on the root, together with the shade image, so a tap anywhere outside the card
  // reaches bgBtn.
  tip->bgBtn = root.AddComponent<eng::Button>();
  tip->bgBtn->pressedScale = 1;
  // from the top, each in a band of its own: the question, the bug (a grade-3 figure reaches
  // about 160 above its foot point), the gold it gives, the choice
  auto* frame = Card(&root.transform(), "frame", {0, 80}, {700, 720}, kCream, 0.1f);
  frame->gameObject().AddComponent<eng::Button>()->pressedScale = 1;  // presses on the card stay on it
  eng::Transform* f = &frame->transform();
  Label(f, "title", {0, 300}, {660, 70}, core::text::Get("lucky.recycle_title"), 54, kInk);
  // With its foot point at 70, a figure 160 high ends at 230, just under the title, whose lower
  // edge is at 300 - 35 = 265. A larger figure or a lower title would make them touch.
  tip->bugSkeleton = ui::bugfigure::CreateSkeleton(f, "bugSkeleton", {0, 70}, {200, 200});
  Coin(f, "gold", {-70, -110}, 70);
  tip->goldNumText = Label(f, "goldNum", {40, -110}, {200, 80}, "x0", 56, kOrange);
  // the choice side by side: keep it (as a tap outside the card does) or recycle it
  tip->cancelBtn = Btn(f, "cancelBtn", {-160, -250}, {280, 110}, core::text::Get("common.cancel"), kGrey, 50);
  tip->sureBtn = Btn(f, "sureBtn", {160, -250}, {280, 110}, core::text::Get("lucky.recycle"), kRed, 52);
}

// Same build as the recycling tip, but it is a plain notice: one button to acknowledge it, no
// cancelBtn, and a still icon in place of the animated figure. The icon has no sprite yet; SetData
// receives the bug to show.
void BuildNoDustbinTip(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = Color(0.05f, 0.07f, 0.12f, 0.65f);
  auto* tip = root.AddComponent<NoDustbinTipsController>();
  tip->bgBtn = root.AddComponent<eng::Button>();
  tip->bgBtn->pressedScale = 1;
  auto* frame = Card(&root.transform(), "frame", {0, 80}, {720, 620}, kCream, 0.1f);
  eng::Transform* f = &frame->transform();
  Label(f, "title", {0, 240}, {680, 80}, core::text::Get("lucky.keep_title"), 54, kInk);
  Label(f, "body", {0, 160}, {680, 80}, core::text::Get("lucky.keep_body"), 32, kGrey);
  auto* icon = eng::Ui::CreateImage("icon", f, {0, 10}, {220, 220}, Color::White());
  icon->raycastTarget = false;
  tip->iconImage = icon;
  tip->sureBtn = Btn(f, "sureBtn", {0, -210}, {320, 110}, core::text::Get("common.got_it"), kGreen, 50);
}

void BuildTipsItem(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({120, 130});
  auto* item = root.AddComponent<MergeTipsItem>();
  // Slightly larger than the root's 120 x 130, so it stands out by 4 at the sides and 5 at the top
  // and bottom. Layout that goes by the root's size has to leave room for that.
  auto* back = Card(&root.transform(), "back", {0, 0}, {128, 140}, Color::Hex(0xEDE7F6), 0.2f);
  back->raycastTarget = false;
  auto* img = eng::Ui::CreateImage("bug", &root.transform(), {0, 12}, {90, 90}, Color::White());
  img->raycastTarget = false;
  item->bugImage = img;
  Label(&root.transform(), "x3", {0, -50}, {120, 36}, core::text::Get("lucky.x3_merge"), 24, kPurple);
  item->bugGradeController = Bug::CreateBugGradeController(&root.transform());
  item->itemBtn = root.AddComponent<eng::Button>();
  // The visible images of the entry do not take presses, so this transparent one on the root gives
  // itemBtn an area to be hit in.
  root.AddComponent<eng::Image>()->color = Color(1, 1, 1, 0);
}

void BuildMergeDetail(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = Color(0.05f, 0.07f, 0.12f, 0.7f);
  auto* d = root.AddComponent<MergeDetailController>();
  d->bgBtn = root.AddComponent<eng::Button>();
  d->bgBtn->pressedScale = 1;
  auto* frame = Card(&root.transform(), "frame", {0, 60}, {860, 980}, kCream, 0.08f);
  // Takes presses on the card itself, so they do not count as a press on bgBtn around it.
  frame->gameObject().AddComponent<eng::Button>()->pressedScale = 1;
  eng::Transform* f = &frame->transform();
  Label(f, "title", {0, 410}, {800, 80}, core::text::Get("lucky.merge"), 60, kInk);
  auto* glow = eng::Ui::CreateImage("glow", f, {0, 210}, {340, 340}, Color::Hex(0xFFD166, 0.7f), eng::Sprite::Glow());
  glow->raycastTarget = false;
  glow->gameObject().AddComponent<Pulse>();
  // The top place and the three item places are empty 10 x 10 elements that only mark positions:
  // the result above, the three bugs it is made of below. The figures are put there at run time.
  d->topItemtf = &eng::Ui::CreateElement("top", f, {0, 230}, {10, 10})->gameObject();
  Label(f, "arrow", {0, 30}, {200, 80}, "▲", 60, kOrange);
  d->item1Tf = &eng::Ui::CreateElement("item1", f, {-240, -110}, {10, 10})->gameObject();
  d->item2Tf = &eng::Ui::CreateElement("item2", f, {0, -110}, {10, 10})->gameObject();
  d->item3Tf = &eng::Ui::CreateElement("item3", f, {240, -110}, {10, 10})->gameObject();
  // The plus signs stand halfway between the item places at -240, 0 and 240.
  for (float x : {-120.f, 120.f}) Label(f, "plus", {x, -110}, {60, 60}, "+", 56, kGrey);
  d->goldBtn = Btn(f, "goldBtn", {-190, -350}, {330, 120}, "", kOrange, 48);
  Coin(&d->goldBtn->transform(), "coin", {-90, 6}, 56);
  d->goldText = Outlined(Label(&d->goldBtn->transform(), "gold", {30, 6}, {200, 90}, "0", 50, Color::White()));
  d->videoBtn = Btn(f, "videoBtn", {190, -350}, {330, 120}, core::text::Get("lucky.video_free"), kRed, 40);
}

// The skeleton here holds no artwork, just two named animations with a length. It serves as the
// clock: BugMergeController plays a name on it, and Look reads the name and the elapsed time back
// and draws the matching picture.
void BuildSynthesis(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({200, 200});
  auto* s = root.AddComponent<eng::SkeletonAnimation>();
  s->unscaledTime = true;
  // These names have to match the ones BugMergeController plays, and Look compares against "blend"
  // as well. The lengths set how long the drawn effect lasts.
  s->DefineAnimation("b_birth", 0.45f);
  s->DefineAnimation("blend", 0.6f);
  auto* fx = root.AddComponent<BugMergeController>();
  fx->skeleton = s;
  // a ring that opens and fades over the animation, with a star flash for "blend"
  struct Look : eng::Component, eng::UiDrawable {
    eng::Ref<eng::SkeletonAnimation> s;
    void DrawUi(eng::UiDrawContext& ctx) override {
      if (!s) return;
      const std::string a = s->AnimationName(0);
      if (a.empty()) return;
      const float len = s->AnimationLength(a);
      // Progress from 0 to 1, held at 1 once the time passes the length. A length of zero counts
      // as finished, which also avoids dividing by zero.
      const float t = len > 0 ? std::min(1.f, s->AnimationTime(0) / len) : 1.f;
      // A finished animation may still be the current one on the track; returning here keeps its
      // last picture from staying on screen. This return and the ones above come before
      // PushTransform, so pushes and pops stay paired.
      if (t >= 1) return;
      // Static, so the three sprites are made once and shared by every effect instead of being
      // rebuilt on each draw.
      static const eng::Sprite ring = eng::Sprite::Ring(0.12f), star = eng::Sprite::Star(8, 0.4f), glow = eng::Sprite::Glow();
      ctx.list.PushTransform(eng::Affine2::Of(transform()));
      // The radius grows from 60 to 200, well past the 200 x 200 root. Halfway through "blend", at
      // 0.3 of 0.6 seconds, t is 0.5, the radius 130, the ring's alpha 0.45 and the star's
      // half-width 104.
      const float r = 60 + 140 * t;
      ctx.list.DrawSprite(glow, {-r, -r, 2 * r, 2 * r}, Color::Hex(0xFFF3B0, 0.6f * (1 - t)));
      ctx.list.DrawSprite(ring, {-r, -r, 2 * r, 2 * r}, Color::Hex(0xFFFFFF, 0.9f * (1 - t)));
      if (a == "blend") {
        // A second transform inside the first, so that only the star turns; it has to be popped
        // before the outer one.
        ctx.list.PushTransform(eng::Affine2::Rotation(t * 120));
        ctx.list.DrawSprite(star, {-r * 0.8f, -r * 0.8f, 1.6f * r, 1.6f * r}, Color::Hex(0xFFD54A, 1 - t));
        ctx.list.PopTransform();
      }
      ctx.list.PopTransform();
    }
  };
  root.AddComponent<Look>()->s = s;
}

// The dealing sparkle: a particle burst as its first child.
void BuildDealFx(eng::GameObject& root) {
  eng::GameObject* p = eng::CreateGameObject("sparkle", &root.transform());
  auto* e = p->AddComponent<eng::ParticleEmitter>();
  e->duration = 0.4f;
  e->loop = false;
  // All 26 stars leave at once at time 0, and the emitter does not loop. They live 0.3 to 0.6
  // seconds, so the last ones outlast the duration of 0.4; removing the object at 0.4 would cut
  // them off.
  e->bursts = {{0, 26}};
  e->startLifetime = {0.3f, 0.6f};
  e->startSpeed = {250, 520};
  e->startSize = {14, 30};
  e->startColor = Color::Hex(0xFFE27A);
  e->endColor = Color(1, 1, 1, 0);
  e->sprite = eng::Sprite::Star(4, 0.35f);
  e->useUnscaledTime = true;
  // Far above the screen's own kSortingOrder of 20, so the sparkle appears in front of the cards.
  e->sortingOrder = 200;
}

}  // namespace

namespace ui::luckyscreen {

// Ties each template name to the function that fills an empty root, so it must run before anything
// creates one of these templates. The names come from the constants in the header, which keeps
// registration and creation on the same string; a new kTemplate there needs a line here.
void RegisterTemplates() {
  eng::Templates::Register(kScreenTemplate, BuildScreen);
  eng::Templates::Register(BagItem::kTemplate, BuildBagItem);
  eng::Templates::Register(DustbinTipsController::kTemplate, BuildDustbinTip);
  eng::Templates::Register(NoDustbinTipsController::kTemplate, BuildNoDustbinTip);
  eng::Templates::Register(MergeTipsItem::kTemplate, BuildTipsItem);
  eng::Templates::Register(MergeDetailController::kTemplate, BuildMergeDetail);
  eng::Templates::Register(kSynthesisTemplate, BuildSynthesis);
  eng::Templates::Register(kDealFxTemplate, BuildDealFx);
}

// Searches anew on each call and stores nothing, so no pointer to a closed screen can be left
// over. Callers have to check for nullptr.
BugLuckyController* Open() { return eng::FindObjectOfType<BugLuckyController>(); }

}  // namespace ui::luckyscreen
