/*
 * Keeps the shared list of placed monsters in step with the objects that are alive.
 */
#include "editor/placed_monsters.h"

#include <algorithm>

#include "engine/runtime.h"

namespace editor::placed {

std::vector<eng::GameObject*> Live() {
  std::vector<eng::GameObject*> out;
  for (const auto& m : monsters)
    if (eng::GameObject* g = m.get()) out.push_back(g);
  return out;
}

void Clear() {
  // Live returns a copy, so a Forget from OnDestroy cannot disturb this loop.
  for (eng::GameObject* g : Live()) eng::Destroy(*g);
  monsters.clear();
}

void Forget(const eng::GameObject* monster) {
  std::erase_if(monsters, [monster](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == monster; });
}

}  // namespace editor::placed

void LeavePlacedList::OnDestroy() { editor::placed::Forget(&gameObject()); }
