// The lucky-draw screen as a player uses it: opening it from the button bar, the draw and its
// cards, the queue column (drops, empty slots, zoom), recycling from the column and the bag,
// the merge tips and detail, the queue capacity, and presses while an animation runs.
#include <gtest/gtest.h>

#include <string>

#include "boot.h"
#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/vfx_util.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "support/headless.h"
#include "collection_screens_fixture.h"
#include "ui/kit/banner_tips.h"
#include "core/registry.h"
#include "fight/hero_controller.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_screen.h"
#include "ui/collection/mini_fight.h"
#include "ui/screens/ui_main_normal.h"

namespace {

using Q = std::vector<BugData>;

// Tests write the stored lists first and call Open() afterwards, because the screen takes its
// queue, bag and cards from storage when it opens. Most checks then compare two sides: what S()
// has stored and what the column shows.
class Lucky : public test::CollectionScreens {
 protected:
  void SetUp() override {
    CollectionScreens::SetUp();
    // The button bar appears from level 2, so level 6 lets Open() reach the draw button. The 5000
    // gold is the balance that later sums start from.
    eng::Prefs::SetInt("普通过关", 6);
    eng::Prefs::SetInt("新金币", 5000);
  }
  // The preview is closed before the base class takes the world down, since its statics would
  // otherwise carry over into the next test.
  void TearDown() override {
    MiniFightControl::CloseBattle();
    CollectionScreens::TearDown();
  }
  static SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
  // Stores a queue (and optionally a bag) before the scene starts.
  static void Store(const Q& q, const std::string& bag = "") {
    // Builds the stored form by hand: {{1,1},{2,2}} becomes
    // [{"id":1,"grade":1},{"id":2,"grade":2}]. An empty bag argument leaves the bag's key
    // untouched instead of storing an empty bag.
    std::string j = "[";
    for (size_t i = 0; i < q.size(); ++i)
      j += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(q[i].id) + R"(,"grade":)" +
           std::to_string(q[i].grade) + "}";
    eng::Prefs::SetString("BUG_DATA_LIST", j + "]");
    if (!bag.empty()) eng::Prefs::SetString("BAG_DATA_LIST", bag);
  }
  // Loads the fight scene anew on each call, so a test that opens the screen twice must work with
  // the newly returned reference.
  BugLuckyController& Open() {
    BugLuckyController* c = test::OpenLuckyScreen(*this);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Gives null when nothing lies at the path, and tests use that to show that a tip did not open.
  static eng::GameObject* At(const std::string& path) { return eng::Find("bugLucky/" + path); }
  static eng::Button* Btn(const std::string& path) {
    eng::GameObject* g = At(path);
    return g ? g->GetComponent<eng::Button>() : nullptr;
  }
  // The banner's line (shown with no-break spaces) as plain text.
  static std::string Banner() {
    // No banner, or one without its label, reads as an empty string, so a comparison fails instead
    // of crashing.
    std::string t = BannerTips::instance && BannerTips::instance->tipsText ? BannerTips::instance->tipsText->text : "";
    // A no-break space takes two bytes in UTF-8, hence the 2. Each pass turns one of them into a
    // plain space, so the search from the start comes to an end.
    for (size_t at; (at = t.find("\u00A0")) != std::string::npos;) t.replace(at, 2, " ");
    return t;
  }
  // Looked up on each call instead of being kept, so it still finds the right column after the
  // scene has been loaded again.
  BugsController& Column() { return *eng::FindObjectOfType<BugsController>(); }
  // A drag of the pointer between two screen points.
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    // The way is cut into eight equal steps with a frame after each, so the drag code sees the
    // pointer travel: 200 units become moves of 25. The drop is decided where the pointer is
    // released, at `to`.
    eng::EventSystem::PointerDown(0, from);
    for (int i = 1; i <= 8; ++i) {
      eng::EventSystem::PointerMove(0, from + (to - from) * (float(i) / 8.f));
      Frames(1);
    }
    eng::EventSystem::PointerUp(0, to);
    Frames(1);
  }
  // Gives the position at this moment, by place in the column and not by kind. After a drop the
  // figures need time to settle before it is asked again.
  eng::Vec2 FigureAt(int i) { return Column().bugList[size_t(i)]->transform().position(); }
};

TEST_F(Lucky, TheBarOpensTheScreenWithItsNamedObjects) {
  BugLuckyController& c = Open();
  for (const char* p : {"goldBar/gold", "snack/bugs", "bag", "dustbin", "luckyStartBtn", "cards/card0", "cards/card2"})
    EXPECT_NE(At(p), nullptr) << p;
  // Nothing was stored for the cards, so the first one has to show its locked frame.
  EXPECT_EQ(At("cards/card0")->GetComponent<BugCard>()->cardFrameLockObj->activeSelf(), true) << "no cards yet";
  EXPECT_FALSE(c.zoomInBtn->gameObject().activeSelf());
  // The index [0] is evaluated only when the comparison fails, since gtest builds the message
  // then. With no errors logged the list is never indexed.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0) << eng::Log::Lines(eng::LogLevel::Error)[0];
}

TEST_F(Lucky, StoredCardsComeBackUnfocusedAndAListOfTheWrongLengthIsIgnored) {
  // The first card is stored as focused although no preview is open after a load. It must come
  // back without the focus but with its advert mark.
  eng::Prefs::SetString("BUG_CARD_DATA_LIST",
                        R"([{"id":3,"grade":1,"focusFlag":true,"videoFlag":true},null,{"id":1,"grade":2,"focusFlag":false,"videoFlag":false}])");
  BugLuckyController& c = Open();
  auto cards = c.Cards();
  ASSERT_TRUE(cards[0]);
  EXPECT_FALSE(cards[0]->focusFlag);
  EXPECT_FALSE(cards[1]);
  BugCard* video = c.bugCards[0].get();
  EXPECT_TRUE(video->videoIconObj->activeSelf());
  EXPECT_FALSE(video->goldFrameObj->activeSelf());
  BugCard* merged = c.bugCards[2].get();  // grade 2: the merged picture instead of the figure
  EXPECT_FALSE(merged->bugSkeleton->gameObject().activeSelf());
  EXPECT_TRUE(merged->iconImage->gameObject().activeSelf());
  // A grade 2 card costs one and a half times the grade 1 price: 60 x 1.5 = 90.
  EXPECT_EQ(merged->goldNumText->text, "90");  // 60 gold at grade 1
  // two elements for three slots: all locked
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([null,{"id":3,"grade":1,"focusFlag":false,"videoFlag":false}])");
  BugLuckyController& again = Open();
  // The manager was not reset before the second Open, so the new screen has to read the list from
  // storage again and not keep the earlier cards.
  for (const auto& card : again.Cards()) EXPECT_FALSE(card);
}

TEST_F(Lucky, TheDrawTakesExactlyOneHundredAndRefusesFastOrPoorPresses) {
  // 199 pays for one draw and leaves 99, a single coin short of the next, so a wrong price or a
  // wrong comparison shows up at once.
  eng::Prefs::SetInt("新金币", 199);
  BugLuckyController& c = Open();
  c.luckyStartBtn->Press();
  EXPECT_EQ(S().GoldNum(), 99);
  // Read right after the press, while the cards are still being dealt. Price and cards are stored
  // together, so leaving during the animation cannot lose one of them.
  ASSERT_TRUE(S().ReadBugCardDataList()) << "the cards are stored with the price";
  Seconds(0.5);
  // The 99 gold would not pay for this draw either, yet the banner speaks of speed. The check on
  // fast presses therefore comes before the one on gold.
  c.luckyStartBtn->Press();
  EXPECT_EQ(Banner(), "点击太快了");
  EXPECT_EQ(S().GoldNum(), 99);
  // Two seconds have now passed since the first press. The block is off and the pause is over, so
  // the next press gets as far as the gold check.
  Seconds(1.5);
  EXPECT_FALSE(c.blockObj->activeSelf()) << "the dealing is over";
  for (const auto& card : c.Cards()) ASSERT_TRUE(card);
  c.luckyStartBtn->Press();
  EXPECT_EQ(Banner(), "金币不足");
  EXPECT_EQ(S().GoldNum(), 99);
  EXPECT_EQ(collection::drawsThisRun > 0, true);
}

TEST_F(Lucky, AFirstPressPreviewsTheSecondBuysAndTheBackdropCancels) {
  eng::Prefs::SetString("BUG_CARD_DATA_LIST",
                        R"([{"id":1,"grade":1,"focusFlag":false,"videoFlag":false},{"id":2,"grade":1,"focusFlag":false,"videoFlag":false},{"id":3,"grade":1,"focusFlag":false,"videoFlag":false}])");
  BugLuckyController& c = Open();
  // The first press only focuses the card: the preview starts, the grey backdrop appears and the
  // draw button goes away, so no draw can begin meanwhile.
  c.bugCards[0]->cardBtn->Press();
  EXPECT_TRUE(c.detail_flag);
  EXPECT_TRUE(c.greyBgObj->activeSelf());
  EXPECT_FALSE(c.luckyStartBtn->gameObject().activeSelf());
  ASSERT_TRUE(MiniFightControl::BugNow);
  c.bugCards[1]->cardBtn->Press();  // the preview moves
  // Only one card may hold the focus. If the first kept it, a single later press there would buy
  // it without a preview.
  EXPECT_FALSE(c.bugCards[0]->data->focusFlag);
  EXPECT_TRUE(c.bugCards[1]->data->focusFlag);
  // The companion of the moved preview is read a frame later, once it has replaced the first
  // card's.
  Frames(1);
  EXPECT_EQ(MiniFightControl::BugNow->GetComponent<CompanionController>()->heroID, 2);
  c.greyBgObj->GetComponent<eng::Button>()->Press();
  EXPECT_FALSE(c.detail_flag);
  EXPECT_FALSE(MiniFightControl::onYanshi);
  c.bugCards[2]->cardBtn->Press();
  c.bugCards[2]->cardBtn->Press();  // bought: 80 gold, the spider at the head
  // One price is missing from the full 5000, which also shows that the two previews before it, the
  // moved one and the cancelled one, cost nothing.
  EXPECT_EQ(S().GoldNum(), 5000 - 80);
  EXPECT_EQ(S().GetBugDatas().front(), BugData(3, 1));
  EXPECT_FALSE(c.bugCards[2]->data);
  // The slot is emptied in storage as well as on the screen, so opening the screen again does not
  // offer the bought card a second time.
  EXPECT_FALSE((*S().ReadBugCardDataList())[2]);
  // The queue is stored at once, but the column needs this time to show the new figure.
  Seconds(0.5);
  EXPECT_EQ(Column().Shown(), S().GetBugDatas());
  EXPECT_FALSE(MiniFightControl::onYanshi);
}

TEST_F(Lucky, AFullQueueKeepsTheCardAndTheGoldAndOffersAPlace) {
  // Eight bugs fill the starting capacity. The card is affordable with 5000 gold, so only the
  // missing place can stop the purchase.
  Store(Q(8, BugData(2, 1)));
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([{"id":1,"grade":1,"focusFlag":false,"videoFlag":false},null,null])");
  eng::Prefs::SetInt("新钻石", 60);
  BugLuckyController& c = Open();
  c.bugCards[0]->cardBtn->Press();
  c.bugCards[0]->cardBtn->Press();
  // The second press reaches the purchase and is refused there. The card stays and the gold is
  // untouched, because the place is checked before anything is taken.
  EXPECT_TRUE(c.buyBugCapacityTipsObj->activeSelf());
  EXPECT_TRUE(c.bugCards[0]->data);
  EXPECT_EQ(S().GoldNum(), 5000);
  // the notice leads to the purchase panel: 20 diamonds for the 9th place
  c.buyBugCapacityTipsObj->GetComponent<BuyBugCapacityTipsController>()->buyBtn->Press();
  eng::GameObject* panel = eng::FindObjectOfType<ChainPreviewController>()->buyBugCapacityObj.get();
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->GetComponent<BuyBugCapacityController>()->costText->text, "20");
  panel->GetComponent<BuyBugCapacityController>()->buyBtn->Press();
  EXPECT_FALSE(panel->activeSelf());
  // 60 - 20 leaves 40 diamonds. The ninth place is then seen in three spots: the stored capacity,
  // the label 8/9, and one empty slot below the eight figures.
  EXPECT_EQ(S().GemNum(), 40);
  EXPECT_EQ(eng::Prefs::GetInt("BUG_CAPACITY"), 9);
  EXPECT_EQ(At("snackPreview/progress")->GetComponent<eng::Text>()->text, "8/9");
  EXPECT_EQ(Column().emptySlots.size(), 1u);
}

