/*
 * Reads whole files, replaces them atomically and moves them without overwriting, reporting
 * failure through return values. WriteAtomic and MoveNoReplace create the destination's folder
 * first, rename into place, then call SyncFolder so that the new name itself reaches the disk. The
 * std::filesystem calls take an error_code, so an I/O error comes back as a value instead of an
 * exception.
 */
#include "engine/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/log.h"

namespace eng::Files {
namespace fs = std::filesystem;

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

namespace {
// Makes a finished rename survive a power cut as well (best effort: some file systems refuse).
void SyncFolder(const fs::path& folder) {
  // A bare file name such as "save.json" has an empty parent path, which open would refuse; "."
  // stands for the current folder then.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}
}  // namespace

bool WriteAtomic(const std::string& path, std::string_view text) {
  std::error_code ec;
  const fs::path target(path);
  // The result in ec is not checked here: if the folder could not be made, fopen below fails and
  // reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && so that it runs even after an earlier failure; fclose must
    // release the handle in every case. The fsync has to precede the rename, or the new name could
    // outlive a power cut without its data.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  }
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    if (f) fs::remove(tmp, ec);
    Log::Error("could not write " + path);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

MoveResult MoveNoReplace(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return MoveResult::SourceMissing;
  const fs::path dest(to);
  if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolder(dest.parent_path());
    SyncFolder(fs::path(from).parent_path());
    return MoveResult::Moved;
  }
  if (errno == EEXIST) return MoveResult::DestinationExists;
  if (errno == EINVAL || errno == ENOSYS) {
    // a file system without no-replace renames: a hard link refuses an existing name too; the
    // source's name goes once the link stands
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return MoveResult::Moved;
    }
    if (errno == EEXIST) return MoveResult::DestinationExists;
  }
  return MoveResult::Failed;
}

}  // namespace eng::Files
