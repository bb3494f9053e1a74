// The normal mode's flow through its screens, the settlement's maths and payouts, game over and
// revive, pause and settings, and the endless panel's prices and payouts.
#include <gtest/gtest.h>

#include <filesystem>

#include "boot.h"
#include "core/registry.h"
#include "core/texts.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "core/fight_tables.h"
#include "fight/hero_system.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "progression/money_controller.h"
#include "support/headless.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "ui/screens/game_over.h"
#include "ui/hud/hp_bar.h"
#include "ui/screens/pause_panel.h"
#include "ui/screens/settlement.h"
#include "ui/screens/ui_main_normal.h"

namespace {

// Drives the game's user interface without a window, pressing buttons by path, letting simulated
// frames pass and checking the screen, the saved values and the fight's shared state. Each Flow
// test starts in a freshly loaded FightNormal scene and reaches the current main screen through
// the static _uiMain, so pointers taken before a scene load or a closed panel have to be fetched
// again. A press takes effect through the button's own handler, and many results show only after a
// few frames, hence the waits between a press and its check. The progress and price checks further
// down call the calculations directly, with their own tables or plain numbers.
class Flow : public test::Headless {
 protected:
  void SetUp() override {
    // The base set-up and the registration come before the load, because the scene is built from
    // what they provide. The wait afterwards lets the main screen finish opening before a test
    // presses anything.
    Headless::SetUp();
    test::RegisterGameOnce();
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);
  }
  // Looked up again on every call, so after a scene load the helpers reach the new main screen and
  // not the destroyed one. It needs a loaded main screen, since the pointer is dereferenced
  // without a check.
  UiMainNormal& Main() { return *UiMainNormal::_uiMain.get(); }
  Screen Now() { return Main().CurrentScreen(); }
  // The path is relative to root. A failed ASSERT leaves only this helper: the test is marked as
  // failed but carries on with its next line.
  void Press(eng::GameObject* root, const char* path) {
    ASSERT_NE(root, nullptr);
    eng::Transform* t = root->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* b = t->gameObject().GetComponent<eng::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  }
  // A missing label gives "<no tip>", so the comparison in the test fails with a readable text
  // instead of a null access.
  static std::string Tip(eng::GameObject* gameOver) {
    eng::Transform* t = gameOver->transform().Find("Card/Tip");
    auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "<no tip>";
  }
  // Returns null when the main screen has no such child, which tests use to prove that a panel is
  // gone. Panels made by Instantiate carry the "(Clone)" suffix in their name.
  eng::GameObject* Panel(const char* name) {
    eng::Transform* t = Main().transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(Flow, MainFightSettlementMainRaisesTheLevelAndPays) {
  ASSERT_EQ(Now(), Screen::Main);
  EXPECT_EQ(NormalGameLevel::Level(), 1);
  EXPECT_EQ(Panel("UI4button50C/5button(Clone)"), nullptr) << "no button bar on the first level";
  EXPECT_NEAR(Main().LensSize(), UiMainNormal::kMainLens, 1e-4);
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(3.5);
  EXPECT_EQ(Now(), Screen::Fight);
  EXPECT_NEAR(Main().LensSize(), UiMainNormal::kFightLens, 1e-4);
  ASSERT_TRUE(Main().UI_level_Image);
  EXPECT_FALSE(Main().UI_level_Image->activeSelf()) << "the level strip belongs to the main screen";
  // Taken before PassLevel, so the payout can be checked as a difference whatever the purse held.
  // The row is that of level 1, because by the time of the payout the stored level is already 2.
  const int gold = MoneyController::AllGold();
  const auto row = FightTables::GetLevelcheckpoint(1);
  ASSERT_TRUE(row);
  // the runner clears its last wave: it leaves the level and hands over to the flow
  NormalGameLevel::_NormalGameLevel->StopXIECHENG();
  NormalGameLevel::_NormalGameLevel->InTheLevel = false;
  Main().PassLevel();
  // No frame has run since PassLevel, so this proves the level is raised within the call itself.
  // The settlement screen is only checked two frames later.
  EXPECT_EQ(NormalGameLevel::Level(), 2) << "stored before the settlement shows";
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0);
  Frames(2);
  EXPECT_EQ(Now(), Screen::Settlement);
  EXPECT_EQ(MoneyController::AllGold(), gold + row->gold);
  EXPECT_TRUE(Main().UI_level_Image->activeSelf()) << "the strip shows the pass over the settlement";
  {  // once the level is passed nothing left in the field hurts the leader
    PlayerHP* hp = PlayerHP::_playerHP.get();
    ASSERT_NE(hp, nullptr);
    const int before = hp->myNowMeHP;
    // Each of the three tags gets its own object, and wudi is cleared before each contact so that
    // this flag cannot be what keeps the hit points unchanged.
    for (const char* tag : {"Monster", "MonBullet", "MonRay"}) {
      eng::GameObject* shot = eng::CreateGameObject("leftover");
      shot->tag = tag;
      hp->wudi = false;
      hp->OnContact(*shot);
      eng::Destroy(*shot);
    }
    EXPECT_EQ(hp->myNowMeHP, before);
  }
  auto* st = Main().UISettlement->GetComponent<SettlementPanel>();
  Press(Main().UISettlement.get(), "Card/passLevel");  // not bound yet: nothing happens
  Seconds(0.5);
  EXPECT_FALSE(st->imEnd);
  Seconds(2);
  // The button becomes bound some time after the panel opens: the press at the start had no
  // effect, while 2.5 seconds later it must work. Without this check a late binding would show up
  // only as a settlement that does not close.
  ASSERT_TRUE(st->passBound);
  Press(Main().UISettlement.get(), "Card/passLevel");
  Press(Main().UISettlement.get(), "Card/passLevel");  // twice: closes once
  {  // from the first frame the panel is gone, the main screen shows the new state
    // Read before the panel closes, to compare with the chain standing on the main screen. It must
    // not be zero, or an empty chain would pass that comparison.
    const size_t companions = fight::herochain::StoredQueue().size();
    ASSERT_GT(companions, 0u);
    int frames = 0;
    // Steps one frame at a time so the checks below see the very first frame of the main screen,
    // before any later animation could hide a faded or outdated strip. The cap of 120 ends the
    // loop if the settlement stays; the real limit is the 30 checked after it.
    while (Now() == Screen::Settlement && frames < 120) {
      Frames(1);
      ++frames;
    }
    EXPECT_LE(frames, 30) << "the main screen waits behind a closed settlement";
    ASSERT_EQ(Now(), Screen::Main);
    eng::GameObject* strip = Main().UI_level_Image.get();
    ASSERT_TRUE(strip && strip->activeInHierarchy());
    EXPECT_FLOAT_EQ(strip->GetComponent<eng::CanvasGroup>()->alpha, 1.f) << "the strip is not faded";
    EXPECT_NEAR(strip->transform().localScale().x, 1.f, 1e-3);
    EXPECT_EQ(strip->GetComponent<LevelStrip>()->Textmain->text, "2") << "the strip marks the new level";
    EXPECT_TRUE(Main().UI_logo_Image);
    ASSERT_TRUE(HeroSystem::_me);
    EXPECT_EQ(HeroSystem::_me->bugsList.size(), companions) << "the chain stands on the main screen";
    // The closed panel may still exist for a while. If it does, its image must let touches through
    // to the main screen; if it is already gone there is nothing to check.
    if (eng::Transform* left = Main().transform().Find("Settlement-image(Clone)"))
      EXPECT_FALSE(left->gameObject().GetComponent<eng::Image>()->raycastTarget) << "what is left takes no touches";
  }
  Seconds(2);
  EXPECT_EQ(Now(), Screen::Main);
  // The counterpart of the check at the start: the button bar is absent at level 1 and present
  // once level 2 is reached.
  EXPECT_NE(Panel("UI4button50C/5button(Clone)"), nullptr);
  EXPECT_EQ(NormalGameLevel::Level(), 2);
}

TEST_F(Flow, GameOverRevivesOnceThenRestarts) {
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(4);
  auto* hp = PlayerHP::_playerHP.get();
  ASSERT_NE(hp, nullptr);
  // the leader goes down
  hp->myNowMeHP = 0;
  // Death is staged by setting the fields and creating the panel by hand, so the test does not
  // depend on a monster reaching the leader.
  hp->ImDead = true;
  eng::Instantiate(PlayerHP::gameOverPanel, &Main().transform());
  Frames(2);
  EXPECT_EQ(Now(), Screen::GameOver);
  EXPECT_EQ(eng::Time::timeScale, 0);
  eng::GameObject* gg = Panel("GameOver-Image(Clone)");
  EXPECT_TRUE(gg->transform().Find("Card/guanggo_fuhuo")->gameObject().activeSelf());
  EXPECT_FALSE(gg->transform().Find("Card/again_gameMid")->gameObject().activeSelf());
  EXPECT_EQ(Tip(gg), "看一段视频即可原地复活");
  Press(gg, "Card/guanggo_fuhuo");
  Seconds(6);  // the advert's countdown runs on real time
  EXPECT_EQ(Panel("GameOver-Image(Clone)"), nullptr);
  EXPECT_EQ(eng::Time::timeScale, 1);
  EXPECT_EQ(hp->myNowMeHP, FightRegistry::playerhp);
  // The one revive is used up, and this count decides what the next panel offers. The restart
  // below brings it back to 1.
  EXPECT_EQ(NormalGameLevel::_NormalGameLevel->maximumResurrectionCount, 0);
  // the next death offers only the restart, in the middle
  eng::Instantiate(PlayerHP::gameOverPanel, &Main().transform());
  Frames(2);
  // Fetched again, because the first panel was destroyed by the revive.
  gg = Panel("GameOver-Image(Clone)");
  EXPECT_FALSE(gg->transform().Find("Card/guanggo_fuhuo")->gameObject().activeSelf());
  EXPECT_TRUE(gg->transform().Find("Card/again_gameMid")->gameObject().activeSelf());
  EXPECT_EQ(Tip(gg), core::text::Get("gameover.tip_restart")) << "no video offer when only restart is left";
  EXPECT_EQ(Tip(gg).find("视频"), std::string::npos);
  hp->myNowMeHP = 0;
  // Empties the hearts on screen first, so the three hearts seen right after the press can only
  // come from the restart. No frame runs in between, which rules out the bar's own periodic
  // refresh.
  HeartsBar::_me->Update01();
  Press(gg, "Card/again_gameMid");
  // the hearts show the restored hit points at once, not empty slots for a moment
  EXPECT_EQ(HeartsBar::_me->shown(), (std::array<bool, 5>{true, true, true, false, false}));
  Frames(2);
  EXPECT_EQ(NormalGameLevel::_NormalGameLevel->maximumResurrectionCount, 1);
  EXPECT_EQ(eng::Time::timeScale, 1);
  Seconds(4);
  EXPECT_EQ(Now(), Screen::Fight);
}

// A player past the last level meets the finished-game screen, never an empty field; start
// keeps the main screen whole and works again for a level that exists.
TEST_F(Flow, PastTheLastLevelTheFinishedScreenShowsAndTheMainScreenStays) {
  NormalGameLevel::SetLevel(51);
  // SetUp has already opened the scene at level 1, so it is loaded again for the main screen to
  // start with level 51.
  eng::SceneManager::LoadScene("FightNormal");
  Seconds(1.5);
  ASSERT_EQ(Now(), Screen::Finished);
  EXPECT_STREQ(ScreenName(Now()), "finished");
  eng::GameObject* fin = Main().UI_Finished.get();
  ASSERT_NE(fin, nullptr);
  auto textOf = [](eng::GameObject* root, const char* path) {
    eng::Transform* t = root->transform().Find(path);
    auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
    return text ? text->text : std::string("<none>");
  };
  // The stored level is the next one to play, so 51 means 50 levels passed.
  EXPECT_EQ(textOf(fin, "Card/Stats/levels"), "通过关卡: 50 关");
  Press(fin, "Card/closeButton");
  Frames(1);
  EXPECT_EQ(Now(), Screen::Main);
  // start at level 51: the finished screen again, and nothing of the main screen is taken down
  Press(Main().UI_logo_Image.get(), "startButton");
  Frames(2);
  EXPECT_EQ(Now(), Screen::Finished);
  EXPECT_TRUE(Main().UI_logo_Image);
  EXPECT_TRUE(Main().UI_5buttonS);
  // Holds both when the stick was not created and when it exists but is hidden.
  EXPECT_FALSE(Main().UI_Joy && Main().UI_Joy->activeSelf());
  EXPECT_FALSE(NormalGameLevel::_NormalGameLevel->InTheLevel);
  Press(Main().UI_Finished.get(), "Card/closeButton");
  Frames(1);
  // a level that exists starts from the same start button
  NormalGameLevel::SetLevel(50);
  // The scene is not loaded again after SetLevel(50), so this also proves that the press reads the
  // stored level at that moment.
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(4);
  EXPECT_EQ(Now(), Screen::Fight);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1);
}

