/*
 * Keeps a monster's hit points from spawn to death and pays out the coins it leaves. Start picks
 * the hit points by scene and kind; after that, damage comes in through Hpless, which either
 * passes it to a shielding protector or takes it off this monster, and reaching zero leads to
 * ImGOtoDead. Imdead makes sure a death is handled once, whichever path gets there first. The
 * creator has to set id, imYanshi and imRonghe before Start runs, because the set-up reads them
 * there. Dropped coins then act alone until the leader takes them or their time runs out.
 */
#include "monsters/monster_health.h"

#include <cmath>

#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "core/fight_tables.h"
#include "monsters/hit_numbers.h"
#include "monsters/mode_links.h"
#include "monsters/monster_body.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_part.h"

namespace {
constexpr const char* kNormalScene = "FightNormal";
constexpr const char* kEndlessScene = "FightEndless";
constexpr const char* kEditScene = "EditScene";
}  // namespace

// Gives 0 for an unknown kind, which SetUpHP relies on to tell that there is no base value.
int64_t BaseHPOfKind(int kind) {
  const monsters::MonsterKind* k = monsters::FindMonsterKind(kind);
  return k ? *k->baseHP : 0;
}

// The growth is a share of maxHp multiplied by the level itself, and level 1 or lower adds
// nothing. If addHPEndlesslevel were 0.5, level 3 with 25 hit points would give 37.5, rounded to
// 38, so 63 in all; with 15 it would give 22.5, rounded to 22, so 37.
int64_t EndlessGrownHP(int64_t hp, int64_t maxHp, int endlessLevel) {
  if (endlessLevel <= 1) return hp;
  // 32-bit float product, rounded to the nearest whole number with halves to even
  float growth = EndlessRegistry::addHPEndlesslevel * float(endlessLevel) * float(maxHp);
  return hp + int64_t(std::nearbyint(growth));
}

// ---------------------------------------------------------------------------------------------
// set-up
// ---------------------------------------------------------------------------------------------
void MonsterHealth::Awake() {
  Expose("AfterSpawn", [this] { AfterSpawn(); });
  // A call by name carries only the damage; the look stays at its default.
  Expose("Hpless", [this](const std::any& a) { Hpless(eng::ArgInt(a)); });
  Expose("ImGOtoDead", [this] { ImGOtoDead(); });
}

void MonsterHealth::Start() {
  // The rest sizes are taken before any hit, because HitPulse works out every scale from them.
  if (auto* body = bodyObject.get()) bodyRest_ = body->transform().localScale();
  if (auto* text = hpTextObject()) textRest_ = text->transform().localScale();
  monsters::SetTextOrder(hpText(), 10);
  // Kept for the monster's whole life: the set-up, AfterSpawn and the death all decide by this
  // stored name.
  scene_ = eng::SceneManager::ActiveSceneName();
  if (monsters::EndlessLevel()) monsters::CountEndlessMonster(1);
  SetUpHP();
  ShowHP();
  Invoke("AfterSpawn", 0.1f);
}

void MonsterHealth::SetUpHP() {
  if (imYanshi) {
    myHP = 999;
  } else if (imRonghe) {
    // keeps what its creator gave it
  } else if (scene_ == kNormalScene) {
    int level = monsters::CurrentNormalLevel();
    myHP = FightTables::GetMonsterHP(level, id).hp;
    if (myHP <= 0) {
      // a level or kind missing from the table: the kind's base rather than a monster that
      // any touch kills
      eng::Log::Warning("monster hit points missing for level " + std::to_string(level) + ", kind " +
                        std::to_string(id));
      myHP = BaseHPOfKind(id) > 0 ? BaseHPOfKind(id) : 1;
    }
  } else {
    int64_t base = BaseHPOfKind(id);
    if (base == 0) {
      eng::Log::Info("怪物名称异常" + gameObject().name);
      // Leaves both myHP and MaxmyHP as they were.
      return;
    }
    myHP = base;
  }
  MaxmyHP = myHP;
  if (scene_ == kEndlessScene) {
    // The growth comes on top of whatever the branches above chose, including the hit points a
    // creator gave. MaxmyHP is then raised too, so it stays the full value that a defeat reports.
    if (auto level = monsters::EndlessLevel(); level && *level > 1) {
      myHP = EndlessGrownHP(myHP, MaxmyHP, *level);
      MaxmyHP = myHP;
    }
  }
}

