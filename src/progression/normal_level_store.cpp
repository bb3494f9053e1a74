/*
 * Guards the level counter in both directions: reads are checked against the range and writes are
 * clamped, so storing 0 stores 1.
 */
#include "progression/normal_level_store.h"

#include <algorithm>

#include "engine/storage.h"
#include "framework/stored_value.h"

namespace progression {

int NormalLevel() {
  if (!eng::Prefs::HasKey(kNormalLevelKey)) {
    eng::Prefs::SetInt(kNormalLevelKey, 1);
    return 1;
  }
  return framework::stored::ReadInt(kNormalLevelKey, 1, kMaxNormalLevel, 1, 1);
}

void SetNormalLevel(int level) { eng::Prefs::SetInt(kNormalLevelKey, std::clamp(level, 1, kMaxNormalLevel)); }

}  // namespace progression
