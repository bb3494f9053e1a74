/*
 * Answers the current level from memory while a test play runs and from the settings store
 * otherwise. Writes follow the same switch, so a test play returns before the store is touched,
 * and both paths clamp to the same range.
 */
#include "progression/normal_level_store.h"

#include <algorithm>

#include "engine/storage.h"
#include "framework/stored_value.h"

namespace progression {

namespace {
bool g_testPlay = false;
int g_testLevel = 1;
}  // namespace

void testplay::Begin(int level) {
  g_testPlay = true;
  g_testLevel = std::clamp(level, 1, kMaxNormalLevel);
}
// g_testLevel keeps its last value, unread until Begin overwrites it.
void testplay::End() { g_testPlay = false; }
bool testplay::Active() { return g_testPlay; }

int NormalLevel() {
  if (g_testPlay) return g_testLevel;
  if (!eng::Prefs::HasKey(kNormalLevelKey)) {
    eng::Prefs::SetInt(kNormalLevelKey, 1);
    return 1;
  }
  return framework::stored::ReadInt(kNormalLevelKey, 1, kMaxNormalLevel, 1, 1);
}

void SetNormalLevel(int level) {
  if (g_testPlay) {
    g_testLevel = std::clamp(level, 1, kMaxNormalLevel);
    return;
  }
  eng::Prefs::SetInt(kNormalLevelKey, std::clamp(level, 1, kMaxNormalLevel));
}

}  // namespace progression
