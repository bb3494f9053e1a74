/*
 * Checks how messages travel from a sender through a handler list for each message type to the
 * receivers. The fixture's sender dispatches, the dispatcher walks the list from the newest entry
 * to the oldest, and the listening methods write into one shared vector, so the order of its lines
 * is the order of the calls. HandlerCount looks at the list itself, which shows entries that were
 * refused, merged or dropped. The later tests change the list while a dispatch is walking it.
 */
#include "framework/msg_dispatcher.h"

#include <memory>
#include <string>
#include <vector>

#include "support/headless.h"

using framework::MessageDispatcher;
using framework::ECustomMessageType;
using framework::MsgParams;

namespace {

// A listener that records which receiver heard what, in call order.
struct Ear : framework::MessageReceiver {
  std::string name;
  // Points to the fixture's vector and does not own it. The receivers are locals of the test
  // bodies, so the vector outlives them.
  std::vector<std::string>* heard;
  // Called after the receiver has written its own line, so a receiver that removes itself here is
  // still on record for that message.
  std::function<void()> onHear;  // runs inside the callback
  Ear(std::string n, std::vector<std::string>* h) : name(std::move(n)), heard(h) {}
  void OnGold(const MsgParams& p) {
    // The fallback of -1 makes a missing first parameter, or one that is not an int, visible in
    // the record.
    heard->push_back(name + ":" + std::to_string(framework::MsgParam<int>(p, 0, -1)));
    if (onHear) onHear();
  }
  void OnOther(const MsgParams&) { heard->push_back(name + ":other"); }
  // Registers the same receiver and method each time, which is why calling it twice for one type
  // adds a single entry.
  void Listen(ECustomMessageType t = ECustomMessageType::UPDATE_GOLD) { AddMessageHandler(t, {this, &Ear::OnGold}); }
};

// Adds nothing of its own; it only gives the tests an object from which to dispatch.
struct Mouth : framework::MessageSender {};

class Dispatcher : public test::Headless {
 protected:
  std::vector<std::string> heard;
  Mouth mouth;
};

TEST_F(Dispatcher, NewestRegistrationHearsFirstAndParametersArrive) {
  Ear a("A", &heard), b("B", &heard), c("C", &heard);
  a.Listen();
  b.Listen();
  c.Listen();
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 120, true);
  // The order is the reverse of the registration. The second parameter, true, is passed along but
  // not read by OnGold.
  EXPECT_EQ(heard, (std::vector<std::string>{"C:120", "B:120", "A:120"}));
}

TEST_F(Dispatcher, SameReceiverAndMethodRegisterOnceButOtherMethodsAndCopiesAdd) {
  Ear a("A", &heard);
  a.Listen();
  a.Listen();
  EXPECT_EQ(MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_GOLD), 1);
  a.AddMessageHandler(ECustomMessageType::UPDATE_GOLD, {&a, &Ear::OnOther});  // another method: a second entry
  // A closure equals only its own copies.
  framework::DelegateCustomMessage closure = [&](const MsgParams&) { heard.push_back("closure"); };
  a.AddMessageHandler(ECustomMessageType::UPDATE_GOLD, closure);
  a.AddMessageHandler(ECustomMessageType::UPDATE_GOLD, closure);
  // Three entries are left from five registrations: OnGold, OnOther and the closure, whose second
  // copy equals the first.
  EXPECT_EQ(MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_GOLD), 3);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 5);
  EXPECT_EQ(heard, (std::vector<std::string>{"closure", "A:other", "A:5"}));
}

TEST_F(Dispatcher, RemovalTakesEveryCallbackOfThatReceiverForThatTypeOnly) {
  Ear a("A", &heard), b("B", &heard);
  a.Listen();
  a.AddMessageHandler(ECustomMessageType::UPDATE_GOLD, {&a, &Ear::OnOther});
  a.Listen(ECustomMessageType::UPDATE_DIAMOND);
  b.Listen();
  // Takes both of A's gold entries at once. A's diamond entry uses the same method but belongs to
  // another type, so it stays and answers with "A:2".
  a.RemoveMessageHandler(ECustomMessageType::UPDATE_GOLD);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 1);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_DIAMOND, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"B:1", "A:2"}));

  b.RemoveAllMessageHandler();
  a.RemoveAllMessageHandler();
  heard.clear();
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 3);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_DIAMOND, 4);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Dispatcher, NothingToRemoveOrNobodyListeningIsQuiet) {
  Ear stranger("S", &heard);
  stranger.RemoveMessageHandler(ECustomMessageType::BUGSYNTHESIS);  // never registered, no list
  stranger.RemoveAllMessageHandler();
  Ear a("A", &heard);
  a.Listen(ECustomMessageType::UPDATA_BUG_CAPACITY);
  a.RemoveMessageHandler(ECustomMessageType::UPDATA_BUG_CAPACITY);  // the list exists and is empty now
  mouth.DispatchMessage(ECustomMessageType::UPDATA_BUG_CAPACITY);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_POWER);
  EXPECT_TRUE(heard.empty());
  // Nothing may be logged at any level: removing from a missing list and sending to an empty one
  // are normal cases, not errors.
  EXPECT_TRUE(eng::Log::Captured().empty());
}