// Runs 0.1 s after Start and switches the body's colliders on, except in the edit scene. An
// unknown kind still gets its colliders but no animation.
void MonsterHealth::AfterSpawn() {
  if (scene_ != kEditScene) monsters::SetBodyColliders(gameObject(), true);
  ShowHP();
  const monsters::MonsterKind* kind = monsters::FindMonsterKind(id);
  if (!kind) {
    eng::Log::Info("怪物名称异常" + gameObject().name);
    return;
  }
  monsters::SetAnimBool(myAnim, kind->animBool, true);
}

eng::GameObject* MonsterHealth::hpTextObject() const {
  return monsters::TextObject(hpText());
}

// The text is looked up once and remembered; while none is found, every call searches again.
eng::WorldText* MonsterHealth::hpText() const {
  if (!text_) text_ = monsters::FindHPText(const_cast<eng::GameObject&>(gameObject()));
  return text_.get();
}

void MonsterHealth::ShowHP() { monsters::SetText(hpText(), std::to_string(myHP)); }

// ---------------------------------------------------------------------------------------------
// the damage entry
// ---------------------------------------------------------------------------------------------
void MonsterHealth::Hpless(int reduceHP, HitLook look) {
  monsters::PlayHitSound(gameObject());
  StartCoroutine(HitPulse());
  if (ImProtect && Mon04protectME) {
    // The remembered object is the shield, so the protector's health is looked for on it and its
    // parents.
    MonsterHealth* protector = Mon04protectME->GetComponentInParent<MonsterHealth>();
    // a protector that has died already no longer takes hits for others
    if (protector && protector != this && !protector->Imdead) {
      protector->Hplessprotect(reduceHP, look);
      ShowHP();
      if (gameObject().name == "NewMonster04(Clone)") StartCoroutine(ShieldFlash());
      return;
    }
  }
  // Has to come before LoseHP: a killing hit sets Imdead there, and ShowHit shows nothing for a
  // dead monster.
  ShowHit(reduceHP, look);
  LoseHP(reduceHP);
  ShowHP();
  if (gameObject().name == "NewMonster04(Clone)") StartCoroutine(ShieldFlash());
}

// Takes the damage without checking for a shield over the protector itself, so a hit is handed on
// once at most.
void MonsterHealth::Hplessprotect(int reduceHP, HitLook look) {
  StartCoroutine(ShieldFlash());
  ShowHit(reduceHP, look);
  LoseHP(reduceHP);
  ShowHP();
}

void MonsterHealth::ShowHit(int reduceHP, HitLook look) {
  // a dead monster's hits change nothing, so they show nothing either
  if (Imdead || reduceHP <= 0) return;
  monsters::SetAnimTrigger(myAnim, "flash");
  // a demonstration monster (the battle preview) is no part of the field
  if (imYanshi) return;
  const monsters::MonsterKind* kind = monsters::FindMonsterKind(id);
  // The kind's radius scaled by the monster's height; fabs keeps it positive for a flipped
  // monster.
  const float head = (kind ? kind->radius : 0.4f) * std::fabs(transform().localScale().y);
  HitNumbers::Report(gameObject(), transform().position(), head, reduceHP, look);
}

// A hit equal to the remaining points kills: with 10 left, 9 leaves 1, while 10 or more gives 0
// and starts the death.
void MonsterHealth::LoseHP(int reduceHP) {
  if (reduceHP < myHP) {
    myHP -= reduceHP;
  } else {
    myHP = 0;
    ImGOtoDead();
  }
}

