// Objects and handles: every engine object has a slot in one slot map, and a Ref<T> to it is
// a weak, generation-checked handle that tests false once its target has been destroyed.
//
//   eng::Ref<eng::GameObject> target = obj;   // later: if (target) target->SetActive(false);
//
// Guarantees:
// - A slot's generation changes when its object dies, so a Ref never reaches the next object
//   that takes the slot; instanceId() is unique for the life of the process.
// - Looking a Ref up is one bounds check and one generation compare (no map, no lock).
//
// [SECTION] Object   [SECTION] Ref
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] Object
// ---------------------------------------------------------------------------------------------
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }
  // Unique for the life of the process.
  uint64_t instanceId() const { return (uint64_t(gen_) << 32) | slot_; }

 protected:
  Object();

 private:
  uint32_t slot_;
  uint32_t gen_;
};

namespace detail {
// The slot table behind Ref: one entry per slot, its generation bumped when its object dies.
struct SlotEntry {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
inline SlotEntry* slotData = nullptr;  // kept in step with the table by Object's constructor
inline uint32_t slotCount = 0;
inline Object* LookupSlot(uint32_t slot, uint32_t gen) {
  if (slot >= slotCount) return nullptr;
  const SlotEntry& e = slotData[slot];
  return e.gen == gen ? e.ptr : nullptr;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [SECTION] Ref
// ---------------------------------------------------------------------------------------------
// A weak, generation-checked handle. Tests false once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) { slot_ = p->slot(); gen_ = p->generation(); }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  T* get() const { return static_cast<T*>(detail::LookupSlot(slot_, gen_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = ~0u; gen_ = 0; }

 private:
  uint32_t slot_ = ~0u;
  uint32_t gen_ = 0;
};

}  // namespace eng
