// The web page's files, served by the game server from one folder (--web DIR), so a local test
// needs one process and the page's requests to the game server are same-origin.
//
// Guarantees:
// - Only files inside the folder are served, and only regular files: a path with a "." or ".."
//   segment, a hidden name (a segment starting with "."), a backslash, a control character or
//   a NUL (encoded or not), or more than kMaxSegments segments is refused. Symbolic links are
//   never followed below the folder (each segment is opened without following links), so a
//   link cannot lead out of it; the folder itself may be a link.
// - A path ending in "/" means its index.html; a folder named without "/" is not found.
// - Every answer names its type from the file's extension (application/wasm for .wasm; unknown
//   extensions application/octet-stream) with "X-Content-Type-Options: nosniff".
// - Caching: the page's file names stay the same from build to build, so every answer says
//   "Cache-Control: no-cache" with an ETag (inode, size and modification time): a browser asks
//   again each load and gets 304 without a body while the file is unchanged.
// - The folder is opened by its path for each request, so a rebuilt page is served at once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

inline constexpr size_t kMaxSegments = 16;
inline constexpr size_t kMaxTargetBytes = 2048;

class StaticFiles {
 public:
  // The folder must exist and be readable; false with a reason when it cannot be served.
  bool Open(const std::string& folder, std::string& why);

  enum class Found { kFile, kNotFound, kBadRequest };
  struct File {
    int fd = -1;  // open for reading; the caller closes it (or hands it to the answer)
    uint64_t size = 0;
    const char* type = "";
    std::string etag;
  };
  // Looks up a request target as it came ("/swarmtail.wasm?x=1": the query is ignored, the
  // path percent-decoded). kBadRequest: the target's encoding is broken.
  Found Find(std::string_view target, File& out) const;

  // The content type of a file name.
  static const char* TypeOf(std::string_view name);

 private:
  std::string folder_;  // as resolved at start
};

}  // namespace server
