// The field skill objects: `FieldSkill` (one component, several modes: the skill-shot
// projectile, flames, ice, blasts and the freeze look) and the black hole `BlackHole`.
#pragma once
#include <string>

#include "engine/object.h"
#include "fight/weapon_paths.h"
#include "engine/routine.h"
#include "fight/special_bullets.h"

namespace eng {
class Collider2D;
}

class FieldSkill : public eng::Component {
 public:
  int ID = 0;
  int level = 0;
  int damageBonus = 0;  // percent added to a flame's or ice field's hit (the skill's level)
  std::string smallBlast = core::templates::kFireAndIceTemplate;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  bool applied() const { return applied_; }

 private:
  eng::Routine Apply();
  eng::Routine IceWindow();
  bool applied_ = false;
  bool spent_ = false;
};

class BlackHole : public eng::Component {
 public:
  eng::Vec2 myStartPos{};
  std::string effect = fight::weapons::kBlackHoleEffectTemplate;
  int level = 1;
  int damageBonus = 0;  // percent added to the hit on a boss (the skill's level)
  float effectScale = 1;  // the effect's size (a bigger hole has a bigger swirl)
  HitList monss;
  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  eng::Routine Life();
};
