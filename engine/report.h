// The run report: one ordered JSON object written when a run ends (--report). Subsystems add
// their keys through providers, called in registration order after the app's own keys and the
// game's. Keys only grow: a provider never removes or renames what others wrote.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
namespace Report {

using Provider = std::function<void(nlohmann::ordered_json& report)>;
// Registers a provider under a name (a second registration under the same name replaces the
// first, so re-registering after a reset does not double keys). Returns the name.
const std::string& AddProvider(std::string name, Provider fill);
void RemoveProvider(const std::string& name);
// Calls every provider on report (made an object if it is null), in registration order. A
// provider that throws is logged as an error and the others still run.
void Fill(nlohmann::ordered_json& report);

}  // namespace Report
}  // namespace eng
