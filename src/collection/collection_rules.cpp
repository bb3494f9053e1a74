/*
 * Works out what the collection game deals, merges, prices and refuses, taking its tables and
 * queue from the SnakeInfoManager singleton. Deal narrows the kinds with EligibleKinds, picks each
 * card through PickByWeight, then asks IsRareDraw whether one card is to be replaced. Deal
 * advances LuckyCount and MergeInQueue rewrites the queue; the other functions only compute an
 * answer from their arguments and the manager's current data.
 */
#include "collection/collection_rules.h"

#include <algorithm>

#include "collection/snake_info_manager.h"
#include "engine/random.h"
#include "engine/storage.h"

namespace collection {

// ---------------------------------------------------------------------------------------------
// [SECTION] draw
// ---------------------------------------------------------------------------------------------
std::vector<int32_t> EligibleKinds(int32_t lv) {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  std::vector<int32_t> out;
  for (const LuckyDrawData& d : s.GetLuckyDrawDatas()) {
    const RoleUnlockData* r = s.GetRoleUnlockData(d.id);
    // A draw row whose id lies outside the role table yields null here, after an error line from
    // the lookup, and is left out.
    if (r && r->unlock <= lv && !r->anim_name.empty()) out.push_back(d.id);
  }
  return out;
}

// Weights 20, 0, 30 with r = 20 give running totals 20, 20, 50, so index 2 is picked: a zero
// weight never raises the total past r.
size_t PickByWeight(const std::vector<int32_t>& weights, int32_t r) {
  int64_t run = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    run += weights[i];
    if (run > r) return i;
  }
  return 0;
}

bool IsRareDraw(int32_t n) { return n == 1 || n == 3 || n == 8 || (n >= 9 && n % 5 == 0); }

std::array<BugCardData, 3> Deal(int32_t lv) {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  const std::vector<int32_t> kinds = EligibleKinds(lv);
  std::array<BugCardData, 3> cards{};
  // Leaving here hands back three cards of kind 0 and grade 0, and LuckyCount does not advance.
  if (kinds.empty()) return cards;
  std::vector<int32_t> weights;
  int32_t sum = 0;
  for (int32_t k : kinds) {
    const LuckyDrawData* d = s.GetLuckyDrawData(k);
    // each weight is at most kMaxDrawWeight, so the sum of the eligible kinds stays far from 2^31
    weights.push_back(d ? std::clamp(d->probability, 0, SnakeInfoManager::kMaxDrawWeight) : 0);
    sum += weights.back();
  }
  for (BugCardData& c : cards) {
    // PickByWeight needs r below sum. With sum 0 it returns index 0, so the first eligible kind
    // fills all three slots.
    const int32_t r = sum > 0 ? eng::Random::Range(0, sum) : 0;
    c = BugCardData{kinds[PickByWeight(weights, r)], 1, false, false};
  }
  if (lv < 4) return cards;
  s.LuckyCount += 1;
  if (IsRareDraw(s.LuckyCount)) {
    auto colour = [&](int32_t k) {
      const RoleUnlockData* r = s.GetRoleUnlockData(k);
      return r ? r->colour : 0;
    };
    // m is the highest colour among the eligible kinds, capped at 3. Colours 1, 2, 4 give m = 3
    // and leave just the 4; colours 1, 2, 2 give m = 2 and both twos. The kind that set m always
    // passes, so rare is never empty.
    int32_t m = INT32_MIN;
    for (int32_t k : kinds) m = std::max(m, std::min(3, colour(k)));
    std::vector<int32_t> rare;
    for (int32_t k : kinds)
      if (colour(k) >= m) rare.push_back(k);
    const int32_t kind = rare[size_t(eng::Random::Range(0, int(rare.size())))];
    std::vector<size_t> ones;
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].grade == 1) ones.push_back(i);
    if (ones.empty()) ones = {0, 1, 2};
    BugCardData& c = cards[ones[size_t(eng::Random::Range(0, int(ones.size())))]];
    c.id = kind;
    c.videoFlag = true;
  } else if (eng::Random::Range(0, 100) <= 19) {
    // The strict comparison keeps the leftmost card when prices tie.
    size_t best = 0;
    auto price = [&](size_t i) {
      const LuckyDrawData* d = s.GetLuckyDrawData(cards[i].id);
      return d ? d->gold : 0;
    };
    for (size_t i = 1; i < cards.size(); ++i)
      if (price(i) > price(best)) best = i;
    cards[best].videoFlag = true;
  }
  return cards;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] merge
