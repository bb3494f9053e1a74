// The balances of the main economy, kept in the settings store: gold under "新金币" and
// diamonds under "新钻石". Reading an absent balance stores and returns 0; a negative value
// is stored as 0; a stored value that is negative or not an integer reads as 0 with an error.
// Adding saturates: a full purse (2^31 - 1) stays full, never wraps. (The endless mode's "金币"/"钻石" are separate keys, never copied here.)
#pragma once
#include <cstdint>

class MoneyController {
 public:
  static int32_t AllGold();
  static void SetAllGold(int32_t value);
  static int32_t AllDiamonds();
  static void SetAllDiamonds(int32_t value);
  // balance + delta (delta may be negative), kept within 0 and the 32-bit limit
  static void AddGold(int64_t delta);
  static void AddDiamonds(int64_t delta);
};
