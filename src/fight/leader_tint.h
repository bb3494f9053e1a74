// The leader's head tint: the colour of a chain by its first kind, the colour of a kind at the
// endless start, and setting it on the leader's sprite.
#pragma once
#include <optional>

#include "engine/math.h"

namespace fight::herochain {
// Head colours: by the first queue entry's kind (chain build) and by a kind (endless start;
// nothing for kinds outside 1..5).
eng::Color SnakeColorFor(int id);
std::optional<eng::Color> HeadColorFor(int heroID);
// Sets the leader's tint (its sprite colour), if there is a leader.
void SetLeaderTint(eng::Color c);
}  // namespace fight::herochain
