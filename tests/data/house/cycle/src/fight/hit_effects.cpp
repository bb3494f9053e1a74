/*
 * Computes Flash from Damage at level 0, as 1 or 0.
 */
#include "fight/hit_effects.h"

#include "fight/hit_rules.h"

int Flash() { return Damage(0) > 0 ? 1 : 0; }