TEST_F(Dispatcher, NullTypeAndMissingCallbackAreRefusedWithTheirErrors) {
  Ear a("A", &heard);
  a.AddMessageHandler(ECustomMessageType::NULL_TYPE, {&a, &Ear::OnGold});
  a.RemoveMessageHandler(ECustomMessageType::NULL_TYPE);
  mouth.DispatchMessage(ECustomMessageType::NULL_TYPE, 1);
  // One error each for adding, removing and dispatching with NULL_TYPE.
  EXPECT_EQ(eng::Log::Lines(eng::LogLevel::Error),
            std::vector<std::string>(3, "error msg type is NULL"));

  // Drops those three errors so that the next check sees only the message about the missing
  // callback.
  eng::Log::ClearCapture();
  a.AddMessageHandler(ECustomMessageType::UPDATE_GOLD, nullptr);
  EXPECT_EQ(eng::Log::Lines(eng::LogLevel::Error), std::vector<std::string>{"none call back!!"});
  EXPECT_EQ(MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_GOLD), 0);
}

TEST_F(Dispatcher, CallbacksMayRemoveHandlersDuringADispatch) {
  // Registered A, B, C, D: the walk is D, C, B, A.
  auto a = std::make_unique<Ear>("A", &heard);
  Ear b("B", &heard), c("C", &heard), d("D", &heard);
  a->Listen();
  b.Listen();
  c.Listen();
  d.Listen();
  // D runs first, so B is taken out while the walk is still two steps away from it, and "B:1" must
  // not appear.
  d.onHear = [&] { b.RemoveMessageHandler(ECustomMessageType::UPDATE_GOLD); };  // an entry not yet reached
  c.onHear = [&] { c.RemoveMessageHandler(ECustomMessageType::UPDATE_GOLD); };  // itself
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"D:1", "C:1", "A:1"}));

  // A receiver destroyed by a callback is never called afterwards.
  heard.clear();
  // B and C are already off the list, which leaves D and A. D now frees A in the middle of the
  // walk, so reaching A's entry afterwards would call into a deleted object.
  d.onHear = [&] { a.reset(); };
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"D:2"}));

  // An entry added during a dispatch waits for the next one.
  heard.clear();
  Ear late("L", &heard);
  // The new entry is the newest in the list, yet it is not heard in this dispatch. In the next one
  // it comes before D.
  d.onHear = [&] { late.Listen(); };
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"D:3"}));
  d.onHear = nullptr;
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"D:3", "L:4", "D:4"}));
}

TEST_F(Dispatcher, AnEntryWithoutReceiverIsDroppedUncalled) {
  bool called = false;
  MessageDispatcher::AddMessageHandler(nullptr, ECustomMessageType::UPDATE_GOLD,
                                    [&](const MsgParams&) { called = true; });
  // The entry is accepted at first and counted. Only the dispatch finds that it has no receiver
  // and removes it, which brings the count to 0.
  EXPECT_EQ(MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_GOLD), 1);
  mouth.DispatchMessage(ECustomMessageType::UPDATE_GOLD, 1);
  EXPECT_FALSE(called);
  EXPECT_EQ(MessageDispatcher::HandlerCount(ECustomMessageType::UPDATE_GOLD), 0);
}

TEST_F(Dispatcher, ParametersAreReadByIndexWithFallbacks) {
  MsgParams got;
  Ear a("A", &heard);
  // Copies the parameters out of the callback, so they can be read after the dispatch has ended.
  a.AddMessageHandler(ECustomMessageType::UPDATE_DIAMOND, [&](const MsgParams& p) { got = p; });
  mouth.DispatchMessage(ECustomMessageType::UPDATE_DIAMOND, 42, true);
  EXPECT_EQ(framework::MsgParam<int>(got, 0), 42);
  EXPECT_TRUE(framework::MsgParam<bool>(got, 1));
  EXPECT_EQ(framework::MsgParam<int>(got, 1, -1), -1);  // a bool is not an int
  EXPECT_EQ(framework::MsgParam<int>(got, 7, -2), -2);  // past the end
  EXPECT_EQ(framework::ToString(ECustomMessageType::UPDATA_BUG_CAPACITY), "UPDATA_BUG_CAPACITY");
}

}  // namespace
