// The version check's panels (update, forced update, the one-time gift) and the endless mode's
// start screen, skill-point panel and rising text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "engine/audio.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "core/fight_tables.h"
#include "core/template_paths.h"
#include "progression/money_controller.h"
#include "progression/player_profile.h"
#include "support/headless.h"
#include "ui/endless/endless_ui.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/hud/hud_templates.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"
#include "ui/screens/update_panels.h"

using namespace eng;

namespace {

// Fixture for the panels below: each one is built from its registered template on a fresh canvas
// or its static helpers are called, buttons are pressed directly, and texts, activity, positions
// and stored values are read back after stepping frames. The inputs are mostly statics that
// outlive a test (the fight registry, the version table, the start screen's hooks, the channel),
// so a test sets them before opening the panel and TearDown puts them back.
class Panels : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    ui::hud::RegisterHudTemplates();
    ui::hud::RegisterUpdatePanels();
    ui::hud::RegisterEndlessHud();
    canvas = Ui::CreateCanvas("Canvas-UIMain");
    // The start screen sets PlayerAllSpeed to 0 and the skill panel spends Startskillpoint. Both
    // are static, so without these copies the next test would start from whatever was left.
    savedStartSkill = FightRegistry::Startskillpoint;
    savedSpeed = FightRegistry::PlayerAllSpeed;
  }
  void TearDown() override {
    FightTables::ReadVersionDictionary.clear();
    FightRegistry::Startskillpoint = savedStartSkill;
    FightRegistry::PlayerAllSpeed = savedSpeed;
    // The hooks are lambdas holding references to a test's local counters. Left set, they would
    // refer to dead variables once the test body returns.
    EndlessStartScreen::startEndlessLevel = nullptr;
    EndlessStartScreen::buttonSound = nullptr;
    PlayerProfile::Channel = 3;
    Headless::TearDown();
  }
  Canvas* canvas = nullptr;
  int savedStartSkill = 0;
  float savedSpeed = 1;
};

// ---- update gift ----------------------------------------------------------------------------
TEST_F(Panels, TheUpdateGiftPaysOnceAndRollsTheDiamonds) {
  MoneyController::SetAllDiamonds(20);
  Instantiate(GoldDiamondShowUI::kTemplate, &canvas->transform());
  Ref<GameObject> panel = Instantiate(core::templates::kUpdateGiftTemplate, &canvas->transform());
  Frames(1);
  UpdateGiftPanel& gift = *panel->GetComponent<UpdateGiftPanel>();
  gift.lin500->Press();
  // No frame runs between the presses, so the panel is still there for the second one. It must add
  // nothing: 20 + 500 = 520, not 1020.
  gift.lin500->Press();
  EXPECT_EQ(MoneyController::AllDiamonds(), 520);
  Seconds(1);
  // The Ref turns false once its object is destroyed, so this checks that the panel removed itself
  // within the second.
  EXPECT_FALSE(panel);
  EXPECT_EQ(GoldDiamondShowUI::_me->mydiamond->text, "520");
}

TEST_F(Panels, AChangedAppVersionOpensTheGift) {
  // The old version has to be stored before PlayerProfile is added, because its start-up compares
  // it with the running version, opens the gift on a difference and then stores the new one.
  Prefs::SetString("版本号", "0.9.0");
  PlayerProfile::ForgetStartUp();
  CreateGameObject("Vex")->AddComponent<PlayerProfile>();
  Frames(1);
  EXPECT_NE(FindObjectOfType<UpdateGiftPanel>(), nullptr);
  EXPECT_EQ(Prefs::GetString("版本号"), PlayerProfile::AppVersion());
}

// ---- update panel ---------------------------------------------------------------------------
TEST_F(Panels, UpdatePanelShowsTheVersionsAndOpensTheChannelsPage) {
  // Compared as text, "1.0.9" would win because '9' sorts after '1'. Compared by number, the last
  // parts are 9, 10 and 2, so 1.0.10 is the newest.
  FightTables::ReadVersionDictionary = {{"1.0.9", {"1.0.9", 0}}, {"1.0.10", {"1.0.10", 1}}, {"1.0.2", {"1.0.2", 2}}};
  EXPECT_EQ(UpdatePanel::NewestVersion(), "1.0.10");  // by number, not by text
  Ref<GameObject> panel = Instantiate(core::templates::kUpdatePanelTemplate, &canvas->transform());
  Frames(1);
  UpdatePanel& ui = *panel->GetComponent<UpdatePanel>();
  EXPECT_EQ(ui.newVersion->text, "最新版本号:<color=yellow>1.0.10</color>");
  EXPECT_EQ(ui.nowVersion->text, "当前版本号:<color=yellow>" + PlayerProfile::AppVersion() + "</color>");

  struct Case {
    int channel;
    std::string page;
  };
  for (const Case& c : {Case{1, PlayerProfile::storeUrl1}, Case{2, PlayerProfile::storeUrl2}, Case{3, PlayerProfile::storeUrl3}}) {
    // The channel changes while the same panel stays open, so the press has to read it at that
    // moment rather than keep the one from when it opened.
    PlayerProfile::Channel = c.channel;
    ui.yes->Press();
    EXPECT_EQ(Application::lastURL(), c.page) << c.channel;
  }
  // A channel without a page gives an empty address.
  PlayerProfile::Channel = 7;
  EXPECT_EQ(UpdatePanel::StorePage(7), "");
  ui.no->Press();
  Frames(1);
  EXPECT_FALSE(panel);
}

