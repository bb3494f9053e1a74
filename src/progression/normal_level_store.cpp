#include "progression/normal_level_store.h"

#include "engine/storage.h"

namespace progression {

int NormalLevel() {
  if (!eng::Prefs::HasKey(kNormalLevelKey)) {
    eng::Prefs::SetInt(kNormalLevelKey, 1);
    return 1;
  }
  return eng::Prefs::GetInt(kNormalLevelKey);
}

void SetNormalLevel(int level) { eng::Prefs::SetInt(kNormalLevelKey, level); }

}  // namespace progression
