/*
 * Draws level rewards from weighted pools and pays them through the manager. PayAtPass and
 * TakeForPanel both rely on DrawAndPay, so the free slot of a draw they return is already paid and
 * showing it must not pay again. Between the two, pending_ carries the draw from the pass to the
 * panel. The other slots of a box are paid one at a time through PayRow.
 */
#include "collection/level_rewards.h"

#include <string>

#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/storage.h"

RewardPanelKind RewardPanelKindOf(int32_t rewardId) {
  if (rewardId >= 1 && rewardId <= 1999) return RewardPanelKind::Bug;
  if (rewardId == 2001 || rewardId == 4001) return RewardPanelKind::More;
  return RewardPanelKind::None;
}

int64_t RewardPoolWeight(const std::vector<RewardLvData>& pool) {
  int64_t sum = 0;
  for (const auto& r : pool) sum += r.probability;
  return sum;
}

// For weights 20, 50, 30, c = 19 gives row 0, c = 20 and c = 69 give row 1, and c = 70 gives row
// 2.
int PickRewardIndex(const std::vector<RewardLvData>& pool, int64_t c) {
  int64_t running = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    running += pool[i].probability;
    if (running > c) return int(i);
  }
  return -1;
}

std::optional<RewardLvData> PickRewardRow(const std::vector<RewardLvData>& pool, int32_t rewardId) {
  const int64_t sum = RewardPoolWeight(pool);
  if (sum <= 0) {
    eng::Log::Error("reward pool " + std::to_string(rewardId) + " has no positive weight (" +
                    std::to_string(pool.size()) + " rows, total " + std::to_string(sum) + "): nothing paid");
    return std::nullopt;
  }
  // the random source draws ints; a total beyond that range (never in the shipped tables) is
  // drawn in two parts
  int64_t c;
  if (sum <= INT32_MAX) {
    c = eng::Random::Range(0, int(sum));
  } else {
    // The high part counts multiples of 2^31 and the second draw fills the low 31 bits. A total of
    // 5000000000 lets hi be 0 to 2, which can reach past the total, so the remainder brings c back
    // below it.
    const int64_t hi = eng::Random::Range(0, int(std::min<int64_t>(sum >> 31, INT32_MAX)) + 1);
    c = ((hi << 31) | int64_t(eng::Random::Range(0, INT32_MAX))) % sum;
  }
  const int i = PickRewardIndex(pool, c);
  if (i < 0) return std::nullopt;
  return pool[size_t(i)];
}

LevelRewardDraw LevelRewards::DrawAndPay(int32_t rewardId) {
  LevelRewardDraw d;
  d.rewardId = rewardId;
  d.kind = RewardPanelKindOf(rewardId);
  if (d.kind == RewardPanelKind::None) return d;
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  const std::vector<RewardLvData> pool = s.GetRewardLvDatas(rewardId);
  eng::Prefs::Transaction tx;
  if (d.kind == RewardPanelKind::Bug) {
    // a bug reward pays the first row of its pool
    if (pool.empty()) {
      eng::Log::Error("reward pool " + std::to_string(rewardId) + " has no rows: nothing paid");
      return d;
    }
    RewardMoreItemData slot;
    slot.take_flag = true;
    slot.rewardLvData = pool.front();
    s.TakenReward(slot.rewardLvData);
    d.freeIdx = 0;
    d.slots.push_back(slot);
    return d;
  }
  // Testing the pool before the loop logs a weightless pool once instead of once per slot, and
  // leaves freeIdx at -1.
  if (RewardPoolWeight(pool) <= 0) {
    PickRewardRow(pool, rewardId);  // logs the pool
    return d;
  }
  // The free slot is chosen before any row is drawn, so its position does not depend on the
  // contents. Rows are drawn independently, and the same row may fill several slots.
  d.freeIdx = eng::Random::Range(0, kRewardMoreSlots);
  for (int i = 0; i < kRewardMoreSlots; ++i) {
    RewardMoreItemData slot;
    slot.take_flag = i == d.freeIdx;
    slot.video_flag = i != d.freeIdx;
    if (auto row = PickRewardRow(pool, rewardId)) slot.rewardLvData = *row;
    d.slots.push_back(slot);
  }
  s.TakenReward(d.slots[size_t(d.freeIdx)].rewardLvData);
  return d;
}

LevelRewardDraw LevelRewards::PayAtPass(int32_t rewardId) {
  // A draw left over from an earlier pass is dropped unshown; its free part has already been paid.
  pending_.reset();
  LevelRewardDraw d = DrawAndPay(rewardId);
  if (d.kind != RewardPanelKind::None) pending_ = d;
  return d;
}

LevelRewardDraw LevelRewards::TakeForPanel(int32_t rewardId) {
  if (pending_ && pending_->rewardId == rewardId) {
    LevelRewardDraw d = std::move(*pending_);
    // A moved-from optional still holds a value, so without the reset the same draw could be
    // handed out again.
    pending_.reset();
    return d;
  }
  return DrawAndPay(rewardId);
}

void LevelRewards::PayRow(const RewardLvData& row) {
  eng::Prefs::Transaction tx;
  SnakeInfoManager::Instance().TakenReward(row);
}