// Shrinks body and text to 0.9 of their rest size, then 0.95, then back to full, 0.02 s apart.
// Each step is worked out from the rest size and not the current one, so overlapping pulses from
// quick hits cannot shrink the monster for good. The references are checked at each step because
// either object may go away during a wait.
eng::Routine MonsterHealth::HitPulse() {
  eng::GameObject* text = hpTextObject();
  eng::Ref<eng::GameObject> body = bodyObject, textRef = text;
  auto scaleBoth = [&](eng::Vec2 bodyS, eng::Vec2 textS) {
    if (body) body->transform().SetLocalScale(bodyS);
    if (textRef) textRef->transform().SetLocalScale(textS);
  };
  scaleBoth(bodyRest_ * 0.9f, textRest_ * 0.9f);
  co_await eng::WaitForSeconds(0.02f);
  float bodyHalf = (bodyRest_.x - bodyRest_.x * 0.9f) / 2, textHalf = (textRest_.x - textRest_.x * 0.9f) / 2;
  scaleBoth(bodyRest_ * 0.9f + eng::Vec2{bodyHalf, bodyHalf}, textRest_ * 0.9f + eng::Vec2{textHalf, textHalf});
  co_await eng::WaitForSeconds(0.02f);
  scaleBoth(bodyRest_, textRest_);
}

eng::Routine MonsterHealth::ShieldFlash() {
  // A hit during a running flash neither restarts nor lengthens it; otherwise the first flash's
  // end would cut the second one short.
  if (flashShowing_) co_return;
  flashShowing_ = true;
  if (protectFlash01) protectFlash01->SetActive(true);
  if (protectFlash02) protectFlash02->SetActive(true);
  co_await eng::WaitForSeconds(0.5f);
  if (protectFlash01) protectFlash01->SetActive(false);
  if (protectFlash02) protectFlash02->SetActive(false);
  flashShowing_ = false;
}

// ---------------------------------------------------------------------------------------------
// deaths
// ---------------------------------------------------------------------------------------------
void MonsterHealth::ImGOtoDead() {
  if (Imdead) return;
  // The parts are told while Imdead is still false, before anything is counted or switched off.
  for (MonsterPart* part : gameObject().GetComponents<MonsterPart>()) part->OnMonsterDying();
  // a demonstration monster (the battle preview) is no part of the fight: its death counts
  // for no wave, no kill and drops nothing
  if (scene_ == kNormalScene && !imYanshi) monsters::NormalMonsterDied();
  // The link is empty when no endless runner has plugged in, and calling an empty std::function
  // throws.
  if (scene_ == kEndlessScene && !imYanshi && monsters::EndlessLink::defeated) monsters::EndlessLink::defeated(MaxmyHP);
  myHP = 0;
  Imdead = true;
  if (!imYanshi) ++deathsThisRun;
  monsters::StopBody(gameObject());
  if (auto* drops = GetComponent<CoinDrops>(); drops && !imYanshi) drops->DropTrophies(id);
  SwitchBodyOff();
  if (baohucircleCollider2D) baohucircleCollider2D->SetEnabled(false);
  SpawnDeathEffect();
  eng::Destroy(gameObject(), FightRegistry::MonsterDeadTime);
}

// The quiet death: no coins, no defeat report and no OnMonsterDying for the parts. It lowers the
// endless count itself and still adds to deathsThisRun and shows the burst.
void MonsterHealth::ImGOtoDead02() {
  if (Imdead) return;
  myHP = 0;
  Imdead = true;
  if (!imYanshi) ++deathsThisRun;
  monsters::StopBody(gameObject());
  SwitchBodyOff();
  if (!imYanshi) monsters::CountEndlessMonster(-1);
  SpawnDeathEffect();
  eng::Destroy(gameObject(), FightRegistry::MonsterDeadTime);
}

