// The collection's purchases and payments. Each writes its price and its goods to the store
// as one change (a settings-store transaction), so a process killed at any moment leaves the
// store before or after the whole purchase: never the price paid without the goods, never the
// goods twice. A change the store cannot save is dropped whole and the purchase refused
// (NotSaved): the collection's own copies go back with it. Every refusal changes nothing. The
// screens call these and then animate.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "collection/bug_data.h"

namespace collection {

enum class Result {
  Done,
  NoGold,         // "Insufficient gold"
  NoDiamonds,     // "NO Diamond"
  QueueFull,      // no idle place in the queue
  AtUpperLimit,   // the capacity cannot grow
  NoMerge,        // fewer than three equal bugs
  NoCard,         // the slot holds no card
  Refused,        // nothing to do (the bug is not there, the only bug)
  NotSaved,       // the store could not save it (a full disk, a lock): nothing was bought or paid
};

using Cards = std::vector<std::optional<BugCardData>>;

// Draws and merges made in this run of the app (the run report).
inline int drawsThisRun = 0;
inline int mergesThisRun = 0;

// A draw: 100 gold and the three dealt cards (replacing the table's cards) as one change.
Result Draw(const std::array<BugCardData, 3>& dealt);
// Takes the card of `slot`: a grade-1 card puts its bug at the head of the queue, a higher one
// merges three bugs of the grade below; the slot is emptied and the cards stored. `price` gold
// is paid with it (0 for a card paid by an advert). `cards` is updated.
Result TakeCard(Cards& cards, size_t slot, int32_t price);
// The gold price of a card (its kind's draw price by grade).
int32_t CardPrice(const BugCardData& card);
// A merge of three (id, grade) bugs for `price` gold (0: paid by an advert). Returns the three
// positions merged through `where` when given.
Result Merge(const BugData& three, int32_t price, std::array<int32_t, 3>* where = nullptr);
// One more queue place for diamonds.
Result BuyCapacity();
// Recycles the queue bug at `index` for its recycling price in gold.
Result RecycleQueueBug(int32_t index);
// Recycles one bug of the bag entry (id, grade) for its recycling price in gold.
Result RecycleBagBug(const BugData& bug);
// Moves one bug of the bag entry into the queue at `index`.
Result MoveBagBugToQueue(const BugData& bug, int32_t index);

}  // namespace collection
