// How a hit on a monster looks: a plain hit, or a strong one (the fight's skills and special
// attacks), drawn larger and golden.
#pragma once
#include <cstdint>

enum class HitLook : uint8_t { Normal, Strong };
