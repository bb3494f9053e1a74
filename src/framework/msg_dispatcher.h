// The message dispatcher: one object announces a change (gold, diamonds, queue capacity, a
// finished merge) to every listener of that message without knowing them.
//
// Guarantees:
// - Dispatch is synchronous: every callback has finished when DispatchMessage returns.
// - Newest registration first: a list is walked from its last entry to its first.
// - One receiver registers one callback (same target object, same method) once per type.
// - A callback may add or remove handlers while a dispatch runs: an entry removed during the
//   walk is never called; an entry added during the walk waits for the next dispatch.
// - A receiver unregisters itself when it is destroyed, so a listener that goes away is never
//   called afterwards. An entry made without a receiver is dropped at the next dispatch.
// - The type NULL_TYPE is refused by every operation with the error "error msg type is NULL".
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace framework {

enum class ECustomMessageType : int32_t {
  UPDATE_GOLD = 0,          // (int gold now held, bool animate)
  UPDATE_DIAMOND = 1,       // (int diamonds now held, bool animate)
  UPDATE_POWER = 2,         // unused
  UPDATA_BUG_CAPACITY = 3,  // () the queue or its capacity changed
  BUGSYNTHESIS = 4,         // (BugData: kind and grade of the three bugs to merge)
  NULL_TYPE = 5,            // invalid; its name is "NULL"
};
// The enumerator's name as logged ("UPDATE_GOLD", ..., "NULL"); a value outside the list
// gives its number.
std::string ToString(ECustomMessageType type);

using MsgParams = std::vector<std::any>;

// The callback of a handler. Two callbacks are equal when they call the same method of the
// same object (built from an object and a member function), or when one is a copy of the
// other (built from any other callable).
class DelegateCustomMessage {
 public:
  DelegateCustomMessage() = default;
  DelegateCustomMessage(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, DelegateCustomMessage> &&
                                              std::is_invocable_v<F&, const MsgParams&>>>
  DelegateCustomMessage(F f) : fn_(std::move(f)) {  // NOLINT: implicit like a delegate
    uint64_t id = NextClosureId();
    std::memcpy(method_.data(), &id, sizeof id);
  }
  template <class C, class M>
  DelegateCustomMessage(C* target, void (M::*method)(const MsgParams&)) : target_(target) {
    static_assert(std::is_base_of_v<M, C>);
    static_assert(sizeof method <= sizeof(method_) - 1);
    if (target && method) {
      fn_ = [target, method](const MsgParams& p) { (target->*method)(p); };
      std::memcpy(method_.data(), &method, sizeof method);
      method_.back() = 1;  // member-function keys never meet closure keys
    }
  }
  explicit operator bool() const { return bool(fn_); }
  bool operator==(const DelegateCustomMessage& o) const { return target_ == o.target_ && method_ == o.method_; }
  void operator()(const MsgParams& p) const { fn_(p); }

 private:
  static uint64_t NextClosureId();
  const void* target_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*) + 1> method_{};
  std::function<void(const MsgParams&)> fn_;
};

class MessageReceiver;
class MessageSender;

class MessageDispatcher {
 public:
  static void AddMessageHandler(MessageReceiver* receiver, ECustomMessageType type, DelegateCustomMessage callback);
  static void RemoveMessageHandler(MessageReceiver* receiver, ECustomMessageType type);
  static void RemoveAllMessageHandler(MessageReceiver* receiver);
  // The sender is not passed on to the callbacks.
  static void DispatchMessage(MessageSender* sender, ECustomMessageType type, const MsgParams& params);
  // Handlers registered for a type (tests and tools).
  static int HandlerCount(ECustomMessageType type);
};

// A listening object. Its identity is the key for removal; it removes all its handlers when
// it is destroyed. Copies are separate listeners with no handlers of their own.
class MessageReceiver {
 public:
  MessageReceiver() = default;
  MessageReceiver(const MessageReceiver&) {}
  MessageReceiver& operator=(const MessageReceiver&) { return *this; }
  virtual ~MessageReceiver();

  void AddMessageHandler(ECustomMessageType type, DelegateCustomMessage callback) {
    MessageDispatcher::AddMessageHandler(this, type, std::move(callback));
  }
  void RemoveMessageHandler(ECustomMessageType type) { MessageDispatcher::RemoveMessageHandler(this, type); }
  void RemoveAllMessageHandler() { MessageDispatcher::RemoveAllMessageHandler(this); }
};

// A sending object.
class MessageSender {
 public:
  virtual ~MessageSender() = default;
  template <class... A>
  void DispatchMessage(ECustomMessageType type, A&&... params) {
    MessageDispatcher::DispatchMessage(this, type, MsgParams{std::any(std::forward<A>(params))...});
  }
};

// Reading parameters: the value at index i as T, or the fallback when it is missing or of
// another type.
template <class T>
T MsgParam(const MsgParams& p, size_t i, T fallback = T{}) {
  if (i >= p.size()) return fallback;
  if (const T* v = std::any_cast<T>(&p[i])) return *v;
  return fallback;
}

}  // namespace framework
