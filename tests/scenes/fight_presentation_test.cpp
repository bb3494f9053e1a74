// What the fight tells the player, in the real fight scenes: the level and its waves on the HUD,
// the boss warning and the boss bar, the damage numbers over the monsters that take hits, and the
// gold counter showing what the settlement will pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boot.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "core/texts.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/hero_system.h"
#include "fight/player_hp.h"
#include "levels/endless_runner.h"
#include "levels/level_json.h"
#include "levels/normal_game_level.h"
#include "monsters/hit_numbers.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_paths.h"
#include "progression/player_profile.h"
#include "progression/skill_info_manager.h"
#include "support/fight_fixture.h"
#include "support/game_scene.h"
#include "support/headless.h"
#include "ui/endless/endless_ui.h"
#include "ui/hud/boss_watch.h"
#include "ui/hud/fight_progress.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/screens/ui_main_normal.h"

namespace {

class FightLooks : public test::GameScene {
 protected:
  // The normal fight on the stored level, started as the start button starts it, the leader
  // kept alive.
  void StartNormalFight(int level) {
    eng::Prefs::SetInt("普通过关", level);
    eng::SceneManager::LoadScene("FightNormal");
    Seconds(1.5);  // the main screen is up, as a player finds it
    ASSERT_TRUE(UiMainNormal::_uiMain);
    ASSERT_TRUE(UiMainNormal::_uiMain->StartGame());
    Frames(1);
    if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
  }
  // An endless run, started from its start screen's button.
  void StartEndlessRun() {
    eng::SceneManager::LoadScene("FightEndless");
    Frames(2);
    EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
    ASSERT_NE(ui, nullptr);
    ui->buttonStrat->Press();
    Seconds(1);
  }
  static BossWatch* Watch() { return eng::FindObjectOfType<BossWatch>(); }
  static MonsterHealth* SpawnKind(int kind, eng::Vec2 at) {
    eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, &FightRegistry::AllmonsterS_Object->transform());
    MonsterHealth* hp = m ? m->GetComponent<MonsterHealth>() : nullptr;
    if (hp) hp->id = kind;
    return hp;
  }
  static void ClearField() {
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
      if (auto* hp = t->gameObject().GetComponent<MonsterHealth>()) hp->ImGOtoDead();
  }
};

// The HUD's row names the level and counts the waves cleared of the level's waves; the gold
// counter shows the level's pay (the normal fight drops no coins: its settlement pays the table's
// gold), not the balance of 0.
TEST_F(FightLooks, TheHudCountsTheLevelsWavesAndShowsTheGoldTheSettlementPays) {
  StartNormalFight(1);
  auto* progress = eng::FindObjectOfType<FightProgress>();
  ASSERT_NE(progress, nullptr);
  NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  const int waves = runner->WaveCount();
  ASSERT_GE(waves, 2);
  EXPECT_EQ(progress->levelText->text, core::text::Format("hud.level", {"1"}));
  EXPECT_EQ(progress->waveText->text, "0/" + std::to_string(waves));
  EXPECT_EQ(progress->waveFill->fillAmount, 0.f);

  ASSERT_NE(GoldDiamondShowUI::_me.get(), nullptr);
  EXPECT_EQ(eng::Prefs::GetInt("新金币"), 0);
  const int pay = UiMainNormal::LevelGold();
  EXPECT_GT(pay, 0);
  EXPECT_EQ(GoldDiamondShowUI::_me->mygold->text, core::text::Format("hud.run_gold", {std::to_string(pay)}));

  // wave 1 cleared: the row counts it
  Seconds(5);
  ASSERT_EQ(runner->boci, 1);
  ClearField();
  for (int i = 0; i < 40 && runner->boci == 1; ++i) {
    ClearField();
    Seconds(0.5);
  }
  ASSERT_EQ(runner->boci, 2);
  Frames(1);
  EXPECT_EQ(progress->shownCleared(), 1);
  EXPECT_EQ(progress->waveText->text, "1/" + std::to_string(waves));
  EXPECT_FLOAT_EQ(progress->waveFill->fillAmount, 1.f / float(waves));
  // the row sits in the HUD's band at the top, never over the field's middle
  const eng::Rect box = progress->GetComponent<eng::RectTransform>()->worldBounds();
  EXPECT_GT(box.y, eng::kReferenceHeight * 0.8f);

  // the pass pays; the settlement shows the same pay the counter showed, and back on the main
  // screen the bar stands at the balance before the pay and rolls up to the new one
  UiMainNormal::_uiMain->PassLevel();
  Frames(1);
  EXPECT_EQ(eng::Prefs::GetInt("新金币"), pay);
  EXPECT_EQ(GoldDiamondShowUI::_me->mygold->text, core::text::Format("hud.run_gold", {std::to_string(pay)}));
  UiMainNormal::_uiMain->StartNextLevel();
  EXPECT_EQ(GoldDiamondShowUI::_me->mygold->text, "0");
  GoldDiamondShowUI::_me->GunGold();
  Seconds(1.5);
  EXPECT_EQ(GoldDiamondShowUI::_me->mygold->text, std::to_string(pay));
  EXPECT_EQ(eng::FindObjectOfType<FightProgress>(), nullptr) << "the row leaves with the fight";
}

