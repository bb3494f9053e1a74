/*
 * Routes both balances through one reader and one writer, so they share the same limits. Adding is
 * a read, a saturated sum and a write.
 */
#include "progression/money_controller.h"

#include <string_view>

#include <limits>

#include "engine/storage.h"
#include "framework/stored_value.h"

namespace {
constexpr int32_t kFull = std::numeric_limits<int32_t>::max();
int32_t ReadBalance(std::string_view key) {
  if (!eng::Prefs::HasKey(key)) {
    eng::Prefs::SetInt(key, 0);
    return 0;
  }
  return framework::stored::ReadInt(key, 0, kFull, 0, 0);
}
// Takes 64 bits so that a sum can be limited before it is narrowed: 30 gold plus -50 arrives as
// -20 and is stored as 0.
void WriteBalance(std::string_view key, int64_t value) { eng::Prefs::SetInt(key, framework::stored::Saturated(value < 0 ? 0 : value)); }
}  // namespace

int32_t MoneyController::AllGold() { return ReadBalance("新金币"); }
void MoneyController::SetAllGold(int32_t value) { WriteBalance("新金币", value); }
int32_t MoneyController::AllDiamonds() { return ReadBalance("新钻石"); }
void MoneyController::SetAllDiamonds(int32_t value) { WriteBalance("新钻石", value); }
void MoneyController::AddGold(int64_t delta) { WriteBalance("新金币", framework::stored::SaturatedAdd(AllGold(), delta)); }
void MoneyController::AddDiamonds(int64_t delta) { WriteBalance("新钻石", framework::stored::SaturatedAdd(AllDiamonds(), delta)); }
