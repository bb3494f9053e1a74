// The collection store: the four design tables of the collection, the player's queue (the
// line-up that becomes the follower chain, head first), the bag, the queue capacity, the
// stored lucky-draw cards and the two currency shortcuts of the collection screens.
//
//   const std::vector<BugData> queue = SnakeInfoManager::Instance().GetBugDatas();
//
// Stored keys (this store alone writes them): "BUG_CAPACITY" (int, 8 when absent),
// "BUG_DATA_LIST", "BAG_DATA_LIST", "BUG_CARD_DATA_LIST" (compact JSON lists).
//
// Guarantees:
// - Created on first use (Instance()), which reads the tables and the stored lists once.
// - The queue is never longer than MaxBugCapacity after loading; the capacity never exceeds it.
// - The grade counts always equal the queue's contents.
// - A stored list that is not valid JSON (or not a list) logs an error naming its key and the
//   default is used (one starting bug, an empty bag, no cards); the stored text is left as it
//   is until the list next really changes. Entries of a kind outside the role table or a grade
//   outside 1 to 3 are dropped with an error naming the key.
// - Lookups outside a table log "not found <Record> with id=<n>" and return nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "collection/bug_data.h"
#include "framework/msg_dispatcher.h"
#include "framework/singleton.h"

class SnakeInfoManager : public framework::Singleton<SnakeInfoManager>, public framework::MessageSender {
 public:
  void LazyInit() override;
  // The rarity tiers a kind's card frame exists for, and the largest weight a kind has in the
  // draw (fifteen kinds at most weigh far less than 2^31 together).
  static constexpr int32_t kMinColour = 0, kMaxColour = 4;
  static constexpr int32_t kMaxDrawWeight = 1'000'000;
  // Reads the queue, the bag and the capacity again from the store (after the store dropped a
  // purchase it could not save) and tells the screens.
  void ReloadFromStore();

  // ---- tables ------------------------------------------------------------------------------
  const RoleUnlockData* GetRoleUnlockData(int32_t id) const;
  const std::vector<RoleUnlockData>& GetRoleUnlockDatas() const { return _roleUnlockDatas; }
  const LuckyDrawData* GetLuckyDrawData(int32_t id) const;
  const std::vector<LuckyDrawData>& GetLuckyDrawDatas() const { return _luckyDrawDatas; }
  const BugCapacityData* GetBugCapacityData(int32_t number) const;
  std::vector<RewardLvData> GetRewardLvDatas(int32_t rewardId) const;

  // ---- queue (head first; saveFlag writes "BUG_DATA_LIST") ---------------------------------
  std::vector<BugData> GetBugDatas() const { return _bugDatas; }
  // Inserts at index (0 head, length tail; clamped into that range).
  BugData AddBugData(int32_t id, int32_t grade, int32_t index, bool saveFlag);
  BugData PushBugData(int32_t id, int32_t grade, bool saveFlag);
  // An index outside the queue does nothing.
  void RemoveBugData(int32_t index, bool saveFlag);
  std::vector<int32_t> GetBugSynthesisIndexs(int32_t id, int32_t grade, int32_t maxNum) const;
  int32_t GetBugCount(int32_t id, int32_t grade) const;
  bool HasIdleCapacity() const { return int32_t(_bugDatas.size()) < _bugCapacity; }
  int32_t BugCapacity() const { return _bugCapacity; }
  // Stores min(value, MaxBugCapacity) in "BUG_CAPACITY", then dispatches UPDATA_BUG_CAPACITY.
  void SetBugCapacity(int32_t value);
  int32_t MaxBugCapacity() const { return _maxBugCapacity; }
  void SetMaxBugCapacity(int32_t value) { _maxBugCapacity = value; }

  // ---- bag (ascending kind id; equal kinds in order of arrival) ----------------------------
  std::vector<BagItemData> GetBagItemDatas() const { return _bagDatas; }
  // The first entry holding (id, grade); valid until the bag next changes.
  BagItemData* FindBugOfBag(int32_t id, int32_t grade);
  // Adds num to the entry of (id, grade), creating it by the bag order rule; writes the bag.
  BagItemData& AddBugToBag(int32_t id, int32_t grade, int32_t num);
  // Inserts an entry by the bag order rule; no write.
  void AddBugToBag(const BagItemData& data);
  // Removes the entry (id and grade of `item`) when its num is 0 or less; writes the bag always.
  void RemoveBagItemData(const BagItemData& item);

  // ---- rewards, prices, cards ---------------------------------------------------------------
  // One bug at a time: to the head of the queue while it has room, then into the bag.
  void TakeRewardBug(int32_t id, int32_t grade, int32_t num);
  void TakenReward(const RewardLvData& data);
  int32_t GetDustbinPrice(int32_t id, int32_t grade) const;
  void SaveBugCardDataList(const std::vector<std::optional<BugCardData>>& list);
  // The stored cards (empty slots as nullopt), or nothing when absent, empty or unreadable.
  std::optional<std::vector<std::optional<BugCardData>>> ReadBugCardDataList() const;

  // ---- shortcuts ---------------------------------------------------------------------------
  int32_t GoldNum() const;
  void SetGoldNum(int32_t value);  // then UPDATE_GOLD (gold now held, true)
  int32_t GemNum() const;
  void SetGemNum(int32_t value);   // then UPDATE_DIAMOND (diamonds now held, true)
  // The current normal level "普通过关"; reading it when absent stores and returns 1.
  int32_t CurrentLv() const;
  void SetCurrentLv(int32_t value);
  int32_t LuckyCount = 0;    // lucky draws from level 4 on in this run; never stored
  float scaleFactor = 1.f;   // width/height ÷ 0.5625 on screens narrower than 9:16, else 1
  static float ScaleFactorFor(int width, int height);

  // The grade counts of the queue, [kind-1][grade-1] (tests and tools).
  const std::vector<std::array<int32_t, 3>>& BugGrades() const { return _bugGrades; }

 private:
  friend class framework::Singleton<SnakeInfoManager>;
  SnakeInfoManager() = default;
  void CountGrade(const BugData& b, int32_t delta);
  bool ValidBug(const BugData& b) const;
  void SaveBugDatas() const;
  void SaveBagDatas() const;
  void LoadStored();
  void CheckTableRanges();
  void LoadBugDatas();
  void LoadBagDatas();

  std::vector<BugData> _bugDatas;
  std::vector<BagItemData> _bagDatas;
  std::vector<LuckyDrawData> _luckyDrawDatas;
  std::vector<RoleUnlockData> _roleUnlockDatas;
  std::vector<BugCapacityData> _bugCapacityDatas;
  std::vector<RewardLvData> _rewardLvDatas;
  std::vector<std::array<int32_t, 3>> _bugGrades;
  int32_t _bugCapacity = 8;
  int32_t _maxBugCapacity = 0;
};