// ---------------------------------------------------------------------------------------------
std::optional<std::array<int32_t, 3>> MergeInQueue(int32_t id, int32_t grade) {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  const std::vector<int32_t> at = s.GetBugSynthesisIndexs(id, grade, 3);
  if (at.size() < 3) return std::nullopt;
  eng::Prefs::Transaction tx;
  // Removal runs from the highest position down, so the lower indexes stay valid and at[0] is
  // still the right place for the merged bug. Only the final AddBugData saves the list.
  s.RemoveBugData(at[2], false);
  s.RemoveBugData(at[1], false);
  s.RemoveBugData(at[0], false);
  s.AddBugData(id, grade + 1, at[0], true);
  return std::array<int32_t, 3>{at[0], at[1], at[2]};
}

// Seven (5, 1) bugs and three (2, 2) bugs give (2, 2), (5, 1), (5, 1): a tip is repeated for each
// merge it allows, and the seventh bug is left over. Grade 3 gives no tip.
std::vector<BugData> MergeTips(const std::vector<BugData>& queue) {
  std::vector<int32_t> kinds;
  for (const BugData& b : queue)
    if (std::find(kinds.begin(), kinds.end(), b.id) == kinds.end()) kinds.push_back(b.id);
  std::vector<BugData> a, b;
  for (int32_t k : kinds) {
    const auto count = [&](int32_t g) {
      return int32_t(std::count(queue.begin(), queue.end(), BugData(k, g)));
    };
    for (int32_t i = 0; i < count(1) / 3; ++i) a.emplace_back(k, 1);
    for (int32_t i = 0; i < count(2) / 3; ++i) b.emplace_back(k, 2);
  }
  b.insert(b.end(), a.begin(), a.end());
  return b;
}

int32_t MergePrice(int32_t id, int32_t grade) {
  const LuckyDrawData* d = SnakeInfoManager::Instance().GetLuckyDrawData(id);
  return d ? BugCardData::GetPrice(d->gold, grade + 1) : 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] recycle
// ---------------------------------------------------------------------------------------------
bool RecycleRefused(const std::vector<BugData>& queue, const std::vector<std::optional<BugCardData>>& cards,
                    const BugData& bug) {
  int32_t n = 0;
  for (const auto& c : cards)
    if (c && c->id == bug.id && c->grade == bug.grade + 1) ++n;
  // With one matching card, three held bugs are refused and a fourth frees one; with two cards, up
  // to six are refused.
  if (n < 1) return false;
  const int32_t held = int32_t(std::count(queue.begin(), queue.end(), bug));
  return held <= 3 * n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] column
// ---------------------------------------------------------------------------------------------
int32_t DropIndex(float y, const std::vector<float>& heights) {
  // Heights 100 and 60 put the mid points at -50 and -130, so y = -30 gives 0, -90 gives 1 and
  // -140 gives 2. A drop exactly on a mid point goes before that figure.
  if (y >= 0) return 0;
  float top = 0, prevMid = 0;
  for (size_t i = 0; i < heights.size(); ++i) {
    const float mid = top - heights[i] / 2;
    if (y >= mid && y <= prevMid) return int32_t(i);
    prevMid = mid;
    top -= heights[i];
  }
  return int32_t(heights.size());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] capacity
// ---------------------------------------------------------------------------------------------
std::optional<int32_t> NextCapacityPrice() {
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  // Testing the limit first keeps the row lookup from logging an error for a size past the table's
  // end.
  if (s.BugCapacity() >= s.MaxBugCapacity()) return std::nullopt;
  const BugCapacityData* row = s.GetBugCapacityData(s.BugCapacity() + 1);
  if (!row) return std::nullopt;
  return row->diamonds;
}

}  // namespace collection
