// Texts of design data in the chosen language: a design table's text (a bug's name and
// description, a skill's, a reward's) translated by the text table's key for that row.
//
// Each key names the row it translates: "bug.<id>.name" / "bug.<id>.about" (the collection
// table's name and description), "skill.<id>.name" / "skill.<id>.about" (the skill table),
// "reward.<id>.about" (the level reward table's display name). The table's text is shown as it
// is when the text table has no such key or its Chinese text is another (a data folder with its
// own names).
#pragma once
#include <string>

#include "core/texts.h"

namespace ui::designtext {

inline std::string BugName(int id, const std::string& name) { return core::text::GetOr("bug." + std::to_string(id) + ".name", name); }
inline std::string BugAbout(int id, const std::string& about) {
  return core::text::GetOr("bug." + std::to_string(id) + ".about", about);
}
inline std::string SkillName(const std::string& id, const std::string& name) { return core::text::GetOr("skill." + id + ".name", name); }
inline std::string SkillAbout(const std::string& id, const std::string& about) {
  return core::text::GetOr("skill." + id + ".about", about);
}
// A level reward's display name: a bug's reward reads as the bug's name, a box as the box's.
inline std::string RewardAbout(int id, int heroId, const std::string& about) {
  if (id < 2000) return BugName(heroId, about);
  return core::text::GetOr("reward." + std::to_string(id) + ".about", about);
}

}  // namespace ui::designtext
