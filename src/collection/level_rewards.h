// LevelRewards: what a passed level hands out beyond the settlement's gold and diamonds, and
// the weighted pick from a reward pool (the rows of "CSV/reward_lv" sharing one id).
//
//   { eng::Prefs::Transaction tx;            // the pass: the level counter and its reward together
//     NormalGameLevel::SetLevel(level + 1);
//     LevelRewards::PayAtPass(jiangli); }    // drawn and paid now, shown by the panel later
//   LevelRewardDraw d = LevelRewards::TakeForPanel(jiangli);  // the panel's Init
//
// Guarantees:
// - Each reward is paid exactly once: the bug of a bug reward and the free slot of a reward box
//   are paid inside the caller's store transaction (or one of their own), so a kill keeps the
//   pass and its reward together or neither. The panel shows the draw paid at the pass and pays
//   nothing more itself; only a panel opened without a pass draws and pays on its own.
// - A pool that is empty, or whose weights sum to 0 or less, pays nothing: an error naming the
//   pool is logged and no slot is filled. The pick never divides by zero and never loops.
// - A bug reward finds room at the head of the queue or, when the queue is full, in the bag.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "collection/bug_data.h"

// Which panel a reward id opens: 1 to 1999 a bug, 2001 and 4001 a box of several rewards.
enum class RewardPanelKind { None, Bug, More };
RewardPanelKind RewardPanelKindOf(int32_t rewardId);

// The reward box's slots.
inline constexpr int kRewardMoreSlots = 3;

// One weighted pick from a pool: c is uniform in [0, total weight); the first row (table order)
// whose running total exceeds c. Nothing when the total is 0 or less (logged, naming the pool).
std::optional<RewardLvData> PickRewardRow(const std::vector<RewardLvData>& pool, int32_t rewardId);
// The same pick for a given c (tests): the row index, or -1.
int PickRewardIndex(const std::vector<RewardLvData>& pool, int64_t c);
// The pool's total weight (64-bit: no overflow).
int64_t RewardPoolWeight(const std::vector<RewardLvData>& pool);

// A drawn reward: one slot for a bug reward (already taken), kRewardMoreSlots for a box (the
// free slot taken, the others waiting for an advert). Empty when the pool paid nothing.
struct LevelRewardDraw {
  int32_t rewardId = 0;
  RewardPanelKind kind = RewardPanelKind::None;
  int32_t freeIdx = -1;
  std::vector<RewardMoreItemData> slots;
};

class LevelRewards {
 public:
  // Draws the reward of `rewardId`, pays its free part (inside one store transaction, joining
  // the caller's) and keeps the draw for the panel the settlement opens. Other ids: nothing.
  static LevelRewardDraw PayAtPass(int32_t rewardId);
  // The draw paid at the pass for this id (handed over once); without one, a fresh draw paid
  // now in its own transaction.
  static LevelRewardDraw TakeForPanel(int32_t rewardId);
  // Pays one advert slot's row in one store transaction.
  static void PayRow(const RewardLvData& row);
  // Whether a paid draw is waiting for its panel (tests).
  static bool HasPending() { return pending_.has_value(); }
  static void ClearPending() { pending_.reset(); }

 private:
  static LevelRewardDraw DrawAndPay(int32_t rewardId);
  static inline std::optional<LevelRewardDraw> pending_;
};
