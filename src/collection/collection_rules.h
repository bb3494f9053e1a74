// The collection game's rules, free of screens: the draw's deal and its rare cards, the merge
// of three equal bugs in the queue, the merge tips, the recycle guard, the queue column's drop
// positions and empty slots, and the queue capacity's price.
//
// [SECTION] draw   [SECTION] merge   [SECTION] recycle   [SECTION] column   [SECTION] capacity
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "collection/bug_data.h"

namespace collection {

// ---- draw ---------------------------------------------------------------------------------
inline constexpr int32_t kDrawPrice = 100;
// The draw-table rows (kind ids, table order) that can be dealt at level lv: the role row's
// unlock is lv or lower and it has an animation name.
std::vector<int32_t> EligibleKinds(int32_t lv);
// The index picked by weight for a uniform r in [0, sum of weights): the first whose running
// total exceeds r (0 when every weight is 0 or the list is empty).
size_t PickByWeight(const std::vector<int32_t>& weights, int32_t r);
// Whether the n-th draw from level 4 on (n counted from 1 in this run) carries a rare card:
// the 1st, 3rd and 8th, then every 5th from the 10th.
bool IsRareDraw(int32_t luckyCount);
// Deals three cards at level lv from the game's random source. From level 4 on it counts the
// draw in the store's LuckyCount and marks one video card (the rare one, or one in five draws
// the priciest card); below level 4 no card is a video card.
std::array<BugCardData, 3> Deal(int32_t lv);

// ---- merge --------------------------------------------------------------------------------
// Replaces the first three queue entries equal to (id, grade) by one of grade + 1 at the place
// of the uppermost, as one stored change. Returns the three positions (head first) it used,
// or nothing (and no change) when the queue holds fewer than three.
std::optional<std::array<int32_t, 3>> MergeInQueue(int32_t id, int32_t grade);
// The merges the queue allows now: for each kind in order of first appearance, one (kind, 2)
// per three grade-2 bugs and one (kind, 1) per three grade-1 bugs; the grade-2 ones first.
std::vector<BugData> MergeTips(const std::vector<BugData>& queue);
// The gold a merge of three (id, grade) bugs costs: the card price of the next grade.
int32_t MergePrice(int32_t id, int32_t grade);

// ---- recycle -----------------------------------------------------------------------------
// A queue bug may not be recycled while the stored cards offer n >= 1 cards of its kind one
// grade up and the queue holds at most 3n bugs of its kind and grade (they are needed for it).
bool RecycleRefused(const std::vector<BugData>& queue, const std::vector<std::optional<BugCardData>>& cards,
                    const BugData& bug);

// ---- column --------------------------------------------------------------------------------
// Where a figure dropped at height y (in the column's space; 0 is the head's top, the column
// grows downwards) goes, for figures of these heights, head first: 0 above the head, before a
// figure on its upper half, after it on its lower half, the length below the last mid point.
int32_t DropIndex(float y, const std::vector<float>& heights);
// Whether a drop at horizontal offset dx from the column's centre line is over the column.
inline bool OverColumn(float dx) { return dx > -150.f && dx < 150.f; }
// The n-th empty slot's height below the last figure (n from 1): 120 units apart.
inline float EmptySlotY(int32_t n) { return -(120.f * float(n) - 60.f); }

// ---- capacity ------------------------------------------------------------------------------
// The diamonds the next queue place costs, or nothing at the upper limit.
std::optional<int32_t> NextCapacityPrice();

}  // namespace collection