// A level missing in the middle of the set is named as missing, not as the end of the game.
TEST_F(Flow, AMissingLevelInTheSetIsRefusedWithANoticeAndTheMainScreenStays) {
  namespace fs = std::filesystem;
  // Works on a copy in the temporary folder, because the test deletes a level file and the other
  // tests need the real data whole.
  const std::string copy = test::TempDir() + "/data";
  fs::copy(eng::Resources::DefaultDataRoot(), copy, fs::copy_options::recursive);
  fs::remove(copy + "/Datas/Lv3.txt");
  // Set before the scene loads, so that both the main screen and the start button look at the set
  // with the gap.
  eng::Resources::SetDataRoot(copy);
  NormalGameLevel::SetLevel(3);
  eng::SceneManager::LoadScene("FightNormal");
  Seconds(1.5);
  ASSERT_EQ(Now(), Screen::Main) << "no finished screen for a gap";
  Press(Main().UI_logo_Image.get(), "startButton");
  Frames(2);
  EXPECT_EQ(Now(), Screen::Main);
  ASSERT_TRUE(BannerTips::instance);
  // The banner swaps plain spaces for no-break ones, so the expected text goes through the same
  // NoBreak to match.
  EXPECT_EQ(BannerTips::instance->tipsText->text, BannerTips::NoBreak("第3关的关卡数据缺失, 暂时无法开始"));
  EXPECT_TRUE(Main().UI_logo_Image);
  EXPECT_TRUE(Main().UI_5buttonS);
  NormalGameLevel::SetLevel(4);
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(4);
  EXPECT_EQ(Now(), Screen::Fight);
  // The data root is shared by the whole process, so it is put back for the tests that follow.
  eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
}

