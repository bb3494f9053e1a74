/*
 * Decides a monster's hit points, takes its damage and carries out its death, with the coins and
 * effects that follow. Start fixes the hit points from the scene; after that, damage arrives at
 * Hpless, which passes it to a living protector or to LoseHP, and LoseHP calls ImGOtoDead at zero.
 * Imdead is the state both deaths share: it is set once, and the object lingers for
 * MonsterDeadTime before it is removed. In the endless scene a death may leave coins, which move
 * and count themselves.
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
#include "monsters/mode_links.h"
#include "monsters/monster_body.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_skills.h"

namespace {
constexpr const char* kNormalScene = "FightNormal";
constexpr const char* kEndlessScene = "FightEndless";
constexpr const char* kEditScene = "EditScene";
}  // namespace

int64_t BaseHPOfKind(int kind) {
  const monsters::MonsterKind* k = monsters::FindMonsterKind(kind);
  return k ? *k->baseHP : 0;
}

int64_t EndlessGrownHP(int64_t hp, int64_t maxHp, int endlessLevel) {
  // The whole level counts, not the levels gained: with a rate of 0.1, maxHp 100 and level 5 the
  // growth is 50, so 100 becomes 150.
  if (endlessLevel <= 1) return hp;
  // 32-bit float product, rounded to the nearest whole number with halves to even
  float growth = everEndless::addHPEndlesslevel * float(endlessLevel) * float(maxHp);
  return hp + int64_t(std::nearbyint(growth));
}

// ---------------------------------------------------------------------------------------------
// set-up
// ---------------------------------------------------------------------------------------------
void MonHP::Awake() {
  Expose("AfterSpawn", [this] { AfterSpawn(); });
  Expose("Hpless", [this](const std::any& a) { Hpless(eng::ArgInt(a)); });
  Expose("ImGOtoDead", [this] { ImGOtoDead(); });
}

void MonHP::Start() {
  // The resting sizes are taken before any hit, because HitPulse scales from them and returns to
  // them.
  if (auto* body = bodyObject.get()) bodyRest_ = body->transform().localScale();
  if (auto* text = hpTextObject()) textRest_ = text->transform().localScale();
  monsters::SetTextOrder(hpText(), 10);
  // Must come before SetUpHP, which chooses by scene_; the deaths and AfterSpawn read the stored
  // name too.
  scene_ = eng::SceneManager::ActiveSceneName();
  if (monsters::EndlessLevel()) monsters::CountEndlessMonster(1);
  SetUpHP();
  ShowHP();
  Invoke("AfterSpawn", 0.1f);
}

void MonHP::SetUpHP() {
  // The order is the priority: a demonstration monster gets 999 even if it is also merged, and
  // both skip the scene's rule.
  if (imYanshi) {
    myHP = 999;
  } else if (imRonghe) {
    // keeps what its creator gave it
  } else if (scene_ == kNormalScene) {
    int level = monsters::CurrentNormalLevel();
    myHP = txt_controller::GetMonsterHP(level, id).hp;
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
      // An unknown kind keeps the hit points it already had and gets no endless growth.
      return;
    }
    myHP = base;
  }
  // Set before the growth, which is a share of the maximum, and again after it, so that the
  // monster starts at full health. Demonstration and merged monsters pass through here as well.
  MaxmyHP = myHP;
  if (scene_ == kEndlessScene) {
    if (auto level = monsters::EndlessLevel(); level && *level > 1) {
      myHP = EndlessGrownHP(myHP, MaxmyHP, *level);
      MaxmyHP = myHP;
    }
  }
}

void MonHP::AfterSpawn() {
  // Colliders are switched on only now, 0.1 s after Start; in the edit scene they are left as they
  // are.
  if (scene_ != kEditScene) monsters::SetBodyColliders(gameObject(), true);
  ShowHP();
  const monsters::MonsterKind* kind = monsters::FindMonsterKind(id);
  if (!kind) {
    eng::Log::Info("怪物名称异常" + gameObject().name);
    return;
  }
  monsters::SetAnimBool(myAnim, kind->animBool, true);
}

eng::GameObject* MonHP::hpTextObject() const {
  return monsters::TextObject(hpText());
}

eng::WorldText* MonHP::hpText() const {
  // Only a text that was found is kept, so a monster without one is searched again on the next
  // call.
  if (!text_) text_ = monsters::FindHPText(const_cast<eng::GameObject&>(gameObject()));
  return text_.get();
}

void MonHP::ShowHP() { monsters::SetText(hpText(), std::to_string(myHP)); }

// ---------------------------------------------------------------------------------------------
// the damage entry
// ---------------------------------------------------------------------------------------------
void MonHP::Hpless(int reduceHP) {
  // Sound and pulse come first, so the monster that was struck reacts even when its protector pays
  // for the hit.
  monsters::PlayHitSound(gameObject());
  StartCoroutine(HitPulse());
  if (ImProtect && Mon04protectME) {
    // The shield reference is the circle's object, so the health is looked up from there through
    // its parents. A protector touching its own circle is excluded and takes the hit itself below.
    MonHP* protector = Mon04protectME->GetComponentInParent<MonHP>();
    // a protector that has died already no longer takes hits for others
    if (protector && protector != this && !protector->Imdead) {
      // This does not look at the protector's own ImProtect, so two protectors covering each other
      // cannot pass a hit back and forth.
      protector->Hplessprotect(reduceHP);
      ShowHP();
      if (gameObject().name == "NewMonster04(Clone)") StartCoroutine(ShieldFlash());
      return;
    }
  }
  LoseHP(reduceHP);
  ShowHP();
  if (gameObject().name == "NewMonster04(Clone)") StartCoroutine(ShieldFlash());
}

void MonHP::Hplessprotect(int reduceHP) {
  StartCoroutine(ShieldFlash());
  LoseHP(reduceHP);
  ShowHP();
}

void MonHP::LoseHP(int reduceHP) {
  // A hit equal to the remaining hit points kills: from 10, a hit of 4 leaves 6 and a hit of 6
  // then ends it. On a dead monster at 0 a further hit lands in the else branch, where ImGOtoDead
  // returns at once.
  if (reduceHP < myHP) {
    myHP -= reduceHP;
  } else {
    myHP = 0;
    ImGOtoDead();
  }
}

eng::Routine MonHP::HitPulse() {
  eng::GameObject* text = hpTextObject();
  // Held as references and tested at each step, since either object may be destroyed during the
  // waits.
  eng::Ref<eng::GameObject> body = bodyObject, textRef = text;
  auto scaleBoth = [&](eng::Vec2 bodyS, eng::Vec2 textS) {
    if (body) body->transform().SetLocalScale(bodyS);
    if (textRef) textRef->transform().SetLocalScale(textS);
  };
  // Each step is worked out from the resting size, not the current one, so overlapping pulses do
  // not shrink the monster for good. With a rest of 1 the sizes are 0.9, 0.95 and 1.
  scaleBoth(bodyRest_ * 0.9f, textRest_ * 0.9f);
  co_await eng::WaitForSeconds(0.02f);
  float bodyHalf = (bodyRest_.x - bodyRest_.x * 0.9f) / 2, textHalf = (textRest_.x - textRest_.x * 0.9f) / 2;
  scaleBoth(bodyRest_ * 0.9f + eng::Vec2{bodyHalf, bodyHalf}, textRest_ * 0.9f + eng::Vec2{textHalf, textHalf});
  co_await eng::WaitForSeconds(0.02f);
  scaleBoth(bodyRest_, textRest_);
}

eng::Routine MonHP::ShieldFlash() {
  // A hit during the flash neither restarts nor lengthens it; otherwise the first flash would
  // switch off the later one early.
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
void MonHP::ImGOtoDead() {
  // Needed because hits, the black hole and other callers can all arrive here while the dead
  // object waits for removal.
  if (Imdead) return;
  // The death skill runs while Imdead is still false and the colliders are still on.
  if (auto* skills = GetComponent<monSkill_controller>()) skills->Myskill01();
  // a demonstration monster (the battle preview) is no part of the fight: its death counts
  // for no wave, no kill and drops nothing
  if (scene_ == kNormalScene && !imYanshi) monsters::NormalMonsterDied();
  // Reports the maximum, because myHP is already 0 when the death comes from a hit.
  if (scene_ == kEndlessScene && !imYanshi && monsters::EndlessLink::defeated) monsters::EndlessLink::defeated(MaxmyHP);
  myHP = 0;
  Imdead = true;
  if (!imYanshi) ++deathsThisRun;
  monsters::StopBody(gameObject());
  if (auto* drops = GetComponent<trophies>(); drops && !imYanshi) drops->DropTrophies(id);
  SwitchBodyOff();
  // The shield circle has its own reference because SwitchBodyOff handles just the colliders on
  // the monster's own object.
  if (baohucircleCollider2D) baohucircleCollider2D->SetEnabled(false);
  SpawnDeathEffect();
  eng::Destroy(gameObject(), eventhings::MonsterDeadTime);
}

// Unlike ImGOtoDead it uses no skill, drops nothing and does not report a defeat; it lowers the
// endless count itself. Sharing Imdead means that whichever death comes first shuts out the other.
void MonHP::ImGOtoDead02() {
  if (Imdead) return;
  myHP = 0;
  Imdead = true;
  if (!imYanshi) ++deathsThisRun;
  monsters::StopBody(gameObject());
  SwitchBodyOff();
  if (!imYanshi) monsters::CountEndlessMonster(-1);
  SpawnDeathEffect();
  eng::Destroy(gameObject(), eventhings::MonsterDeadTime);
}

void MonHP::SwitchBodyOff() {
  monsters::SetBodyColliders(gameObject(), false);
  // Movement has to stop too, or a dead or swallowed monster would go on being steered.
  if (auto* move = GetComponent<MonsterMove>()) move->SetEnabled(false);
}

void MonHP::SpawnDeathEffect() {
  eng::GameObject* container = eventhings::AllmonsterS_Object.get();
  eng::GameObject* fx = eng::Instantiate(effectsMonsterDead, transform().position(), 0,
                                         container ? &container->transform() : nullptr);
  // A template that cannot be created costs only the burst; the death itself goes on.
  if (!fx) return;
  if (auto* effect = fx->GetComponent<MonDeadeffect>()) effect->DeadAnim(id);
}

void MonHP::startONheidong(float x, float y) {
  if (!imOK01) return;
  imOK01 = false;
  SwitchBodyOff();
  StartCoroutine(Swallow({x, y}));
}

eng::Routine MonHP::Swallow(eng::Vec2 hole) {
  // Kept so that each step takes the same tenth of the original size: seven steps leave 0.3 of it
  // after 0.35 s, with at most 1.75 units moved towards the hole.
  const eng::Vec2 rest = transform().localScale();
  for (int i = 0; i < 7; ++i) {
    transform().SetLocalScale(transform().localScale() - rest * 0.1f);
    transform().SetPosition(eng::Vec2::MoveTowards(transform().position(), hole, 0.25f));
    co_await eng::WaitForSeconds(0.05f);
  }
  // Ends as an ordinary death; if a hit killed the monster on the way, this does nothing.
  ImGOtoDead();
}

// ---------------------------------------------------------------------------------------------
// the protector's shield
// ---------------------------------------------------------------------------------------------


void MonHP::OnTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& g = monsters::OwnerOf(other);
  if (g.CompareTag("protect")) EnterShield(g);
}

void MonHP::OnTriggerExit2D(eng::Collider2D& other) {
  eng::GameObject& g = monsters::OwnerOf(other);
  if (g.CompareTag("protect")) LeaveShield(g);
}

void MonHP::EnterShield(eng::GameObject& shield) {
  ImProtect = true;
  // The latest shield entered replaces an earlier one.
  Mon04protectME = &shield;
}

void MonHP::LeaveShield(eng::GameObject&) {
  ImProtect = false;
  Mon04protectME.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] trophies
// ---------------------------------------------------------------------------------------------
int trophies::TriesAt(int endlessLevel) {
  // Guards the division below; a step of 0 means a single try at any level.
  if (everEndless::passLevelupCoin == 0) return 1;
  // Whole-number division: with a step of 5, levels 1 to 4 give one try, level 5 gives two and
  // level 12 gives three.
  return endlessLevel / everEndless::passLevelupCoin + 1;
}

void trophies::DropTrophies(int id) {
  const monsters::MonsterKind* kind = monsters::FindMonsterKind(id);
  if (!kind) {
    eng::Log::Error("获取怪物id出错了:" + gameObject().name);
    return;
  }
  Drop(*kind->coinChance);
}

void trophies::Drop(int percentage) {
  if (eng::SceneManager::ActiveSceneName() != kEndlessScene) return;
  // Without an endless runner the level counts as 1.
  int tries = TriesAt(monsters::EndlessLevel().value_or(1));
  eng::GameObject* container = eventhings::AllotherS_Object.get();
  for (int i = 0; i < tries; ++i) {
    // Each try rolls on its own, so one death can leave several coins; a percentage of 0 drops
    // none.
    if (eng::Random::Range(0, 101) < percentage)
      eng::Instantiate(coinTemplate, transform().position(), 0, container ? &container->transform() : nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] death effect
// ---------------------------------------------------------------------------------------------
void MonDeadeffect::Start() { eng::Destroy(gameObject(), 3.f); }

void MonDeadeffect::DeadAnim(int id) {
  // Kinds 3 and 4 share a colour, and any other id sets no trigger.
  const char* trigger = id == 1 ? "blue" : id == 2 ? "green" : (id == 3 || id == 4) ? "purple" : nullptr;
  if (trigger) monsters::SetAnimTrigger(anim, trigger);
}

void MonDeadAnimDes::Start() { eng::Destroy(gameObject(), stateTime); }

// ---------------------------------------------------------------------------------------------
// the coin pick-up
// ---------------------------------------------------------------------------------------------
void MonsterCoin::Start() {
  eng::Destroy(gameObject(), lifeTime);
  // The face is optional; without it the coin works but does not turn.
  if (eng::Transform* f = transform().Find("face")) face_ = &f->gameObject();
}

void MonsterCoin::Update() {
  spin_ += eng::Time::deltaTime;
  // The width swings between 0.2 and 1, which looks like a turning coin and never shrinks to
  // nothing.
  if (eng::GameObject* f = face_.get()) f->transform().SetLocalScale({std::fabs(std::cos(spin_ * 3.f)) * 0.8f + 0.2f, 1});
  if (taken_ || !eventhings::playercq) return;
  eng::Vec2 here = transform().position(), leader = eventhings::playerPos;
  const float d = eng::Vec2::Distance(here, leader);
  // The pick-up test below reads the position again after this pull, so a coin can be drawn in and
  // taken in the same frame: from distance 1, a 0.1 s frame moves it 0.7 to 0.3, inside the 0.5
  // radius.
  if (d < magnetRadius)
    transform().SetPosition(eng::Vec2::MoveTowards(here, leader, magnetSpeed * eng::Time::deltaTime));
  // touching the leader takes it: a distance test, so a field of dropped coins costs the
  // physics nothing
  if (eng::Vec2::Distance(transform().position(), leader) < pickupRadius) PickUp();
}


void MonsterCoin::OnTriggerEnter2D(eng::Collider2D& other) {
  if (monsters::OwnerOf(other).CompareTag("Player")) PickUp();
}

void MonsterCoin::PickUp() {
  // Both the distance test and a trigger contact lead here, so the flag keeps a coin from being
  // counted twice.
  if (taken_) return;
  taken_ = true;
  ++eventhings::playerCoins;
  eng::Destroy(gameObject());
}
