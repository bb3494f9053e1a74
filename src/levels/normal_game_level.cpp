/*
 * Runs one numbered level as a chain of coroutines. NormalLevelStart loads and checks the level,
 * LevelRoutine waits and calls MakeMonsss, and each wave fans out into routines that count,
 * announce and create its monsters. A wave ends by its successor's timer or by the field check,
 * and both lead back to MakeMonsss, which starts the next wave or passes the level. The routines
 * share boci (the running wave), thisBOmaxCount (monsters still outstanding) and boClear (whether
 * the wave may count as cleared). Stopping all coroutines before advancing or restarting keeps old
 * timers from touching the new state.
 */
#include "levels/normal_game_level.h"

#include <algorithm>

#include <string>

#include "core/registry.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "framework/stored_value.h"
#include "levels/camera_follow.h"
#include "levels/fight_camera.h"
#include "levels/level_bounds.h"
#include "levels/level_json.h"
#include "monsters/mode_links.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_skills.h"
#include "progression/normal_level_store.h"

// [SECTION] TimedFollowEffect   [SECTION] level number   [SECTION] set-up and loading
// [SECTION] timetable   [SECTION] clearing and passing

// ---------------------------------------------------------------------------------------------
// [SECTION] TimedFollowEffect
// ---------------------------------------------------------------------------------------------
void TimedFollowEffect::Awake() { eng::Destroy(gameObject(), kLifetime); }