// A wave announces its boss when it begins: a boss kind among its monsters, or the wave the
// designer marked in the editor, whatever monsters it brings. Other waves announce nothing.
TEST_F(FightLooks, TheBannerWarnsOfABossWaveAsItBegins) {
  struct Case {
    const char* what;
    int markedWave;
    int secondWaveKind;
    bool warned;
  };
  core::game::RunOptions dev;
  dev.dev = true;  // the level files are written as the editor writes them
  core::game::SetRunOptions(dev);
  for (const Case c : {Case{"the wave the designer marked", 2, 2, true}, Case{"a boss kind in the wave", 0, 6, true},
                       Case{"a plain wave", 0, 2, false}}) {
    SCOPED_TRACE(c.what);
    const std::string dir = test::TempDir();
    LevelJson::SetDataFolder(dir);
    LevelFileData d;
    d.lv = 1;
    d.warningWave = c.markedWave;
    d.lv_bo = {0, 60};
    d.Mons = {SpawnEntry{1, 2, 0, 0, 3, 3, 0, 0}, SpawnEntry{2, c.secondWaveKind, 0, 0, -3, 6, 0, 0}};
    ASSERT_TRUE(LevelJson::SaveLevelData(d));
    StartNormalFight(1);
    BossWatch* watch = Watch();
    ASSERT_NE(watch, nullptr);
    NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
    Seconds(4.5);
    ASSERT_EQ(runner->boci, 1);
    EXPECT_FALSE(watch->bannerShowing()) << "wave 1 brings no boss";
    EXPECT_FALSE(watch->banner->activeSelf());
    const int sirens = AudioController::alarmsPlayed;
    for (int i = 0; i < 20 && runner->boci == 1; ++i) {
      ClearField();
      Seconds(0.5);
    }
    ASSERT_EQ(runner->boci, 2);
    Frames(1);
    EXPECT_EQ(AudioController::alarmsPlayed - sirens, c.warned ? 1 : 0) << "the siren sounds with the banner";
    EXPECT_EQ(watch->bannerShowing(), c.warned);
    EXPECT_EQ(watch->banner->activeSelf(), c.warned);
    EXPECT_EQ(watch->announced(), c.warned ? 1 : 0);
    if (c.warned)
      EXPECT_EQ(watch->bannerName->text, c.secondWaveKind == 6 ? core::text::Get("monster.6.name") : core::text::Get("hud.boss_sub"));
    // a few seconds, then it is gone (and the boss's arrival does not announce it again)
    Seconds(BossWatch::kBannerSeconds + 0.2);
    EXPECT_FALSE(watch->bannerShowing());
    EXPECT_FALSE(watch->banner->activeSelf());
    EXPECT_EQ(watch->announced(), c.warned ? 1 : 0);
    LevelJson::SetDataFolder("");
    std::filesystem::remove_all(dir);
  }
}

// While a boss lives the bar at the top names it and follows its hit points; it leaves the
// moment the boss dies.
TEST_F(FightLooks, TheBossBarFollowsTheBossesHitPointsAndLeavesWithIt) {
  StartNormalFight(10);
  BossWatch* watch = Watch();
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->barShowing()) << "no boss yet";
  MonsterHealth* boss = SpawnKind(6, {0, 8});
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->imBoss);
  Seconds(BossWatch::kLookPeriod + 0.1);
  ASSERT_TRUE(watch->barShowing());
  EXPECT_EQ(watch->followed(), boss);
  EXPECT_EQ(watch->barName->text, core::text::Get("monster.6.name"));
  EXPECT_FLOAT_EQ(watch->barShare(), 1.f);
  const int64_t full = boss->MaxmyHP;
  ASSERT_GT(full, 4);
  for (const float share : {0.75f, 0.5f, 0.1f}) {
    boss->Hpless(int(boss->myHP - int64_t(float(full) * share)));
    Frames(1);
    EXPECT_NEAR(watch->barShare(), float(boss->myHP) / float(full), 1e-4f);
    EXPECT_EQ(watch->barNumber->text, PlayerProfile::ShortFormat(boss->myHP));
  }
  boss->Hpless(int(full));
  Frames(1);
  EXPECT_FALSE(watch->barShowing()) << "the bar leaves with its boss";
  EXPECT_EQ(watch->followed(), nullptr);
  Seconds(1);
  EXPECT_FALSE(watch->barShowing());
}

