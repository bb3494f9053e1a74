// The lists of live components that objects keep up to date and the runtime's phases walk.
// Objects (object.cpp) add to them as components come, wake, enable and start routines or
// invokes; the runtime (runtime.cpp) walks them every frame, takes destroyed entries out and
// squeezes their holes. Plain data: nothing here knows what a component is beyond its address.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/ref.h"

namespace eng {
class Component;
}

namespace eng::detail {

inline constexpr double kNever = std::numeric_limits<double>::infinity();

struct ComponentLists {
  // Creation order. A destroyed entry leaves a hole; holes are squeezed out at a frame's end
  // once they are a fair share of the list, so most frames renumber nothing.
  std::vector<Component*> comps;
  // Beside comps, entry for entry: each component's deaf bits (all set for a hole), so that a
  // phase passes over the many components deaf to its call without reading them.
  std::vector<uint16_t> compDeaf;
  size_t compHoles = 0;
  std::vector<Ref<Component>> pendingStart;
  // Components with routines or invokes, in the order they first got one; an entry leaves (a
  // hole, squeezed out like comps's) at the end of the frame in which all its lists emptied,
  // or at once when it is destroyed.
  std::vector<Component*> scheduled;
  // Beside scheduled, so that the routine phase passes over components waiting only on
  // timers or on later invokes without reading them: whether an entry may have routines on
  // its per-frame list, and a time no later than its first invoke's (+inf: none, or a hole).
  std::vector<uint8_t> schedRuns;
  std::vector<double> schedWake;
  std::vector<uint32_t> schedCheck;  // entries whose lists shrank this frame
  size_t schedHoles = 0;
  int building = 0;  // template builds under way (Awake waits for the outermost to end)
};

// Like the rest of the runtime's state, never destroyed by static destruction: a process that
// ends by exit() with a live world must not find these lists gone.
inline ComponentLists& Lists() {
  static ComponentLists& l = *new ComponentLists;
  return l;
}

}  // namespace eng::detail
