// Plain files outside the resource lookup: whole-file reads, atomic replacement and moves that
// never overwrite. For development tools that save data files a crash must not corrupt.
//
// Guarantees:
// - WriteAtomic writes a temporary file beside the target, flushes it to disk, then renames it
//   over the target: at any moment (a kill, a full disk) the target holds either its old text
//   whole or the new text whole. On failure the temporary file is removed, the target is left
//   as it was, one error naming the path is logged and false is returned.
// - MoveNoReplace moves a file in one step and fails (without touching either file) when the
//   destination exists; a kill leaves the file under exactly one of the two names.
// - Nothing here throws.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng::Files {

// The whole content of a file, or nullopt when it cannot be opened.
std::optional<std::string> ReadAll(const std::string& path);
// Replaces (or creates) the file at path with text, creating its folder.
bool WriteAtomic(const std::string& path, std::string_view text);
// Moves from -> to, creating the destination's folder. Returns false when `from` is missing,
// `to` exists, or the move fails (no error is logged: the caller words its own message).
enum class MoveResult { Moved, SourceMissing, DestinationExists, Failed };
MoveResult MoveNoReplace(const std::string& from, const std::string& to);
bool Exists(const std::string& path);  // a regular file

}  // namespace eng::Files
