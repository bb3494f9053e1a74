// Weapon and hit sounds: the sound player gives the clip for a weapon kind (none while sound
// effects are off) and the caller plays it on its own audio source.
#pragma once
#include <functional>

#include "engine/object.h"

namespace weaponsound {
// Plays the clip of weapon kind `gunID` (33: a monster hit) on the object's audio source.
void Play(eng::GameObject& on, int gunID);
// The sound player plugs in here.
void SetPlayer(std::function<void(eng::GameObject&, int)> player);
}  // namespace weaponsound
