// The fight's window on the player's skill levels: the `number` of a seven-digit skill value id
// ("1004003": skill 1004, value 3). The skill table plugs its lookup in; until it does (or for
// an unknown id) every value reads 0.
#pragma once
#include <functional>
#include <string>

namespace fightskills {
float SkillNumber(const std::string& id);
// The raw text of a value that holds more than a number ("30|3").
std::string SkillText(const std::string& id);
void SetSkillLookup(std::function<float(const std::string&)> number,
                    std::function<std::string(const std::string&)> text);
}  // namespace fightskills