TEST_F(Lucky, AVideoCardIsTakenOnlyAfterTheAdvertPlaysToTheEnd) {
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([{"id":5,"grade":1,"focusFlag":false,"videoFlag":true},null,null])");
  BugLuckyController& c = Open();
  c.bugCards[0]->cardBtn->Press();
  // The second press is the one that starts the advert. The two after it come while it plays and
  // must neither start another nor give a second bug.
  c.bugCards[0]->cardBtn->Press();
  c.bugCards[0]->cardBtn->Press();  // presses while the advert plays pay nothing more
  c.bugCards[0]->cardBtn->Press();
  Seconds(2);
  // No queue was stored, and the game then begins with one bug of kind 1. A size of 1 thus means
  // that nothing has been added yet.
  EXPECT_EQ(S().GetBugDatas().size(), 1u) << "nothing before the advert ends";
  Seconds(5);
  // Four presses give a single bug, placed at the head, and the gold stays at 5000 because the
  // advert is the price.
  EXPECT_EQ(S().GetBugDatas(), (Q{{5, 1}, {1, 1}}));
  EXPECT_EQ(S().GoldNum(), 5000);
  EXPECT_FALSE(c.bugCards[0]->data);
}

TEST_F(Lucky, EmptySlotsSitOneHundredTwentyApartBelowTheLastFigure) {
  // Five bugs in a capacity of eight leave three empty slots.
  Store(Q(5, BugData(1, 1)));
  eng::Prefs::SetInt("新钻石", 100);
  Open();
  BugsController& col = Column();
  ASSERT_EQ(col.emptySlots.size(), 3u);
  // Slot i sits at -60 - 120 x i, its centre half a slot below the layer's top. The slots are
  // placed relative to their layer, so these values do not depend on how many figures stand above.
  const float ys[] = {-60, -180, -300};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(col.emptySlots[size_t(i)]->transform().localPosition().y, ys[i]);
  EXPECT_FLOAT_EQ(col.emptyBugLayerTf->transform().localPosition().y, -600);  // five figures of 120
  // Bought through the rules and not through the panel, with no frame in between, so the column
  // has to add the slot during the call. The fourth lands at -60 - 360 = -420.
  EXPECT_EQ(collection::BuyCapacity(), collection::Result::Done);
  ASSERT_EQ(col.emptySlots.size(), 4u);
  EXPECT_FLOAT_EQ(col.emptySlots[3]->transform().localPosition().y, -420);
  // zoom stops at 150 % and 50 %
  ChainController* snack = eng::FindObjectOfType<ChainController>();
  // The value is put straight on the limit, so one more step in the same direction must leave it
  // unchanged.
  snack->zoomValue = 150;
  snack->OnClickZoomIn();
  EXPECT_EQ(snack->zoomValue, 150);
  snack->zoomValue = 50;
  snack->OnClickZoomOut();
  EXPECT_EQ(snack->zoomValue, 50);
}