TEST_F(Panels, AForcedUpdateLeavesNoWayOut) {
  Ref<GameObject> panel = Instantiate(core::templates::kUpdatePanelTemplate, &canvas->transform());
  // The message is matched by its name as a string, so this spelling has to stay equal to the
  // receiver's.
  panel->BroadcastMessage("MustUpate");  // how the version check asks for it
  Frames(1);
  UpdatePanel& ui = *panel->GetComponent<UpdatePanel>();
  EXPECT_FALSE(ui.no->gameObject().activeSelf());
  // With the other button hidden, the remaining one moves to the middle position.
  EXPECT_EQ(ui.yes->GetComponent<RectTransform>()->anchoredPosition(), ui.midPos);
}

// ---- endless start screen -------------------------------------------------------------------
TEST_F(Panels, EndlessStartScreenTextsAndMarks) {
  Prefs::SetInt("金币", 1500);
  // 3250000 is 3.25 million, exactly halfway between two one-decimal texts; the screen shows 3.2M,
  // so a change of rounding would fail here.
  Prefs::SetInt("钻石", 3250000);
  Prefs::SetInt("击杀", 77);
  Prefs::SetInt("体力", 4);
  // Starting from 1 proves that the 0 read below was set by opening the screen, before any frame
  // has run.
  FightRegistry::PlayerAllSpeed = 1;
  Instantiate(EndlessStartScreen::kTemplate, &canvas->transform());
  ASSERT_TRUE(EndlessStartScreen::_uIstat);
  EndlessStartScreen& ui = *EndlessStartScreen::_uIstat;
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0);  // the leader waits for the start button
  Frames(1);
  EXPECT_EQ(ui.coinTxt->text, "1.5K");
  EXPECT_EQ(ui.DiamondsTxt->text, "3.2M");
  EXPECT_EQ(ui.topKill->text, "77");
  EXPECT_EQ(ui.vitalityTxt->text, "4");
  // nothing bought yet: the blue companion (1000) and the ice skill (1000) are affordable
  EXPECT_EQ(ui.bbNeedCoin, FightRegistry::blue02bb);
  EXPECT_EQ(ui.skillNeedCoin, 1000);
  EXPECT_TRUE(ui.heroMark->activeSelf());
  EXPECT_TRUE(ui.skillMark->activeSelf());
  // One below both prices. The marks go out after a single frame with no call to the screen, so it
  // rereads the purse by itself.
  Prefs::SetInt("金币", 999);
  Frames(1);
  EXPECT_FALSE(ui.heroMark->activeSelf());
  EXPECT_FALSE(ui.skillMark->activeSelf());
}

// The next price is that of the first item not yet owned in a fixed order. Companions go blue,
// green, purple, red; the five skills cost 1000, 2000, 3000, 3000 and 6000. So owning blue and
// green gives purple's price, and owning everything gives kNothingLeft.
TEST_F(Panels, EndlessPrices) {
  struct Case {
    std::vector<const char*> owned;
    int companion, skill;
  };
  const std::vector<Case> cases = {
      {{}, FightRegistry::blue02bb, 1000},
      {{"蓝有", "冰冻"}, FightRegistry::green05bb, 2000},
      {{"蓝有", "绿有", "冰冻", "风球"}, FightRegistry::purple03bb, 3000},
      {{"蓝有", "绿有", "紫有", "冰冻", "风球", "射击"}, FightRegistry::red04bb, 3000},
      {{"蓝有", "绿有", "紫有", "冰冻", "风球", "射击", "冲锋"}, FightRegistry::red04bb, 6000},
      {{"蓝有", "绿有", "紫有", "红有", "冰冻", "风球", "射击", "冲锋", "黑洞"}, EndlessStartScreen::kNothingLeft, EndlessStartScreen::kNothingLeft},
  };
  for (const Case& c : cases) {
    // Ownership is read from the stored keys, so the previous row's keys must go first.
    Prefs::DeleteAll();
    for (const char* k : c.owned) Prefs::SetInt(k, 1);
    // The number of owned items differs in every row, so it tells which one failed.
    EXPECT_EQ(EndlessStartScreen::NextCompanionPrice(), c.companion) << c.owned.size();
    EXPECT_EQ(EndlessStartScreen::NextSkillPrice(), c.skill) << c.owned.size();
  }
}

