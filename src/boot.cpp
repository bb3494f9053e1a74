#include "boot.h"

#include "core/registry.h"
#include "engine/runtime.h"
#include "scenes/fight_normal.h"

namespace game {
namespace {
RunOptions g_options;
}

void RegisterAll() { scenes::RegisterFightNormal(); }
void SetRunOptions(const RunOptions& o) { g_options = o; }
const RunOptions& Options() { return g_options; }
void FillReport(nlohmann::ordered_json& report) {
  if (eng::GameObject* leader = eventhings::playercq.get()) {
    const eng::Transform& t = leader->transform();
    report["leader"] = {{"x", t.position().x}, {"y", t.position().y}, {"heading", t.rotation()}};
  } else {
    report["leader"] = nullptr;
  }
  report["player_all_speed"] = eventhings::PlayerAllSpeed;
}
bool RunFinished() { return false; }

}  // namespace game
