// The normal fight scene "FightNormal", built from named parts in a fixed order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/arena.h"
#include "engine/math.h"

namespace scenes {

// The arena (core/arena.h) under the scene's names.
constexpr float kArenaHalfWidth = core::arena::kHalfWidth;
constexpr float kArenaHalfHeight = core::arena::kHalfHeight;
// Seconds from the scene's start until the fight starts by itself (the chain has risen).
constexpr float kChainReady = 1.3f;

struct ScenePart {
  const char* name;
  std::function<void()> build;
};
// Parts both fight scenes build the same way: the registry "eventhings", the profile
// "VexSystem", the scene containers, and the sound player "Audio_Controller".
void BuildRegistry();
void BuildProfile();
void BuildContainers();
void BuildSoundPlayer();

// The parts of "FightNormal", in build order.
const std::vector<ScenePart>& FightNormalParts();
// Builds every part (the scene's builder).
void BuildFightNormal();
// Registers the scene "FightNormal" and the templates its parts use.
void RegisterFightNormal();

}  // namespace scenes
