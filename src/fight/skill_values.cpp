/*
 * Serves skill values to the fight through two replaceable lookup functions, one for numbers and
 * one for texts. While a function is empty, its values come from the skill table, so one can be
 * replaced while the other still reads the table.
 */
#include "fight/skill_values.h"

#include <charconv>

#include "progression/skill_info_manager.h"

namespace fight::fightskills {
namespace {
std::function<float(const std::string&)> g_number;
std::function<std::string(const std::string&)> g_text;
}  // namespace

float SkillNumber(const std::string& id) {
  if (g_number) return g_number(id);
  const SkillData* d = SkillInfoManager::GetSkillData(id);
  return d ? d->Number() : 0.f;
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
