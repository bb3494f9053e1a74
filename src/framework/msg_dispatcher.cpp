/*
 * Keeps one table for the whole process, with a list of handler entries per message type in order
 * of registration, and calls them from newest to oldest. Entries are shared between the list and
 * the snapshots of running dispatches, so removal both erases an entry and flags it for walks
 * already under way. The table has no lock, so registration, removal and dispatch must not overlap
 * across threads.
 */
#include "framework/msg_dispatcher.h"

#include <map>
#include <memory>

#include "engine/log.h"

namespace framework {
namespace {

struct LogicMsgHandler {
  MessageReceiver* m_Receiver;
  DelegateCustomMessage m_Callback;
  bool removed = false;
};
using HandlerList = std::vector<std::shared_ptr<LogicMsgHandler>>;

struct Table {
  std::map<ECustomMessageType, HandlerList> m_MsgHandlerList;
  bool alive = true;
  ~Table() { alive = false; }
};
Table& Handlers() {
  static Table table;
  return table;
}

// True tells the caller to stop. Only NULL_TYPE is refused; other numbers outside the enum pass.
bool Refuse(ECustomMessageType type) {
  if (type != ECustomMessageType::NULL_TYPE) return false;
  eng::Log::Error("error msg type is " + ToString(type));
  return true;
}

void RemoveFrom(HandlerList& list, const MessageReceiver* receiver) {
  // Going backwards keeps the indices still to visit valid after an erase. The walk doesn't stop
  // at a match, as a receiver may hold several callbacks for one type.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i]->m_Receiver == receiver) {
      list[i]->removed = true;
      list.erase(list.begin() + std::ptrdiff_t(i));
    }
  }
}

}  // namespace

std::string ToString(ECustomMessageType type) {
  switch (type) {
    case ECustomMessageType::UPDATE_GOLD: return "UPDATE_GOLD";
    case ECustomMessageType::UPDATE_DIAMOND: return "UPDATE_DIAMOND";
    case ECustomMessageType::UPDATE_POWER: return "UPDATE_POWER";
    case ECustomMessageType::UPDATA_BUG_CAPACITY: return "UPDATA_BUG_CAPACITY";
    case ECustomMessageType::BUGSYNTHESIS: return "BUGSYNTHESIS";
    case ECustomMessageType::NULL_TYPE: return "NULL";
  }
  return std::to_string(int32_t(type));
}

// Ids start at 1, so no closure shares the all-zero key of an empty delegate. Wrapping the same
// lambda twice gives two ids, hence two handlers; copies of one delegate share theirs.
uint64_t DelegateCustomMessage::NextClosureId() {
  static uint64_t next = 0;
  return ++next;
}

MessageReceiver::~MessageReceiver() { MessageDispatcher::RemoveAllMessageHandler(this); }

void MessageDispatcher::AddMessageHandler(MessageReceiver* receiver, ECustomMessageType type,
                                       DelegateCustomMessage callback) {
  if (Refuse(type)) return;
  if (!callback) {
    eng::Log::Error("none call back!!");
    return;
  }
  HandlerList& list = Handlers().m_MsgHandlerList[type];
  // A repeated registration is ignored and keeps its old place in the call order.
  for (const auto& h : list)
    if (h->m_Receiver == receiver && h->m_Callback == callback) return;
  list.push_back(std::make_shared<LogicMsgHandler>(LogicMsgHandler{receiver, std::move(callback)}));
}

void MessageDispatcher::RemoveMessageHandler(MessageReceiver* receiver, ECustomMessageType type) {
  if (Refuse(type)) return;
  auto& table = Handlers().m_MsgHandlerList;
  if (auto it = table.find(type); it != table.end()) RemoveFrom(it->second, receiver);
}

void MessageDispatcher::RemoveAllMessageHandler(MessageReceiver* receiver) {
  Table& t = Handlers();
  if (!t.alive) return;  // receivers with static lifetime going away after the table
  // Emptied lists stay in the map, so a receiver destroyed inside a callback leaves the map's
  // structure unchanged.
  for (auto& [type, list] : t.m_MsgHandlerList) RemoveFrom(list, receiver);
}

void MessageDispatcher::DispatchMessage(MessageSender*, ECustomMessageType type, const MsgParams& params) {
  if (Refuse(type)) return;
  auto& table = Handlers().m_MsgHandlerList;
  auto it = table.find(type);
  if (it == table.end()) return;
  // Walk a snapshot so callbacks may change the list; removed entries are flagged and skipped.
  const HandlerList snapshot = it->second;
  // The snapshot's reference keeps a callback alive while it runs, even if it unregisters itself.
  // A nested dispatch takes its own snapshot.
  for (size_t i = snapshot.size(); i-- > 0;) {
    const auto& h = snapshot[i];
    if (h->removed) continue;
    if (h->m_Receiver) {
      h->m_Callback(params);
    } else {
      // The flag makes an outer dispatch of the same type skip this entry too. The erase can't
      // disturb h, which refers into the snapshot.
      h->removed = true;
      HandlerList& list = table[type];
      std::erase(list, h);
    }
  }
}

// Counts entries without a receiver until a dispatch drops them.
int MessageDispatcher::HandlerCount(ECustomMessageType type) {
  auto& table = Handlers().m_MsgHandlerList;
  auto it = table.find(type);
  return it == table.end() ? 0 : int(it->second.size());
}

}  // namespace framework
