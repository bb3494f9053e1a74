#include "levels/normal_game_level.h"
#include "levels/level_bounds.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boot.h"
#include "core/registry.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "levels/camera_follow.h"
#include "levels/level_json.h"
#include "levels/level_scene.h"
#include "monsters/monster_health.h"
#include "monsters/monster_skills.h"
#include "support/headless.h"

namespace {

// Records when copies of its template appear.
struct Appearance {
  std::string what;
  double at;
  eng::Vec2 where;
};
std::vector<Appearance> g_seen;

class Probe : public eng::Component {
 public:
  std::string what;
  explicit Probe(std::string w) : what(std::move(w)) {}
  void Awake() override { g_seen.push_back({what, eng::Time::time, transform().position()}); }
};

class Runner : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    core::fightreg::RestoreDefaults();
    g_seen.clear();
    dir = test::TempDir();
    LevelJson::SetDataFolder(dir);
    core::game::SetRunOptions({.autoplay = false, .dev = true});
    NormalGameLevel::passLevelHandler = [this] { ++passes; };
    NormalGameLevel::noticeHandler = [this](const std::string& t) { notices.push_back(t); };
    eng::Templates::Register("LvTest/Warning", [](eng::GameObject& g) {
      g.AddComponent<TimedFollowEffect>();
      g.AddComponent<Probe>("warning");
    });
    for (int k = 1; k <= 2; ++k)
      eng::Templates::Register("LvTest/Mon" + std::to_string(k), [k](eng::GameObject& g) {
        g.AddComponent<MonsterHealth>();
        g.AddComponent<Probe>("monster" + std::to_string(k));
      });
    // a kind-1 monster that splits into two of kind 2 when it dies
    eng::Templates::Register("LvTest/Splitter", [](eng::GameObject& g) {
      g.AddComponent<MonsterHealth>();
      g.AddComponent<MonsterSkills>()->Mskill = {"LvTest/Split"};
      g.AddComponent<Probe>("splitter");
    });
    eng::Templates::Register("LvTest/Split", [](eng::GameObject& g) {
      g.AddComponent<DeathSkill>()->Mons = {"LvTest/Splitter", "LvTest/Mon2"};
    });
    eng::Templates::Register("LvTest/Ground", [](eng::GameObject& g) {
      g.AddComponent<CameraBounds>()->myPolygonCollider2D = {{-10, -16}, {10, -16}, {10, 16}, {-10, 16}};
    });
    eng::SceneManager::Register("FightNormal", [] {
      FightRegistry::AllmonsterS_Object = eng::CreateGameObject("AllmonsterS");
      FightRegistry::AllotherS_Object = eng::CreateGameObject("AllotherS");
      eng::CreateGameObject("===GameBackground===");
      eng::CreateGameObject("CMvcam1")->AddComponent<LeaderCamera>();
    });
    eng::SceneManager::LoadScene("FightNormal");
  }
  void TearDown() override {
    NormalGameLevel::passLevelHandler = nullptr;
    NormalGameLevel::noticeHandler = nullptr;
    LevelJson::SetDataFolder("");
    core::game::SetRunOptions({});
    test::Headless::TearDown();
    core::fightreg::RestoreDefaults();
    std::filesystem::remove_all(dir);
  }

  static SpawnEntry Entry(int wave, int kind, float birth, int repeat = 0, float repeatTime = 0, eng::Vec2 at = {2, 3}) {
    return SpawnEntry{wave, kind, 0, birth, at.x, at.y, repeat, repeatTime};
  }
  void WriteLevel(int lv, std::vector<float> waits, std::vector<SpawnEntry> mons, int bg = 0) {
    LevelFileData d;
    d.lv = lv;
    d.beijing = bg;
    d.lv_bo = std::move(waits);
    d.Mons = std::move(mons);
    ASSERT_TRUE(LevelJson::SaveLevelData(d));
  }
  // The runner as the scene sets it up (kinds 1 and 2, one background, the warning).
  NormalGameLevel* MakeRunner(const char* kindOne = "LvTest/Mon1") {
    eng::GameObject* g = eng::CreateGameObject("NormalGameLevel");
    g->SetActive(false);
    auto* r = g->AddComponent<NormalGameLevel>();
    r->MonS = {kindOne, "LvTest/Mon2"};
    r->bgS = {"LvTest/Ground"};
    r->spawnWarning = "LvTest/Warning";
    g->SetActive(true);
    return r;
  }
  // Starts an attempt and keeps the start time; Until(t) runs to t seconds after it.
  void Start(NormalGameLevel* r) {
    r->NormalLevelStart();
    t0 = eng::Time::time;
  }
  void Until(double t) {
    while (eng::Time::time - t0 < t - 1e-6) Frames(1);
  }
  std::vector<double> Times(const std::string& what) const {
    std::vector<double> out;
    for (const auto& a : g_seen)
      if (a.what == what) out.push_back(a.at - t0);
    return out;
  }
  void KillAll() {
    for (MonsterHealth* m : FightRegistry::AllmonsterS_Object->GetComponentsInChildren<MonsterHealth>())
      if (!m->Imdead) m->ImGOtoDead();
  }
  static void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05) << "copy " << i;
  }

  std::string dir;
  double t0 = 0;
  int passes = 0;
  std::vector<std::string> notices;
};

