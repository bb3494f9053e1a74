// The fight's window on the player's skill levels: the `number` of a seven-digit skill value id
// ("1004003": skill 1004, value 3) at the player's current level, read afresh at every use so
// an upgrade takes effect at once. An unknown id reads 0 (and "" as text).
#pragma once
#include <functional>
#include <string>

namespace fight::fightskills {
// The largest size a skill number takes (a table may hold anything).
inline constexpr float kMaxSkillNumber = 1e6f;
float SkillNumber(const std::string& id);
// The raw text of a value that holds more than a number ("30|3").
std::string SkillText(const std::string& id);
// A value holding "chance|tries" as two whole numbers (missing parts read 0).
struct ChanceTries {
  int chance = 0;
  int tries = 0;
};
ChanceTries SkillChanceTries(const std::string& id);
// Replaces the skill table as the source of the values (tests); empty functions restore it.
void SetSkillLookup(std::function<float(const std::string&)> number,
                    std::function<std::string(const std::string&)> text);
}  // namespace fight::fightskills
