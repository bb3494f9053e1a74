// The scene "FightEndless" as a player meets it: b4 of the main screen opens it, start begins
// the run, the leader dies, the revive offer and the results pay once, and the start screen
// returns; the pause menu's end of game pays nothing; the way back to the normal mode.
#include <gtest/gtest.h>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "core/texts.h"
#include "framework/notice.h"
#include "progression/endless_boards.h"
#include "progression/player_profile.h"
#include "ui/endless/endless_boards.h"
#include "ui/hud/hp_bar.h"
#include "fight/player_hp.h"
#include "levels/endless_runner.h"
#include "monsters/monster_paths.h"
#include "progression/skill_info_manager.h"
#include "support/game_scene.h"
#include "support/headless.h"
#include "bot/endless_autoplay.h"
#include "ui/endless/endless_screens.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/game_over.h"
#include "ui/screens/pause_panel.h"
#include "ui/screens/ui_main_normal.h"

namespace {

class EndlessScene : public test::GameScene {
 protected:
  static void Press(const eng::Ref<eng::Button>& b) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name;
    b->Press();
  }
  void StartRun() {
    EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
    ASSERT_NE(ui, nullptr);
    Press(ui->buttonStrat);
    Seconds(1);
    ASSERT_TRUE(EndlessRunner::_endlessRunner->isEndlessLevel);
  }
  void Die() {
    PlayerHP* hp = PlayerHP::_playerHP.get();
    ASSERT_NE(hp, nullptr);
    hp->myNowMeHP = 1;
    hp->wudi = false;
    eng::GameObject* m = eng::CreateGameObject("probe");
    m->tag = "Monster";
    hp->OnContact(*m);
  }
};

TEST_F(EndlessScene, TheMainScreensFourthButtonOpensTheEndlessStartScreen) {
  eng::Prefs::SetInt("普通过关", 3);  // the button bar shows from level 2
  eng::SceneManager::LoadScene("FightNormal");
  Seconds(2);
  MainButtonBar* bar = nullptr;
  for (MainButtonBar* b : eng::FindObjectsOfType<MainButtonBar>()) bar = b;
  ASSERT_NE(bar, nullptr);
  Press(bar->b4);
  Frames(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "FightEndless");
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->startScreen->activeInHierarchy());
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0);
  // and back
  eng::Button* back = nullptr;
  for (eng::Button* b : ui->startScreen->GetComponentsInChildren<eng::Button>())
    if (b->gameObject().name == "backNormal") back = b;
  ASSERT_NE(back, nullptr);
  back->Press();
  Frames(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "FightNormal");
}

TEST_F(EndlessScene, AGameRunsDiesRevivesOnceEndsAndPaysItsResultsOnce) {
  eng::Prefs::SetInt("金币", 1000);
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  StartRun();
  Seconds(8);
  EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
  EXPECT_GT(runner->allMonster, 0) << "waves come";
  EXPECT_GT(runner->allbuffS + EndlessRunner::buffsTakenThisRun, 0) << "buffs come";
  // death: the revive offer; a gold revive pays 200 once
  Die();
  GameOverPanel* over = GameOverPanel::_UIGameOver.get();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->gameOverUI->activeInHierarchy());
  Press(over->coin_Button);
  over->Jixugame_coin();  // a second press while the first is handled
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 800);
  EXPECT_FALSE(over->gameOverUI->activeInHierarchy());
  EXPECT_EQ(over->ResurrectedrOne, 1);
  Seconds(4);
  // the second death ends the game: explosion, results 1.7 s later
  FightRegistry::playerCoins = 57;
  runner->councilDiamonds = 3;
  FightRegistry::playerkill = 12;
  Die();
  EXPECT_FALSE(runner->isEndlessLevel) << "the runner stops";
  Seconds(1.8f);
  ASSERT_TRUE(over->settlementUI->activeInHierarchy());
  // 57 coins pay 5 gold (coins the chain earns meanwhile count too)
  const int paid = eng::Prefs::GetInt("金币");
  EXPECT_GE(paid, 805);
  EXPECT_EQ(over->GameCoin->text, PlayerProfile::ShortFormat(paid)) << "the balance after the payout";
  EXPECT_EQ(eng::Prefs::GetInt("钻石"), 3);
  // the chain keeps firing through the explosion: monsters it downs meanwhile count too
  EXPECT_GE(eng::Prefs::GetInt("击杀"), 12);
  Press(over->endGame_button);
  Frames(2);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), paid) << "paid once";
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  EXPECT_TRUE(ui->startScreen->activeInHierarchy());
  EXPECT_EQ(runner->gameEndlessLevel, 1);
  EXPECT_EQ(eng::Time::timeScale, 1);
  // a new game starts with full health
  StartRun();
  EXPECT_EQ(PlayerHP::_playerHP->myNowMeHP, FightRegistry::playerhp);
  EXPECT_FALSE(PlayerHP::_playerHP->ImDead);
}

