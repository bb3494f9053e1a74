// The fight HUD and the small panels: the rolling currency bar, the collection bars and their
// messages, the hearts, the banner and the notices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <array>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/player_hp.h"
#include "framework/msg_dispatcher.h"
#include "progression/money_controller.h"
#include "core/texts.h"
#include "support/faulty_disk.h"
#include "support/headless.h"
#include "ui/kit/banner_tips.h"
#include "ui/endless/endless_ui.h"
#include "ui/kit/currency_bars.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/hud/hp_bar.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/no_coin.h"

using namespace eng;
using framework::ECustomMessageType;

namespace {

class Hud : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
    canvas = Ui::CreateCanvas("Canvas-UIMain");
  }
  Canvas* canvas = nullptr;
};

struct Sender : framework::MessageSender {};

// ---- currency bar ---------------------------------------------------------------------------
TEST_F(Hud, CurrencyBarShowsBalancesAndKeepsTheNamesOthersFindItBy) {
  // Set before the bar exists, so the texts checked after one frame come from its own first
  // reading of the store.
  MoneyController::SetAllGold(1234);
  MoneyController::SetAllDiamonds(56);
  GameObject* bar = Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  ASSERT_NE(bar, nullptr);
  Frames(1);
  ASSERT_TRUE(GoldDiamondShowUI::_me);
  EXPECT_EQ(GoldDiamondShowUI::_me->mygold->text, "1234");
  EXPECT_EQ(GoldDiamondShowUI::_me->mydiamond->text, "56");
  // the settlement's stars fly to these objects by path
  EXPECT_NE(Find("Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image"), nullptr);
  EXPECT_NE(Find("Canvas-UIMain/Gold&Diamonds(Clone)/Diamonds-Image/Image"), nullptr);
  // it sits along the top of the screen
  EXPECT_GT(bar->transform().position().y, 1700);

  // a second bar gives way to the first
  GameObject* second = Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Frames(1);
  EXPECT_EQ(GoldDiamondShowUI::_me.get(), bar->GetComponent<GoldDiamondShowUI>());
  // Only the component goes; the second GameObject is still there to be asked for it. The notices,
  // further down, remove the whole object.
  EXPECT_EQ(second->GetComponent<GoldDiamondShowUI>(), nullptr);
}

// Rolling up takes 40 steps of 0.01 s and then shows the balance, as long at 30 frames a second
// as at 144: a slow frame shows the step its time has reached, so what is seen rises from 100
// through 101..140 (all of them when frames are shorter than a step) before 150.
class HudRoll : public Hud, public ::testing::WithParamInterface<float> {};
TEST_P(HudRoll, RollingUpShowsFortyStepsThenTheBalance) {
  frameTime = 1.f / GetParam();
  MoneyController::SetAllGold(100);
  Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Frames(1);
  GoldDiamondShowUI& ui = *GoldDiamondShowUI::_me;
  ASSERT_EQ(ui.mygold->text, "100");
  MoneyController::SetAllGold(150);
  const double start = eng::Time::unscaledTime;
  ui.GunGold();
  std::vector<int> seen{100};
  double doneAt = -1;
  while (eng::Time::unscaledTime - start < 2) {
    Frames(1);
    const int v = std::stoi(ui.mygold->text);
    if (seen.empty() || seen.back() != v) seen.push_back(v);
    if (v == 150 && doneAt < 0) doneAt = eng::Time::unscaledTime - start;
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back(), 150);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 150), 1);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
  EXPECT_GE(seen[1], 101);
  EXPECT_EQ(seen[seen.size() - 2], 140);
  EXPECT_NEAR(doneAt, 0.41, 1.0 / GetParam() + 1e-6);
  if (GetParam() > 100) {
    std::vector<int> all;
    for (int v = 100; v <= 140; ++v) all.push_back(v);
    all.push_back(150);
    EXPECT_EQ(seen, all);
  }
  EXPECT_EQ(ui.mydiamond->text, "0");  // the other counter is left alone
}
INSTANTIATE_TEST_SUITE_P(Rates, HudRoll, ::testing::Values(30.f, 60.f, 144.f));

