/*
 * Computes Damage as twice the level plus the Flash value.
 */
#include "fight/hit_rules.h"

#include "fight/hit_effects.h"

int Damage(int level) { return level * 2 + Flash(); }
