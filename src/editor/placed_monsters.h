// The monsters placed in the level editor's current wave, in placement order. The panel, the
// placement tools and the spawn nodes all read and change this one list.
#pragma once
#include <vector>

#include "engine/object.h"

namespace editor::placed {
// the placed monsters, in placement order (a destroyed one tests false until it leaves)
inline std::vector<eng::Ref<eng::GameObject>> monsters;
// The live placed monsters, in placement order.
std::vector<eng::GameObject*> Live();
// Destroys every placed monster and empties the list.
void Clear();
// Takes one monster (and any destroyed entry) off the list.
void Forget(const eng::GameObject* monster);
}  // namespace editor::placed

// On every placed monster: leaves the placed list when its object is destroyed.
class LeavePlacedList : public eng::Component {
 public:
  void OnDestroy() override;
};