TEST_F(Hud, RollingDownShowsTheBalanceAtTheFirstStep) {
  MoneyController::SetAllDiamonds(500);
  Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Frames(1);
  GoldDiamondShowUI& ui = *GoldDiamondShowUI::_me;
  MoneyController::SetAllDiamonds(120);
  ui.GunDiam();
  Frames(1);
  EXPECT_EQ(ui.mydiamond->text, "120");
  // Waits out the time a count could take, to show that no later step moves the text away from the
  // balance.
  Seconds(1);
  EXPECT_EQ(ui.mydiamond->text, "120");
}

TEST_F(Hud, ACounterRollsUpToAFullPurseWithoutOverflowing) {
  Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Frames(1);
  GoldDiamondShowUI& ui = *GoldDiamondShowUI::_me;
  MoneyController::SetAllGold(0);
  ui.GunGold();
  Frames(2);
  MoneyController::AddGold(int64_t(1) << 40);  // far beyond a 32-bit purse: it fills up
  ui.GunGold();
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    // A minus sign would mean that a 32-bit sum had wrapped. It is looked for after each frame,
    // because the right balance at the end would hide a wrong step on the way.
    EXPECT_EQ(ui.mygold->text.find('-'), std::string::npos) << "shown " << ui.mygold->text;
  }
  EXPECT_EQ(MoneyController::AllGold(), 2147483647);
  EXPECT_EQ(ui.mygold->text, "2147483647");
}

TEST_F(Hud, ANewPayoutTakesOverARollingCounter) {
  Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Frames(1);
  GoldDiamondShowUI& ui = *GoldDiamondShowUI::_me;
  MoneyController::SetAllGold(4000);
  ui.GunGold();
  // A roll takes forty steps, so ten frames leave the first one unfinished and the second call has
  // a running counter to take over. If the first went on to its end, it could put 4000 back on the
  // bar.
  Frames(10);
  MoneyController::SetAllGold(8000);
  ui.GunGold();
  Seconds(1.5);
  EXPECT_EQ(ui.mygold->text, "8000");
}

// ---- collection bars ------------------------------------------------------------------------
TEST_F(Hud, GoldBarCountsOverPointFourSecondsOrJumps) {
  MoneyController::SetAllGold(100);
  GameObject* g = Instantiate(GoldBar::kTemplate, &canvas->transform());
  Frames(1);
  GoldBar& bar = *g->GetComponent<GoldBar>();
  ASSERT_EQ(bar.goldNumText->text, "100");

  Sender s;
  s.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 500, true);
  // The target is stored as soon as the message arrives, while the text is still counting towards
  // it.
  EXPECT_EQ(bar.mOldGoldNum, 500);
  Seconds(0.2);
  const int half = std::stoi(bar.goldNumText->text);
  // Halfway from 100 to 500 is 300; the wide bounds only ask that the count is under way, not that
  // it follows an exact curve.
  EXPECT_GT(half, 150);
  EXPECT_LT(half, 450);
  Seconds(0.25);
  EXPECT_EQ(bar.goldNumText->text, "500");

  // a second animated message counts on from where the first ended
  s.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 900, true);
  Frames(1);
  EXPECT_GE(std::stoi(bar.goldNumText->text), 500);
  Seconds(0.5);
  EXPECT_EQ(bar.goldNumText->text, "900");

  s.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 300, false);
  EXPECT_EQ(bar.goldNumText->text, "300");
  EXPECT_EQ(bar.mOldGoldNum, 300);
  // Waits longer than a count lasts, so that an animation left running would have overwritten the
  // 300.
  Seconds(0.5);
  EXPECT_EQ(bar.goldNumText->text, "300");
}

