// A monster's status effects: the ice slow, the fire lock, poison, the ice-block freeze, the
// lightning mark and healing. Senders reach it by message name.
#pragma once
#include <cstdint>

#include "engine/object.h"

class MonsterSdebuff : public eng::Component {
 public:
  bool iminiceBullet = false;
  bool iminFireBullet = false;
  bool imonbu03 = false;
  bool imINfreeze = false;  // frozen in an ice block: touching the leader costs it nothing
  bool imInAddHP = false;
  float timejishi1 = 0.5f;
  int64_t hpTarget = 0;
};
