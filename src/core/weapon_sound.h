// weaponsound: the fight's weapon and hit sounds. The sound player (ui) plugs itself in and
// gives the clip for a sound id (none while sound effects are off); without it nothing plays.
#pragma once
#include <functional>

#include "engine/object.h"

namespace core::weaponsound {
// Plays the clip of weapon kind `gunID` (33: a monster hit) on the object's audio source.
void Play(eng::GameObject& on, int gunID);
// The sound player plugs in here.
void SetPlayer(std::function<void(eng::GameObject&, int)> player);
}  // namespace core::weaponsound