TEST_F(Hud, CollectionBarMessageForms) {
  struct Case {
    const char* name;
    framework::MsgParams params;
    std::string shown;
  };
  MoneyController::SetAllDiamonds(40);
  GameObject* g = Instantiate(GemBar::kTemplate, &canvas->transform());
  Frames(1);
  GemBar& bar = *g->GetComponent<GemBar>();
  MoneyController::SetAllDiamonds(77);
  const std::vector<Case> cases = {
      {"one value jumps", {std::any(12)}, "12"},
      {"no value shows the store's balance", {}, "77"},
      {"a value and false jumps", {std::any(33), std::any(false)}, "33"},
  };
  for (const Case& c : cases) {
    framework::MessageDispatcher::DispatchMessage(nullptr, ECustomMessageType::UPDATE_DIAMOND, c.params);
    EXPECT_EQ(bar.gemNumText->text, c.shown) << c.name;
  }
  // gold messages do not reach the diamond bar, and a disabled bar hears nothing
  framework::MessageDispatcher::DispatchMessage(nullptr, ECustomMessageType::UPDATE_GOLD, {std::any(5)});
  EXPECT_EQ(bar.gemNumText->text, "33");
  g->SetActive(false);
  framework::MessageDispatcher::DispatchMessage(nullptr, ECustomMessageType::UPDATE_DIAMOND, {std::any(9)});
  EXPECT_EQ(bar.gemNumText->text, "33");
  EXPECT_EQ(framework::MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_DIAMOND), 0);
}

// ---- hearts ---------------------------------------------------------------------------------
TEST_F(Hud, HeartsFollowTheLeadersHealth) {
  GameObject* leader = CreateGameObject("Player");
  PlayerHP* hp = leader->AddComponent<PlayerHP>();
  Instantiate(HeartsBar::kTemplate, &canvas->transform());
  Frames(1);
  ASSERT_TRUE(HeartsBar::_me);
  HeartsBar& bar = *HeartsBar::_me;
  struct Case {
    int health;
    std::array<bool, 5> shown;
  };
  const std::vector<Case> cases = {
      {4, {true, true, true, true, false}},   {3, {true, true, true, false, false}},
      {1, {true, false, false, false, false}}, {6, {true, false, false, false, false}},  // out of range: unchanged
      {5, {true, true, true, true, true}},     {2, {true, true, false, false, false}},
      {0, {false, false, false, false, false}}, {-1, {false, false, false, false, false}},  // unchanged
  };
  for (const Case& c : cases) {
    hp->myNowMeHP = c.health;
    bar.Update01();
    EXPECT_EQ(bar.shown(), c.shown) << "health " << c.health;
  }
  // it also refreshes by itself every 0.1 s
  hp->myNowMeHP = 3;
  Seconds(0.15);
  EXPECT_EQ(bar.shown(), (std::array<bool, 5>{true, true, true, false, false}));
}

// A fresh leader with 3 hit points shows three hearts and three slots from the first drawn
// frame on; a fourth slot appears only while it has a fourth hit point.
TEST_F(Hud, HeartSlotsMatchTheLeadersFullHealthFromTheFirstFrame) {
  GameObject* leader = CreateGameObject("Player");
  PlayerHP* hp = leader->AddComponent<PlayerHP>();
  GameObject* g = Instantiate(HeartsBar::kTemplate, &canvas->transform());
  Frames(1);
  HeartsBar& bar = *g->GetComponent<HeartsBar>();
  EXPECT_EQ(bar.shown(), (std::array<bool, 5>{true, true, true, false, false})) << "before the first 0.1 s refresh";
  auto slots = [&] {
    int n = 0;
    for (int i = 1; i <= 4; ++i)
      if (Transform* t = g->transform().Find("Slot" + std::to_string(i)); t && t->gameObject().activeSelf()) ++n;
    return n;
  };
  EXPECT_EQ(slots(), 3);
  const float width3 = g->GetComponent<RectTransform>()->sizeDelta().x;
  hp->myNowMeHP = 1;
  bar.Update01();
  EXPECT_EQ(slots(), 3) << "lost hit points stay as empty slots";
  hp->myNowMeHP = 4;
  bar.Update01();
  EXPECT_EQ(slots(), 4);
  EXPECT_GT(g->GetComponent<RectTransform>()->sizeDelta().x, width3);
  // a restart shows the full hearts at once
  hp->myNowMeHP = 0;
  bar.Update01();
  hp->ResetHP();
  EXPECT_EQ(bar.shown(), (std::array<bool, 5>{true, true, true, false, false}));
}

