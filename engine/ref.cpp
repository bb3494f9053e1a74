#include "engine/ref.h"

#include <vector>

namespace eng {

// ---------------------------------------------------------------------------------------------
// slot map
// ---------------------------------------------------------------------------------------------
namespace {
using detail::SlotEntry;
// Like the world, the slot tables outlive static destruction: an object that outlives them
// (in a world left standing at exit) must still find its slot.
std::vector<SlotEntry>& Slots() {
  static std::vector<SlotEntry>& s = *new std::vector<SlotEntry>;
  return s;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t>& f = *new std::vector<uint32_t>;
  return f;
}
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = uint32_t(slots.size());
    slots.push_back({});
    detail::slotData = slots.data();
    detail::slotCount = uint32_t(slots.size());
  }
  slots[slot_].ptr = this;
  gen_ = slots[slot_].gen;
}

Object::~Object() {
  auto& e = Slots()[slot_];
  e.ptr = nullptr;
  ++e.gen;
  FreeSlots().push_back(slot_);
}

}  // namespace eng