TEST_F(Panels, EndlessTabsShowOneBoard) {
  int sounds = 0;
  EndlessStartScreen::buttonSound = [&] { ++sounds; };
  Instantiate(EndlessStartScreen::kTemplate, &canvas->transform());
  EndlessStartScreen& ui = *EndlessStartScreen::_uIstat;
  Frames(1);
  ui.Skillbutton2->Press();
  EXPECT_TRUE(ui.skillUPbroad_Image->activeSelf());
  EXPECT_EQ(ui.Skillbutton2->GetComponent<Image>()->sprite, ui.SkillSpriteB);
  ui.Moneybutton4->Press();
  EXPECT_FALSE(ui.skillUPbroad_Image->activeSelf());
  // Opening another tab also gives the earlier one its A picture back.
  EXPECT_EQ(ui.Skillbutton2->GetComponent<Image>()->sprite, ui.SkillSpriteA);
  EXPECT_TRUE(ui.moneyUPbroad_Image->activeSelf());
  EXPECT_EQ(sounds, 2);
  // The money board is still open from the last press, so this call has something to close.
  ui.buttonAll();
  for (const Ref<GameObject>& b : {ui.playerUPbroad_Image, ui.skillUPbroad_Image, ui.heroUPbroad_Image,
                                    ui.moneyUPbroad_Image})
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(Panels, TheStartButtonSlidesTheScreenAwayAndStartsTheRun) {
  int started = 0;
  EndlessStartScreen::startEndlessLevel = [&] { ++started; };
  Instantiate(EndlessStartScreen::kTemplate, &canvas->transform());
  EndlessStartScreen& ui = *EndlessStartScreen::_uIstat;
  // Set by hand, as the test loads no scene.
  ui.activeScene = "FightEndless";
  Frames(1);
  const Vec2 home = ui.allbutton->anchoredPosition();
  // A slowed clock shows that the press itself sets the time scale back to 1.
  Time::timeScale = 0.5f;
  ui.buttonStrat->Press();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(ui.fightUI->activeSelf());
  // Part way through the slide the logo is already fading but the leader still stands. Speed and
  // the start hook come only later, by 0.9 seconds.
  Seconds(0.4);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0);
  EXPECT_LT(ui.logo->color.a, 1);
  Seconds(0.5);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(ui.allbutton->anchoredPosition().y, home.y - 160, 0.01);
  EXPECT_FALSE(ui.startScreen->activeSelf());
  EXPECT_EQ(ui.levelText->text, "1");
  EXPECT_EQ(ui.expBar->fillAmount, 0);

  // Puts the screen back at once: no frame passes before the position and colour are compared
  // exactly.
  ui.UIreduction();
  EXPECT_TRUE(ui.startScreen->activeSelf());
  EXPECT_EQ(ui.allbutton->anchoredPosition(), home);
  EXPECT_EQ(ui.logo->color, Color::White());
}

// ---- skill points and rising text -----------------------------------------------------------
TEST_F(Panels, SkillPointsCountDownAndThePanelSlidesAwayWhenNoneAreLeft) {
  // Set before the panel is built, since its first text shows this number.
  FightRegistry::Startskillpoint = 1;
  Instantiate(SkillLevelUp::kTemplate, &canvas->transform());
  Frames(1);
  ASSERT_TRUE(SkillLevelUp::_LevelupForSkill);
  SkillLevelUp& p = *SkillLevelUp::_LevelupForSkill;
  EXPECT_EQ(p.text_skillpoint->text, "技能点：1 点");
  const float home = p.uilevelupskill->anchoredPosition().y;
  p.button1->Press();  // shows the points before the spend
  EXPECT_EQ(p.text_skillpoint->text, "技能点：1 点");
  EXPECT_EQ(FightRegistry::Startskillpoint, 0);
  Seconds(1.1);
  // Spending the last point, 1 to 0, leaves the panel in place; only a press made at 0 slides it
  // 180 down.
  EXPECT_EQ(p.uilevelupskill->anchoredPosition().y, home);
  p.button2->Press();  // none were left: the panel goes
  EXPECT_EQ(p.text_skillpoint->text, "技能点：-1 点");
  Seconds(1.1);
  EXPECT_NEAR(p.uilevelupskill->anchoredPosition().y, home - 180, 0.01);
  // Brings the panel back up by the same 180.
  p.levelupUI();
  Seconds(1.1);
  EXPECT_NEAR(p.uilevelupskill->anchoredPosition().y, home, 0.01);
}

TEST_F(Panels, RisingTextRisesAndGoes) {
  // Held by Ref because the text destroys itself; a plain pointer could not be tested afterwards.
  Ref<GameObject> t = Instantiate(TextFly::kTemplate, &canvas->transform());
  const float y0 = t->transform().localPosition().y;
  Frames(10);
  // It rises one unit a frame, so ten frames give 10.
  EXPECT_NEAR(t->transform().localPosition().y, y0 + 10, 0.01);
  // Still alive after the ten frames plus 2.6 seconds, gone 0.3 seconds later: the two checks
  // bracket its lifetime.
  Seconds(2.6);
  EXPECT_TRUE(t);
  Seconds(0.3);
  EXPECT_FALSE(t);
}

}  // namespace
