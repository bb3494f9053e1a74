#include "engine/files.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/detail/platform.h"
#include "engine/log.h"

namespace eng::Files {
namespace fs = std::filesystem;

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes) {
  // non-blocking, so opening a FIFO without a writer returns at once; it is refused below
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Log::Error(path + " is not a regular file; not read");
    return std::nullopt;
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    Log::Error(path + " holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
               " read at most; not read");
    return std::nullopt;
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      Log::Error("could not read " + path);
      return std::nullopt;
    }
    if (n == 0) break;
    if (out.size() + size_t(n) > maxBytes) {  // it grew while being read
      ::close(fd);
      Log::Error(path + " grew past the " + std::to_string(maxBytes) + " bytes read at most; not read");
      return std::nullopt;
    }
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return out;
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

namespace {
std::atomic<unsigned> g_tmpNumber{0};

// Removes the temporary files of `target` that earlier writers left: the old fixed name, and
// unique names of processes that are no longer running. Folders are never removed; a link is
// removed as a link (its target is untouched).
void RemoveStrays(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + ".tmp";
  std::vector<fs::path> strays;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    bool stray = rest.empty();
    if (!stray && rest.size() > 1 && rest[0] == '.') {
      long pid = 0;
      const char* first = rest.data() + 1;
      const auto [next, err] = std::from_chars(first, rest.data() + rest.size(), pid);
      stray = err == std::errc() && next != first && *next == '.' && pid > 0 &&
              (pid != long(::getpid())) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    }
    std::error_code sec;
    if (stray && !fs::is_directory(it->symlink_status(sec)) && !sec) strays.push_back(it->path());
  }
  for (const fs::path& p : strays) ::unlink(p.c_str());
}
}  // namespace

bool WriteAtomic(const std::string& path, std::string_view text) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  RemoveStrays(target);
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_tmpNumber++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  bool ok = fd >= 0;
  if (ok) {
    for (size_t done = 0; ok && done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += size_t(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    if (fd >= 0) ::unlink(tmp.c_str());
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
  if (platform::RenameNoReplace(from.c_str(), to.c_str()) == 0) {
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
