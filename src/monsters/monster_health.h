// A monster's health: its hit points by scene and level, the one damage entry every weapon,
// skill and status effect goes through, the protector's shield, the hit feedback, and the
// deaths (loud and quiet), with coin drops and the death effect.
//
// Guarantees:
// - Hit points are decided once, before the monster's first frame (after its creator has set
//   `id`), from the scene: the level table in "FightNormal", the kind's base elsewhere, plus
//   the endless growth per endless level.
// - A monster dies once: later hits still sound and pulse but change nothing.
// - A hit on a monster inside a living protector's shield costs the protector, not it.
//
// [SECTION] MonsterHealth   [SECTION] CoinDrops   [SECTION] death effect
#pragma once
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "monsters/hit_look.h"
#include "monsters/monster_paths.h"
#include "engine/routine.h"

namespace eng {
class Animator;
class WorldText;
}  // namespace eng

// ---------------------------------------------------------------------------------------------
// [SECTION] MonsterHealth
// ---------------------------------------------------------------------------------------------
class MonsterHealth : public eng::Component {
 public:
  int id = 0;  // the monster's kind, 1 to 8, set by whoever creates it
  int64_t myHP = 1;
  int64_t MaxmyHP = 1;
  bool imBoss = false;
  bool imYanshi = false;  // demonstration monster: 999 hit points, never moves
  bool imRonghe = false;  // merged monster: keeps the hit points its creator gave it
  bool Imdead = false;
  bool ImProtect = false;
  eng::Ref<eng::GameObject> Mon04protectME;  // the shield circle covering this monster
  bool imOK01 = true;  // can still be swallowed by a black hole
  // spawn settings of a monster placed in the level editor
  float WaitTimeS = 0;
  int CountS = 1;
  float RepeatCountTime = 0;

  // looks, set by the template
  eng::Ref<eng::GameObject> bodyObject;      // the body animation object (pulsed on hits)
  eng::Ref<eng::Animator> myAnim;            // the body animator
  eng::Ref<eng::Animator> myAnim2;           // a second animator a child behaviour registers
  std::string effectsMonsterDead = monsters::kMonDeadEffectTemplate;
  eng::Ref<eng::Component> baohucircleCollider2D;  // kind 4: the shield circle
  eng::Ref<eng::GameObject> protectFlash01, protectFlash02;  // kind 4: the shield flash

  int64_t MyHP() const { return myHP; }
  void SetMyHP(int64_t v) { myHP = v < 0 ? 0 : (v > MaxmyHP ? MaxmyHP : v); }

  // the damage entry; a living monster that loses hit points flashes white and shows the damage
  // over its head (`look`: how the hit looks)
  void Hpless(int reduceHP, HitLook look = HitLook::Normal);
  // damage taken by a protector for a monster under its shield
  void Hplessprotect(int reduceHP, HitLook look = HitLook::Normal);
  void ImGOtoDead();
  // the quiet death of the shock wave that clears the field
  void ImGOtoDead02();
  // swallowed by a black hole at (x, y); only the first call counts
  void startONheidong(float x, float y);
  void ShowHP();
  bool FlashShowing() const { return flashShowing_; }
  eng::WorldText* hpText() const;

  // Monsters that died (either death) since the process started or the last reset.
  static inline int deathsThisRun = 0;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnTriggerExit2D(eng::Collider2D& other) override;
  // the shield's contacts, by the object that carries the "protect" collider
  void EnterShield(eng::GameObject& shield);
  void LeaveShield(eng::GameObject& shield);

 private:
  void SetUpHP();
  eng::GameObject* hpTextObject() const;
  void AfterSpawn();  // 0.1 s after creation
  void LoseHP(int reduceHP);
  // the white flash and the damage number of a hit that counts
  void ShowHit(int reduceHP, HitLook look);
  void SwitchBodyOff();
  void SpawnDeathEffect();
  eng::Routine HitPulse();
  eng::Routine ShieldFlash();
  eng::Routine Swallow(eng::Vec2 hole);
  eng::Vec2 bodyRest_{1, 1}, textRest_{1, 1};
  mutable eng::Ref<eng::WorldText> text_;  // found once, the first time it is asked for
  bool flashShowing_ = false;
  std::string scene_;
};

// Base hit points of a kind outside normal levels; 0 for an unknown kind.
int64_t BaseHPOfKind(int kind);
// Hit points after the endless growth at endless level L (L above 1 grows).
int64_t EndlessGrownHP(int64_t hp, int64_t maxHp, int endlessLevel);

// ---------------------------------------------------------------------------------------------
// [SECTION] CoinDrops: coin drops of endless mode
// ---------------------------------------------------------------------------------------------
class CoinDrops : public eng::Component {
 public:
  // A death's coins lie in one coin worth them all; with this many coins on the field a new
  // death's coins join the newest one instead (a horde dying for minutes at a high endless
  // level would otherwise leave thousands, each a live object).
  static constexpr int kMaxLiveCoins = 300;
  std::string coinTemplate = monsters::kCoinTemplate;
  void DropTrophies(int id);
  void Drop(int percentage);
  // tries a death makes at endless level L
  static int TriesAt(int endlessLevel);
  // the coin objects on the field now
  static int LiveCoins();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] death effect
// ---------------------------------------------------------------------------------------------
// The burst left where a monster died: removes itself after 3 s; its animator plays the kind's
// colour.
class DeathBurst : public eng::Component {
 public:
  eng::Ref<eng::Animator> anim;
  void Start() override;
  void DeadAnim(int id);
};

// On an object whose animation removes it when the animation's state is left.
class RemoveWhenAnimationLeft : public eng::Component {
 public:
  // the state's length, seconds (an asset value)
  float stateTime = 0.6f;
  void Start() override;
};

// The coin pick-up: drifts to the leader when near and counts itself when it touches the
// leader (by distance; it has no collider).
class MonsterCoin : public eng::Component {
 public:
  int value = 1;  // the gold it pays when picked up (a death's coins lie in one)
  float lifeTime = 12;
  float magnetRadius = 1.6f;
  float magnetSpeed = 7;
  float pickupRadius = 0.5f;  // the coin's and the leader's radius together
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void PickUp();
  // Worth `more` coins besides its own; drawn a little larger the more it is worth.
  void Add(int more);

 private:
  eng::Ref<eng::GameObject> face_;  // the turning face
  float spin_ = 0;
  bool taken_ = false;
};
