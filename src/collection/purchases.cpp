/*
 * Carries out the collection's payments on the state held by SnakeInfoManager. Each paying
 * function checks its conditions before it opens a transaction, changes money, queue, bag or cards
 * through the manager, and reports Done only after Commit succeeds. When a commit fails, the hook
 * registered by the manager reloads its lists from the store. The run counters and the caller's
 * own cards are therefore touched only after the commit.
 */
#include "collection/purchases.h"

#include <algorithm>

#include "collection/collection_rules.h"
#include "collection/snake_info_manager.h"
#include "engine/storage.h"
#include "framework/stored_value.h"

namespace collection {
namespace {
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }
}  // namespace

Result Draw(const std::array<BugCardData, 3>& dealt) {
  if (S().GoldNum() < collection::kDrawPrice) return Result::NoGold;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  S().SetGoldNum(S().GoldNum() - collection::kDrawPrice);
  // Each dealt card is wrapped in an optional, the stored form in which a taken slot can later be
  // empty.
  S().SaveBugCardDataList(Cards(dealt.begin(), dealt.end()));
  if (!tx.Commit()) return Result::NotSaved;
  ++drawsThisRun;
  return Result::Done;
}

int32_t CardPrice(const BugCardData& card) {
  const LuckyDrawData* d = S().GetLuckyDrawData(card.id);
  return d ? BugCardData::GetPrice(d->gold, card.grade) : 0;
}

Result TakeCard(Cards& cards, size_t slot, int32_t price) {
  if (slot >= cards.size() || !cards[slot]) return Result::NoCard;
  const BugCardData card = *cards[slot];
  // Only a grade-1 card needs a free place. A higher one turns three queue bugs into one, so the
  // queue shrinks by two even when it was full.
  if (card.grade < 2 && !S().HasIdleCapacity()) return Result::QueueFull;
  if (card.grade >= 2 && S().GetBugSynthesisIndexs(card.id, card.grade - 1, 3).size() < 3) return Result::NoMerge;
  if (S().GoldNum() < price) return Result::NoGold;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  if (price > 0) S().SetGoldNum(S().GoldNum() - price);
  bool merged = false;
  if (card.grade < 2) S().AddBugData(card.id, 1, 0, true);
  else merged = collection::MergeInQueue(card.id, card.grade - 1).has_value();
  // The slot is emptied in a copy, so a failed commit leaves the caller's cards as they were.
  Cards after = cards;
  after[slot].reset();
  S().SaveBugCardDataList(after);
  if (!tx.Commit()) return Result::NotSaved;
  cards = std::move(after);
  if (merged) ++mergesThisRun;
  return Result::Done;
}

Result Merge(const BugData& three, int32_t price, std::array<int32_t, 3>* where) {
  if (S().GetBugSynthesisIndexs(three.id, three.grade, 3).size() < 3) return Result::NoMerge;
  if (S().GoldNum() < price) return Result::NoGold;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  if (price > 0) S().SetGoldNum(S().GoldNum() - price);
  auto at = collection::MergeInQueue(three.id, three.grade);
  if (!tx.Commit()) return Result::NotSaved;
  // The positions are handed out only on success; after a refusal the caller's array is unchanged.
  if (where && at) *where = *at;
  ++mergesThisRun;
  return Result::Done;
}

Result BuyCapacity() {
  // The price is read before the capacity is raised, since it depends on the current capacity.
  const auto price = collection::NextCapacityPrice();
  if (!price) return Result::AtUpperLimit;
  if (S().GemNum() < *price) return Result::NoDiamonds;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  S().SetGemNum(S().GemNum() - *price);
  S().SetBugCapacity(S().BugCapacity() + 1);
  if (!tx.Commit()) return Result::NotSaved;
  return Result::Done;
}

Result RecycleQueueBug(int32_t index) {
  // The copy still holds the bug's kind and grade for pricing, whatever happens to the manager's
  // list.
  const std::vector<BugData> q = S().GetBugDatas();
  if (index < 0 || index >= int32_t(q.size()) || q.size() < 2) return Result::Refused;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  S().SetGoldNum(framework::stored::SaturatedAdd(S().GoldNum(), S().GetDustbinPrice(q[size_t(index)].id, q[size_t(index)].grade)));
  S().RemoveBugData(index, true);
  if (!tx.Commit()) return Result::NotSaved;
  return Result::Done;
}

Result RecycleBagBug(const BugData& bug) {
  BagItemData* e = S().FindBugOfBag(bug.id, bug.grade);
  if (!e || e->num <= 0) return Result::Refused;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  // This lowers the count in the bag itself. RemoveBagItemData then erases the entry if the copy
  // says 0 and otherwise just saves, so e must not be used after that call.
  e->num -= 1;
  const BagItemData copy = *e;
  S().SetGoldNum(framework::stored::SaturatedAdd(S().GoldNum(), S().GetDustbinPrice(bug.id, bug.grade)));
  S().RemoveBagItemData(copy);
  if (!tx.Commit()) return Result::NotSaved;
  return Result::Done;
}

Result MoveBagBugToQueue(const BugData& bug, int32_t index) {
  BagItemData* e = S().FindBugOfBag(bug.id, bug.grade);
  if (!e || e->num <= 0) return Result::Refused;
  if (!S().HasIdleCapacity()) return Result::QueueFull;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  e->num -= 1;
  const BagItemData copy = *e;
  S().RemoveBagItemData(copy);
  // AddBugData limits the index to the queue's length, so a position past the tail appends.
  S().AddBugData(bug.id, bug.grade, index, true);
  if (!tx.Commit()) return Result::NotSaved;
  return Result::Done;
}

}  // namespace collection