// A look opens the start screen's board for this run; the same name left in an old store opens
// nothing.
TEST_F(EndlessScene, TheTabLookIsARunOptionAndTheStoreNoLongerSteersIt) {
  eng::Prefs::SetString("endless_tab", "money");  // left by an older build's --set
  core::game::RunOptions run;
  run.show["endless_tab"] = "skill";
  core::game::SetRunOptions(run);
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->skillUPbroad_Image && ui->moneyUPbroad_Image);
  EXPECT_TRUE(ui->skillUPbroad_Image->activeSelf());
  EXPECT_FALSE(ui->moneyUPbroad_Image->activeSelf());
  core::game::SetRunOptions({});
}

TEST_F(EndlessScene, EndingFromThePauseMenuPaysNothingButKeepsTheBestKills) {
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  StartRun();
  auto* pause = eng::FindObjectOfType<EndlessPauseControl>();
  ASSERT_NE(pause, nullptr);
  Press(pause->myPauseButton);
  EXPECT_EQ(eng::Time::timeScale, 0);
  FightRegistry::playerCoins = 40;
  FightRegistry::playerkill = 9;
  Press(pause->endGameButton);
  Press(pause->yes_button);
  Frames(2);
  EXPECT_EQ(eng::Time::timeScale, 1);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 0);
  EXPECT_EQ(eng::Prefs::GetInt("击杀"), 9);
  EXPECT_FALSE(EndlessRunner::_endlessRunner->isEndlessLevel);
  EXPECT_TRUE(EndlessStartScreen::_uIstat->startScreen->activeInHierarchy());
  StartRun();  // and a new game can start
}

// Esc and P pause the endless run as its pause button does, and resume it; not on the start
// screen, and not while the game-over panel covers the button.
TEST_F(EndlessScene, EscAndPPauseAndResumeTheRun) {
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  auto key = [&](const char* k) {
    eng::Input::InjectKeyDown(k);
    eng::Input::InjectKeyUp(k);
    Frames(1);
  };
  key("p");
  EXPECT_EQ(eng::Time::timeScale, 1) << "the start screen has nothing to pause";
  StartRun();
  auto* pause = eng::FindObjectOfType<EndlessPauseControl>();
  ASSERT_NE(pause, nullptr);
  for (const char* k : {"escape", "p"}) {
    SCOPED_TRACE(k);
    key(k);
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(pause->PauseUI->activeSelf());
    key(k);
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(pause->PauseUI->activeSelf());
  }
  // Esc over the end-of-game confirmation dismisses it back to the pause menu, still paused;
  // the next Esc resumes
  key("p");
  Press(pause->endGameButton);
  key("escape");
  EXPECT_FALSE(pause->querenUI->activeSelf());
  EXPECT_TRUE(pause->PauseUI->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 0);
  key("escape");
  EXPECT_FALSE(pause->PauseUI->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 1);
  // the game-over panel covers the pause button: the keys leave it alone
  Die();
  Frames(2);
  const float scale = eng::Time::timeScale;
  key("p");
  EXPECT_EQ(eng::Time::timeScale, scale);
  EXPECT_FALSE(pause->PauseUI->activeSelf());
  eng::Input::Reset();
}

// Coins the leader picks up count for the run while it goes on, and nothing once it is over.
TEST_F(EndlessScene, PickedUpCoinsCountForTheRunAndNotAfterIt) {
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  EXPECT_EQ(game::RunCoins(), 0) << "before a run";
  StartRun();
  Frames(2);
  const eng::Vec2 leaderAt = FightRegistry::playercq->transform().position();
  for (int i = 0; i < 3; ++i)
    eng::Instantiate(monsters::kCoinTemplate, leaderAt, 0, &FightRegistry::AllotherS_Object->transform());
  Seconds(1);
  EXPECT_EQ(FightRegistry::playerCoins, 3);
  EXPECT_EQ(game::RunCoins(), 3);

  auto* pause = eng::FindObjectOfType<EndlessPauseControl>();
  ASSERT_NE(pause, nullptr);
  Press(pause->myPauseButton);
  Press(pause->endGameButton);
  Press(pause->yes_button);
  Frames(2);
  EXPECT_EQ(game::RunCoins(), 0) << "after the run";
}