TEST_F(Flow, PauseResumesOrEndsWithoutChangingTheLevel) {
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(4);
  Main().PauseButton();
  Frames(1);
  EXPECT_EQ(Now(), Screen::Paused);
  EXPECT_EQ(eng::Time::timeScale, 0);
  Press(Main().UIPause_Panel.get(), "Card/backToGameButton");
  Frames(1);
  EXPECT_EQ(eng::Time::timeScale, 1);
  EXPECT_EQ(Now(), Screen::Fight);
  // pause, end, dismiss: back to the pause menu, the fight still paused
  Main().PauseButton();
  Frames(1);
  Press(Main().UIPause_Panel.get(), "Card/endGameButton");
  // No frame passes between opening the question and answering it, so its buttons must work in the
  // same frame as the press on endGameButton.
  Press(Main().UIPause_Panel.get(), "querenUI/Card/no_button");
  Frames(1);
  ASSERT_NE(Main().UIPause_Panel.get(), nullptr);
  EXPECT_EQ(Now(), Screen::Paused);
  EXPECT_EQ(eng::Time::timeScale, 0);
  Press(Main().UIPause_Panel.get(), "Card/backToGameButton");
  Frames(1);
  EXPECT_EQ(eng::Time::timeScale, 1);
  // pause, end, confirm: back to the main screen, same level, normal time
  Main().PauseButton();
  Frames(1);
  Press(Main().UIPause_Panel.get(), "Card/endGameButton");
  Press(Main().UIPause_Panel.get(), "querenUI/Card/yes_button");
  Frames(2);
  EXPECT_EQ(Now(), Screen::Main);
  EXPECT_EQ(NormalGameLevel::Level(), 1);
  EXPECT_EQ(eng::Time::timeScale, 1);
  // Ending from the pause menu must also clear the field, or monsters would stand behind the main
  // screen.
  EXPECT_EQ(NormalGameLevel::CountMonsters(), 0);
}

