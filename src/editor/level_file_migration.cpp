/*
 * Renumbers level files in a coroutine that a button starts. Click reads the offsets and sets
 * running_, which blocks further clicks until Run clears it at its end. Run moves one file,
 * rewrites its inner number, then waits before the next.
 */
#include "editor/level_file_migration.h"

#include "editor/level_editor.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "levels/level_json.h"

void LevelFileMigration::Start() {
  if (eng::Button* b = button.get()) b->onClick.AddListener([this] { Click(); });
}

void LevelFileMigration::Click() {
  if (running_) return;  // one migration at a time
  if (!LevelJson::DevRun()) {
    eng::Log::Info(editor::kReadOnlyNotice);
    return;
  }
  // An empty field counts as 0.
  auto offset = [](const eng::Ref<eng::InputField>& f, bool& bad) {
    const std::string t = editor::InputText(f);
    if (t.empty()) return 0;
    if (auto v = editor::ParseInt(t)) return *v;
    bad = true;
    return 0;
  };
  bool bad = false;
  const int a = offset(add, bad), j = offset(jian, bad);
  if (bad) {
    eng::Log::Error("偏移要填整数");
    return;
  }
  running_ = true;
  moved_ = 0;
  // The offsets are added: 5 and -2 shift each level by 3.
  StartCoroutine(Run(a + j));
}

eng::Routine LevelFileMigration::Run(int d) {
  for (int n = editor::kHighestLevelScanned; n >= 1; --n) {
    if (!LevelJson::IsExistLevelData02(n)) continue;
    const int to = n + d;
    if (to < 1) {
      eng::Log::Error("关卡:" + std::to_string(n) + " 的新编号 " + std::to_string(to) + " 小于1, 跳过");
      continue;
    }
    // Only Moved leaves the switch for the code below; the other cases continue the for loop with
    // the next level.
    switch (eng::Files::MoveNoReplace(LevelJson::OldLevelPath(n), LevelJson::NewLevelPath(to))) {
      case eng::Files::MoveResult::Moved:
        break;
      case eng::Files::MoveResult::DestinationExists:
        eng::Log::Error("关卡:" + std::to_string(n) + " 的目标 " + LevelJson::NewLevelPath(to) + " 已存在, 两个文件都保留");
        continue;
      case eng::Files::MoveResult::SourceMissing:
        continue;
      case eng::Files::MoveResult::Failed:
        eng::Log::Error("关卡:" + std::to_string(n) + " 移动失败");
        continue;
    }
    ++moved_;
    co_await eng::NextFrame();
    // If the moved file cannot be read, it keeps its old inner number.
    if (std::optional<LevelFileData> level = LevelJson::GetLevelData02(to)) {
      level->lv = to;
      LevelJson::SaveLevelData02(*level);
    }
    co_await eng::NextFrame();
    co_await eng::WaitForSeconds(0.1f);
    eng::Log::Info("执行关卡:" + std::to_string(n) + "  到:" + std::to_string(to));
  }
  running_ = false;
}
