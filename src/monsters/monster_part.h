// A part of a monster that its health tells what happens to the monster (its death beginning,
// its body switching off), so the health names no part: the death skill and the movement are
// parts.
#pragma once
#include "engine/object.h"

class MonsterPart : public eng::Component {
 public:
  // The monster's death begins (before its death burst is spawned).
  virtual void OnMonsterDying() {}
  // The monster's body colliders have been switched off.
  virtual void OnBodySwitchedOff() {}
};
