/*
 * Makes one shopping trip to the lucky-draw screen per stay on the main screen, when something
 * there can be paid for. Update decides whether to go and starts the Visit coroutine, which merges
 * bugs, buys a queue place, then draws and picks a card by pressing the real buttons with pauses
 * between them. While busy_ is set, FlowAutoplay holds its own main-screen timer at 0, so the flag
 * must be cleared on every way out of Visit.
 */
#include "bot/lucky_autoplay.h"

#include <algorithm>
#include <climits>

#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "framework/ad_mediation_service.h"
#include "ui/collection/lucky_screen.h"
#include "ui/screens/ui_main_normal.h"

namespace {
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }

// Returns INT_MAX when no eligible kind has draw data; the price of the draw itself is not
// included.
int CheapestCard() {
  int best = INT_MAX;
  for (int32_t k : collection::EligibleKinds(S().CurrentLv()))
    if (const LuckyDrawData* d = S().GetLuckyDrawData(k)) best = std::min(best, d->gold);
  return best;
}
bool AffordableMerge() {
  for (const BugData& b : collection::MergeTips(S().GetBugDatas()))
    if (S().GoldNum() >= collection::MergePrice(b.id, b.grade)) return true;
  return false;
}
bool AffordablePlace() {
  const auto p = collection::NextCapacityPrice();
  // A place is wanted only when the queue is full, and p is empty when there is no further place
  // to price.
  return !S().HasIdleCapacity() && p && S().GemNum() >= *p;
}
// Ignores a button that is null, hidden or disabled, so a step whose panel did not open does
// nothing.
void Press(eng::Button* b) {
  if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) b->Press();
}
eng::Button* ButtonAt(const char* path) {
  eng::GameObject* g = eng::Find(path);
  return g ? g->GetComponent<eng::Button>() : nullptr;
}
}  // namespace

bool LuckyAutoplay::Busy() { return busy_; }

bool LuckyAutoplay::WorthAVisit() const {
  const int cheapest = CheapestCard();
  // The INT_MAX test comes first, so the sum is formed only for a real card price.
  const bool draw = cheapest != INT_MAX && S().GoldNum() >= collection::kDrawPrice + cheapest && S().HasIdleCapacity();
  return draw || AffordableMerge() || AffordablePlace();
}

void LuckyAutoplay::Update() {
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  if (!m || m->CurrentScreen() != Screen::Main) {
    onMain_ = 0;
    visited_ = false;
    return;
  }
  onMain_ += eng::Time::unscaledDeltaTime;
  // The 0.6 s is shorter than FlowAutoplay's default wait of 1.5 s, so the trip is decided before
  // start is pressed.
  if (busy_ || visited_ || onMain_ < 0.6f) return;
  MainButtonBar* bar = eng::FindObjectOfType<MainButtonBar>();
  if (!bar) return;
  // Set before the check below, so a trip not worth making is not reconsidered until the main
  // screen is left. A missing button bar returns earlier and is tried again next frame.
  visited_ = true;
  if (!WorthAVisit()) return;
  busy_ = true;
  StartCoroutine(Visit());
}

eng::Routine LuckyAutoplay::Visit() {
  const auto wait = [](float s) { return eng::WaitForSecondsRealtime(s); };
  if (MainButtonBar* bar = eng::FindObjectOfType<MainButtonBar>()) Press(bar->b3.get());
  co_await wait(0.6f);
  BugLuckyController* lucky = ui::luckyscreen::Open();
  // The screen can go away during any wait, so ref is tested again before the later steps use it.
  eng::Ref<BugLuckyController> ref(lucky);
  if (!lucky) {
    // Leaving busy_ set here would keep FlowAutoplay from ever pressing start.
    busy_ = false;
    co_return;
  }
  // every merge the tips offer that the gold pays, one at a time
  for (int guard = 0; guard < 12 && ref && AffordableMerge(); ++guard) {
    // The limit of 12 rounds ends the loop even if the presses lead to no merge and
    // AffordableMerge stays true.
    eng::GameObject* content = eng::Find("bugLucky/hechengTips/window/frame/content");
    if (!content) break;
    const auto tips = collection::MergeTips(S().GetBugDatas());
    int pick = -1;
    // Tip i is taken to be child i of the list, so the search stops at whichever runs out first.
    for (size_t i = 0; i < tips.size() && int(i) < content->transform().childCount(); ++i)
      if (S().GoldNum() >= collection::MergePrice(tips[i].id, tips[i].grade)) {
        pick = int(i);
        break;
      }
    if (pick < 0) break;
    Press(content->transform().GetChild(pick)->gameObject().GetComponent<eng::Button>());
    co_await wait(0.5f);
    Press(ButtonAt("bugLucky/hechengDetail(Clone)/frame/goldBtn"));
    co_await wait(0.9f);
  }
  // a queue place when the queue is full
  if (ref && AffordablePlace()) {
    Press(ButtonAt("bugLucky/snackPreview/addCapacity"));
    co_await wait(0.4f);
    Press(ButtonAt("bugLucky/buyBugCapacity/frame/buyBtn"));
    co_await wait(0.4f);
  }
  // one draw and the cheapest card it can pay
  const int cheapest = CheapestCard();
  if (ref && S().HasIdleCapacity() && S().GoldNum() >= collection::kDrawPrice + cheapest) {
    Press(ref->luckyStartBtn.get());
    co_await wait(1.4f);
    while (ref && ref->dealing()) co_await wait(0.1f);
    if (ref) {
      const bool adReady = AdMediationService::Instance()->IsRewardedVideoReady();
      BugCard* choice = nullptr;
      int best = INT_MAX;
      for (auto& c : ref->bugCards) {
        if (!c || !c->data) continue;
        if (c->data->videoFlag) {
          // A best of -1 cannot be undercut by a paid card. The order of the cards matters: an
          // advert card met first wins, but one met after an affordable card is passed over.
          if (adReady && !choice) choice = c.get(), best = -1;
          continue;
        }
        const int price = collection::CardPrice(*c->data);
        // With 500 gold and prices 700, 400 and 300, the first is skipped, 400 is taken and 300
        // then replaces it.
        if (price <= S().GoldNum() && price < best) best = price, choice = c.get();
      }
      if (choice) {
        ref->OnClickBugCard(choice);  // the preview
        co_await wait(1.5f);
        if (ref) ref->OnClickBugCard(choice);  // the purchase
        // An advert card gets the longer wait, leaving time for the advert to play.
        co_await wait(choice->data && choice->data->videoFlag ? 6.5f : 0.6f);
      }
    }
  }
  co_await wait(0.4f);
  if (ref)
    if (eng::GameObject* ui = eng::Find("bugLucky/BugLuckyUI"))
      if (auto* close = ui->GetComponent<BugLuckyUI>()) close->Close();
  co_await wait(0.3f);
  // Cleared only after the screen was told to close; visited_ stays set, so no second trip follows
  // during this stay.
  busy_ = false;
}
