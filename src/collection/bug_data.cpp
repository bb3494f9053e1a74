#include "collection/bug_data.h"

#include <cmath>

int32_t BugCardData::GetPrice(int32_t price, int32_t grade) {
  if (grade < 2) return price;
  const float v = std::pow(3.f, float(grade - 1)) * float(price) * 0.5f;
  return int32_t(std::ceil(v));
}
