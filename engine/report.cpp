#include "engine/report.h"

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
  // a copy, so a provider may register or remove others while the report is filled
  auto list = Providers();
  for (auto& [name, fill] : list)
    if (fill) fill(report);
}

}  // namespace eng::Report
