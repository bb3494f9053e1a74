#include "engine/report.h"

#include "engine/log.h"

#include <exception>
#include <utility>
#include <vector>

namespace eng::Report {
namespace {
std::vector<std::pair<std::string, Provider>>& Providers() {
  static std::vector<std::pair<std::string, Provider>> list;
  return list;
}
}  // namespace

const std::string& AddProvider(std::string name, Provider fill) {
  auto& list = Providers();
  for (auto& [n, p] : list)
    if (n == name) {
      p = std::move(fill);
      return n;
    }
  list.emplace_back(std::move(name), std::move(fill));
  return list.back().first;
}

void RemoveProvider(const std::string& name) {
  auto& list = Providers();
  std::erase_if(list, [&](const auto& e) { return e.first == name; });
}

void Fill(nlohmann::ordered_json& report) {
  if (report.is_null()) report = nlohmann::ordered_json::object();
  // a copy, so a provider may register or remove others while the report is filled
  auto list = Providers();
  for (auto& [name, fill] : list) {
    if (!fill) continue;
    // one broken provider costs its own keys, not the report
    try {
      fill(report);
    } catch (const std::exception& e) {
      Log::Error("run report: provider " + name + " failed: " + e.what());
    }
  }
}

}  // namespace eng::Report
