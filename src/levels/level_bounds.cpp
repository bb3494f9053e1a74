/*
 * Repairs or drops what a level asks beyond its bounds, changing the level in place. The wave list
 * is cut first, because its final length decides which spawn entries still have a wave; each entry
 * is then checked, adjusted and counted against the total. Faults are gathered on the way and
 * logged once at the end, before the verdict.
 */
#include "levels/level_bounds.h"

#include <cmath>
#include <map>

#include "core/arena.h"
#include "engine/log.h"

namespace levels {
namespace {

// NaN answers false to both < and >, so range tests alone would let it through.
bool Finite(float f) { return std::isfinite(f); }

// Counts faults by their text, so a file with a million bad entries logs a line per fault kind.
struct Faults {
  std::map<std::string, int> counts;
  // The text is the key, so a message that quoted an entry's own values would get a line of its
  // own.
  void Add(const std::string& what) { ++counts[what]; }
  void Log(const std::string& name) const {
    for (const auto& [what, n] : counts)
      eng::Log::Error(name + ": " + what + (n > 1 ? " (" + std::to_string(n) + " 处)" : ""));
  }
};

}  // namespace

bool HoldToBounds(LevelFileData& level, const std::string& name, const LevelBounds& b) {
  Faults faults;
  if (int(level.lv_bo.size()) > b.maxWaves) {
    faults.Add("波数 " + std::to_string(level.lv_bo.size()) + " 超过上限 " + std::to_string(b.maxWaves) + ", 多出的波被舍去");
    level.lv_bo.resize(size_t(b.maxWaves));
  }
  for (float& wait : level.lv_bo) {
    if (!Finite(wait) || wait < 0) {
      faults.Add("波的等待时间无效, 按 0 秒处理");
      wait = 0;
    } else if (wait > b.maxSeconds) {
      faults.Add("波的等待时间超过 " + std::to_string(int(b.maxSeconds)) + " 秒, 按上限处理");
      wait = b.maxSeconds;
    }
  }
  if (level.Mons.size() > b.maxEntries) {
    faults.Add("刷怪点 " + std::to_string(level.Mons.size()) + " 个, 超过上限 " + std::to_string(b.maxEntries) + ", 多出的被舍去");
    level.Mons.resize(b.maxEntries);
  }
  const int waves = int(level.lv_bo.size());
  const float maxX = core::arena::kHalfWidth * b.maxOffArena, maxY = core::arena::kHalfHeight * b.maxOffArena;
  std::vector<SpawnEntry> kept;
  kept.reserve(level.Mons.size());
  int total = 0;
  for (SpawnEntry m : level.Mons) {
    if (m.bo_ID < 1 || m.bo_ID > waves) {
      faults.Add("刷怪点属于不存在的波, 已跳过");
      continue;
    }
    if (!Finite(m.BirthTime) || m.BirthTime < 0 || m.BirthTime > b.maxSeconds) {
      faults.Add("刷怪点的出生时间不在 0 到 " + std::to_string(int(b.maxSeconds)) + " 秒之间, 已跳过");
      continue;
    }
    if (!Finite(m.x) || !Finite(m.y) || std::fabs(m.x) > maxX || std::fabs(m.y) > maxY) {
      faults.Add("刷怪点的位置远在场地之外, 已跳过");
      continue;
    }
    if (m.repeatCount > b.maxCopies) {
      faults.Add("刷怪点的重复次数超过上限 " + std::to_string(b.maxCopies) + ", 按上限处理");
      m.repeatCount = b.maxCopies;
    }
    if (!Finite(m.repeatCountTime) || m.repeatCountTime < 0) {
      faults.Add("刷怪点的重复间隔无效, 按 0 秒处理");
      m.repeatCountTime = 0;
    }
    // A repeatCount of 1, 0 or below still means one monster.
    const int copies = m.repeatCount >= 2 ? m.repeatCount : 1;
    if (copies > 1 && m.repeatCountTime * float(copies - 1) > b.maxSeconds) {
      faults.Add("刷怪点的重复间隔过长, 按上限处理");
      // 200 copies 5 s apart would take 995 s; the interval becomes 600 / 199, about 3.02 s.
      m.repeatCountTime = b.maxSeconds / float(copies - 1);
    }
    // An entry that does not fit is dropped whole, yet a smaller later one may fit: at 4900, 200
    // copies are refused and 50 still pass.
    if (total + copies > b.maxTotalCopies) {
      faults.Add("本关的怪物总数超过上限 " + std::to_string(b.maxTotalCopies) + ", 多出的刷怪点被舍去");
      continue;
    }
    total += copies;
    kept.push_back(m);
  }
  level.Mons = std::move(kept);
  faults.Log(name);
  if (level.lv_bo.empty() || level.Mons.empty()) {
    eng::Log::Error(name + ": 没有可以打的怪物 (波数 " + std::to_string(level.lv_bo.size()) + ", 刷怪点 " +
                    std::to_string(level.Mons.size()) + "), 这一关不能开始");
    return false;
  }
  return true;
}

}  // namespace levels