TEST_F(Runner, StartsWaveOneThreeSecondsAfterTheStart) {
  WriteLevel(1, {0}, {Entry(1, 1, 0)});
  NormalGameLevel* r = MakeRunner();
  EXPECT_EQ(NormalGameLevel::_NormalGameLevel.get(), r);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0.f);  // the leader stands still until the waves start
  EXPECT_FALSE(r->InTheLevel);
  ASSERT_NE(r->nowBG.get(), nullptr);  // the background is in place before any start
  EXPECT_EQ(LeaderCamera::_newCamera->boundingShape().size(), 4u);

  Start(r);
  EXPECT_TRUE(r->InTheLevel);
  EXPECT_EQ(r->maximumResurrectionCount, 1);
  Until(2.95);
  EXPECT_EQ(r->boci, 0);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 0.f);
  Until(3.05);
  EXPECT_EQ(r->boci, 1);
  EXPECT_EQ(r->bociMax, 1);
  EXPECT_EQ(FightRegistry::PlayerAllSpeed, 1.f);
  ExpectTimes(Times("warning"), {3});
  Until(4.05);
  ExpectTimes(Times("monster1"), {4});  // makeMonWaitTime after its warning
  EXPECT_EQ(FightRegistry::AllmonsterS_Object->GetComponentInChildren<MonsterHealth>()->id, 1);
}

