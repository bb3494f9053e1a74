// The leader's charge: its hit behaviour on the attack area, and the charge skill's values.
#pragma once
#include "engine/object.h"

// Hurts every monster that enters the attack area, once per entry.
class ChargeHitArea : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};

namespace fight::chargeskill {
// The charge skill's values at the player's level: "1005001" damage per touch (whole),
// "1005002" extra charge seconds, "1005003" charge size bonus in percent.
float Number(const char* id);
}  // namespace fight::chargeskill