// A swallowed monster comes through here twice, first in startONheidong and again in ImGOtoDead,
// so a part's OnBodySwitchedOff has to bear a second call.
void MonsterHealth::SwitchBodyOff() {
  monsters::SetBodyColliders(gameObject(), false);
  for (MonsterPart* part : gameObject().GetComponents<MonsterPart>()) part->OnBodySwitchedOff();
}

void MonsterHealth::SpawnDeathEffect() {
  // The effect is parented to the monsters' container, not to the dying monster, so it isn't
  // removed along with it.
  eng::GameObject* container = FightRegistry::AllmonsterS_Object.get();
  eng::GameObject* fx = eng::Instantiate(effectsMonsterDead, transform().position(), 0,
                                         container ? &container->transform() : nullptr);
  if (!fx) return;
  if (auto* effect = fx->GetComponent<DeathBurst>()) effect->DeadAnim(id);
}

void MonsterHealth::startONheidong(float x, float y) {
  // imOK01 lets the swallowing start only once.
  if (!imOK01) return;
  imOK01 = false;
  SwitchBodyOff();
  StartCoroutine(Swallow({x, y}));
}

// Seven steps of 0.05 s, each taking a tenth of the starting scale, leave the monster at 0.3 of
// its size after 0.35 s. It moves at most 0.25 a step, 1.75 in all, so it may not reach a distant
// hole. It then dies the full death, which does nothing if a hit killed it on the way.
eng::Routine MonsterHealth::Swallow(eng::Vec2 hole) {
  const eng::Vec2 rest = transform().localScale();
  for (int i = 0; i < 7; ++i) {
    transform().SetLocalScale(transform().localScale() - rest * 0.1f);
    transform().SetPosition(eng::Vec2::MoveTowards(transform().position(), hole, 0.25f));
    co_await eng::WaitForSeconds(0.05f);
  }
  ImGOtoDead();
}

// ---------------------------------------------------------------------------------------------
// the protector's shield
// ---------------------------------------------------------------------------------------------


void MonsterHealth::OnTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& g = monsters::OwnerOf(other);
  if (g.CompareTag("protect")) EnterShield(g);
}

void MonsterHealth::OnTriggerExit2D(eng::Collider2D& other) {
  eng::GameObject& g = monsters::OwnerOf(other);
  if (g.CompareTag("protect")) LeaveShield(g);
}

// Only the shield entered last is remembered, and Hpless sends hits to that one's protector.
void MonsterHealth::EnterShield(eng::GameObject& shield) {
  ImProtect = true;
  Mon04protectME = &shield;
}

void MonsterHealth::LeaveShield(eng::GameObject&) {
  ImProtect = false;
  Mon04protectME.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] CoinDrops
// ---------------------------------------------------------------------------------------------
int CoinDrops::TriesAt(int endlessLevel) {
  if (EndlessRegistry::passLevelupCoin == 0) return 1;
  return endlessLevel / EndlessRegistry::passLevelupCoin + 1;
}

void CoinDrops::DropTrophies(int id) {
  const monsters::MonsterKind* kind = monsters::FindMonsterKind(id);
  if (!kind) {
    eng::Log::Error("获取怪物id出错了:" + gameObject().name);
    return;
  }
  Drop(*kind->coinChance);
}

namespace {
eng::Ref<MonsterCoin> g_newestCoin;  // the coin last dropped
}  // namespace

// Counts coin objects, not their worth, and leaves out those already marked for removal.
int CoinDrops::LiveCoins() {
  int n = 0;
  if (eng::GameObject* container = FightRegistry::AllotherS_Object.get())
    for (eng::Transform* t : container->transform().children())
      n += !t->gameObject().destroyPending() && t->gameObject().GetComponent<MonsterCoin>() ? 1 : 0;
  return n;
}

