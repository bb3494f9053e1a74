// Runs the game binary headless and reads back its report (the app tests' shared runner).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace apptest {

// Runs the game with `args` followed by "--headless --report FILE" (no shell, its output
// dropped, dummy video and audio) and waits for it. Returns the report, or a discarded value
// when none was written; `status`, when given, gets the wait status.
nlohmann::ordered_json RunGameReport(std::vector<std::string> args, int* status = nullptr);

}  // namespace apptest