TEST_F(Lucky, DraggingReordersTheColumnAndADropAwayFromItChangesNothing) {
  Store({{1, 1}, {2, 1}, {3, 1}});
  Open();
  // The raw stored text is kept, so the check after the first drag notices a change in the stored
  // queue even if the column looks right.
  const std::string before = eng::Prefs::GetString("BUG_DATA_LIST");
  // far to the side of the column: back in place, nothing stored
  Drag(FigureAt(0), FigureAt(0) + eng::Vec2{200, 0});
  Seconds(0.3);
  EXPECT_EQ(eng::Prefs::GetString("BUG_DATA_LIST"), before);
  EXPECT_EQ(Column().Shown(), (Q{{1, 1}, {2, 1}, {3, 1}}));
  // onto the lower half of the last figure: to the tail
  const eng::Vec2 tail = FigureAt(2) + eng::Vec2{0, -40};
  // A figure is 120 high, 60 to each side of its centre. A drop 40 below the centre is thus still
  // on the last figure but in its lower half, which means behind it.
  Drag(FigureAt(0), tail);
  Seconds(0.3);
  // The head moves behind the last and the others close up: 1, 2, 3 becomes 2, 3, 1.
  EXPECT_EQ(S().GetBugDatas(), (Q{{2, 1}, {3, 1}, {1, 1}}));
  EXPECT_EQ(Column().Shown(), S().GetBugDatas());
  // above the head: to the front
  Drag(FigureAt(2), FigureAt(0) + eng::Vec2{0, 100});
  Seconds(0.3);
  // The tail figure was let go 100 above the head's centre, past its upper edge, so it goes to the
  // front and the first order is back.
  EXPECT_EQ(S().GetBugDatas(), (Q{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(Column().Shown(), S().GetBugDatas());
}

TEST_F(Lucky, RecyclingFromTheColumnPaysWithTheRemovalAndRefusesWhereItMust) {
  // The second bug has grade 2, which tells its price apart from the plain 60 of grade 1. With two
  // bugs in the queue, one may go.
  Store({{1, 1}, {2, 2}});
  Open();
  const eng::Vec2 bin = At("dustbin")->transform().position();
  Drag(FigureAt(1), bin);
  eng::GameObject* tip = At("dustbinTip");
  ASSERT_NE(tip, nullptr) << "the confirmation opens";
  EXPECT_EQ(tip->GetComponent<DustbinTipsController>()->goldNumText->text, "x270");  // 60 x 4.5
  EXPECT_NE(At("dustbinTip/frame/gold"), nullptr);
  tip->GetComponent<DustbinTipsController>()->sureBtn->Press();
  // No time passes after the confirming press: 5000 + 270 is paid and the bug is gone from storage
  // before anything moves on the screen.
  EXPECT_EQ(S().GoldNum(), 5270);
  EXPECT_EQ(S().GetBugDatas(), (Q{{1, 1}}));  // stored with the gold, before the animation
  Seconds(0.5);
  EXPECT_EQ(Column().Shown(), (Q{{1, 1}}));
  // the only bug stays
  Drag(FigureAt(0), bin);
  // The last bug is refused with a banner and the confirmation does not open, so the queue can
  // never be emptied this way.
  EXPECT_EQ(Banner(), "数量太少, 无法回收");
  EXPECT_EQ(At("dustbinTip"), nullptr);
  Seconds(0.3);
  EXPECT_EQ(Column().Shown(), (Q{{1, 1}}));
}

// The bin says "松手换金币" only while letting go there would recycle: not during a reorder of
// the queue, not away from the bin, not for the queue's last bug nor one a card needs.
TEST_F(Lucky, TheBinLightsOnlyWhileLettingGoWouldRecycle) {
  // `lights` is the state expected over the bin. An empty `cards` string stands for no stored
  // cards.
  struct Case {
    const char* name;
    Q queue;
    const char* cards;
    bool lights;
  };
  // In the third case a card asks for kind 2 at grade 2, which the three bugs of grade 1 can be
  // merged into. Taking one would leave two, too few for the merge.
  const Case cases[] = {
      {"a bug it takes", {{1, 1}, {2, 2}}, "", true},
      {"the queue's last bug", {{1, 1}}, "", false},
      {"a bug a card needs", {{2, 1}, {2, 1}, {2, 1}, {1, 1}},
       R"([{"id":2,"grade":2,"focusFlag":false,"videoFlag":false},null,null])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the manager would keep the queue of the case before, and Store would change the
    // prefs only.
    SnakeInfoManager::ResetInstance();  // each case reads its own store
    Store(c.queue);
    eng::Prefs::SetString("BUG_CARD_DATA_LIST", c.cards);
    Open();
    auto* binPart = At("dustbin")->GetComponent<BugDustbinController>();
    ASSERT_NE(binPart, nullptr);
    eng::GameObject* red = binPart->redObj.get();  // the lit bin, "松手换金币"
    ASSERT_NE(red, nullptr);
    const eng::Vec2 from = FigureAt(0), bin = At("dustbin")->transform().position();
    // The pointer is driven by hand because Drag() would let go at the end, while the light has to
    // be checked with the bug still held.
    eng::EventSystem::PointerDown(0, from);
    Frames(1);
    // Six steps of 20 move the bug 120 down, the height of one figure, so the queue really is
    // being reordered while the bin must stay dark.
    for (int i = 1; i <= 6; ++i) {  // along the column first, as a reorder does
      eng::EventSystem::PointerMove(0, from + eng::Vec2{0, -20.f * i});
      Frames(1);
      EXPECT_FALSE(red->activeInHierarchy()) << "dark while reordering, step " << i;
    }
    for (int i = 1; i <= 8; ++i) {
      // Continues where the reorder ended, at 120 below the start: with i = 8 the sum is exactly
      // `bin`, with no jump in between.
      eng::EventSystem::PointerMove(0, from + eng::Vec2{0, -120} + (bin - from - eng::Vec2{0, -120}) * (float(i) / 8.f));
      Frames(1);
    }
    EXPECT_EQ(red->activeInHierarchy(), c.lights) << "over the bin";
    // The bug is carried back before the release, so the case ends without a recycling and without
    // an open confirmation.
    eng::EventSystem::PointerMove(0, from);
    Frames(1);
    EXPECT_FALSE(red->activeInHierarchy()) << "dark again away from it";
    eng::EventSystem::PointerUp(0, from);
    Frames(1);
    EXPECT_FALSE(red->activeInHierarchy());
    Seconds(0.3);
  }
}

TEST_F(Lucky, ACardThatNeedsTheBugsRefusesTheirRecycling) {
  Store({{2, 1}, {2, 1}, {2, 1}, {1, 1}});
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([{"id":2,"grade":2,"focusFlag":false,"videoFlag":false},null,null])");
  Open();
  Drag(FigureAt(0), At("dustbin")->transform().position());
  // A notice of its own opens in place of the confirmation. Queue and column both keep their four
  // bugs, so the refused figure has to return to its place.
  EXPECT_NE(eng::FindObjectOfType<NoDustbinTipsController>(), nullptr);
  EXPECT_EQ(At("dustbinTip"), nullptr);
  Seconds(0.3);
  EXPECT_EQ(S().GetBugDatas().size(), 4u);
  EXPECT_EQ(Column().Shown().size(), 4u);
}

TEST_F(Lucky, BagFiguresGoIntoTheQueueOrToTheDustbin) {
  // One entry holds a single bug and the other holds three, which separates an entry that
  // disappears from one that only counts down.
  Store({{1, 1}}, R"([{"bugData":{"id":2,"grade":1},"num":1},{"bugData":{"id":3,"grade":1},"num":3}])");
  Open();
  BagController* bag = eng::FindObjectOfType<BagController>();
  Frames(2);
  ASSERT_EQ(bag->items.size(), 2u);
  // the single one into the queue above the head: the entry shrinks away
  Drag(bag->items[0]->showBug->transform().position(), FigureAt(0) + eng::Vec2{0, 100});
  // The queue takes the bug at the drop itself. The bag's stored list is checked half a second
  // later, when the used-up entry has gone from the screen too.
  EXPECT_EQ(S().GetBugDatas(), (Q{{2, 1}, {1, 1}}));
  Seconds(0.5);
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), R"([{"bugData":{"id":3,"grade":1},"num":3}])");
  ASSERT_EQ(bag->items.size(), 1u);
  EXPECT_EQ(Column().Shown(), S().GetBugDatas());
  // one of three recycled: x2 and its price in gold
  BagItem* spiders = bag->items[0].get();
  Drag(spiders->showBug->transform().position(), At("dustbin")->transform().position());
  ASSERT_NE(At("dustbinTip"), nullptr);
  // The shown number falls from 3 to 2 while the confirmation is still open. It runs ahead of the
  // stored bag, which changes only when the player confirms.
  EXPECT_EQ(spiders->bugNumText->text, "x2");
  // Counted before the press, so the star is recognised as one more child whatever else is already
  // in the layer.
  const int effects = VFXUtil::EffectLayer()->childCount();
  At("dustbinTip")->GetComponent<DustbinTipsController>()->sureBtn->Press();
  EXPECT_EQ(S().GoldNum(), 5080);
  EXPECT_EQ(S().FindBugOfBag(3, 1)->num, 2);
  {  // the star flies from the tip's coin to the gold bar in about a second, and the bar punches
    ASSERT_GT(VFXUtil::EffectLayer()->childCount(), effects);
    double flight = 0;
    // The limit of ten seconds makes a star that never lands fail the check below instead of
    // hanging the test.
    while (VFXUtil::EffectLayer()->childCount() > effects && flight < 10) {
      Frames(1);
      flight += frameTime;
    }
    EXPECT_GT(flight, 0.2);
    EXPECT_LT(flight, 1.5) << "the star crawls";
    Frames(3);
    EXPECT_GT(At("goldBar/gold")->transform().localScale().x, 1.01f) << "the gold bar punches when it lands";
  }
  Seconds(0.5);
  // cancelling gives the count back and stores nothing
  const std::string stored = eng::Prefs::GetString("BAG_DATA_LIST");
  // Three of the kind were there and one is gone, so this drag shows x1 until the backdrop cancels
  // it. The shown number returns to 2, and the stored text must be the same as before the drag.
  Drag(spiders->showBug->transform().position(), At("dustbin")->transform().position());
  At("dustbinTip")->GetComponent<DustbinTipsController>()->bgBtn->Press();
  Seconds(0.5);
  EXPECT_EQ(spiders->bugNumText->text, "x2");
  EXPECT_EQ(eng::Prefs::GetString("BAG_DATA_LIST"), stored);
  EXPECT_EQ(S().GoldNum(), 5080);
  // so does its cancel button
  Drag(spiders->showBug->transform().position(), At("dustbin")->transform().position());
  ASSERT_NE(At("dustbinTip"), nullptr);
  At("dustbinTip")->GetComponent<DustbinTipsController>()->cancelBtn->Press();
  Seconds(0.5);
  EXPECT_EQ(At("dustbinTip"), nullptr);
  EXPECT_EQ(spiders->bugNumText->text, "x2");
  EXPECT_EQ(S().GoldNum(), 5080);
}

TEST_F(Lucky, TheTipsMergeThreeForGoldOnceWhateverThePresses) {
  // The three bugs of kind 1 stand at places 0, 2 and 4, so the test also shows that a merge does
  // not need neighbours.
  Store({{1, 1}, {2, 1}, {1, 1}, {5, 1}, {1, 1}});
  Open();
  MergeTipsController* tips = eng::FindObjectOfType<MergeTipsController>();
  // Only kind 1 has three of the same grade, so the list has one entry and the badge reads 1.
  ASSERT_EQ(tips->tips, (Q{{1, 1}}));
  EXPECT_EQ(tips->mergeNumText->text, "1");
  eng::GameObject* content = At("hechengTips/window/frame/content");
  ASSERT_EQ(content->transform().childCount(), 1);
  content->transform().GetChild(0)->gameObject().GetComponent<eng::Button>()->Press();
  MergeDetailController* d = eng::FindObjectOfType<MergeDetailController>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->goldText->text, "90");  // ceil(1.5 x 60)
  d->goldBtn->Press();
  d->goldBtn->Press();
  // The handler is called directly as well, which gets past whatever the button itself may refuse.
  // Three tries must still charge once: 5000 - 90 = 4910.
  d->OnGold();
  EXPECT_EQ(S().GoldNum(), 4910);
  // The merged bug takes the place of the first of the three, and the remaining two close up
  // behind it in their old order.
  EXPECT_EQ(S().GetBugDatas(), (Q{{1, 2}, {2, 1}, {5, 1}})) << "stored at once";
  // The block covers the column while the merge is animated and has to be lifted afterwards, or
  // the column would stay deaf to the player.
  EXPECT_TRUE(Column().blockObj->activeSelf());
  Seconds(1);
  EXPECT_FALSE(Column().blockObj->activeSelf());
  EXPECT_EQ(Column().Shown(), S().GetBugDatas());
  EXPECT_TRUE(tips->tips.empty());
  EXPECT_FALSE(tips->mergeNumText->transform().parent()->gameObject().activeSelf());
  // a merge that is no longer possible takes nothing
  collection::Cards none;
  // No grade 1 bug of this kind is left, so the rules refuse even with the right price offered,
  // and the gold stays as it was.
  EXPECT_EQ(collection::Merge({1, 1}, 90), collection::Result::NoMerge);
  EXPECT_EQ(S().GoldNum(), 4910);
}

TEST_F(Lucky, ClosingRebuildsTheChainFromTheQueueAndEndsThePreview) {
  eng::Prefs::SetString("BUG_CARD_DATA_LIST", R"([{"id":2,"grade":1,"focusFlag":false,"videoFlag":false},null,null])");
  BugLuckyController& c = Open();
  c.bugCards[0]->cardBtn->Press();
  c.bugCards[0]->cardBtn->Press();
  // The second press bought the card and emptied its slot. This one meets the empty card while the
  // purchase is still being animated, and the screen must still close properly.
  c.bugCards[0]->cardBtn->Press();
  Btn("close")->Press();
  Seconds(1.5);
  EXPECT_EQ(ui::luckyscreen::Open(), nullptr);
  EXPECT_FALSE(MiniFightControl::theBattleCamera);
  // The queue began with one bug and one was bought, so the rebuilt chain has two members.
  EXPECT_EQ(FightRegistry::heroTranS.size(), 2u) << "the chain follows the queue";
}

}  // namespace