void CoinDrops::Drop(int percentage) {
  if (eng::SceneManager::ActiveSceneName() != kEndlessScene) return;
  // Without an endless runner the level counts as 1.
  int tries = TriesAt(monsters::EndlessLevel().value_or(1));
  int coins = 0;
  for (int i = 0; i < tries; ++i)
    if (eng::Random::Range(0, 101) < percentage) ++coins;
  if (coins == 0) return;
  // every try's coin lay where the monster died, so one coin worth them all pays the same
  MonsterCoin* newest = g_newestCoin.get();
  // A coin about to be removed must not take the new ones, or their worth would be lost with it. A
  // new coin is then made even if the field is full.
  if (newest && newest->gameObject().destroyPending()) newest = nullptr;
  if (newest && LiveCoins() >= kMaxLiveCoins) {
    newest->Add(coins);
    return;
  }
  eng::GameObject* container = FightRegistry::AllotherS_Object.get();
  eng::GameObject* coin = eng::Instantiate(coinTemplate, transform().position(), 0, container ? &container->transform() : nullptr);
  if (MonsterCoin* c = coin ? coin->GetComponent<MonsterCoin>() : nullptr) {
    // The new coin already stands for one, so three coins won add 2.
    c->Add(coins - 1);
    g_newestCoin = c;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] death effect
// ---------------------------------------------------------------------------------------------
void DeathBurst::Start() { eng::Destroy(gameObject(), 3.f); }

// Kinds other than 1 to 4 set no trigger.
void DeathBurst::DeadAnim(int id) {
  const char* trigger = id == 1 ? "blue" : id == 2 ? "green" : (id == 3 || id == 4) ? "purple" : nullptr;
  if (trigger) monsters::SetAnimTrigger(anim, trigger);
}

// The fixed stateTime decides the removal; the animation itself is not consulted.
void RemoveWhenAnimationLeft::Start() { eng::Destroy(gameObject(), stateTime); }

// ---------------------------------------------------------------------------------------------
// the coin pick-up
// ---------------------------------------------------------------------------------------------
void MonsterCoin::Start() {
  eng::Destroy(gameObject(), lifeTime);
  if (eng::Transform* f = transform().Find("face")) face_ = &f->gameObject();
}

void MonsterCoin::Update() {
  spin_ += eng::Time::deltaTime;
  // The width swings between 0.2 and 1 to look like a turning coin. Only the face child is scaled,
  // so the size that Add gives the whole coin is kept.
  if (eng::GameObject* f = face_.get()) f->transform().SetLocalScale({std::fabs(std::cos(spin_ * 3.f)) * 0.8f + 0.2f, 1});
  if (taken_ || !FightRegistry::playercq) return;
  eng::Vec2 here = transform().position(), leader = FightRegistry::playerPos;
  // Inside magnetRadius the coin moves first and the pick-up distance is measured afterwards, so a
  // coin that arrives this frame is taken this frame.
  const float d = eng::Vec2::Distance(here, leader);
  if (d < magnetRadius)
    transform().SetPosition(eng::Vec2::MoveTowards(here, leader, magnetSpeed * eng::Time::deltaTime));
  // touching the leader takes it: a distance test, so a field of dropped coins costs the
  // physics nothing
  if (eng::Vec2::Distance(transform().position(), leader) < pickupRadius) PickUp();
}


void MonsterCoin::OnTriggerEnter2D(eng::Collider2D& other) {
  if (monsters::OwnerOf(other).CompareTag("Player")) PickUp();
}

// Both the distance test and the trigger lead here; taken_ makes sure the value is paid once.
void MonsterCoin::PickUp() {
  if (taken_) return;
  taken_ = true;
  FightRegistry::playerCoins += value;
  eng::Destroy(gameObject());
}

// The size is set from the total value and not multiplied onto the old one, so repeated calls
// don't compound: value 1 gives 1, 3 gives 1.25, and 5 or more gives 1.5.
void MonsterCoin::Add(int more) {
  if (more <= 0) return;
  value += more;
  // one and a half times the size at five coins and more
  const float size = 1.f + 0.125f * float(std::min(value - 1, 4));
  transform().SetLocalScale(size);
}
