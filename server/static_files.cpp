// The web page's files from one folder. See static_files.h.
#include "static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace server {
namespace {

// Turns a request target into an open regular file under one folder, with its size, content type
// and ETag. Open must succeed first, since until then folder_ is empty and Find reports everything
// as not found. Find cuts off the query and decodes the path, splits it into checked segments,
// then walks them one descriptor at a time from the folder. Checks run on the decoded text, so an
// escaped dot or slash is treated like a plain one.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a target, percent-decoded; false when an escape is broken.
bool DecodedPath(std::string_view target, std::string& out) {
  // Cut before decoding, so an escaped "%3F" stays part of the name instead of starting a query.
  target = target.substr(0, target.find_first_of("?#"));
  out.clear();
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      out += target[i];
      continue;
    }
    if (i + 2 >= target.size()) return false;
    const int hi = HexDigit(target[i + 1]), lo = HexDigit(target[i + 2]);
    if (hi < 0 || lo < 0) return false;
    // "%2e" gives 2 * 16 + 14 = 46, a dot. Decoding happens once: "%252e" becomes the literal text
    // "%2e".
    out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// The segments of a decoded path; false when one may not be served.
bool Segments(const std::string& path, std::vector<std::string>& out) {
  if (path.empty() || path[0] != '/') return false;
  size_t at = 1;
  // The bound includes path.size() so that a trailing "/" yields one last empty segment: for
  // "/a/", at reaches 3, equal to the size, and index.html is added.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(at, end - at);
    at = end + 1;
    if (seg.empty()) {
      if (end == path.size()) out.push_back("index.html");  // a path ending in "/"
      continue;                                          // "//" is one "/"
    }
    if (seg[0] == '.') return false;  // ".", ".." and hidden names
    // Unsigned, because with a signed char the UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : seg)
      if (c < 0x20 || c == 0x7f || c == '\\') return false;
    out.push_back(std::move(seg));
    if (out.size() > kMaxSegments) return false;
  }
  return !out.empty();
}

}  // namespace

bool StaticFiles::Open(const std::string& folder, std::string& why) {
  char resolved[PATH_MAX];
  if (!realpath(folder.c_str(), resolved)) {
    why = "cannot serve the page folder " + folder + " (" + std::strerror(errno) + ")";
    return false;
  }
  const int fd = open(resolved, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ENOTDIR ? "the page folder " + folder + " is not a folder"
                           : "cannot serve the page folder " + folder + " (" + std::strerror(errno) + ")";
    return false;
  }
  // The descriptor only proved that the folder can be opened; Find opens it again by the resolved
  // path. A failed call leaves folder_ as it was.
  close(fd);
  folder_ = resolved;
  return true;
}

const char* StaticFiles::TypeOf(std::string_view name) {
  static const struct {
    const char* ext;
    const char* type;
  } kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"}, {".data", "application/octet-stream"},
      {".json", "application/json"}, {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"}, {".png", "image/png"},
      {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"}, {".ico", "image/x-icon"},
      {".webmanifest", "application/manifest+json"},
  };
  const size_t dot = name.rfind('.');
  // A dot followed by a "/" belongs to a directory name, so "a.js/b" has no extension.
  if (dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos) {
    std::string ext(name.substr(dot));
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    for (const auto& t : kTypes)
      if (ext == t.ext) return t.type;
  }
  return "application/octet-stream";
}

StaticFiles::Found StaticFiles::Find(std::string_view target, File& out) const {
  if (folder_.empty()) return Found::kNotFound;
  if (target.size() > kMaxTargetBytes) return Found::kNotFound;
  std::string path;
  if (!DecodedPath(target, path)) return Found::kBadRequest;
  if (path.find('\0') != std::string::npos) return Found::kNotFound;
  std::vector<std::string> segments;
  if (!Segments(path, segments)) return Found::kNotFound;

  // each segment on its own, never following a link: nothing outside the folder is reached
  int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Found::kNotFound;
  // Stops before the last segment, which is opened as a file below. Segments never succeeds with
  // an empty list, so back() is valid.
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    const int next = openat(dir, segments[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(dir);
    if (next < 0) return Found::kNotFound;
    dir = next;
  }
  // non-blocking, so a named pipe cannot hold the loop; only a regular file is kept
  const int fd = openat(dir, segments.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  close(dir);
  if (fd < 0) return Found::kNotFound;
  struct stat st {};
  // Asks the open descriptor rather than the name, so type, size and ETag describe the very file
  // being returned even if the name is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Found::kNotFound;
  }
  // Filled in only on success; from here the caller owns the descriptor.
  out.fd = fd;
  out.size = uint64_t(st.st_size);
  out.type = TypeOf(segments.back());
  char etag[96];
  // The quotes are part of the ETag. Numbers are in hex: inode 26 and size 4096 start it as
  // "1a-1000-. Nanoseconds tell apart rebuilds of equal size within one second.
  std::snprintf(etag, sizeof etag, "\"%llx-%llx-%llx.%lx\"", (unsigned long long)st.st_ino,
                (unsigned long long)st.st_size, (unsigned long long)st.st_mtim.tv_sec, (long)st.st_mtim.tv_nsec);
  out.etag = etag;
  return Found::kFile;
}

}  // namespace server