TEST_F(Hud, ANewHealthBarRemovesTheOldOne) {
  Ref<GameObject> first = Instantiate(HeartsBar::kTemplate, &canvas->transform());
  Frames(1);
  GameObject* second = Instantiate(HeartsBar::kTemplate, &canvas->transform());
  Frames(2);
  EXPECT_EQ(HeartsBar::_me.get(), second->GetComponent<HeartsBar>());
  EXPECT_FALSE(first);
}

// ---- banner ---------------------------------------------------------------------------------
TEST_F(Hud, BannerKeepsItsLineWholeAndRestartsOnANewMessage) {
  BannerTips::Show("Not yet open");
  ASSERT_TRUE(BannerTips::instance);
  BannerTips& b = *BannerTips::instance;
  // No-break spaces take the place of the plain ones, which leaves the layout no gap between words
  // at which to wrap the line.
  EXPECT_EQ(b.tipsText->text, "Not\u00A0yet\u00A0open");
  EXPECT_EQ(b.tipsText->text.find(' '), std::string::npos);
  EXPECT_TRUE(b.tipsTf->gameObject().activeSelf());
  // on its own overlay canvas above the other screens, kept across scene loads
  Canvas* c = b.GetComponent<Canvas>();
  ASSERT_NE(c, nullptr);
  EXPECT_GT(c->sortingOrder, canvas->sortingOrder);
  EXPECT_TRUE(b.gameObject().dontDestroyOnLoad());

  // One show lasts between 1.5 and 3 seconds, counted from the latest call. The second call comes
  // at 1.5, so the banner must still stand at 3 and be gone at 4.5.
  Seconds(1.5);
  BannerTips::Show("Insufficient gold");
  EXPECT_EQ(BannerTips::instance.get(), &b);  // the same banner, restarted
  EXPECT_EQ(b.tipsText->text, "Insufficient\u00A0gold");
  EXPECT_LT(b.animTime(), 0.05f);
  Seconds(1.5);  // past the end of the first message's show, the second still stands
  EXPECT_TRUE(b.tipsTf->gameObject().activeSelf());
  Seconds(1.5);
  EXPECT_FALSE(b.tipsTf->gameObject().activeSelf());
}

// While progress cannot be saved the banner says so and why at once, again every half minute,
// and once more when the store saves again.
TEST_F(Hud, TheBannerTellsWhileProgressCannotBeSavedAndWhenItCanAgain) {
  test::FaultyDisk disk;
  ASSERT_TRUE(eng::Prefs::Open(test::TempDir() + "/prefs.sqlite"));
  BannerTips::WatchStore();
  ASSERT_TRUE(BannerTips::instance);
  BannerTips& b = *BannerTips::instance;
  Frames(2);
  EXPECT_FALSE(b.playing()) << "nothing to tell while the store saves";

  test::FaultyDisk::full = true;
  eng::Prefs::SetInt("普通过关", 5);  // progress made on the full disk waits in memory
  Frames(1);
  const std::string told =
      BannerTips::NoBreak(core::text::Format("notice.cannot_save", {BannerTips::TroubleText(eng::Prefs::Trouble::DiskFull)}));
  EXPECT_TRUE(b.playing());
  EXPECT_EQ(b.tipsText->text, told);
  Seconds(BannerTips::kPopIn + BannerTips::kHold + BannerTips::kFadeOut + 0.2);
  EXPECT_FALSE(b.playing());
  Seconds(BannerTips::kRetell - (BannerTips::kPopIn + BannerTips::kHold + BannerTips::kFadeOut + 0.2) + 0.5);
  EXPECT_TRUE(b.playing()) << "a lasting trouble is told again";
  EXPECT_EQ(b.tipsText->text, told);

  test::FaultyDisk::full = false;  // the disk frees: the store's retry (a second later) writes the progress
  Seconds(3);
  usleep(1100000);  // the store retries on the real clock
  Frames(2);
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::None);
  EXPECT_EQ(eng::Prefs::PendingWrites(), 0u);
  EXPECT_EQ(b.tipsText->text, BannerTips::NoBreak(core::text::Get("notice.saving_again")));
  eng::Prefs::OpenInMemory();
}