TEST_F(Flow, SettingsFromTheMainScreenAndTheirKeys) {
  eng::GameObject* p = eng::Instantiate("Prefab/ui/Pause_Panel", &Main().transform());
  Frames(1);
  // The same prefab serves as pause menu and settings. Opened from the main screen it offers no
  // way to end a fight and leaves time running.
  EXPECT_FALSE(p->transform().Find("Card/endGameButton")->gameObject().activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 1);
  // the panel names the game's version
  eng::Transform* version = p->transform().Find("Card/versionLabel");
  ASSERT_NE(version, nullptr);
  EXPECT_NE(version->gameObject().GetComponent<eng::Text>()->text.find(SWARMTAIL_VERSION), std::string::npos);
  eng::Prefs::SetInt("重力", 1);
  auto* s = p->GetComponent<NormalPausePanel>();
  // The tilt setting was changed behind the panel's back, so ShowAll brings the panel in line with
  // the stored values before the press.
  s->ShowAll();
  // choosing a stick mode turns tilt off
  const int joy = eng::Prefs::GetInt("遥感");
  Press(p, "Card/joyMove1");
  EXPECT_EQ(eng::Prefs::GetInt("遥感"), 1 - joy);
  EXPECT_EQ(eng::Prefs::GetInt("重力"), 0);
  // The control value is the opposite of the newly stored setting: if joy was 0, the setting
  // becomes 1 and joyMoveControl 0; if it was 1, they become 0 and 1. The test therefore works
  // from either starting value.
  EXPECT_EQ(FightRegistry::joyMoveControl, joy == 0 ? 0.f : 1.f);
  // music and sound effects
  Press(p, "Card/musicBack");
  EXPECT_EQ(eng::Prefs::GetInt("音乐"), 0);
  Press(p, "Card/musicAtts");
  EXPECT_EQ(eng::Prefs::GetInt("音效"), 0);
  // With sound effects off the call returns an empty name instead of a clip. After switching them
  // on again the same number 2 gives bullet02, so the empty result came from the setting and not
  // from the number.
  EXPECT_EQ(AudioController::_myAUD->PlayMP3S(2), "");
  Press(p, "Card/musicAtts");
  EXPECT_EQ(AudioController::_myAUD->PlayMP3S(2), AudioController::_myAUD->bullet02);
  EXPECT_EQ(AudioController::_myAUD->PlayMP3S(33), AudioController::_myAUD->MonOnHit);
  EXPECT_EQ(AudioController::_myAUD->PlayMP3S(9), AudioController::_myAUD->bullet01);
  Press(p, "Card/zhendong");
  EXPECT_EQ(eng::Prefs::GetInt("震动"), 0);
}

