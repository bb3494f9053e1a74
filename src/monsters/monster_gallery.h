// "MonsterGallery": a development scene that shows every monster kind standing in rows, a
// protector shielding a neighbour, a healer's aura, the laser boss firing at a leader stand-in
// that circles below, death bursts and coins. Run it with `--scene MonsterGallery`.
#pragma once

namespace monsters {
void RegisterMonsterGallery();
}
