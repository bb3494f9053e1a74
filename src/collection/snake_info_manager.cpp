/*
 * Keeps the collection's design tables and the player's queue, bag and capacity in memory and
 * writes changes back to the settings store. LazyInit reads the tables first, because the stored
 * lists are checked against the role table and cut to the capacity table; it then loads the stored
 * state and registers a reload for dropped changes. After loading, queue edits go through
 * AddBugData and RemoveBugData, which keep the per-grade counts in step with the list. Gold,
 * diamonds, the level and the drawn cards have no copy here and are read from their stores on
 * request.
 */
#include "collection/snake_info_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/window.h"
#include "framework/excel_data.h"
#include "framework/stored_json.h"
#include "progression/money_controller.h"

// [SECTION] creation   [SECTION] tables   [SECTION] queue   [SECTION] bag
// [SECTION] rewards and cards   [SECTION] shortcuts

namespace {
constexpr const char* kCapacityKey = "BUG_CAPACITY";
constexpr const char* kQueueKey = "BUG_DATA_LIST";
constexpr const char* kBagKey = "BAG_DATA_LIST";
constexpr const char* kCardKey = "BUG_CARD_DATA_LIST";
// Serves both as the capacity when none is stored and as the upper limit when the price table is
// empty.
constexpr int32_t kDefaultCapacity = 8;

// Adding in 64 bits before clamping makes 2147483647 + 1 stay at 2147483647 instead of
// overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = int64_t(a) + int64_t(b);
  return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

std::optional<eng::Json> ReadStoredArray(const char* key) { return ReadStoredJson(key, StoredShape::Array); }
void LogDropped(const char* key, const eng::Json& entry, const char* why) { LogDroppedStoredEntry(key, entry, why); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] creation
// ---------------------------------------------------------------------------------------------
void SnakeInfoManager::LazyInit() {
  if (eng::Display::IsOpen()) scaleFactor = ScaleFactorFor(eng::Display::OutputWidth(), eng::Display::OutputHeight());

  _roleUnlockDatas = ExcelData::ReadCSV<RoleUnlockData>("CSV/role_unlock");
  _luckyDrawDatas = ExcelData::ReadCSV<LuckyDrawData>("CSV/luck_draw");
  _bugCapacityDatas = ExcelData::ReadCSV<BugCapacityData>("CSV/queue_price");
  _rewardLvDatas = ExcelData::ReadCSV<RewardLvData>("CSV/reward_lv");
  CheckTableRanges();

  // The limit is the number of rows, not the largest `number` in them, which matches
  // GetBugCapacityData's lookup by row position.
  _maxBugCapacity = int32_t(_bugCapacityDatas.size());
  // without its price table the queue would hold no bug at all: it keeps the starting places
  if (_maxBugCapacity == 0) _maxBugCapacity = kDefaultCapacity;
  _bugGrades.assign(_roleUnlockDatas.size(), {0, 0, 0});

  LoadStored();
  // a purchase the store could not save is dropped there whole: the copies here go back with it
  eng::Prefs::SetDroppedChangeHook([] {
    // The check covers a drop reported while no manager exists, when there are no copies to
    // restore.
    if (HasInstance()) Instance().ReloadFromStore();
  });
}

// Fields that pick a picture, weigh a draw or price a bug are kept inside their range: a damaged
// row is read with the nearest sound value and one error line naming the table, row and field.
void SnakeInfoManager::CheckTableRanges() {
  // A value inside lo..hi returns untouched and unlogged; an unlock of -5 is read as 0 and
  // reported once with both values.
  auto clampField = [](const char* table, int32_t id, const char* field, int32_t& v, int32_t lo, int32_t hi) {
    if (v >= lo && v <= hi) return;
    const int32_t was = v;
    v = std::clamp(v, lo, hi);
    eng::Log::Error(std::string(table) + ": row id=" + std::to_string(id) + ": " + field + " " + std::to_string(was) +
                    " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; read as " + std::to_string(v));
  };
  for (RoleUnlockData& r : _roleUnlockDatas) {
    clampField("CSV/role_unlock", r.id, "colour", r.colour, kMinColour, kMaxColour);
    clampField("CSV/role_unlock", r.id, "unlock", r.unlock, 0, 1'000'000);
  }
  for (LuckyDrawData& d : _luckyDrawDatas) {
    clampField("CSV/luck_draw", d.id, "probability", d.probability, 0, kMaxDrawWeight);
    // At this upper limit the highest recycling price, 13.5 times the gold, is 1350000000 and
    // still fits 32 bits.
    clampField("CSV/luck_draw", d.id, "gold", d.gold, 0, 100'000'000);
  }
}

void SnakeInfoManager::LoadStored() {
  // A stored capacity above the table is lowered here but not written back.
  _bugCapacity = eng::Prefs::HasKey(kCapacityKey) ? eng::Prefs::GetInt(kCapacityKey) : kDefaultCapacity;
  _bugCapacity = std::min(_bugCapacity, _maxBugCapacity);
  // The counts restart at zero because LoadBugDatas adds every loaded bug again; without this a
  // reload would count the queue twice.
  _bugGrades.assign(_roleUnlockDatas.size(), {0, 0, 0});
  LoadBugDatas();
  LoadBagDatas();
}

// The messages go out after the load, so a listener that asks the manager sees the restored state.
// The two money messages carry false here, where SetGoldNum and SetGemNum send true.
void SnakeInfoManager::ReloadFromStore() {
  LoadStored();
  DispatchMessage(framework::ECustomMessageType::UPDATE_GOLD, MoneyController::AllGold(), false);
  DispatchMessage(framework::ECustomMessageType::UPDATE_DIAMOND, MoneyController::AllDiamonds(), false);
  DispatchMessage(framework::ECustomMessageType::UPDATA_BUG_CAPACITY);
}

// Shrinks only for screens narrower than 9:16. 1080 x 2400 has aspect 0.45 and gives 0.8; 1080 x
// 1920 and wider give 1. A size of 0 or less gives 1 before any division.
float SnakeInfoManager::ScaleFactorFor(int width, int height) {
  if (width <= 0 || height <= 0) return 1.f;
  const float aspect = float(width) / float(height);
  return aspect < 0.5625f ? aspect / 0.5625f : 1.f;
}

// The one test for stored queue, bag and card entries. It needs the role table loaded, and its
// grade range matches the three counters kept for each kind.
bool SnakeInfoManager::ValidBug(const BugData& b) const {
  return b.id >= 1 && b.id <= int32_t(_roleUnlockDatas.size()) && b.grade >= 1 && b.grade <= 3;
}

void SnakeInfoManager::LoadBugDatas() {
  _bugDatas.clear();
  if (eng::Prefs::GetString(kQueueKey).empty()) {
    _bugDatas.push_back(BugData(1, 1));  // a new player starts with one bug
    SaveBugDatas();
  } else if (auto list = ReadStoredArray(kQueueKey)) {
    // Tells a list emptied by bad entries from one that was stored empty: the first gets the
    // starting bug, the second stays empty.
    bool dropped = false;
    for (const auto& entry : *list) {
      BugData b;
      if (!eng::FromJson(entry, b) || !ValidBug(b)) {
        LogDropped(kQueueKey, entry, entry.is_object() ? "kind outside the role table or grade outside 1 to 3" : "not a bug");
        dropped = true;
        continue;
      }
      _bugDatas.push_back(b);
    }
    if (_bugDatas.empty() && dropped) _bugDatas.push_back(BugData(1, 1));  // nothing usable was left
  } else {
    _bugDatas.push_back(BugData(1, 1));  // unreadable: the starting bug; the text stays until the next change
  }
  // Cut from the tail to what the capacity table allows (not written back).
  if (int32_t(_bugDatas.size()) > _maxBugCapacity) _bugDatas.resize(size_t(std::max(_maxBugCapacity, 0)));
  // Counting waits until the list has been cut, so GetBugCount covers just the bugs that were
  // kept.
  for (const auto& b : _bugDatas) CountGrade(b, +1);
}

void SnakeInfoManager::LoadBagDatas() {
  _bagDatas.clear();
  auto list = ReadStoredArray(kBagKey);
  if (!list) return;
  for (const auto& entry : *list) {
    BagItemData item;
    if (!eng::FromJson(entry, item) || !ValidBug(item.bugData)) {
      LogDropped(kBagKey, entry, entry.is_object() ? "kind outside the role table or grade outside 1 to 3" : "not a bag entry");
      continue;
    }
    if (item.num <= 0) {
      LogDropped(kBagKey, entry, "count of 0 or less");
      continue;
    }
    // Entries keep their stored order, and two of the same kind and grade are not joined:
    // FindBugOfBag works on the first until it is used up and erased.
    _bagDatas.push_back(item);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] tables
// ---------------------------------------------------------------------------------------------
const RoleUnlockData* SnakeInfoManager::GetRoleUnlockData(int32_t id) const {
  // The id is the row's position, so id 3 is the third row whatever its id column says. The
  // returned pointer looks into the table's vector and must not be kept across a new read of the
  // table.
  if (id < 1 || id > int32_t(_roleUnlockDatas.size())) {
    eng::Log::Error("not found RoleUnlockData with id=" + std::to_string(id));
    return nullptr;
  }
  return &_roleUnlockDatas[size_t(id - 1)];
}

// This table is also read by position, while EligibleKinds takes the ids from its id column. The
// two agree only if the rows run 1, 2, 3 and so on in table order.
const LuckyDrawData* SnakeInfoManager::GetLuckyDrawData(int32_t id) const {
  if (id < 1 || id > int32_t(_luckyDrawDatas.size())) {
    eng::Log::Error("not found LuckyDrawData with id=" + std::to_string(id));
    return nullptr;
  }
  return &_luckyDrawDatas[size_t(id - 1)];
}

// Raising the capacity from 8 to 9 reads the ninth row; the row's own `number` is not compared.
const BugCapacityData* SnakeInfoManager::GetBugCapacityData(int32_t number) const {
  if (number < 1 || number > int32_t(_bugCapacityDatas.size())) {
    eng::Log::Error("not found BugCapacityData with number=" + std::to_string(number));
    return nullptr;
  }
  return &_bugCapacityDatas[size_t(number - 1)];
}

// The rows come out in table order, which the weighted pick depends on. An unknown id gives an
// empty pool.
std::vector<RewardLvData> SnakeInfoManager::GetRewardLvDatas(int32_t rewardId) const {
  std::vector<RewardLvData> out;
  for (const auto& r : _rewardLvDatas)
    if (r.id == rewardId) out.push_back(r);
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] queue
// ---------------------------------------------------------------------------------------------
void SnakeInfoManager::CountGrade(const BugData& b, int32_t delta) {
  // A bug outside the table or the three grades is ignored, which keeps the indexing below in
  // bounds.
  if (b.id < 1 || b.id > int32_t(_bugGrades.size()) || b.grade < 1 || b.grade > 3) return;
  _bugGrades[size_t(b.id - 1)][size_t(b.grade - 1)] += delta;
}

void SnakeInfoManager::SaveBugDatas() const { eng::Prefs::SetString(kQueueKey, eng::ToJsonText(_bugDatas)); }
void SnakeInfoManager::SaveBagDatas() const { eng::Prefs::SetString(kBagKey, eng::ToJsonText(_bagDatas)); }

// The index is limited to 0 (the head) up to the length (behind the tail) because inserting past
// the end is undefined. Capacity is not checked here, so callers ask HasIdleCapacity first. With
// saveFlag false the stored list stays behind until a later save.
BugData SnakeInfoManager::AddBugData(int32_t id, int32_t grade, int32_t index, bool saveFlag) {
  const BugData b(id, grade);
  index = std::clamp<int32_t>(index, 0, int32_t(_bugDatas.size()));
  _bugDatas.insert(_bugDatas.begin() + index, b);
  CountGrade(b, +1);
  if (saveFlag) SaveBugDatas();
  return b;
}

BugData SnakeInfoManager::PushBugData(int32_t id, int32_t grade, bool saveFlag) {
  return AddBugData(id, grade, int32_t(_bugDatas.size()), saveFlag);
}

void SnakeInfoManager::RemoveBugData(int32_t index, bool saveFlag) {
  if (index < 0 || index >= int32_t(_bugDatas.size())) {
    eng::Log::Error("RemoveBugData: no queue entry at index " + std::to_string(index));
    return;
  }
  // The count is lowered before the erase, while the entry can still be read.
  CountGrade(_bugDatas[size_t(index)], -1);
  _bugDatas.erase(_bugDatas.begin() + index);
  if (saveFlag) SaveBugDatas();
}

// Positions come out ascending, which MergeInQueue relies on when it removes from the back. A
// queue of (1, 1), (2, 1), (1, 1), (1, 1) gives 0, 2, 3 for (1, 1).
std::vector<int32_t> SnakeInfoManager::GetBugSynthesisIndexs(int32_t id, int32_t grade, int32_t maxNum) const {
  std::vector<int32_t> out;
  for (size_t i = 0; i < _bugDatas.size() && int32_t(out.size()) < maxNum; ++i)
    if (_bugDatas[i].id == id && _bugDatas[i].grade == grade) out.push_back(int32_t(i));
  return out;
}

// Answers from the running counts without walking the queue; a kind or grade outside their range
// gives 0.
int32_t SnakeInfoManager::GetBugCount(int32_t id, int32_t grade) const {
  if (id < 1 || id > int32_t(_bugGrades.size()) || grade < 1 || grade > 3) return 0;
  return _bugGrades[size_t(id - 1)][size_t(grade - 1)];
}

void SnakeInfoManager::SetBugCapacity(int32_t value) {
  _bugCapacity = std::min(value, _maxBugCapacity);
  eng::Prefs::SetInt(kCapacityKey, _bugCapacity);
  // Sent after both the member and the store hold the new value, so listeners read the raised
  // capacity.
  DispatchMessage(framework::ECustomMessageType::UPDATA_BUG_CAPACITY);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] bag
// ---------------------------------------------------------------------------------------------
BagItemData* SnakeInfoManager::FindBugOfBag(int32_t id, int32_t grade) {
  for (auto& item : _bagDatas)
    if (item.bugData.id == id && item.bugData.grade == grade) return &item;
  return nullptr;
}

// Inserting before the first larger kind keeps an ordered bag ordered, with equal kinds in order
// of arrival: in kinds 1, 3, 3, 5 a new 3 lands before the 5. Nothing is saved here.
void SnakeInfoManager::AddBugToBag(const BagItemData& data) {
  auto at = std::find_if(_bagDatas.begin(), _bagDatas.end(),
                         [&](const BagItemData& e) { return e.bugData.id > data.bugData.id; });
  _bagDatas.insert(at, data);
}

BagItemData& SnakeInfoManager::AddBugToBag(int32_t id, int32_t grade, int32_t num) {
  BagItemData* item = FindBugOfBag(id, grade);
  if (!item) {
    // A new entry starts at 0 so that the addition below serves both cases. It is then looked up
    // again, as the insertion gives back no pointer.
    AddBugToBag(BagItemData{BugData(id, grade), 0});
    item = FindBugOfBag(id, grade);
  }
  item->num = SaturatingAdd(item->num, num);
  SaveBagDatas();
  return *item;
}

void SnakeInfoManager::RemoveBagItemData(const BagItemData& bagItemData) {
  // The caller's own entry (a pointer into the bag), else the first of that kind and grade.
  auto it = _bagDatas.end();
  // An address inside the vector's storage identifies the exact entry, which matters when two
  // share a kind and grade.
  if (!_bagDatas.empty() && &bagItemData >= _bagDatas.data() && &bagItemData < _bagDatas.data() + _bagDatas.size())
    it = _bagDatas.begin() + (&bagItemData - _bagDatas.data());
  else
    it = std::find_if(_bagDatas.begin(), _bagDatas.end(),
                      [&](const BagItemData& e) { return e.bugData == bagItemData.bugData; });
  // The argument's count only decides whether to erase; it is not written into the entry. A caller
  // passing a copy must lower the bag's own entry first, as RecycleBagBug does.
  if (it != _bagDatas.end() && bagItemData.num <= 0) _bagDatas.erase(it);
  SaveBagDatas();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] rewards and cards
// ---------------------------------------------------------------------------------------------
void SnakeInfoManager::TakeRewardBug(int32_t id, int32_t grade, int32_t num) {
  for (int32_t i = 0; i < num; ++i) {
    // Room is tested anew for each bug: three bugs with one free place put one at the queue's head
    // and two in the bag.
    if (HasIdleCapacity())
      AddBugData(id, grade, 0, true);
    else
      AddBugToBag(id, grade, 1);
  }
}

void SnakeInfoManager::TakenReward(const RewardLvData& data) {
  // A type other than 1, 2 or 3 pays nothing and logs nothing.
  switch (data.type) {
    case 1: TakeRewardBug(data.goods, 1, 1); break;
    case 2: SetGoldNum(SaturatingAdd(GoldNum(), data.reward)); break;
    case 3: SetGemNum(SaturatingAdd(GemNum(), data.reward)); break;
    default: break;
  }
}

// Gold 100 gives 100, 450 and 1350 for grades 1 to 3, and gold 33 gives 33, 148 and 445 because
// fractions are cut. The price is clamped as a double, since converting one beyond the 32-bit
// range would be undefined. A missing row gives 0.
int32_t SnakeInfoManager::GetDustbinPrice(int32_t id, int32_t grade) const {
  const LuckyDrawData* row = GetLuckyDrawData(id);
  const double g = row ? row->gold : 0;
  double price = 0;
  switch (grade) {
    case 1: price = g; break;
    case 2: price = std::floor(g * 4.5); break;
    case 3: price = std::floor(g * 13.5); break;
    default: return 0;
  }
  return int32_t(std::clamp(price, double(INT32_MIN), double(INT32_MAX)));
}

void SnakeInfoManager::SaveBugCardDataList(const std::vector<std::optional<BugCardData>>& list) {
  eng::Prefs::SetString(kCardKey, eng::ToJsonText(list));
}

std::optional<std::vector<std::optional<BugCardData>>> SnakeInfoManager::ReadBugCardDataList() const {
  auto list = ReadStoredArray(kCardKey);
  // Nothing readable is reported apart from a list that was read and holds no cards.
  if (!list) return std::nullopt;
  std::vector<std::optional<BugCardData>> cards;
  for (const auto& entry : *list) {
    // Empty and unusable entries both keep their place as an empty slot, because TakeCard
    // addresses cards by slot: card, null, card must come back as three slots, not two.
    if (entry.is_null()) {
      cards.emplace_back();
      continue;
    }
    BugCardData c;
    if (!eng::FromJson(entry, c) || !ValidBug(BugData(c.id, c.grade))) {
      LogDropped(kCardKey, entry, "not a card of a known kind and grade 1 to 3; the slot stays empty");
      cards.emplace_back();
      continue;
    }
    cards.emplace_back(c);
  }
  return cards;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shortcuts
// ---------------------------------------------------------------------------------------------
int32_t SnakeInfoManager::GoldNum() const { return MoneyController::AllGold(); }
void SnakeInfoManager::SetGoldNum(int32_t value) {
  MoneyController::SetAllGold(value);
  // The amount is read back, so the message carries what MoneyController holds and not merely what
  // was asked for.
  DispatchMessage(framework::ECustomMessageType::UPDATE_GOLD, MoneyController::AllGold(), true);
}
int32_t SnakeInfoManager::GemNum() const { return MoneyController::AllDiamonds(); }
void SnakeInfoManager::SetGemNum(int32_t value) {
  MoneyController::SetAllDiamonds(value);
  DispatchMessage(framework::ECustomMessageType::UPDATE_DIAMOND, MoneyController::AllDiamonds(), true);
}

int32_t SnakeInfoManager::CurrentLv() const {
  // Reading the level of a new player also stores it as 1, so this const getter can write to the
  // store.
  if (!eng::Prefs::HasKey("普通过关")) eng::Prefs::SetInt("普通过关", 1);
  return eng::Prefs::GetInt("普通过关");
}
void SnakeInfoManager::SetCurrentLv(int32_t value) { eng::Prefs::SetInt("普通过关", value); }
