// The balances of the main economy, kept in the settings store: gold under "新金币" and
// diamonds under "新钻石". Reading an absent balance stores and returns 0; a negative value
// is stored as 0. (The endless mode's "金币"/"钻石" are separate keys, never copied here.)
#pragma once
#include <cstdint>

class MoneyController {
 public:
  static int32_t AllGold();
  static void SetAllGold(int32_t value);
  static int32_t AllDiamonds();
  static void SetAllDiamonds(int32_t value);
};
