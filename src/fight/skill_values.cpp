#include "fight/skill_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "progression/skill_info_manager.h"

namespace fight::fightskills {
namespace {
std::function<float(const std::string&)> g_number;
std::function<std::string(const std::string&)> g_text;
}  // namespace

// A skill's number sizes damage, counts and durations, and callers take it as a whole number: an
// extreme or non-finite table value is held to what a whole number and a fight can bear.
float SkillNumber(const std::string& id) {
  const SkillData* d = g_number ? nullptr : SkillInfoManager::GetSkillData(id);
  const float v = g_number ? g_number(id) : (d ? d->Number() : 0.f);
  if (!std::isfinite(v)) return 0.f;
  return std::clamp(v, -kMaxSkillNumber, kMaxSkillNumber);
}

std::string SkillText(const std::string& id) {
  if (g_text) return g_text(id);
  const SkillData* d = SkillInfoManager::GetSkillData(id);
  return d ? d->number : std::string();
}

ChanceTries SkillChanceTries(const std::string& id) {
  SkillData probe;
  // A temporary SkillData is filled just to reuse its parser: "30|3" gives chance 30 and tries 3,
  // while "30" leaves tries at 0.
  probe.number = SkillText(id);
  const std::vector<int> v = probe.Numbers();
  ChanceTries out;
  if (!v.empty()) out.chance = v[0];
  if (v.size() > 1) out.tries = v[1];
  return out;
}

void SetSkillLookup(std::function<float(const std::string&)> number,
                    std::function<std::string(const std::string&)> text) {
  g_number = std::move(number);
  g_text = std::move(text);
}
}  // namespace fight::fightskills
