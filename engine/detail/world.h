// Internal state of the runtime shared by object.cpp, routine.cpp and runtime.cpp.
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

struct RuntimeAccess {
  // component bookkeeping
  static void Register(Component* c);
  static void NoteDeafened(Component* c);      // its deaf_ gained bits: the list and its object follow
  static void Awaken(Component* c);            // Awake once, then OnEnable if enabled
  static void Enable(Component* c);            // OnEnable and queue Start
  static void Disable(Component* c);           // OnDisable if OnEnable was delivered
  // routines or invokes pending: call after adding a routine, or an invoke due at invokeDue
  static void Schedule(Component* c, double invokeDue = std::numeric_limits<double>::infinity());
  static void NoteShrunk(Component* c);        // a routine or invoke left one of its lists
  static double FirstDue(const Component& c);  // its earliest invoke (+inf: none)
  static void StopRoutinesOf(Component* c);
  static std::shared_ptr<struct RoutineSlot> Unpark(struct RoutineSlot& s);  // off the owner's parked list
  static bool Building();                      // inside a template build
  static void NoteBuilt(GameObject* g);
  static void SetActiveCache(GameObject& g, bool activeH) { g.activeH_ = activeH; }
  static void SetOrder(GameObject& g, uint32_t i) { g.order_ = i; }
  static uint32_t Order(const GameObject& g) { return g.order_; }
  static void SetDontDestroy(GameObject& g) { g.dontDestroy_ = true; }
  // destruction
  static void Mark(Object* o);                 // flag for end-of-frame destruction
  static void DestroyObjectNow(GameObject* g);
  static void DestroyComponentNow(Component* c);
  static void DropFromLists(Component* c);     // its entries in the runtime's lists become holes
  static void FlushDestroyed();
  // frame phases
  static void CallEach(uint16_t deafBit, void (Component::*call)());
  static void FixedPhase();
  static void StartPhase();
  static void UpdatePhase();
  static void RoutinePhase(bool fixed);
  static void LatePhase();
  static void Compact();
};

namespace detail {
uint64_t NextRoutineId();
}

}  // namespace eng