// Every kind has a name in the text table in both languages (the boss bar and the banner show
// it).
TEST_F(FightLooks, EveryMonsterKindHasANameInBothLanguages) {
  for (const monsters::MonsterKind& k : monsters::MonsterKinds()) {
    const std::string key = "monster." + std::to_string(k.id) + ".name";
    const std::string zh = core::text::Get(key);
    core::text::SetLanguage("en");
    const std::string en = core::text::Get(key);
    core::text::SetLanguage("zh");
    EXPECT_NE(zh, key) << key;
    EXPECT_NE(en, key) << key;
    EXPECT_NE(zh, en) << key;
  }
  EXPECT_TRUE(eng::Log::Lines(eng::LogLevel::Error).empty());
}

// The field of monsters alone (no chain firing), with the hit numbers.
class HitNumberField : public test::MonsterFight {
 protected:
  void SetUp() override {
    MonsterFight::SetUp();
    monsters::BuildHitNumbers();
  }
  MonsterHealth* Sturdy(eng::Vec2 at) {
    MonsterHealth* m = Spawn(2, at);
    m->myHP = m->MaxmyHP = 1000000;
    return m;
  }
};

// Numbers on one monster within the merge window add up; a later hit starts a fresh number; the
// numbers alive are capped, a strong hit taking the oldest plain one's place; and a number lives
// its fixed time at any frame rate.
TEST_F(HitNumberField, DamageNumbersMergeOnAMonsterAreCappedAndFadeAtAnyFrameRate) {
  HitNumbers* numbers = HitNumbers::_live.get();
  ASSERT_NE(numbers, nullptr);
  MonsterHealth* m = Sturdy({4, 4});
  Frames(1);
  m->myHP = m->MaxmyHP = 1000000;
  m->Hpless(12);
  Frames(2);
  m->Hpless(30);
  m->Hpless(8, HitLook::Strong);
  EXPECT_EQ(numbers->CountOn(m->gameObject()), 1);
  EXPECT_EQ(numbers->ValueOn(m->gameObject()), 50) << "hits in the window add up";
  Seconds(HitNumbers::kMergeSeconds + 0.02);
  m->Hpless(7);
  EXPECT_EQ(numbers->CountOn(m->gameObject()), 1);
  EXPECT_EQ(numbers->ValueOn(m->gameObject()), 7) << "a later hit starts afresh";
  Seconds(HitNumbers::kLifeSeconds + 0.05);
  EXPECT_EQ(numbers->Alive(), 0);
  // a dead monster's hits change nothing and show nothing
  MonsterHealth* gone = Sturdy({-4, 4});
  Frames(1);
  gone->ImGOtoDead();
  gone->Hpless(40);
  EXPECT_EQ(numbers->Alive(), 0);

  // the cap: a crowd hit at once shows kMaxAlive numbers, one per monster
  std::vector<MonsterHealth*> crowd;
  for (int i = 0; i < HitNumbers::kMaxAlive + 10; ++i)
    crowd.push_back(Sturdy({-8.f + float(i % 10) * 1.6f, -6.f + float(i / 10) * 1.6f}));
  Frames(1);
  for (MonsterHealth* c : crowd) {
    c->myHP = c->MaxmyHP = 1000000;
    c->Hpless(5);
  }
  EXPECT_EQ(numbers->Alive(), HitNumbers::kMaxAlive);
  EXPECT_EQ(numbers->dropped(), 10);
  EXPECT_EQ(numbers->CountOn(crowd.back()->gameObject()), 0);
  crowd.back()->Hpless(99, HitLook::Strong);
  EXPECT_EQ(numbers->Alive(), HitNumbers::kMaxAlive);
  EXPECT_EQ(numbers->ValueOn(crowd.back()->gameObject()), 99) << "a strong hit always shows";
  EXPECT_EQ(numbers->CountOn(crowd.front()->gameObject()), 0) << "in the place of the oldest plain number";
  Seconds(HitNumbers::kLifeSeconds + 0.05);
  EXPECT_EQ(numbers->Alive(), 0);

  // the same life at 30, 60 and 144 frames a second; a paused fight holds its numbers
  for (const float fps : {30.f, 60.f, 144.f}) {
    SCOPED_TRACE(fps);
    frameTime = 1.f / fps;
    m->Hpless(3);
    Seconds(HitNumbers::kLifeSeconds - 0.05);
    EXPECT_EQ(numbers->CountOn(m->gameObject()), 1);
    eng::Time::timeScale = 0;
    Seconds(2);
    EXPECT_EQ(numbers->CountOn(m->gameObject()), 1) << "paused";
    eng::Time::timeScale = 1;
    Seconds(0.1);
    EXPECT_EQ(numbers->CountOn(m->gameObject()), 0);
  }
  frameTime = 1.f / 60.f;
}