// The run's companions are a chain: the start companion is its head on the leader, a picked-up
// companion trails behind it, the report measures the chain, and leaving the run leaves a clean
// start screen (no companions, pick-ups, monsters, pause button or fight bar).
TEST_F(EndlessScene, TheChainTrailsTheLeaderAndLeavingTheRunLeavesACleanStartScreen) {
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  StartRun();
  HeroSystem* chain = HeroSystem::_me.get();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->bugsList.size(), 1u);
  EXPECT_EQ(chain->bugsList[0], FightRegistry::heroTranS.front());
  Seconds(2);  // the released stick drifts the leader forward
  const eng::Vec2 leaderAt = FightRegistry::playercq->transform().position();
  EXPECT_LT(eng::Vec2::Distance(chain->bugsList[0]->transform().position(), leaderAt), 0.2f) << "the head";
  // a companion pick-up under the leader
  eng::Instantiate(fight::companions::kPickupTemplate, leaderAt, 0, &FightRegistry::AllHeroS_Object->transform());
  Seconds(1);
  ASSERT_EQ(chain->bugsList.size(), 2u);
  EXPECT_NEAR(eng::Vec2::Distance(chain->bugsList[0]->transform().position(), chain->bugsList[1]->transform().position()),
              0.5f, 0.05f);
  nlohmann::ordered_json report;
  game::FillReport(report);
  EXPECT_EQ(report["companions"], 2);
  EXPECT_NEAR(report["chain_gap"].get<float>(), 0.5f, 0.05f);

  auto* pause = eng::FindObjectOfType<EndlessPauseControl>();
  ASSERT_NE(pause, nullptr);
  Press(pause->myPauseButton);
  Press(pause->endGameButton);
  Press(pause->yes_button);
  Frames(2);
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  EXPECT_TRUE(ui->startScreen->activeInHierarchy());
  EXPECT_FALSE(pause->myPauseButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui->fightUI->activeInHierarchy());
  EXPECT_EQ(FightRegistry::AllHeroS_Object->transform().childCount(), 0) << "companions and pick-ups";
  EXPECT_EQ(FightRegistry::AllmonsterS_Object->transform().childCount(), 0);
  EXPECT_TRUE(chain->bugsList.empty());
  report = {};
  game::FillReport(report);
  EXPECT_EQ(report["chain_gap"], 0);
  // the next run's start companion is the head again
  StartRun();
  ASSERT_EQ(chain->bugsList.size(), 1u);
  Seconds(1);
  EXPECT_LT(eng::Vec2::Distance(chain->bugsList[0]->transform().position(),
                                FightRegistry::playercq->transform().position()),
            0.2f);
}