TEST_F(Flow, TheLanguageSwitchBuildsEveryScreenAgainInTheOtherLanguage) {
  auto textOf = [](eng::GameObject* root, const char* path) {
    eng::Transform* t = root->transform().Find(path);
    auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
    return text ? text->text : std::string("<none>");
  };
  ASSERT_EQ(textOf(Main().UI_logo_Image.get(), "startButton/Face/Text"), "开始游戏");
  eng::GameObject* p = eng::Instantiate("Prefab/ui/Pause_Panel", &Main().transform());
  Frames(1);
  EXPECT_EQ(textOf(p, "Card/Head/Title"), "设置");
  EXPECT_EQ(textOf(p, "Card/languageRow/languageButton/Face/Text"), "中文");
  Press(p, "Card/languageRow/languageButton");
  Press(p, "Card/languageRow/languageButton");  // twice before the rebuild: one switch
  Seconds(1.5);
  EXPECT_EQ(eng::Prefs::GetString("language"), "en");
  // The switch builds the screens again, so the main screen must exist anew here, and p no longer
  // points to a live panel until it is created again below.
  ASSERT_TRUE(UiMainNormal::_uiMain);
  EXPECT_EQ(Now(), Screen::Main);
  EXPECT_EQ(textOf(Main().UI_logo_Image.get(), "startButton/Face/Text"), "Start");
  p = eng::Instantiate("Prefab/ui/Pause_Panel", &Main().transform());
  Frames(1);
  EXPECT_EQ(textOf(p, "Card/Head/Title"), "Settings");
  EXPECT_EQ(textOf(p, "Card/languageRow/languageButton/Face/Text"), "English");
  // in a fight the switch waits for the main screen
  eng::Destroy(*p);
  Press(Main().UI_logo_Image.get(), "startButton");
  Seconds(4);
  Main().PauseButton();
  Frames(1);
  // The row is hidden while a fight is paused, so the rebuild cannot throw away a running fight.
  EXPECT_FALSE(Main().UIPause_Panel->transform().Find("Card/languageRow")->gameObject().activeSelf());
}

