// The endless runner: wave sizes by endless level, the monster cap's single pass, the
// replenishing brackets (one per report), level-ups and the checkpoint every 10 levels, the
// formations and their edge warnings.
#include "levels/endless_runner.h"
#include "monsters/mode_links.h"

#include <set>
#include <string>

#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "fight/buff_controller.h"
#include "levels/level_scene.h"
#include "support/fight_fixture.h"

namespace {

class Endless : public test::MonsterFight {
 protected:
  EndlessRunner* runner = nullptr;
  int levelUps = 0, saves = 0;
  void SetUp() override {
    MonsterFight::SetUp();
    eng::Prefs::OpenInMemory();
    fight::buffs::RegisterTemplates();
    levels::RegisterTemplates();  // the spawn warning shown while a monster is on its way
    eng::Templates::Register(kEndlessLevelUpTemplate, [this](eng::GameObject&) { ++levelUps; });
    eng::Templates::Register(kEndlessLevelSavedTemplate, [this](eng::GameObject&) { ++saves; });
    LoadFight("FightEndless");
    levels::BuildEndlessRunner();
    runner = EndlessRunner::_endlessRunner.get();
    ASSERT_NE(runner, nullptr);
    runner->CollectSpawnPoints();
  }
  void TearDown() override {
    FightRegistry::randomMonRange = 30;
    MonsterFight::TearDown();
  }
};

TEST_F(Endless, WaveSizesGrowTwoEveryFourLevels) {
  struct Case {
    int level, draw, size;
  };
  for (Case c : {Case{1, 8, 8}, Case{3, 15, 15}, Case{4, 8, 10}, Case{9, 8, 12}, Case{9, 15, 19}, Case{12, 8, 14},
                 Case{12, 15, 21}, Case{40, 10, 30}})
    EXPECT_EQ(EndlessRunner::WaveSize(c.draw, c.level), c.size) << "level " << c.level << " draw " << c.draw;
  // the draw itself is 8 to 15
  std::set<int> draws;
  for (int i = 0; i < 500; ++i) draws.insert(eng::Random::Range(EndlessRegistry::meiboMinCount, EndlessRegistry::meiboMaxCount));
  EXPECT_EQ(*draws.begin(), 8);
  EXPECT_EQ(*draws.rbegin(), 15);
}

TEST_F(Endless, AWaveSchedulesNoMoreThanTheCapLeavesRoomFor) {
  FightRegistry::randomMonRange = 1;  // every point takes a monster: one pass makes one per point
  const int points = int(runner->posS.size());
  ASSERT_GT(points, 10);
  const int cap = EndlessRegistry::theMaxMonsters;
  struct Case {
    int allMonster, wave, made;
  };
  // spawns still behind their warning count against the cap, so a huge wave (a high level)
  // schedules only what the field has room for
  for (Case c : {Case{0, points * 3, std::min(points * 3, cap)}, Case{0, 7, 7}, Case{cap - 1, points * 3, 1},
                 Case{cap, points * 3, 0}, Case{500, 5, 0}, Case{0, 1'000'000, cap}}) {
    const int before = LiveMonsters();
    runner->allMonster = c.allMonster;
    runner->thisboMonster = c.wave;
    runner->gameEndlessLevel = 1;
    runner->FillRegularWave();
    EXPECT_EQ(runner->thisboNowMonster, 0);
    EXPECT_EQ(runner->pendingSpawns, c.made);
    Seconds(1.2f);  // the delayed spawns
    EXPECT_EQ(LiveMonsters() - before, c.made) << "count " << c.allMonster << " wave " << c.wave;
    EXPECT_EQ(runner->pendingSpawns, 0);
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) eng::Destroy(&t->gameObject());
    Frames(1);
    runner->allMonster = 0;
  }
}

// A long game keeps its waves: every defeated monster makes room under the cap again.
TEST_F(Endless, ADefeatedMonsterMakesRoomUnderTheCap) {
  FightRegistry::randomMonRange = 1;
  runner->allMonster = EndlessRegistry::theMaxMonsters;
  runner->thisboMonster = 5;
  runner->FillRegularWave();
  EXPECT_EQ(runner->pendingSpawns, 0) << "the field is full";
  for (int i = 0; i < 3; ++i) monsters::EndlessLink::defeated(10);
  EXPECT_EQ(runner->allMonster, EndlessRegistry::theMaxMonsters - 3);
  runner->FillRegularWave();
  EXPECT_EQ(runner->pendingSpawns, 3);
  runner->allMonster = 0;
  monsters::EndlessLink::defeated(10);
  EXPECT_EQ(runner->allMonster, 0) << "never below zero";
  Seconds(1.2f);
}

TEST_F(Endless, AStoredLevelPastTheLastIsBroughtBackWithAnError) {
  for (int stored : {INT32_MAX, EndlessRunner::kMaxEndlessLevel + 1}) {
    eng::Prefs::SetInt(EndlessRunner::kStoredLevel, stored);
    eng::Log::ClearCapture();
    runner->LevelmakeEndless();
    EXPECT_EQ(runner->gameEndlessLevel, EndlessRunner::kMaxEndlessLevel);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    Seconds(3);
    EXPECT_LE(LiveMonsters(), EndlessRegistry::theMaxMonsters);
    runner->StopAllCoroutines();
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) eng::Destroy(&t->gameObject());
    Frames(1);
  }
}