TEST_F(Runner, CopiesFollowBirthTimeAndRepeatTime) {
  // 3 copies 2 s apart from 5 s into the wave; 0 and 1 both mean a single copy
  WriteLevel(1, {0}, {Entry(1, 1, 5, 3, 2), Entry(1, 2, 1, 0), Entry(1, 2, 2, 1)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(3 + 4.9);
  EXPECT_EQ(r->thisBOmaxCount, 2);  // the later entry is not counted before its BirthTime
  Until(3 + 5.05);
  EXPECT_EQ(r->thisBOmaxCount, 5);  // its copies count at once
  Until(3 + 9.5);
  // warnings remove themselves after 1.5 s: only the one shown at 3 + 9 s is left
  int warningsLeft = 0;
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
    if (t->gameObject().GetComponent<TimedFollowEffect>() && !t->gameObject().destroyPending()) ++warningsLeft;
  EXPECT_EQ(warningsLeft, 1);
  Until(3 + 10.05);
  ExpectTimes(Times("monster1"), {3 + 6, 3 + 8, 3 + 10});
  ExpectTimes(Times("monster2"), {3 + 2, 3 + 3});
  std::vector<double> warnings = Times("warning");
  ASSERT_EQ(warnings.size(), 5u);
  ExpectTimes({warnings[2], warnings[3], warnings[4]}, {3 + 5, 3 + 7, 3 + 9});
  for (const auto& a : g_seen) EXPECT_EQ(a.where, (eng::Vec2{2, 3}));
}

// A warning shows where its monster comes and goes as the monster arrives: it is never left
// drawn over the monster (inside a boss, whose body covers it whole).
TEST_F(Runner, AWarningGoesAsItsMonsterArrives) {
  WriteLevel(1, {0}, {Entry(1, 1, 0), Entry(1, 2, 0.5f, 0, 0, {-4, 1})});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  auto warnings = [] {
    int n = 0;
    for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
      n += t->gameObject().GetComponent<TimedFollowEffect>() && !t->gameObject().destroyPending() ? 1 : 0;
    return n;
  };
  Until(3.6);
  EXPECT_EQ(warnings(), 2);
  Until(4.05);
  ExpectTimes(Times("monster1"), {4});
  EXPECT_EQ(warnings(), 1) << "the first monster's warning went with its arrival";
  Until(4.55);
  ExpectTimes(Times("monster2"), {4.5});
  EXPECT_EQ(warnings(), 0);
}

TEST_F(Runner, AWaveClearsPointEightSecondsAfterTheFieldEmpties) {
  WriteLevel(1, {0, 60, 60}, {Entry(1, 1, 0), Entry(2, 2, 0), Entry(3, 1, 0)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(5);
  ASSERT_EQ(Times("monster1").size(), 1u);
  EXPECT_EQ(r->thisBOmaxCount, 1);
  KillAll();
  EXPECT_EQ(r->thisBOmaxCount, 0);  // a death lowers the outstanding count
  Until(5 + 0.75);
  EXPECT_EQ(r->boci, 1);
  Until(5 + 1.0);
  EXPECT_EQ(r->boci, 2);  // checks run every 0.1 s, each confirming 0.8 s later
  EXPECT_FALSE(r->boClear);
  // several confirmations were running: the wave advanced exactly once
  Until(5 + 3);
  EXPECT_EQ(r->boci, 2);
  EXPECT_EQ(Times("monster2").size(), 1u);
  KillAll();
  Until(5 + 4.5);
  EXPECT_EQ(r->boci, 3);
  KillAll();
  Until(5 + 4.5 + 1.2);
  EXPECT_EQ(r->boci, 3);  // wave 3's monster only now appears: nothing to clear yet
  KillAll();
  Until(5 + 4.5 + 2.4);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(r->InTheLevel);
}

TEST_F(Runner, AWaveTimerStartsTheNextWaveWhileMonstersLive) {
  WriteLevel(1, {0, 10}, {Entry(1, 1, 0, 2, 0.5f), Entry(2, 2, 0)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(3 + 9.9);
  EXPECT_EQ(r->boci, 1);
  Until(3 + 10.05);
  EXPECT_EQ(r->boci, 2);  // the timer of wave 2 ran out
  EXPECT_EQ(r->thisBOmaxCount, 1);  // restarted at 0, wave 2's entry counted at once
  // deaths of wave 1's monsters lower the new count, never below 0
  KillAll();
  EXPECT_EQ(r->thisBOmaxCount, 0);
  Until(3 + 11.2);
  KillAll();  // wave 2's monster appeared at 3 + 11
  EXPECT_EQ(r->thisBOmaxCount, 0);
  Until(3 + 12.3);
  EXPECT_EQ(passes, 1);
}

TEST_F(Runner, ALaterEntryIsCancelledWhenItsWaveClearsFirst) {
  WriteLevel(1, {0, 60}, {Entry(1, 1, 0), Entry(1, 2, 20), Entry(2, 1, 0)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(4.5);
  KillAll();
  Until(6);
  EXPECT_EQ(r->boci, 2);
  Until(3 + 25);
  EXPECT_TRUE(Times("monster2").empty());
  EXPECT_EQ(Times("monster1").size(), 2u);
}

// A kind-1 monster leaves the field 0.05 s after its death and its two halves come 0.2 s after
// it: the split still due keeps the wave open, whatever the phase of the confirmations running.
TEST_F(Runner, ASplitStillDueKeepsTheWaveOpen) {
  // Deaths of halves lower the outstanding count too, so it can reach 0 while a splitter still
  // lives. Splitters A and B come at 4 s, C at 6.5 s; B's split starts confirmations that
  // keep checking every 0.8 s; C dies a little later each attempt, so that the moment between
  // its removal and its split meets them at every phase.
  WriteLevel(1, {0}, {Entry(1, 1, 0), Entry(1, 1, 0, 0, 0, {-2, -3}), Entry(1, 1, 2.5f, 0, 0, {4, 4})});
  NormalGameLevel* r = MakeRunner("LvTest/Splitter");
  int fieldAtPass = -1;
  double passedAt = -1;
  NormalGameLevel::passLevelHandler = [&] {
    ++passes;
    fieldAtPass = NormalGameLevel::CountMonsters() + NormalGameLevel::PendingSplits();
    passedAt = eng::Time::time;
  };
  auto kill = [](int kind) {
    for (MonsterHealth* m : FightRegistry::AllmonsterS_Object->GetComponentsInChildren<MonsterHealth>())
      if (!m->Imdead && m->id == kind) {
        m->ImGOtoDead();
        return;
      }
  };
  for (int attempt = 0; attempt < 16; ++attempt) {
    SCOPED_TRACE(attempt);
    passes = 0;
    g_seen.clear();
    Start(r);
    Until(4.5);
    kill(1);  // A
    Until(5.0);
    kill(2), kill(2);  // its halves: nothing is outstanding now
    Until(5.2);
    kill(1);  // B
    Until(6.6);
    kill(2), kill(2);  // its halves; C stands alone
    Until(6.7 + 0.05 * attempt);
    kill(1);  // C
    for (int i = 0; i < 200 && passes == 0; ++i) {
      Frames(3);
      kill(2);
    }
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(fieldAtPass, 0);
    Seconds(0.5);
    EXPECT_EQ(Times("monster2").size(), 6u) << "every split came before the pass";
    for (const auto& a : g_seen) EXPECT_LT(a.at, passedAt) << a.what << " after the pass";
  }
}

TEST_F(Runner, LevelsWithoutWavesOrWithAnEmptyLastWave) {
  NormalGameLevel* r = MakeRunner();

  // an empty last wave reached by clearing ends at once
  WriteLevel(1, {0, 30}, {Entry(1, 1, 0)});
  passes = 0;
  Start(r);
  Until(4.5);
  KillAll();
  Until(4.5 + 0.95);
  EXPECT_EQ(r->boci, 2);
  EXPECT_EQ(passes, 1);

  // reached by its timer while monsters live: ends once they are gone
  WriteLevel(1, {0, 5}, {Entry(1, 1, 0)});
  passes = 0;
  Start(r);
  Until(3 + 5.1);
  EXPECT_EQ(r->boci, 2);
  EXPECT_EQ(passes, 0);
  KillAll();
  Until(3 + 6.3);
  EXPECT_EQ(passes, 1);
}

TEST_F(Runner, StopXIECHENGStopsTheRoutinesButNotTheChecks) {
  WriteLevel(1, {0, 5}, {Entry(1, 1, 2), Entry(2, 1, 0)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(3.5);
  r->StopXIECHENG();
  r->InTheLevel = false;
  Until(3 + 10);
  EXPECT_EQ(r->boci, 1);
  EXPECT_TRUE(Times("warning").empty());
  EXPECT_TRUE(r->IsInvoking("Update2"));
  // a restart resets the wave and the revive allowance
  r->maximumResurrectionCount = 0;
  Start(r);
  EXPECT_EQ(r->boci, 0);
  EXPECT_EQ(r->maximumResurrectionCount, 1);
  Until(3 + 2.05);
  EXPECT_EQ(Times("warning").size(), 1u);
}

TEST_F(Runner, LevelDataErrorsAreSkippedAndNamed) {
  // an unknown kind is dropped (the wave still clears), an unknown background is left out
  WriteLevel(1, {0}, {Entry(1, 9, 0), Entry(1, 0, 0), Entry(1, 2, 0)}, 4);
  NormalGameLevel* r = MakeRunner();
  EXPECT_EQ(r->thisLevel.Mons.size(), 1u);
  EXPECT_TRUE(eng::Log::Contains("第1关: 怪物种类 9"));
  EXPECT_TRUE(eng::Log::Contains("第1关: 怪物种类 0"));
  EXPECT_TRUE(eng::Log::Contains("第1关: 背景 4"));
  EXPECT_FALSE(r->nowBG);
  Start(r);
  Until(4.5);
  KillAll();
  Until(5.7);
  EXPECT_EQ(passes, 1);
}

TEST_F(Runner, AMissingOrBrokenLevelShowsANoticeAndStartsNothing) {
  WriteLevel(1, {0}, {Entry(1, 1, 0)});
  NormalGameLevel::SetLevel(2);  // the level after the last one
  NormalGameLevel* r = MakeRunner();
  EXPECT_TRUE(r->levelMissing);
  ASSERT_TRUE(r->nowBG);  // the field still has its ground
  Start(r);
  EXPECT_FALSE(r->InTheLevel);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("1关"), std::string::npos);
  Until(6);
  EXPECT_EQ(r->boci, 0);
  EXPECT_TRUE(g_seen.empty());

  // without a banner the notice stands in the view as a line of text
  NormalGameLevel::noticeHandler = nullptr;
  Start(r);
  eng::GameObject* note = eng::Find("LevelNotice");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetComponent<eng::WorldText>()->text, notices[0]);

  ASSERT_TRUE(LevelJson::WriteFileAtomic(LevelJson::LevelPath(2), "{\"lv\":2,\"lv_bo\":[0,"));
  eng::Log::ClearCapture();
  r->LoadLevel();
  EXPECT_TRUE(r->levelMissing);
  EXPECT_TRUE(eng::Log::Contains("Lv2.txt"));

}

// A level that cannot be played is told apart before the start: past the last level the player
// has finished; a file that is there but unusable is damaged; a gap before later levels is
// missing. None of them may say "finished" unless nothing at or after the level exists.
TEST_F(Runner, ALevelThatCannotBePlayedSaysWhyFinishedOnlyPastTheLastLevel) {
  namespace fs = std::filesystem;
  WriteLevel(1, {0}, {Entry(1, 1, 0)});
  WriteLevel(2, {0}, {Entry(1, 1, 0)});
  WriteLevel(4, {0}, {Entry(1, 1, 0)});
  NormalGameLevel* r = MakeRunner();
  const std::string lv3 = LevelJson::LevelPath(3);
  struct Case {
    const char* what;
    int level;
    std::function<void()> make;
    LevelCheck want;
    std::string notice;
  } cases[] = {
      {"a playable level", 2, [] {}, LevelCheck::Playable, ""},
      {"a gap before later levels", 3, [] {}, LevelCheck::Missing, "第3关的关卡数据缺失, 暂时无法开始"},
      {"a truncated file", 3, [&] { LevelJson::WriteFileAtomic(lv3, "{\"lv\":3,\"lv_bo\":[0,"); },
       LevelCheck::Damaged, "第3关的关卡数据有误, 暂时无法开始"},
      {"a number no float holds", 3,
       [&] { LevelJson::WriteFileAtomic(lv3, "{\"lv\":3,\"beijing\":0,\"lv_bo\":[1e400],\"Mons\":[]}"); },
       LevelCheck::Damaged, "第3关的关卡数据有误, 暂时无法开始"},
      {"a folder", 3, [&] { fs::create_directories(lv3); }, LevelCheck::Damaged, "第3关的关卡数据有误, 暂时无法开始"},
      {"a link to nowhere", 3, [&] { fs::create_symlink(dir + "/nowhere.txt", lv3); }, LevelCheck::Damaged,
       "第3关的关卡数据有误, 暂时无法开始"},
      {"past the last level", 5, [] {}, LevelCheck::Finished, "恭喜通关! 已完成全部4关\n新关卡敬请期待"},
      {"far past the last level", 80, [] {}, LevelCheck::Finished, "恭喜通关! 已完成全部4关\n新关卡敬请期待"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(lv3, ec);
    c.make();
    NormalGameLevel::SetLevel(c.level);
    notices.clear();
    EXPECT_EQ(r->PrepareLevel(), c.want);
    Start(r);
    EXPECT_EQ(r->InTheLevel, c.want == LevelCheck::Playable);
    if (c.want == LevelCheck::Playable) {
      EXPECT_TRUE(notices.empty());
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0], c.notice);
    }
    r->StopXIECHENG();
    r->InTheLevel = false;
  }
  // a folder with no levels at all is not a finished game
  for (int lv : {1, 2, 4}) fs::remove(LevelJson::LevelPath(lv));
  NormalGameLevel::SetLevel(1);
  EXPECT_EQ(r->PrepareLevel(), LevelCheck::Missing);
}

TEST_F(Runner, ALevelWithNothingToFightIsRefusedNotPaid) {
  NormalGameLevel* r = MakeRunner();
  struct Case {
    const char* what;
    std::vector<float> waits;
    std::vector<SpawnEntry> mons;
  };
  const Case cases[] = {
      {"no waves at all", {}, {}},
      {"waves but no entries", {0, 5}, {}},
      {"entries only for waves that do not exist", {0}, {Entry(2, 1, 0), Entry(0, 1, 0)}},
      {"births beyond any play time", {0}, {Entry(1, 1, 1e7f), Entry(1, 1, -3)}},
      {"positions far outside the arena", {0}, {Entry(1, 1, 0, 0, 0, {500, 0}), Entry(1, 1, 0, 0, 0, {0, -1e9f})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLevel(1, c.waits, c.mons);
    passes = 0;
    notices.clear();
    eng::Log::ClearCapture();
    Start(r);
    Until(8);
    EXPECT_EQ(passes, 0) << "a level with nothing to fight never passes and pays";
    EXPECT_FALSE(r->InTheLevel);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "第1关的关卡数据有误, 暂时无法开始");
    EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
    for (const auto& line : eng::Log::Lines(eng::LogLevel::Error)) EXPECT_NE(line.find("第1关"), std::string::npos) << line;
  }
}

TEST_F(Runner, HugeLevelsAreCutToTheirBounds) {
  // a million copies of one entry, and a hundred thousand entries: cut, logged in a few lines
  std::vector<SpawnEntry> mons(100000, Entry(1, 1, 0.5f));
  mons[0] = Entry(1, 1, 0, 1000000, 0);
  WriteLevel(1, {0}, mons);
  NormalGameLevel* r = MakeRunner();
  Start(r);
  EXPECT_LE(r->thisLevel.Mons.size(), levels::LevelBounds{}.maxEntries);
  int copies = 0;
  for (const SpawnEntry& m : r->thisLevel.Mons) copies += m.repeatCount >= 2 ? m.repeatCount : 1;
  EXPECT_LE(copies, levels::LevelBounds{}.maxTotalCopies);
  EXPECT_LE(eng::Log::Count(eng::LogLevel::Error), 5) << "one line per kind of fault, not per entry";
  EXPECT_TRUE(r->InTheLevel) << "what is within the bounds is played";
  Until(6);
  EXPECT_LE(r->CountMonsters(), levels::kMaxLiveMonsters) << "the field never holds more than its cap";
}

TEST_F(Runner, WithoutAMainFlowAPassedLevelLeadsToTheNext) {
  NormalGameLevel::passLevelHandler = nullptr;
  WriteLevel(1, {0}, {Entry(1, 1, 0)});
  WriteLevel(2, {0}, {Entry(1, 2, 0)});
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(4.5);
  KillAll();
  Until(4.5 + 1.0);
  EXPECT_EQ(NormalGameLevel::Level(), 2);
  EXPECT_EQ(r->thisLevel.lv, 2);
  EXPECT_TRUE(r->InTheLevel);
  Until(5.5 + 3.1);
  EXPECT_EQ(r->boci, 1);
}

TEST_F(Runner, TheReportShowsTheLevelAndItsWaves) {
  WriteLevel(4, {0, 30, 30}, {Entry(1, 1, 0, 3, 0.2f), Entry(2, 1, 0), Entry(3, 1, 0)});
  nlohmann::ordered_json before;
  levels::FillReport(before);
  EXPECT_EQ(before["level"], 1);
  EXPECT_FALSE(eng::Prefs::HasKey("普通过关"));  // reading for the report stores nothing
  EXPECT_EQ(before["wave"], 0);
  EXPECT_EQ(before["in_level"], false);
  NormalGameLevel::SetLevel(4);
  NormalGameLevel* r = MakeRunner();
  Start(r);
  Until(5);
  nlohmann::ordered_json report;
  levels::FillReport(report);
  EXPECT_EQ(report["level"], 4);
  EXPECT_EQ(report["wave"], 1);
  EXPECT_EQ(report["waves"], 3);
  EXPECT_EQ(report["in_level"], true);
  EXPECT_EQ(report["monsters"], 3);
}

TEST_F(Runner, OneRunnerPerScene) {
  WriteLevel(1, {}, {});
  NormalGameLevel* first = MakeRunner();
  eng::Ref<NormalGameLevel> second = MakeRunner();
  Frames(1);
  EXPECT_EQ(NormalGameLevel::_NormalGameLevel.get(), first);
  EXPECT_FALSE(second);
}

TEST_F(Runner, StoredLevelAndTheTestKey) {
  EXPECT_FALSE(eng::Prefs::HasKey("普通过关"));
  EXPECT_EQ(NormalGameLevel::Level(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("普通过关"), 1);  // an absent key is stored
  NormalGameLevel::SetLevel(101);
  NormalGameLevel::Ceshicenghao();
  EXPECT_EQ(eng::Prefs::GetInt("测试100关"), 1);
  NormalGameLevel::SetLevel(5);
  NormalGameLevel::Ceshicenghao();  // written once only
  EXPECT_EQ(eng::Prefs::GetInt("测试100关"), 1);
  eng::Prefs::DeleteKey("测试100关");
  NormalGameLevel::Ceshicenghao();
  EXPECT_EQ(eng::Prefs::GetInt("测试100关"), 0);
  EXPECT_TRUE(eng::Prefs::HasKey("测试100关"));
}

TEST_F(Runner, TimedFollowEffectSticksToItsTargetAndLeavesWithIt) {
  eng::GameObject* target = eng::CreateGameObject("target");
  target->transform().SetPosition({4, 5});
  eng::GameObject* fx = eng::CreateGameObject("fx");
  auto* e = fx->AddComponent<TimedFollowEffect>();
  e->baba = target;
  eng::Ref<eng::GameObject> fxRef = fx;
  Frames(2);
  EXPECT_EQ(fx->transform().position(), (eng::Vec2{4, 5}));
  target->transform().SetPosition({1, 1});
  Frames(1);
  EXPECT_EQ(fx->transform().position(), (eng::Vec2{1, 1}));
  eng::Destroy(*target);
  Frames(2);
  EXPECT_FALSE(fxRef);  // gone with its target, long before 1.5 s

  eng::Ref<eng::GameObject> lone = eng::CreateGameObject("warning");
  lone->AddComponent<TimedFollowEffect>();
  Seconds(1.4);
  EXPECT_TRUE(lone);
  Seconds(0.2);
  EXPECT_FALSE(lone);
}

}  // namespace
