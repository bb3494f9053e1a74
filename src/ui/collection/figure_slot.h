// A place on a collection panel that shows a bug kind's animated figure with its grade badge
// (the reward panels, the collection map's cards).
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace figureslot {
// Fills `holder` with the figure of `kind` at `grade` playing its idle animation in a loop,
// tinted by `tint`. A kind without animations (an empty anim_name, or outside the role table)
// shows no figure: the holder is hidden and false is returned.
bool Show(eng::GameObject& holder, int kind, int grade, eng::Color tint = eng::Color::White());
}  // namespace figureslot