// A level-45 crowd against a chain of 30 companions: every monster carries one number at most,
// and the numbers alive stay within the cap while the hits rain.
TEST_F(FightLooks, ALevel45CrowdShowsAtMostOneNumberPerMonster) {
  std::string queue = "[";
  for (int i = 0; i < 30; ++i) queue += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i % 15 + 1) + R"(,"grade":3})";
  eng::Prefs::SetString("BUG_DATA_LIST", queue + "]");
  core::game::RunOptions o;
  o.autoplay = true;
  core::game::SetRunOptions(o);
  StartNormalFight(45);
  HitNumbers* numbers = HitNumbers::_live.get();
  ASSERT_NE(numbers, nullptr);
  int mostAlive = 0, mostMonsters = 0;
  for (int f = 0; f < 60 * 14; ++f) {
    if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
    Frames(1);
    if (f == 60 * 3)  // the level's waves begin: a crowd of the level's monsters joins them
      for (int i = 0; i < 60; ++i)
        SpawnKind(i % 3 == 0 ? 1 : 2, eng::Rotate({0, 3.5f + float(i % 4) * 1.5f}, float(i) * 37.f));
    if (f < 60 * 3) continue;
    mostAlive = std::max(mostAlive, numbers->Alive());
    mostMonsters = std::max(mostMonsters, NormalGameLevel::CountMonsters());
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
      if (t->gameObject().GetComponent<MonsterHealth>()) {
        const int on = numbers->CountOn(t->gameObject());
        ASSERT_LE(on, 1) << t->gameObject().name << " at frame " << f;
      }
  }
  EXPECT_GE(FightRegistry::heroTranS.size(), 30u);
  EXPECT_GT(mostMonsters, 50) << "a crowd";
  EXPECT_GT(mostAlive, 10) << "hits land and show";
  EXPECT_LE(mostAlive, HitNumbers::kMaxAlive);
}

// The endless fight drops coins: its counter shows the run's picked-up coins as they come.
TEST_F(FightLooks, TheEndlessCounterShowsTheCoinsPickedUpInTheRun) {
  StartEndlessRun();
  if (HasFatalFailure()) return;
  auto* counter = eng::FindObjectOfType<RunCoinCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->gameObject().activeInHierarchy());
  EXPECT_EQ(counter->shown(), 0);
  const eng::Vec2 leaderAt = FightRegistry::playercq->transform().position();
  for (int i = 0; i < 3; ++i)
    eng::Instantiate(monsters::kCoinTemplate, leaderAt, 0, &FightRegistry::AllotherS_Object->transform());
  Seconds(1);
  EXPECT_EQ(counter->shown(), FightRegistry::playerCoins);
  EXPECT_EQ(counter->number->text, core::text::Format("hud.run_gold", {std::to_string(FightRegistry::playerCoins)}));
  EXPECT_GE(counter->shown(), 3);
}

// The endless fight has no waves: the banner comes while its runner's boss is on its way, a few
// seconds before it arrives (once), and the bar follows it once it is in.
TEST_F(FightLooks, TheEndlessBannerWarnsWhileABossIsOnItsWay) {
  StartEndlessRun();
  if (HasFatalFailure()) return;
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
  EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
  ASSERT_NE(runner, nullptr);
  ASSERT_FALSE(runner->posS.empty());
  BossWatch* watch = Watch();
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->bannerShowing());
  runner->gameEndlessLevel = 4;  // bosses come from level 4 on, now and then
  for (int i = 0; i < 3000 && !runner->BossOnItsWay(); ++i) runner->MakeAmonster(runner->posS[size_t(i) % runner->posS.size()].get());
  ASSERT_TRUE(runner->BossOnItsWay());
  Frames(1);
  EXPECT_TRUE(watch->bannerShowing());
  EXPECT_EQ(watch->bannerName->text, core::text::Get("monster.6.name"));
  EXPECT_FALSE(watch->barShowing()) << "the boss is not in yet";
  Seconds(EndlessRunner::kBossLead + 1.2);
  EXPECT_FALSE(runner->BossOnItsWay());
  ASSERT_TRUE(watch->barShowing()) << "the boss is in";
  EXPECT_EQ(watch->announced(), 1) << "announced once, not again as it arrives";
}

}  // namespace
