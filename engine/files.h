// Plain files outside the resource lookup: whole-file reads, atomic replacement and moves that
// never overwrite. For development tools that save data files a crash must not corrupt.
//
// Guarantees:
// - ReadAll reads regular files only (a FIFO, a device or a folder is refused without waiting
//   on it) and checks the size before reading: a file larger than the limit is refused. Both
//   refusals log one error naming the path; a file that cannot be opened logs nothing.
// - WriteAtomic writes a temporary file beside the target, flushes it to disk, then renames it
//   over the target: at any moment (a kill, a full disk) the target holds either its old text
//   whole or the new text whole. On failure the temporary file is removed, the target is left
//   as it was, one error naming the path is logged and false is returned. The temporary file
//   has a name of its own ("<target>.tmp.<process>.<n>") and is made with an exclusive create
//   that never follows a symbolic link; temporary files of this target left by earlier writers
//   that are no longer running (and the old fixed name "<target>.tmp") are removed first.
// - MoveNoReplace moves a file in one step and fails (without touching either file) when the
//   destination exists; a kill leaves the file under exactly one of the two names.
// - Nothing here throws.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::Files {

inline constexpr size_t kReadLimit = size_t(16) << 20;  // the largest file ReadAll reads
// The whole content of a regular file of at most maxBytes, or nullopt.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = kReadLimit);
// Replaces (or creates) the file at path with text, creating its folder.
bool WriteAtomic(const std::string& path, std::string_view text);
// Moves from -> to, creating the destination's folder. Returns false when `from` is missing,
// `to` exists, or the move fails (no error is logged: the caller words its own message).
enum class MoveResult { Moved, SourceMissing, DestinationExists, Failed };
MoveResult MoveNoReplace(const std::string& from, const std::string& to);
bool Exists(const std::string& path);  // a regular file

}  // namespace eng::Files
