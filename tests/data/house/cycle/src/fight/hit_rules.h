// Fixture: hit_rules and hit_effects include each other through their sources.
#pragma once
int Damage(int level);