TEST_F(Hud, BannerPlaysWhileTheGameIsPausedAndFitsLongLines) {
  Time::timeScale = 0;
  BannerTips::Show("The advertisement is not ready yet, Please try again later");
  BannerTips& b = *BannerTips::instance;
  // The wait covers the three phases of the show and a little more. With the time scale at 0, a
  // banner driven by scaled time would never get past its start and would still be visible here.
  Seconds(BannerTips::kPopIn + BannerTips::kHold + BannerTips::kFadeOut + 0.1);
  EXPECT_FALSE(b.tipsTf->gameObject().activeSelf());
  Time::timeScale = 1;
  // the long line stays inside the screen on one line
  EXPECT_LE(b.tipsTf->sizeDelta().x, 1080);
  // The text's natural width must fit its box, or it would have to wrap or spill over; the 1
  // allows for rounding.
  EXPECT_TRUE(b.tipsText->preferredWidth() <= b.tipsText->rectTransform().sizeDelta().x + 1);
}

// ---- notices --------------------------------------------------------------------------------
// (how long the notices show: tests/ui/notices_test.cpp)
TEST_F(Hud, TheNoticesAreOneComponent) {
  Instantiate(NoCoin::kTemplate, &canvas->transform());
  ASSERT_TRUE(NoCoin::_noCoin);
  NoCoin& n = *NoCoin::_noCoin;
  EXPECT_FALSE(n.gobShow->activeSelf());
  EXPECT_FALSE(n.noTimeShow->activeSelf());
  n.ShowMeNoMoney();
  n.ShowMeNoTime();  // the newer notice replaces the one on screen: never two at once
  EXPECT_FALSE(n.gobShow->activeSelf());
  EXPECT_TRUE(n.noTimeShow->activeSelf());

  // a second notice component removes itself
  Ref<GameObject> other = Instantiate(NoCoin::kTemplate, &canvas->transform());
  Frames(1);
  EXPECT_EQ(NoCoin::_noCoin.get(), &n);
  EXPECT_FALSE(other);
}

}  // namespace

namespace {

// Needs neither the canvas nor the HUD templates, since the text is a bare object with a single
// component.
class FlyingText : public test::Headless {};

TEST_F(FlyingText, RisesTheSameAtAnyFrameRate) {
  std::vector<float> risen;
  for (float fps : {30.f, 60.f, 144.f}) {
    SCOPED_TRACE(fps);
    // Sets the length of the frames that follow, so the same second is cut into about 30, 60 or
    // 144 steps. A rise added per frame instead of per unit of time would come out very different.
    frameTime = 1.f / fps;
    eng::GameObject* go = eng::CreateGameObject("TextFly");
    go->AddComponent<TextFly>();
    Frames(1);  // Start
    // Taken after the first frame, so that whatever Start does to the position is not counted as
    // rise.
    const float from = go->transform().localPosition().y;
    Seconds(1.0);
    risen.push_back(go->transform().localPosition().y - from);
    eng::Destroy(*go);
    // Gives the destruction a frame to take effect before the next rate begins with a new object.
    Frames(1);
  }
  for (float r : risen) EXPECT_NEAR(r, TextFly::kRise, 3.f);  // a frame's rise at the most apart
}

}  // namespace
