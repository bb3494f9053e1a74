// A monster's status effects: the ice slow, the fire lock, poison, the ice-block freeze, the
// lightning mark and healing. Senders reach it by message name with the damage as the one
// integer argument: "OnIceAoe", "OnFireAoe", "OnbulletPoison", "OnSkill04IceBlock"; the
// lightning mark is the direct call ImOnbullet03.
//
// Guarantees:
// - The ice slow neither stacks nor restarts while one runs (its damage is still dealt).
// - A fire hit within 0.1 s of the last one is ignored entirely, damage included.
// - Every poison message starts its own series of ticks, so poison stacks.
// - A second ice block during a freeze is ignored, damage included; a boss is never frozen and
//   takes the damage at once.
// - Healing: kind 5 heals itself by a twentieth of its maximum each second; a monster inside a
//   healer's aura heals for about 0.5 s after its last contact.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "core/template_paths.h"

namespace eng {
class Collider2D;
}

// The fight's effects that a status spawns are the fight's own components: the fight plugs in
// how each copy is set up (fight::weapons::RegisterWeaponTemplates, next to their templates). While
// one is missing, the copy stays as its template made it.
struct StatusLinks {
  // The fire blast at a fire hit: blast kind 4 aimed at the monster.
  static inline std::function<void(eng::GameObject& blast, eng::GameObject& monster)> fireBlast;
  // The ice block shown while frozen: effect id 41.
  static inline std::function<void(eng::GameObject& ice)> iceBlock;
  // The heal effect: it sticks to the monster.
  static inline std::function<void(eng::GameObject& effect, eng::GameObject& monster)> healEffect;
};

class MonsterStatus : public eng::Component {
 public:
  std::string myOnIceAoe = core::templates::kFireAndIceTemplate;  // the ice block shown while frozen
  std::string myOnFireAoe = core::templates::kAoeBulletTemplate;  // the fire blast at each fire hit
  std::string addHeal = core::templates::kAddHealTemplate;        // the heal effect
  bool iminiceBullet = false;
  bool iminFireBullet = false;
  bool imonbu03 = false;
  bool lightningTimer = false;
  bool imINfreeze = false;  // frozen in an ice block: touching the leader costs it nothing
  bool imInAddHP = false;
  float timejishi1 = 0.5f;
  int64_t hpTarget = 0;

  void Awake() override;
  void OnTriggerStay2D(eng::Collider2D& other) override;

  void OnIceAoe(int damage);
  void OnFireAoe(int damage);
  void OnbulletPoison(int damage);
  void OnSkill04IceBlock(int damage);
  void ImOnbullet03();
  void OnFireAoe02();
  void OnAddHP();
  void OnAddHPTime();

  // The heal of one "OnAddHP" tick (before the cap), for a monster of this kind and health.
  static int64_t HealAmount(bool selfHealer, bool inAura, int64_t maxHP, int64_t healerMaxHP);

 private:
  eng::Routine IceSlow();
  eng::Routine FireLock();
  eng::Routine Poison(int damage);
  eng::Routine Freeze(int damage);
  eng::Routine LightningMark();
  void FireBlast();
  void ShowHeal();
};