// hadTarget_ tells a lost target from one that was never set. An effect without a target just
// lives out its 1.5 s, while one whose target has gone is removed on the next update.
void TimedFollowEffect::Update() {
  if (eng::GameObject* target = baba.get()) {
    transform().SetPosition(target->transform().position());
    if (eng::Component* anim = skeletonAnimation.get()) anim->SetEnabled(true);
    hadTarget_ = true;
  } else if (hadTarget_) {
    eng::Destroy(gameObject());
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] level number
// ---------------------------------------------------------------------------------------------
namespace {
constexpr const char* kTest100Key = "测试100关";
// Must match the name BuildBackgroundHolder gives its object, since LoadLevel finds it by name.
constexpr const char* kGameBackground = "===GameBackground===";

std::string LevelName(int lv) { return "第" + std::to_string(lv) + "关"; }
}  // namespace

int NormalGameLevel::Level() { return progression::NormalLevel(); }

void NormalGameLevel::SetLevel(int level) { progression::SetNormalLevel(level); }

// The first call decides for good: it stores 1 if the level is 101 at that moment and 0 otherwise,
// and later calls leave the key alone.
void NormalGameLevel::Ceshicenghao() {
  if (eng::Prefs::HasKey(kTest100Key)) return;
  eng::Prefs::SetInt(kTest100Key, Level() == 101 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] set-up and loading
// ---------------------------------------------------------------------------------------------
void NormalGameLevel::Awake() {
  // One runner at a time: a second one removes itself before it can take over the death callback
  // or load a level.
  if (_NormalGameLevel && _NormalGameLevel.get() != this) {
    eng::Destroy(this);
    return;
  }
  _NormalGameLevel = this;
  // The callback looks the runner up at each death instead of capturing this, so a death after the
  // runner is gone does nothing.
  monsters::NormalLink::monsterDied = [] {
    if (NormalGameLevel* runner = _NormalGameLevel.get()) runner->Xiayibo();
  };
  Expose("Update2", [this] { Update2(); });
  // Movement stays at zero until LevelRoutine releases it after the start delay.
  FightRegistry::PlayerAllSpeed = 0;
  LoadLevel();
  InvokeRepeating("Update2", kCheckPeriod, kCheckPeriod);
}

void NormalGameLevel::OnDestroy() {
  // A duplicate that removed itself in Awake also comes through here and must not clear the
  // reference to the real runner.
  if (_NormalGameLevel.get() == this) _NormalGameLevel.reset();
}

// Kinds count from 1. The range is tested before the list is indexed, so 0, negative and too large
// ids are simply unknown.
bool NormalGameLevel::KindExists(int monId) const {
  return monId >= 1 && monId <= int(MonS.size()) && eng::Templates::Has(MonS[size_t(monId - 1)]);
}

// Replaces thisLevel and the background with those of the stored level. The steps build on each
// other: unknown kinds are dropped first, so that the bounds check judges only entries that can
// really spawn.
void NormalGameLevel::LoadLevel() {
  const int lv = Level();
  if (auto data = LevelJson::GetLevelData(lv)) {
    thisLevel = std::move(*data);
    levelMissing = false;
  } else {
    // the level after the last shipped one, or a file that could not be read
    thisLevel = LevelFileData{};
    thisLevel.lv = lv;
    levelMissing = true;
    eng::Log::Warning("没有" + LevelName(lv) + "的关卡数据");
  }
  // entries of kinds without a template would never spawn and never let their wave clear
  std::vector<SpawnEntry> kept;
  kept.reserve(thisLevel.Mons.size());
  for (const SpawnEntry& m : thisLevel.Mons) {
    if (KindExists(m.MonID)) {
      kept.push_back(m);
    } else {
      eng::Log::Error(LevelName(lv) + ": 怪物种类 " + std::to_string(m.MonID) + " 不存在, 跳过第" +
                      std::to_string(m.bo_ID) + "波的这个刷怪点");
    }
  }
  thisLevel.Mons = std::move(kept);
  // a level with nothing to fight would pass at once and pay: it is refused like a missing one
  levelBroken = false;
  // Both flags are set so that Check reports Damaged; levelMissing alone would send it looking
  // through the level folder for a reason.
  if (!levelMissing && !levels::HoldToBounds(thisLevel, LevelName(lv))) {
    levelMissing = true;
    levelBroken = true;
  }

  if (!GameBackground) GameBackground = eng::Find(kGameBackground);
  // The old ground goes before the new index is checked, so a level with a bad index has no
  // background rather than the previous level's.
  if (eng::GameObject* old = nowBG.get()) eng::Destroy(*old);
  nowBG.reset();
  const int bg = thisLevel.beijing;
  if (bg < 0 || bg >= int(bgS.size()) || !eng::Templates::Has(bgS[size_t(bg)])) {
    eng::Log::Error(LevelName(lv) + ": 背景 " + std::to_string(bg) + " 不存在");
    return;
  }
  eng::Transform* parent = GameBackground ? &GameBackground->transform() : nullptr;
  nowBG = eng::Instantiate(bgS[size_t(bg)], eng::Vec2{}, 0, parent);
  if (!nowBG) return;
  if (auto* bounds = nowBG->GetComponent<CameraBounds>(); bounds && LeaderCamera::_newCamera)
    LeaderCamera::_newCamera->SetBoundingShape(bounds->WorldPolygon());
}

LevelCheck NormalGameLevel::PrepareLevel() {
  LoadLevel();
  return Check();
}

// Example: with levels up to 100 in the folder, stored level 101 is Finished, while an absent
// level 50 is Missing. An empty folder gives a last level of 0 and also counts as Missing, so it
// is not mistaken for a completed game.
LevelCheck NormalGameLevel::Check() const {
  if (!levelMissing) return LevelCheck::Playable;
  const int lv = Level();
  if (levelBroken || LevelJson::LevelEntryExists(lv)) return LevelCheck::Damaged;
  // past the last level there is the player has finished them all; any other gap is a fault
  const int last = LevelJson::LastLevel();
  return last >= 1 && last < lv ? LevelCheck::Finished : LevelCheck::Missing;
}

// Finished names the last existing level, the other refusals name lv, and Playable yields an empty
// text.
std::string NormalGameLevel::RefusalText(LevelCheck check, int lv) {
  switch (check) {
    case LevelCheck::Finished: return core::text::Format("level.finished", {std::to_string(LevelJson::LastLevel())});
    case LevelCheck::Damaged: return core::text::Format("level.damaged", {std::to_string(lv)});
    case LevelCheck::Missing: return core::text::Format("level.missing", {std::to_string(lv)});
    case LevelCheck::Playable: break;
  }
  return "";
}

void NormalGameLevel::NormalLevelStart() {
  maximumResurrectionCount = 1;
  // Stopped before the reload: a wave timer or spawn left from the last attempt would otherwise
  // run on into the new level.
  StopXIECHENG();
  const LevelCheck check = PrepareLevel();
  boci = 0;
  thisBOmaxCount = 0;
  boClear = false;
  if (check != LevelCheck::Playable) {
    InTheLevel = false;
    Notice(RefusalText(check, Level()));
    return;
  }
  InTheLevel = true;
  StartCoroutine(LevelRoutine());
}

void NormalGameLevel::StopXIECHENG() { StopAllCoroutines(); }

// Monsters left from a wave that timed out may die after WaveRoutine has reset the count, so it is
// held at zero instead of going negative.
void NormalGameLevel::Xiayibo() {
  if (thisBOmaxCount > 0) --thisBOmaxCount;
}

void NormalGameLevel::Notice(const std::string& text) {
  eng::Log::Warning(text);
  if (noticeHandler) {
    noticeHandler(text);
    return;
  }
  // no banner in this scene: a line of text in the middle of the view
  eng::GameObject* note = eng::Find("LevelNotice");
  // The text object is made once and reused, so a later notice replaces the earlier one. As a
  // child of the camera it moves with the view.
  if (!note) {
    FightCamera* cam = FightCamera::_fightCamera.get();
    note = eng::CreateGameObject("LevelNotice", cam ? &cam->transform() : nullptr);
    note->transform().SetLocalPosition({0, 2.5f});
    auto* t = note->AddComponent<eng::WorldText>();
    t->size = 0.6f;
    t->color = eng::Color::Hex(0xFFF3A0);
    t->outlineWidth = 0.06f;
    t->outlineColor = eng::Color::Hex(0x263238);
    t->sortingOrder = 100;
  }
  note->GetComponent<eng::WorldText>()->text = text;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] timetable
// ---------------------------------------------------------------------------------------------
eng::Routine NormalGameLevel::LevelRoutine() {
  co_await eng::WaitForSeconds(kStartDelay);
  FightRegistry::PlayerAllSpeed = 1;
  MakeMonsss();
}

// boci is raised before the wave starts, so waves are numbered from 1. With three waves, the first
// three calls start waves 1, 2 and 3 and the fourth passes the level.
void NormalGameLevel::MakeMonsss() {
  FightRegistry::PlayerAllSpeed = 1;
  bociMax = int(thisLevel.lv_bo.size());
  if (boci < bociMax) {
    ++boci;
    StartCoroutine(WaveRoutine(boci));
  } else {
    PassLevel();
  }
}

eng::Routine NormalGameLevel::WaveRoutine(int w) {
  thisBOmaxCount = 0;
  bool any = false;
  for (const SpawnEntry& m : thisLevel.Mons) {
    if (m.bo_ID != w) continue;
    any = true;
    StartCoroutine(ShuaMon(m));
  }
  if (w < bociMax) {
    // lv_bo counts from 0 and w from 1, so index w is the wait of the following wave: wave 1 waits
    // lv_bo[1] before wave 2. The last wave has no timer and ends only by being cleared.
    co_await eng::WaitForSeconds(thisLevel.lv_bo[size_t(w)]);
    MakeMonsss();
  } else if (!any) {
    // an empty last wave: over as soon as nothing is left in the field
    if (CountMonsters() + PendingSplits() == 0) {
      MakeMonsss();
    } else {
      // No monster of this wave will arrive to set the flag, so it is set here; otherwise the
      // field check could never end the level.
      boClear = true;
    }
  }
}

// The entry is taken by value because the routine outlives the loop that started it, and thisLevel
// may be reloaded meanwhile.
eng::Routine NormalGameLevel::ShuaMon(SpawnEntry m) {
  co_await eng::WaitForSeconds(m.BirthTime);
  const int n = m.repeatCount;
  if (n >= 2) {
    // All copies are counted at once, so the wave cannot clear between two of them. With n = 3 and
    // a repeat time of 0.5 the delays are 1.0, 0.5 and 0 s. A repeatCount below 2 gives a single
    // monster.
    for (int c = n; c >= 1; --c) {
      ++thisBOmaxCount;
      StartCoroutine(SHuafushuMon(m, float(c - 1) * m.repeatCountTime));
    }
  } else {
    ++thisBOmaxCount;
    StartCoroutine(SHuafushuMon(m, 0));
  }
}

eng::Routine NormalGameLevel::SHuafushuMon(SpawnEntry m, float delay) {
  if (delay > 0) co_await eng::WaitForSeconds(delay);
  eng::Ref<eng::GameObject> warning;
  if (!spawnWarning.empty()) {
    eng::GameObject* box = FightRegistry::AllmonsterS_Object.get();
    warning = eng::Instantiate(spawnWarning, {m.x, m.y}, 0, box ? &box->transform() : nullptr);
  }
  StartCoroutine(MakeMonster03(m, warning));
}

eng::Routine NormalGameLevel::MakeMonster03(SpawnEntry m, eng::Ref<eng::GameObject> warning) {
  const eng::Vec2 at{m.x, m.y};
  co_await eng::WaitForSeconds(FightRegistry::makeMonWaitTime);
  // a field already at its cap makes the spawn wait for room (the wave stays outstanding)
  while (CountMonsters() >= levels::kMaxLiveMonsters) co_await eng::WaitForSeconds(0.25f);
  eng::GameObject* box = FightRegistry::AllmonsterS_Object.get();
  // The index is in range because LoadLevel kept only entries whose kind exists.
  eng::GameObject* mon = eng::Instantiate(MonS[size_t(m.MonID - 1)], at, 0, box ? &box->transform() : nullptr);
  if (mon)
    if (auto* hp = mon->GetComponent<MonsterHealth>()) hp->id = m.MonID;
  // the warning has said where the monster comes: it goes as the monster arrives, rather than
  // staying drawn over it (inside a boss, whose body covers the whole ring)
  if (eng::GameObject* w = warning.get()) eng::Destroy(w);
  // The wave may now count as cleared once the field is empty. Arrival does not lower
  // thisBOmaxCount; that is left to Xiayibo.
  boClear = true;
}

// Example with five waves: while wave 3 runs, two are cleared; before the first wave the clamp
// turns -1 into 0; after the pass the answer is 5.
int NormalGameLevel::WavesCleared() const {
  const int waves = WaveCount();
  // after the pass the runner stands on the last wave, out of the level
  if (!InTheLevel && waves > 0 && boci >= waves) return waves;
  return std::clamp(boci - 1, 0, waves);
}

bool NormalGameLevel::IsBossWave(int w) const {
  // Keeps wave 0, the state before the first wave, from matching a warningWave of 0.
  if (w < 1) return false;
  if (thisLevel.warningWave == w) return true;
  for (const SpawnEntry& m : thisLevel.Mons)
    if (m.bo_ID == w)
      if (const monsters::MonsterKind* k = monsters::FindMonsterKind(m.MonID); k && k->boss) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] clearing and passing
// ---------------------------------------------------------------------------------------------
int NormalGameLevel::CountMonsters() {
  eng::GameObject* box = FightRegistry::AllmonsterS_Object.get();
  if (!box) return 0;
  return int(box->GetComponentsInChildren<MonsterHealth>(false).size());
}

int NormalGameLevel::PendingSplits() {
  eng::GameObject* box = FightRegistry::AllotherS_Object.get();
  if (!box) return 0;
  int n = 0;
  for (DeathSkill* s : box->GetComponentsInChildren<DeathSkill>(false))
    if (s->SplitDue()) ++n;
  return n;
}

void NormalGameLevel::Update2() {
  // a split still due counts as a monster in the field
  const int count = CountMonsters() + PendingSplits();
  isClear = count == 0;
  // The check runs every 0.1 s and a confirmation takes 0.8 s, so several can be pending at once.
  // The first to succeed stops the others, so the wave advances once.
  if (count == 0 && thisBOmaxCount <= 0 && boClear && InTheLevel) StartCoroutine(Update3());
}

eng::Routine NormalGameLevel::Update3() {
  co_await eng::WaitForSeconds(kClearConfirm);
  const int count = CountMonsters() + PendingSplits();
  isClear = count == 0;
  if (thisBOmaxCount > 0 || count != 0 || !boClear) {
    // A failed confirmation waits another full period and looks again.
    StartCoroutine(Update3());
    co_return;
  }
  thisBOmaxCount = 0;
  boClear = false;
  // Must come before MakeMonsss, or it would stop the wave just started. It also ends the old
  // wave's timer, which would otherwise advance a second time.
  StopAllCoroutines();
  MakeMonsss();
}

void NormalGameLevel::PassLevel() {
  // Cleared first, so the field check starts no further confirmations for a level already passed.
  InTheLevel = false;
  if (passLevelHandler) {
    passLevelHandler();
    return;
  }
  // no main flow in this scene: go straight on to the next level
  FightRegistry::PlayerAllSpeed = 0;
  // The new number has to be stored before the restart, because NormalLevelStart reads the level
  // from the store.
  SetLevel(framework::stored::SaturatedAdd(Level(), 1));
  NormalLevelStart();
}
