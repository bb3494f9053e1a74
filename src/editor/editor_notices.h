// Notices the level editor's parts share.
#pragma once

namespace editor {
// shown when a save is asked for in a run without --dev (level files are read-only then)
inline constexpr const char* kReadOnlyNotice = "只读模式: 保存需要用 --dev 启动";
}  // namespace editor