// The 角色 and 伙伴 boards sell with the endless gold: a price the player cannot pay shows the
// banner and pays nothing; what is bought shows on the board and is used by the next run (more
// hearts, a faster leader, the recruit trailing the start companion).
TEST_F(EndlessScene, TheBoardsSellAndTheNextRunUsesWhatWasBought) {
  std::vector<std::string> banners;
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  framework::notice::SetShower([&](const std::string& t) { banners.push_back(t); });
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  ASSERT_NE(ui, nullptr);
  Press(ui->Playerbutton1);
  Frames(1);
  EndlessBoard* leader = ui->playerUPbroad_Image->GetComponentInChildren<EndlessBoard>();
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->rows.size(), 2u);
  EXPECT_EQ(leader->rows[0]->priceText->text, PlayerProfile::ShortFormat(400));
  Press(leader->rows[0]->buyButton);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0], core::text::Get("notice.no_gold"));
  EXPECT_EQ(eng::Prefs::GetInt("角色生命"), 0);

  eng::Prefs::SetInt("金币", 400 + 200 + 1000 + 7);
  Press(leader->rows[0]->buyButton);  // a heart
  Press(leader->rows[1]->buyButton);  // speed, level 1
  Press(ui->HeroSbutton3);
  Frames(1);
  EndlessBoard* recruits = ui->heroUPbroad_Image->GetComponentInChildren<EndlessBoard>();
  ASSERT_NE(recruits, nullptr);
  ASSERT_EQ(recruits->rows.size(), 4u);
  Press(recruits->rows[0]->buyButton);  // blue
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 7);
  EXPECT_EQ(banners.size(), 1u);
  EXPECT_EQ(eng::Prefs::GetInt("角色生命"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("角色速度"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("蓝有"), 1);
  EXPECT_FALSE(recruits->rows[0]->buyButton->interactable());
  EXPECT_EQ(recruits->rows[0]->priceText->text, core::text::Get("endless.recruit_owned_short"));
  EXPECT_EQ(ui->coinTxt->text, "7");
  // the companion mark compares the board's next price
  EXPECT_EQ(EndlessStartScreen::NextCompanionPrice(), progression::endlessboards::Recruits()[1].price);

  StartRun();
  EXPECT_EQ(PlayerHP::_playerHP->myNowMeHP, FightRegistry::playerhp + 1);
  EXPECT_EQ(HeartsBar::_me->shown(), (std::array<bool, 5>{true, true, true, true, false}));
  auto* mv = FightRegistry::playercq->GetComponent<LeaderMovement>();
  EXPECT_FLOAT_EQ(mv->speedFactor, 1 + progression::endlessboards::Levels(progression::endlessboards::Stat::Speed)[0].value);
  Seconds(1);
  HeroSystem* chain = HeroSystem::_me.get();
  ASSERT_EQ(chain->bugsList.size(), 2u);
  EXPECT_EQ(chain->bugsList[0]->GetComponent<CompanionController>()->heroID, PlayerProfile::playerStartID + 10);
  EXPECT_EQ(chain->bugsList[1]->GetComponent<CompanionController>()->heroID, 2) << "the blue recruit behind the head";
  framework::notice::SetShower(nullptr);
}

// The results mark a game that beats the best kills or the best level as a new record, show
// the best after the game, and store the new best level; a game below both marks nothing.
TEST_F(EndlessScene, TheResultsMarkANewRecordAndOnlyThen) {
  eng::Prefs::SetInt("击杀", 20);
  eng::Prefs::SetInt(GameOverPanel::kBestLevelKey, 3);
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  GameOverPanel* over = GameOverPanel::_UIGameOver.get();
  ASSERT_NE(over, nullptr);
  EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
  struct Case {
    const char* what;
    int kills, level;
    bool killRecord, levelRecord;
    const char* best;
  };
  const Case cases[] = {
      {"below both", 7, 2, false, false, "20"},
      {"more kills", 25, 3, true, false, "25"},
      {"a higher level", 4, 5, false, true, "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun();
    runner->gameEndlessLevel = c.level;
    FightRegistry::playerkill = c.kills;
    over->ResurrectedrOne = 1;  // no revive offer: the death ends the game
    Die();
    Seconds(1.8f);
    ASSERT_TRUE(over->settlementUI->activeInHierarchy());
    EXPECT_EQ(over->killRecord->activeSelf(), c.killRecord);
    EXPECT_EQ(over->levelRecord->activeSelf(), c.levelRecord);
    EXPECT_EQ(over->topkill_text->text, c.best);
    EXPECT_EQ(over->level_text->text, std::to_string(c.level));
    Press(over->endGame_button);
    Frames(2);
  }
  EXPECT_EQ(eng::Prefs::GetInt("击杀"), 25);
  EXPECT_EQ(eng::Prefs::GetInt(GameOverPanel::kBestLevelKey), 5);
}

// Starting a run takes the money row away with the start screen, so the level badge and the
// experience bar that take the top of the screen never lie over it; it is back on the start screen.
TEST_F(EndlessScene, TheFightBarNeverLiesOverTheMoneyRow) {
  eng::SceneManager::LoadScene("FightEndless");
  Frames(2);
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  auto row = [&] { return ui->coinTxt->transform().parent()->gameObject().activeInHierarchy(); };
  EXPECT_TRUE(row());
  Press(ui->buttonStrat);
  Frames(1);
  EXPECT_TRUE(ui->fightUI->activeInHierarchy());
  EXPECT_FALSE(row());
  Seconds(1);
  auto* pause = eng::FindObjectOfType<EndlessPauseControl>();
  Press(pause->myPauseButton);
  Press(pause->endGameButton);
  Press(pause->yes_button);
  Frames(2);
  EXPECT_TRUE(row());
  EXPECT_FALSE(ui->fightUI->activeInHierarchy());
}

// Between games the bot buys the boards' items as soon as it can pay them, cheapest first, and
// spends on skills only the gold it does not save for the next one.
TEST_F(EndlessScene, TheBotBuysTheBoardsFirstAndSavesForTheNextItem) {
  namespace boards = progression::endlessboards;
  eng::Prefs::SetInt("金币", 200 + 400 + 350);
  EXPECT_EQ(EndlessAutoplay::BuyBoards(), 2) << "speed (200), then a heart (400)";
  EXPECT_EQ(boards::Level(boards::Stat::Speed), 1);
  EXPECT_EQ(boards::Level(boards::Stat::Hp), 1);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 350);
  EXPECT_EQ(EndlessAutoplay::NextBoardPrice(), 500) << "the second speed level";
  EXPECT_EQ(EndlessAutoplay::BuyAffordableUpgrades(EndlessAutoplay::NextBoardPrice()), 0) << "saved for it";
  EXPECT_EQ(EndlessAutoplay::BuyAffordableUpgrades(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 50);
}

TEST_F(EndlessScene, TheBotBuysTheUpgradesItCanAffordCheapestFirst) {
  eng::Prefs::SetInt("金币", 300 * 3 + 10);  // three first-level gold upgrades
  eng::Prefs::SetInt("钻石", 4);             // no diamond upgrade (5)
  EXPECT_EQ(EndlessAutoplay::BuyAffordableUpgrades(), 3);
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 10);
  EXPECT_EQ(eng::Prefs::GetInt("钻石"), 4);
  EXPECT_EQ(SkillInfoManager::TotalSubSkillLevels(), 18 + 3);
}

}  // namespace
