#include "boot.h"

#include "engine/runtime.h"

namespace game {
namespace {
RunOptions g_options;
}

void RegisterAll() {
  // placeholder until the fight scene is built: an empty arena
  eng::SceneManager::Register("FightNormal", [] { eng::CreateGameObject("Arena"); });
}
void SetRunOptions(const RunOptions& o) { g_options = o; }
const RunOptions& Options() { return g_options; }
void FillReport(nlohmann::ordered_json&) {}
bool RunFinished() { return false; }

}  // namespace game
