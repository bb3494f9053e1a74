#include "fight/skill_values.h"

namespace fightskills {
namespace {
std::function<float(const std::string&)> g_number;
std::function<std::string(const std::string&)> g_text;
}  // namespace
float SkillNumber(const std::string& id) { return g_number ? g_number(id) : 0.f; }
std::string SkillText(const std::string& id) { return g_text ? g_text(id) : std::string(); }
void SetSkillLookup(std::function<float(const std::string&)> number,
                    std::function<std::string(const std::string&)> text) {
  g_number = std::move(number);
  g_text = std::move(text);
}
}  // namespace fightskills