// ---- the settlement's progress ------------------------------------------------------------------
struct ProgressCase {
  std::vector<int> rewardLevels;
  int passed;
  int P, R;
  // Fractions of the way from P to R, before and after the passed level counts. Passing 7 between
  // 5 and 10 gives (6 - 5) / 5 = 0.2 and (7 - 5) / 5 = 0.4.
  float start, end;
};
class Progress : public test::Headless, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, ReachesFromTheLastRewardToTheNext) {
  const ProgressCase c = GetParam();
  // The tables are static, so they are emptied here and again at the end, keeping this made-up set
  // apart from the data of other tests.
  FightTables::ClearTables();
  std::string t = "LevelID,name,type,gold,diamond,jiangli\n";
  for (int l = 1; l <= 12; ++l) {
    // A level counts as a reward level when its last column is not 0. With rewards at 5 and 10,
    // level 5 becomes the row "5,L,1,10,0,2001" and level 6 ends in 0.
    bool reward = std::find(c.rewardLevels.begin(), c.rewardLevels.end(), l) != c.rewardLevels.end();
    t += std::to_string(l) + ",L,1,10,0," + (reward ? "2001" : "0") + "\n";
  }
  // Only the level table is supplied; the other three are left out, as the progress is worked out
  // from levels alone.
  FightTables::ReadTables(std::nullopt, t, std::nullopt, std::nullopt);
  const SettlementProgress p = ComputeProgress(c.passed);
  EXPECT_EQ(p.P, c.P);
  EXPECT_EQ(p.R, c.R);
  EXPECT_NEAR(p.start, c.start, 1e-5);
  EXPECT_NEAR(p.end, c.end, 1e-5);
  FightTables::ClearTables();
}
INSTANTIATE_TEST_SUITE_P(Table, Progress,
                         ::testing::Values(ProgressCase{{5, 10}, 7, 5, 10, 0.2f, 0.4f},
                                           ProgressCase{{5, 10}, 10, 5, 10, 0.8f, 1.0f},
                                           ProgressCase{{5, 10}, 3, 0, 5, 0.4f, 0.6f},
                                           ProgressCase{{1, 5}, 3, 0, 5, 0.4f, 0.6f}),
                         [](const auto& info) { return "passing" + std::to_string(info.param.passed) + "_case" +
                                                       std::to_string(info.index); });

// ---- the endless panel ---------------------------------------------------------------------------
TEST(EndlessGameOver, PricesAndPayouts) {
  EXPECT_EQ(GameOverPanel::RevivePrice(200, 0), 200);
  // One earlier revive raises the price from 200 to 300.
  EXPECT_EQ(GameOverPanel::RevivePrice(200, 1), 300);
  EXPECT_EQ(GameOverPanel::EarnedGold(57), 5);
  // Pins down the rounding: 57 pays 5, while the extra for tripling is 11, which is 114 / 10
  // rounded down and not twice the already rounded 5.
  EXPECT_EQ(GameOverPanel::TripleExtraGold(57), 11);
}

TEST_F(Flow, EndlessGoldReviveNeedsMoreThanThePrice) {
  eng::GameObject* g = eng::CreateGameObject("UIGameOver");
  // The component sits on a bare object and its method is called directly with no frame in
  // between, so only the fields set here and the stored gold decide the outcome.
  auto* p = g->AddComponent<GameOverPanel>();
  p->resCoinNow = 200;
  p->imdead = true;
  eng::Prefs::SetInt("金币", 200);
  p->Jixugame_coin();
  // Gold equal to the price is refused: with 200 against a price of 200 neither the purse nor the
  // revive count changes.
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 200);
  EXPECT_EQ(p->ResurrectedrOne, 0);
  eng::Prefs::SetInt("金币", 201);
  p->Jixugame_coin();
  // One coin more is enough: 201 - 200 leaves 1, the revive is counted and the leader is no longer
  // dead.
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 1);
  EXPECT_EQ(p->ResurrectedrOne, 1);
  EXPECT_FALSE(p->imdead);
}

}  // namespace
