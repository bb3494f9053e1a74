#include "progression/money_controller.h"

#include <string_view>

#include "engine/storage.h"

namespace {
int32_t ReadBalance(std::string_view key) {
  if (!eng::Prefs::HasKey(key)) {
    eng::Prefs::SetInt(key, 0);
    return 0;
  }
  return eng::Prefs::GetInt(key);
}
void WriteBalance(std::string_view key, int32_t value) { eng::Prefs::SetInt(key, value < 0 ? 0 : value); }
}  // namespace

int32_t MoneyController::AllGold() { return ReadBalance("新金币"); }
void MoneyController::SetAllGold(int32_t value) { WriteBalance("新金币", value); }
int32_t MoneyController::AllDiamonds() { return ReadBalance("新钻石"); }
void MoneyController::SetAllDiamonds(int32_t value) { WriteBalance("新钻石", value); }