TEST_F(Endless, OneBracketPerReportAndALevelUpWhenThePoolIsUsed) {
  runner->thislevelMonsterMaxHP = runner->thislevelMonsterNowHP = 1000;
  runner->buguai = 1;
  float fill = -1;
  runner->setFill = [&](float f) { fill = f; };
  struct Step {
    int64_t report;
    int bracket;
  };
  // 45 % in one report moves one bracket; the next report the next one
  for (Step s : {Step{450, 2}, Step{1, 3}, Step{10, 3}, Step{200, 4}, Step{100, 4}, Step{189, 5}, Step{0, 5}}) {
    runner->HowMonsNow(s.report);
    EXPECT_EQ(runner->buguai, s.bracket) << "after " << runner->myEXP;
  }
  EXPECT_NEAR(fill, 0.95f, 1e-5);
  EXPECT_EQ(runner->gameEndlessLevel, 1);
  runner->HowMonsNow(50);  // the pool is used up
  EXPECT_EQ(runner->gameEndlessLevel, 2);
  EXPECT_EQ(runner->myEXP, 0);
  EXPECT_EQ(fill, 0);
  EXPECT_EQ(runner->buguai, 0);
  EXPECT_EQ(runner->thislevelMonsterMaxHP, EndlessRunner::LevelPool(2));
  EXPECT_EQ(levelUps, 1);
  Seconds(1.6f);
  EXPECT_EQ(runner->buguai, 1);  // the brackets start again 1.5 s after a level-up
}

TEST_F(Endless, TheCheckpointOnlyRisesToMultiplesOfTenReached) {
  struct Case {
    int stored, reached, after;
    bool saved;
  };
  for (Case c : {Case{10, 19, 10, false}, Case{10, 20, 20, true}, Case{1, 9, 1, false}, Case{1, 10, 10, true},
                 Case{20, 15, 20, false}, Case{20, 37, 30, true}, Case{30, 31, 30, false}}) {
    eng::Prefs::SetInt(EndlessRunner::kStoredLevel, c.stored);
    levelUps = saves = 0;
    runner->SaveEndlessLevel(c.reached);
    EXPECT_EQ(eng::Prefs::GetInt(EndlessRunner::kStoredLevel), c.after) << c.stored << " -> " << c.reached;
    EXPECT_EQ(saves, c.saved ? 1 : 0);
    EXPECT_EQ(levelUps, c.saved ? 0 : 1);
  }
  // a run from the checkpoint 10: level-ups to 19 store nothing, 20 stores 20
  eng::Prefs::SetInt(EndlessRunner::kStoredLevel, 10);
  runner->gameEndlessLevel = 10;
  for (int l = 11; l <= 20; ++l) {
    runner->thislevelMonsterNowHP = 1;
    runner->HowMonsNow(1);
    EXPECT_EQ(runner->gameEndlessLevel, l);
    EXPECT_EQ(eng::Prefs::GetInt(EndlessRunner::kStoredLevel), l < 20 ? 10 : 20);
  }
}

TEST_F(Endless, FormationsNeverRepeatAndWarnTheirTwoEdges) {
  auto* f = runner->GetComponent<EndlessSpawner>();
  ASSERT_NE(f, nullptr);
  eng::Canvas* canvas = eng::Ui::CreateCanvas("c");
  std::array<eng::Image*, 4> edges{};
  for (int e = 0; e < 4; ++e)
    edges[size_t(e)] = eng::Ui::CreateImage("edge", &canvas->transform(), {}, {10, 10}, eng::Color(1, 1, 1, 0));
  f->top = edges[0];
  f->down = edges[1];
  f->left = edges[2];
  f->right = edges[3];
  std::set<int> seen;
  for (int k = 0; k < 200; ++k) {
    const int last = f->i;
    f->MonsterPosS();
    ASSERT_NE(f->i, last);
    seen.insert(f->i);
    int active = 0;
    for (int g = 0; g < 4; ++g) active += f->shua[size_t(g)][0]->activeSelf() ? g + 1 : 0;
    EXPECT_EQ(active, f->i);  // only the chosen group is on
  }
  EXPECT_EQ(seen.size(), 4u);
  runner->CollectSpawnPoints();
  for (const auto& p : runner->posS) EXPECT_TRUE(p->gameObject().activeInHierarchy());
  // the warnings: formation 2 attacks from below and the right; flashing, then transparent
  struct Case {
    int formation;
    std::array<int, 2> edges;
  };
  for (Case c : {Case{1, {0, 3}}, Case{2, {1, 3}}, Case{3, {1, 2}}, Case{4, {0, 2}}})
    EXPECT_EQ(EndlessSpawner::EdgesOf(c.formation), c.edges);
  f->i = 1;
  do f->MonsterPosS();
  while (f->i != 2 && (f->i = 1));
  Frames(1);
  EXPECT_FLOAT_EQ(edges[1]->color.a, 1);
  EXPECT_FLOAT_EQ(edges[3]->color.a, 1);
  EXPECT_FLOAT_EQ(edges[0]->color.a, 0);
  Seconds(0.16f);
  EXPECT_FLOAT_EQ(edges[1]->color.a, 0.7f);
  Seconds(2.2f);
  for (eng::Image* e : edges) EXPECT_FLOAT_EQ(e->color.a, 0);
}

}  // namespace
