/*
 * Maps kinds to head colours and writes a colour to the registered leader's sprite, doing nothing
 * when either is absent.
 */
#include "fight/leader_tint.h"

#include "core/registry.h"
#include "engine/render.h"

namespace fight::herochain {

eng::Color SnakeColorFor(int id) {
  switch (id) {
    case 2: return eng::Color::Hex(0x1DBDF3);
    case 3: return eng::Color::Hex(0x25D12B);
    case 4: return eng::Color::Hex(0xC05DF5);
    case 5: return eng::Color::Hex(0xFC2500);
    default: return eng::Color::Hex(0xFFD100);
  }
}

// Kinds 3, 4 and 5 have other colours here than in SnakeColorFor, so the two tables are not
// interchangeable.
std::optional<eng::Color> HeadColorFor(int heroID) {
  switch (heroID) {
    case 1: return eng::Color::Hex(0xFFD100);
    case 2: return eng::Color::Hex(0x1DBDF3);
    case 3: return eng::Color::Hex(0xC05DF5);
    case 4: return eng::Color::Hex(0xFC2500);
    case 5: return eng::Color::Hex(0x25D12B);
    default: return std::nullopt;
  }
}

void SetLeaderTint(eng::Color c) {
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* r = leader->GetComponent<eng::SpriteRenderer>()) r->color = c;
}

}  // namespace fight::herochain
