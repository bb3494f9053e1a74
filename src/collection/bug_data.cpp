/*
 * Prices cards by grade, limiting results to the 32-bit range.
 */
#include "collection/bug_data.h"

#include <climits>
#include <cmath>

int32_t BugCardData::GetPrice(int32_t price, int32_t grade) {
  if (grade < 2) return price;
  const float v = std::ceil(std::pow(3.f, float(grade - 1)) * float(price) * 0.5f);
  // The negated test also catches NaN, as from infinity times zero.
  if (!(v < 2147483648.f)) return INT32_MAX;  // grades far beyond 3 cannot be priced higher
  if (v < -2147483648.f) return INT32_MIN;
  return int32_t(v);
}
