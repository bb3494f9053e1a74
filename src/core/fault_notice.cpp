/*
 * Two collections part reporting from display: g_said remembers the lines reported, g_waiting
 * holds those not yet taken.
 */
#include "core/fault_notice.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/log.h"

namespace core::faults {
namespace {
std::vector<std::string> g_waiting;
std::set<std::string> g_said;  // a line is shown once a run
}  // namespace

void Report(const std::string& logLine, const std::string& playerLine) {
  eng::Log::Error(logLine);
  if (g_said.insert(playerLine).second) g_waiting.push_back(playerLine);
}

// Leaves g_said untouched, so a line already taken is not queued again.
std::vector<std::string> TakePlayerLines() { return std::exchange(g_waiting, {}); }

void Forget() {
  g_waiting.clear();
  g_said.clear();
}

}  // namespace core::faults
