/*
 * Passes each sound request to one replaceable callback; while none is set, a request does
 * nothing.
 */
#include "core/weapon_sound.h"

namespace core::weaponsound {
namespace {
std::function<void(eng::GameObject&, int)> g_player;
}
void Play(eng::GameObject& on, int gunID) {
  if (g_player) g_player(on, gunID);
}
void SetPlayer(std::function<void(eng::GameObject&, int)> player) { g_player = std::move(player); }
}  // namespace core::weaponsound
