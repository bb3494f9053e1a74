// The draw, its cards and close button, the merge tips and detail, and the queue capacity.
#include <algorithm>

#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "fight/hero_system.h"
#include "framework/ad_mediation_service.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_art.h"
#include "ui/collection/lucky_screen.h"
#include "ui/collection/mini_fight.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/kit/first_hints.h"
#include "ui/kit/price_tag.h"
#include "ui/kit/screen_links.h"
#include "ui/kit/design_texts.h"

using framework::ECustomMessageType;
using ui::price::Purse;

namespace {
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
// Tolerates an empty reference, so parts left out of a layout are simply skipped.
void Show(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
// Results without a case show nothing. Buy depends on that, since it passes its result straight in
// and Done must stay silent; HandOver and OnGold deal with NoMerge themselves because that text
// needs the kind's id.
void ShowBanner(collection::Result r) {
  switch (r) {
    case collection::Result::NoGold: BannerTips::Show(core::text::Get("notice.no_gold")); break;
    case collection::Result::NoDiamonds: BannerTips::Show(core::text::Get("notice.no_diamonds")); break;
    case collection::Result::AtUpperLimit: BannerTips::Show(core::text::Get("notice.queue_full")); break;
    case collection::Result::NotSaved: BannerTips::ShowNotSaved(); break;
    default: break;
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// cards
// ---------------------------------------------------------------------------------------------
void BugCard::Awake() {
  if (bugSkeleton && !bugGradeController) bugGradeController = Bug::CreateBugGradeController(&bugSkeleton->transform());
  eng::Ref<BugCard> self(this);
  // The slot's contents are tested at the moment of the tap, so an empty slot ignores it, as does
  // a card whose clickAction has not been set yet.
  if (cardBtn) cardBtn->onClick.AddListener([self] {
    if (self && self->data && self->clickAction) self->clickAction(self.get());
  });
  // Attached before the first UpdateView, which sets or clears the price on it.
  priceTag = PriceTag::Attach(gameObject(), goldNumText.get(), Purse::Gold);
  UpdateView();
}

// An empty optional turns the slot back into its locked, cardless look.
void BugCard::SetData(const std::optional<BugCardData>& d) {
  data = d;
  UpdateView();
}

// Derives the whole look from data, so whoever changes data or its focusFlag has to call this
// afterwards. An empty slot returns early without touching the scale; the purchase path therefore
// removes the focus and refreshes the card before the slot is emptied.
void BugCard::UpdateView() {
  Show(cardFrameLockObj, !data);
  Show(cardFrameObj, bool(data));
  if (!data) {
    Show(cardFocusObj, false);
    if (priceTag) priceTag->SetPrice(std::nullopt);
    return;
  }
  const BugCardData& c = *data;
  const RoleUnlockData* role = S().GetRoleUnlockData(c.id);
  const LuckyDrawData* draw = S().GetLuckyDrawData(c.id);
  // Grades below 2 show the animated figure with its badge, higher ones the still picture of the
  // merged form. The two branches switch each other's object off because a slot is reused for card
  // after card.
  if (c.grade < 2) {
    if (bugSkeleton) {
      ui::bugfigure::PlayIdle(bugSkeleton.get(), c.id, 1);
      bugSkeleton->gameObject().SetActive(true);
    }
    if (iconImage) iconImage->gameObject().SetActive(false);
    if (bugGradeController) bugGradeController->SetGrade(c.grade);
  } else {
    if (bugSkeleton) bugSkeleton->gameObject().SetActive(false);
    if (iconImage) {
      iconImage->gameObject().SetActive(true);
      if (role) ui::luckyart::SetImage(iconImage.get(), role->ronghe);
    }
    // The marks count from the first merged grade: grade 2 uses "baorht_01" and grade 3 uses
    // "baorht_02".
    if (iconGradeImage) ui::luckyart::SetImage(iconGradeImage.get(), "baorht_0" + std::to_string(c.grade - 1));
  }
  Show(cardFocusObj, c.focusFlag);
  Show(videoIconObj, c.videoFlag);
  Show(goldFrameObj, !c.videoFlag);
  if (cardFrameImage && role) ui::luckyart::SetImage(cardFrameImage.get(), "framekp_0" + std::to_string(role->colour));
  if (nameText && role) nameText->text = ui::designtext::BugName(role->id, role->name);
  if (!c.videoFlag && goldNumText && draw) goldNumText->text = std::to_string(BugCardData::GetPrice(draw->gold, c.grade));
  // A card paid by video has no gold price, so its tag is cleared and does not keep the price of
  // the card shown before.
  if (priceTag) priceTag->SetPrice(c.videoFlag ? std::nullopt : std::optional<int64_t>(collection::CardPrice(c)));
  if (cardFocusObj && c.focusFlag) transform().SetLocalScale(1.06f);
  else transform().SetLocalScale(1.f);
}

// ---------------------------------------------------------------------------------------------
// draw
// ---------------------------------------------------------------------------------------------
void BugLuckyController::Awake() {
  // MergeTipsItem finds the screen by this name when it opens the merge detail, so both strings
  // must match.
  if (eng::Transform* p = transform().parent()) p->gameObject().name = "bugLucky";
  fxList.clear();
  detail_flag = false;
  if (costNumText) costNumText->text = std::to_string(COST_NUM);
  if (luckyStartBtn) PriceTag::Attach(luckyStartBtn->gameObject(), costNumText.get(), Purse::Gold)->SetPrice(COST_NUM);
  eng::Ref<BugLuckyController> self(this);
  for (auto& c : bugCards)
    if (c) c->clickAction = [self](BugCard* s) { if (self) self->OnClickBugCard(s); };
  const auto stored = S().ReadBugCardDataList();
  for (size_t i = 0; i < bugCards.size(); ++i) {
    std::optional<BugCardData> d;
    // Stored cards are taken only when the list has exactly one entry per slot, since entries are
    // matched to slots by index. With any other length all slots start empty.
    if (stored && stored->size() == bugCards.size() && (*stored)[i]) {
      d = (*stored)[i];
      // No card is in preview when the screen opens, so a focus saved with the card must not come
      // back without its battle.
      d->focusFlag = false;
    }
    if (bugCards[i]) bugCards[i]->SetData(d);
  }
  if (luckyStartBtn) luckyStartBtn->onClick.AddListener([self] { if (self) self->OnClickLuckyStart(); });
  if (greyBgObj)
    if (auto* b = greyBgObj->GetComponent<eng::Button>()) b->onClick.AddListener([self] { if (self) self->OnClickGreyBg(); });
  if (zoomInBtn) zoomInBtn->gameObject().SetActive(false);
  if (zoomOutBtn) zoomOutBtn->gameObject().SetActive(false);
  // With detail_flag false this shows the draw button and ends any battle preview still running.
  UpdateView();
  ShowFirstHints();
}

// The first time the screen opens: one bubble beside the draw button, one under the merge tips
// (stored as seen as they show; each goes when tapped or when what it points at is used).
void BugLuckyController::ShowFirstHints() {
  eng::Transform* screen = transform().parent();
  if (!screen) return;
  using ui::hints::Arrow;
  if (ui::hints::Due(ui::hints::kLuckyDraw) && luckyStartBtn) {
    // beside the button, pointing at it (above it, the cards' prices must stay readable)
    const eng::RectTransform* button = luckyStartBtn->GetComponent<eng::RectTransform>();
    constexpr float kWidth = 260;
    // Places the bubble 30 to the right of the button's edge. For a button 300 wide at x 0 the
    // centre is 150 + 30 + 130 = 310, so the 260 wide bubble begins at 180.
    const eng::Vec2 at = button->anchoredPosition() + eng::Vec2{button->sizeDelta().x / 2 + 30 + kWidth / 2, 0};
    HintBubble::Create("hintDraw", screen, at, kWidth, core::text::Get("hint.draw"), Arrow::Left, ui::hints::kLuckyDraw);
    ui::hints::MarkSeen(ui::hints::kLuckyDraw);
    ui::hints::CountShown();
  }
  if (ui::hints::Due(ui::hints::kLuckyMerge))
    if (eng::Transform* tips = screen->Find("hechengTips/window")) {
      const eng::RectTransform* window = tips->gameObject().GetComponent<eng::RectTransform>();
      // The window's position is relative to its parent, so the parent's own position is added to
      // bring it into the screen's coordinates. The bubble then goes 70 below the window's lower
      // edge.
      const eng::Vec2 at = tips->parent()->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition() +
                           window->anchoredPosition() - eng::Vec2{0, window->sizeDelta().y / 2 + 70};
      HintBubble::Create("hintMerge", screen, at, 480, core::text::Get("hint.merge"), Arrow::Up, ui::hints::kLuckyMerge);
      ui::hints::MarkSeen(ui::hints::kLuckyMerge);
      ui::hints::CountShown();
    }
  // over the cards, under the queue panels and the blocker; away while a card is previewed
  eng::Transform* panels = screen->Find("buyBugCapacity");
  for (const char* name : {"hintDraw", "hintMerge"})
    if (eng::Transform* bubble = screen->Find(name)) {
      // Taking over the panels' index pushes them one place up, which leaves the bubble right
      // beneath them. The index is read again for each bubble because the previous move has
      // shifted it.
      if (panels) bubble->SetSiblingIndex(panels->GetSiblingIndex());
      bubble->gameObject().GetComponent<HintBubble>()->hiddenWhile = greyBgObj;
    }
}

void BugLuckyController::OnDestroy() {
  if (MiniFightControl::onYanshi) MiniFightControl::CloseBattle();
}

// Keeps one entry per slot, with an empty one for a missing or cardless slot, so that an index in
// this list is also an index in bugCards. HandOver passes such an index to TakeCard.
std::vector<std::optional<BugCardData>> BugLuckyController::Cards() const {
  std::vector<std::optional<BugCardData>> out;
  for (const auto& c : bugCards) out.push_back(c ? c->data : std::nullopt);
  return out;
}

// Brings the screen in line with detail_flag and the focused card. It is also what starts and ends
// the battle, so each change of focus must finish with a call to it.
void BugLuckyController::UpdateView() {
  Show(greyBgObj, detail_flag);
  if (bgFrameImage) bgFrameImage->SetEnabled(!detail_flag);
  if (luckyStartBtn) luckyStartBtn->gameObject().SetActive(!detail_flag);
  if (detail_flag && focusBugCard && focusBugCard->data) MiniFightControl::ShowBattle(focusBugCard->data->id, 1);
  else MiniFightControl::CloseBattle();
}

// Buying takes two taps: the first on a card focuses it and shows its battle, a second on the same
// card buys it. A tap on another card only moves the focus.
void BugLuckyController::OnClickBugCard(BugCard* slot) {
  if (!slot || !slot->data) return;
  if (focusBugCard.get() == slot) {
    // The focus is dropped before the purchase, so the card is neither stored as focused nor left
    // enlarged. The preview then ends at the UpdateView below whether or not the purchase went
    // through.
    focusBugCard.reset();
    detail_flag = false;
    slot->data->focusFlag = false;
    slot->UpdateView();
    HandleBuy(slot);
  } else {
    detail_flag = true;
    if (BugCard* old = focusBugCard.get(); old && old->data) {
      old->data->focusFlag = false;
      old->UpdateView();
    }
    focusBugCard = slot;
    slot->data->focusFlag = true;
    slot->UpdateView();
  }
  UpdateView();
}

// Leaves the preview without buying; the card stays in its slot.
void BugLuckyController::OnClickGreyBg() {
  if (BugCard* old = focusBugCard.get(); old && old->data) {
    old->data->focusFlag = false;
    old->UpdateView();
  }
  focusBugCard.reset();
  detail_flag = false;
  UpdateView();
}

void BugLuckyController::HandleBuy(BugCard* slot) {
  if (!slot->data) return;
  // Worked on as a copy, because the slot may be emptied while the purchase is still under way.
  const BugCardData card = *slot->data;
  // Only cards below grade 2 need a free place in the queue. A higher one is merged out of bugs
  // already there, so it may go on with a full queue.
  if (!S().HasIdleCapacity() && card.grade < 2) {
    Show(buyBugCapacityTipsObj, true);
    return;
  }
  if (card.videoFlag) {
    // Blocks further video purchases, on any card, while one advert is pending. It is cleared on
    // payout or by the timer below.
    if (paying_) return;
    paying_ = true;
    eng::Ref<BugLuckyController> self(this);
    eng::Ref<BugCard> s(slot);
    AdMediationService::Instance()->ShowRewardedVideo([self, s] {
      if (!self) return;
      BugDisplay::DelayTime(*self, 0.1f, [self, s] {
        if (!self) return;
        // Cleared even when the slot has gone, so that the next video card can be bought.
        self->paying_ = false;
        if (s) self->HandOver(s.get(), 0);
      });
    });
    // an advert that never pays leaves the card where it is and the next press free to try
    BugDisplay::DelayTime(*this, 8.f, [self] { if (self) self->paying_ = false; });
    return;
  }
  const int price = collection::CardPrice(card);
  if (ui::price::RefuseShort(Purse::Gold, price)) return;
  HandOver(slot, price);
}

// The price and the goods in one stored change, then the column shows the arrival.
void BugLuckyController::HandOver(BugCard* slot, int price) {
  // Tested again because the video route arrives here well after the tap, when the slot may be
  // empty.
  if (!slot->data) return;
  const BugCardData card = *slot->data;
  std::vector<std::optional<BugCardData>> cards = Cards();
  // TakeCard works on the list from Cards(), so the slot is turned into its position there. A slot
  // that is not in bugCards would give an index one past the end.
  const size_t index = size_t(std::find(bugCards.begin(), bugCards.end(), eng::Ref<BugCard>(slot)) - bugCards.begin());
  // The queue is recorded before TakeCard changes it, because the merge animation needs the places
  // the three bugs had beforehand.
  std::vector<BugData> before = S().GetBugDatas();
  const collection::Result r = collection::TakeCard(cards, index, price);
  // HandleBuy has already looked at the capacity, but the queue may have filled up while the
  // advert ran.
  if (r == collection::Result::QueueFull) {
    Show(buyBugCapacityTipsObj, true);
    return;
  }
  if (r == collection::Result::NoMerge) {
    BannerTips::Show(core::text::Format("notice.merge_failed", {std::to_string(card.id)}));
    return;
  }
  if (r != collection::Result::Done) {
    ShowBanner(r);
    return;
  }
  // Reached only on Done; each refusal above returns with the card still in its slot.
  slot->SetData(std::nullopt);
  if (BugsController* column = bugsController.get()) {
    if (card.grade < 2) {
      column->ShowNewBug(card.id, 1);
    } else {
      std::vector<int32_t> at;
      // Picks the first three bugs of the same kind one grade lower. For a grade 2 card of kind 4
      // and a queue of kinds 4, 7, 4, 4, 4, all grade 1, the positions are 0, 2 and 3. With fewer
      // than three matches no merge is shown.
      for (size_t i = 0; i < before.size() && at.size() < 3; ++i)
        if (before[i] == BugData(card.id, card.grade - 1)) at.push_back(int32_t(i));
      if (at.size() == 3) column->ShowMerge(card.id, card.grade - 1, {at[0], at[1], at[2]});
    }
  }
}

void BugLuckyController::OnClickLuckyStart() {
  // Pressing the button counts as using the hint, even if the draw is refused further down.
  ui::hints::Used(ui::hints::kLuckyDraw);
  const double now = eng::Time::realtimeSinceStartup;
  // Measured in real time, so a changed game speed does not alter the 0.8 seconds. A press refused
  // here does not restart the interval, because the time is noted only after both checks.
  if (now - touchDownLuckyTime < 0.8) {
    BannerTips::Show(core::text::Get("notice.click_too_fast"));
    return;
  }
  // a draw refused for its price does not hold the next press off
  if (ui::price::RefuseShort(Purse::Gold, COST_NUM)) return;
  touchDownLuckyTime = now;
  // The cards are settled before the animation begins. Only when Draw reports Done does the
  // coroutine run, so a refused draw leaves the old cards on the table.
  const std::array<BugCardData, 3> cards = collection::Deal(S().CurrentLv());
  if (const collection::Result r = collection::Draw(cards); r != collection::Result::Done) {
    ShowBanner(r);
    return;
  }
  StartCoroutine(Deal(cards));
}

// Shows a draw that has already gone through: clears the slots, then fills them one at a time
// under an effect. Each slot takes 0.15 + 0.15 seconds and the end another 0.3, so three cards
// take about 1.2 seconds.
eng::Routine BugLuckyController::Deal(std::array<BugCardData, 3> cards) {
  dealing_ = true;
  // The blocker stays up until the last card is shown, so that no slot is tapped while its card is
  // still to come.
  Show(blockObj, true);
  for (auto& c : bugCards)
    if (c) c->SetData(std::nullopt);
  for (size_t i = 0; i < bugCards.size() && i < cards.size(); ++i) {
    // Effects are kept by slot index and made on first use. Later draws find them in the list and
    // only move and restart them.
    if (fxList.size() <= i) fxList.resize(i + 1);
    if (!fxList[i] && bugCards[i]) {
      eng::GameObject* fx = eng::Instantiate(ui::luckyscreen::kDealFxTemplate, bugCards[i]->transform().position(), 0,
                                             transform().parent());
      fxList[i] = fx;
    }
    if (eng::GameObject* fx = fxList[i].get()) {
      // Set on every draw, since a kept effect may date from a time when the slot was elsewhere.
      fx->transform().SetPosition(bugCards[i]->transform().position());
      fx->transform().SetLocalScale(S().scaleFactor * 0.55f);
      fx->SetActive(true);
      if (fx->transform().childCount() > 0)
        if (auto* ps = fx->transform().GetChild(0)->gameObject().GetComponent<eng::ParticleEmitter>()) ps->Play();
    }
    // The card appears halfway through its effect. The wait is in real time, so the dealing goes
    // on even when game time stands still.
    co_await eng::WaitForSecondsRealtime(0.15f);
    if (bugCards[i]) bugCards[i]->SetData(cards[i]);
    co_await eng::WaitForSecondsRealtime(0.15f);
  }
  co_await eng::WaitForSecondsRealtime(0.3f);
  for (auto& fx : fxList)
    if (fx) fx->SetActive(false);
  Show(blockObj, false);
  dealing_ = false;
}

// Closing the screen: through the button bar when it is there (which also rebuilds the chain
// from the queue and refreshes the currency bar), else on its own.
void BugLuckyUI::Awake() {
  eng::Ref<BugLuckyUI> self(this);
  if (closeBtn) closeBtn->onClick.AddListener([self] { if (self) self->Close(); });
}
void BugLuckyUI::Close() {
  // Without the button bar the screen does the follow-up itself: it ends the preview, then calls
  // on the hero system and the currency display if they exist.
  if (!ui::links::BackToMainScreen()) {
    MiniFightControl::CloseBattle();
    if (HeroSystem* hs = HeroSystem::_me.get()) hs->ToMakebugS(0);
    if (GoldDiamondShowUI* gd = GoldDiamondShowUI::_me.get()) gd->ShowMoneyLIKE();
  }
  // Runs on both routes and removes the topmost object of the hierarchy, not just the one holding
  // this component.
  if (eng::Transform* root = transform().root()) eng::Destroy(&root->gameObject());
}

// ---------------------------------------------------------------------------------------------
// merge tips
// ---------------------------------------------------------------------------------------------
void MergeTipsItem::Awake() {
  eng::Ref<MergeTipsItem> self(this);
  if (itemBtn) itemBtn->onClick.AddListener([self] {
    if (!self) return;
    ui::hints::Used(ui::hints::kLuckyMerge);
    // Parented to the screen so that the detail closes with it; without that object it is created
    // at the top level.
    eng::GameObject* root = eng::Find("bugLucky");
    // The kind and grade are read at the tap, not when the listener was added, because Rebuild
    // gives the same item new data.
    if (eng::GameObject* d = eng::Instantiate(MergeDetailController::kTemplate, root ? &root->transform() : nullptr))
      d->GetComponent<MergeDetailController>()->SetData(self->bugData);
  });
}

void MergeTipsItem::SetData(const BugData& d) {
  bugData = d;
  const RoleUnlockData* r = S().GetRoleUnlockData(d.id);
  const float k = Bug::ScaleFor(d.grade);
  if (bugImage && r) {
    ui::luckyart::SetImage(bugImage.get(), r->icon);
    bugImage->transform().SetLocalScale(k);
  }
  // The row grows with the scaled picture: a scale of 1 gives a height of 130, a scale of 1.5
  // gives 165.
  if (auto* rt = GetComponent<eng::RectTransform>()) rt->SetSizeDelta({120, k * 70 + 60});
  if (bugGradeController) bugGradeController->SetGrade(d.grade);
}

void MergeTipsController::Awake() {
  // Remembered before the first slide. The listener below computes its targets from this value and
  // not from the current position, so quick toggling cannot make the frame drift.
  if (frameRTf) frameStartY = frameRTf->transform().localPosition().y;
  eng::Ref<MergeTipsController> self(this);
  // The button only flips the toggle. The slide hangs on the toggle's change event, so tapping the
  // button and tapping the toggle lead to the same movement.
  if (mergeBtn) mergeBtn->onClick.AddListener([self] {
    ui::hints::Used(ui::hints::kLuckyMerge);
    if (self && self->eyeToggle) self->eyeToggle->SetIsOn(!self->eyeToggle->isOn());
  });
  if (eyeToggle) eyeToggle->onValueChanged.AddListener([self](bool on) {
    if (!self || !self->frameRTf) return;
    eng::Transform& t = self->frameRTf->transform();
    // A slide still in progress is stopped first, otherwise two of them would pull the frame in
    // different directions.
    self->move_.Kill();
    eng::DOKill(t);
    eng::Vec2 p = t.localPosition();
    // Switched on, the frame rests at its starting height; switched off, it moves 400 up from
    // there.
    p.y = on ? self->frameStartY : self->frameStartY + 400;
    self->move_ = eng::DOLocalMove(t, p, 0.15f).SetUpdate(true);
  });
  Rebuild();
}
void MergeTipsController::OnEnable() {
  // The handler holds a bare pointer to this object, so OnDisable must take it out again before
  // the object can go away.
  AddMessageHandler(ECustomMessageType::UPDATA_BUG_CAPACITY, [this](const framework::MsgParams&) { Rebuild(); });
}
void MergeTipsController::OnDisable() { RemoveAllMessageHandler(); }

// Matches the item objects to the current list of possible merges, reusing those that exist and
// adding or removing only the difference. It can be run at any time, as it depends on nothing but
// the stored queue and the children present.
void MergeTipsController::Rebuild() {
  tips = collection::MergeTips(S().GetBugDatas());
  if (!contentTf) return;
  std::vector<eng::GameObject*> objs;
  for (eng::Transform* c : contentTf->transform().children())
    if (!c->gameObject().destroyPending()) objs.push_back(&c->gameObject());
  while (objs.size() > tips.size()) {
    // Detached before being destroyed, so that it no longer counts as a child of the content if
    // the list is rebuilt soon after.
    objs.front()->transform().SetParent(nullptr, true);
    eng::Destroy(objs.front());
    objs.erase(objs.begin());
  }
  while (objs.size() < tips.size()) {
    eng::GameObject* g = eng::Instantiate(MergeTipsItem::kTemplate, &contentTf->transform());
    if (!g) break;
    objs.push_back(g);
  }
  // Bounded by both lengths, because a failed Instantiate leaves fewer objects than tips.
  for (size_t k = 0; k < objs.size() && k < tips.size(); ++k) {
    objs[k]->GetComponent<MergeTipsItem>()->SetData(tips[k]);
    // Three to a row: item 4 is column 1, row 1, so it sits at x -140 + 140 = 0 and y -100 - 150 =
    // -250.
    const int c = int(k) % 3, r = int(k) / 3;
    objs[k]->transform().SetLocalPosition({-140.f + 140.f * float(c), -100.f - 150.f * float(r)});
  }
  // The "none" child is the empty state, visible only when there is nothing to merge; the number
  // badge below does the opposite.
  if (frameRTf)
    if (eng::Transform* none = frameRTf->transform().Find("none")) none->gameObject().SetActive(tips.empty());
  if (mergeNumText) {
    mergeNumText->text = std::to_string(tips.size());
    if (eng::Transform* badge = mergeNumText->transform().parent()) badge->gameObject().SetActive(!tips.empty());
  }
}

// ---------------------------------------------------------------------------------------------
// merge detail
// ---------------------------------------------------------------------------------------------
void MergeDetailController::Awake() {
  eng::Ref<MergeDetailController> self(this);
  if (goldBtn) goldBtn->onClick.AddListener([self] { if (self) self->OnGold(); });
  if (videoBtn) videoBtn->onClick.AddListener([self] { if (self) self->OnVideo(); });
  if (bgBtn) bgBtn->onClick.AddListener([self] { if (self) eng::Destroy(&self->gameObject()); });
}

// Shows the trade: the merged bug, one grade higher, on top and the three equal ones it costs
// below. It creates new figures on each call, so it is meant to be called once per panel.
void MergeDetailController::SetData(const BugData& d) {
  bugData = d;
  if (topItemtf)
    if (Bug* b = ui::bugfigure::Create(d.id, d.grade + 1, &topItemtf->transform())) {
      b->transform().SetLocalPosition({0, 0});
      // The figures are only for display here and must not be draggable like those of the queue.
      b->takesDrags = false;
    }
  for (auto* t : {&item1Tf, &item2Tf, &item3Tf})
    if (*t)
      if (Bug* b = ui::bugfigure::Create(d.id, d.grade, &(*t)->transform())) {
        b->transform().SetLocalPosition({0, 0});
        b->takesDrags = false;
      }
  // Kept in the field so that OnGold charges the same amount the button shows.
  goldPrice = collection::MergePrice(d.id, d.grade);
  if (goldText) goldText->text = std::to_string(goldPrice);
  if (goldBtn) PriceTag::Attach(goldBtn->gameObject(), goldText.get(), Purse::Gold)->SetPrice(goldPrice);
}

// Pays and merges in one stored change, then the column shows the merge.
void MergeDetailController::OnGold() {
  // busy_ is shared with the video route, so only one payment can be under way. A price of zero or
  // less means there is no gold offer, and the press does nothing.
  if (busy_ || goldPrice <= 0) return;
  if (ui::price::RefuseShort(Purse::Gold, goldPrice)) return;
  // Merge fills in the three queue positions it used, which ShowMerge needs to animate the right
  // bugs.
  std::array<int32_t, 3> at{};
  const collection::Result r = collection::Merge(bugData, goldPrice, &at);
  if (r == collection::Result::NoMerge) {
    BannerTips::Show(core::text::Format("notice.merge_failed", {std::to_string(bugData.id)}));
    return;
  }
  if (r != collection::Result::Done) {
    ShowBanner(r);
    return;
  }
  // Set only after the merge is done; a refusal returns earlier and leaves the button usable for
  // another try.
  busy_ = true;
  if (goldBtn) goldBtn->SetInteractable(false);
  if (BugsController* column = eng::FindObjectOfType<BugsController>()) column->ShowMerge(bugData.id, bugData.grade, at);
  eng::Destroy(&gameObject());
}

void MergeDetailController::OnVideo() {
  if (busy_) return;
  busy_ = true;
  if (videoBtn) videoBtn->SetInteractable(false);
  eng::Ref<MergeDetailController> self(this);
  // Copied into the callback so that the merge still goes out if the player closes the panel while
  // the advert runs.
  const BugData d = bugData;
  AdMediationService::Instance()->ShowRewardedVideo([self, d] {
    // the column merges and stores the merged queue at once
    framework::MessageDispatcher::DispatchMessage(nullptr, ECustomMessageType::BUGSYNTHESIS, {std::any(d)});
    if (self) eng::Destroy(&self->gameObject());
  });
  // An advert that brings no reward would otherwise leave the panel locked. After 8 seconds both
  // routes open again, provided the panel still exists.
  BugDisplay::DelayTime(*this, 8.f, [self] {
    if (!self) return;
    self->busy_ = false;
    if (self->videoBtn) self->videoBtn->SetInteractable(true);
  });
}

// ---------------------------------------------------------------------------------------------
// capacity
// ---------------------------------------------------------------------------------------------
void BuyBugCapacityController::Awake() {
  eng::Ref<BuyBugCapacityController> self(this);
  if (buyBtn) buyBtn->onClick.AddListener([self] { if (self) self->Buy(); });
}
void BuyBugCapacityController::OnEnable() {
  // Asked for at each opening, as the price of the next place can differ after a purchase. With no
  // further place on offer the text reads 0 and the tag gets no price.
  const auto price = collection::NextCapacityPrice();
  costNum = price.value_or(0);
  if (costText) costText->text = std::to_string(costNum);
  if (buyBtn) PriceTag::Attach(buyBtn->gameObject(), costText.get(), Purse::Diamonds)->SetPrice(price);
}
void BuyBugCapacityController::Buy() {
  // Buying switches the panel off, so a second press that arrives after that is ignored and does
  // not pay again.
  if (!gameObject().activeSelf()) return;
  // too few diamonds: the banner says so and nothing is paid
  if (!ui::price::RefuseShort(Purse::Diamonds, costNum)) ShowBanner(collection::BuyCapacity());
  // The panel closes whatever the outcome; a failed purchase has already been reported by a
  // banner.
  gameObject().SetActive(false);
}

void BuyBugCapacityTipsController::Awake() {
  eng::Ref<BuyBugCapacityTipsController> self(this);
  if (buyBtn) buyBtn->onClick.AddListener([self] {
    if (!self) return;
    self->gameObject().SetActive(false);
    // Leads on to the purchase panel only while the capacity can still grow; at the maximum a
    // banner takes its place. The tip itself is closed in both cases.
    if (S().BugCapacity() < S().MaxBugCapacity()) {
      if (self->buyBugCapacityObj) self->buyBugCapacityObj->SetActive(true);
    } else {
      BannerTips::Show(core::text::Get("notice.queue_full"));
    }
  });
}
