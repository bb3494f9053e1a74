// Resources: the data folder and text assets by extension-less path. See resources.h.
#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <SDL.h>

#include "engine/log.h"

namespace eng::Resources {
namespace {
namespace fs = std::filesystem;

// Built on first use, so the default folder is worked out then; SetDataRoot goes through here too
// and overwrites that default.
std::string& Root() {
  static std::string root = DefaultDataRoot();
  return root;
}

// A relative path that stays inside the data folder.
bool Inside(std::string_view rel) {
  fs::path p{std::string(rel)};
  if (rel.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compared part by part: "a/..b" passes, while "a/../b" is refused even though it would end up
  // inside.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// The error_code overload keeps a missing or unreadable path from throwing; it just counts as no
// file.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

std::string DefaultDataRoot() {
  std::error_code ec;
  // an installed program (bin/swarmtail) has its data beside it in share/swarmtail/data,
  // wherever the installation was put
  if (char* base = SDL_GetBasePath()) {
    const fs::path installed = fs::path(base) / ".." / "share" / "swarmtail" / "data";
    // SDL hands over ownership of the string, so it is freed once the path has copied it.
    SDL_free(base);
    if (fs::is_directory(installed, ec)) return fs::weakly_canonical(installed, ec).string();
  }
  if (fs::is_directory(SWARMTAIL_SOURCE_DATA, ec)) return SWARMTAIL_SOURCE_DATA;
  return SWARMTAIL_INSTALL_DATA;
}

const std::string& DataRoot() { return Root(); }
void SetDataRoot(std::string dir) { Root() = std::move(dir); }

std::string PathFor(std::string_view rel) { return (fs::path(Root()) / fs::path(std::string(rel))).string(); }

std::optional<std::string> Find(std::string_view rel) {
  if (!Inside(rel)) return std::nullopt;
  fs::path base = fs::path(Root()) / fs::path(std::string(rel));
  if (IsFile(base)) return base.string();
  for (const char* ext : {".csv", ".txt", ".json"}) {
    fs::path p = base;
    // Appends instead of replacing an extension, so "CSV/a.b" tries "CSV/a.b.csv" first.
    p += ext;
    if (IsFile(p)) return p.string();
  }
  return std::nullopt;
}

bool Exists(std::string_view rel) { return Find(rel).has_value(); }

std::optional<std::string> LoadText(std::string_view rel) {
  // Find refuses such paths too, but silently; testing here first gives them their own message.
  if (!Inside(rel)) {
    Log::Error("resource path \"" + std::string(rel) + "\" is not inside the data folder");
    return std::nullopt;
  }
  std::optional<std::string> file = Find(rel);
  if (!file) {
    Log::Error("resource not found: \"" + std::string(rel) + "\" (data folder " + Root() + ")");
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the file stream, not text: an empty file sets the fail bit on text only and loads as an
  // empty string, while a failed open shows on in.
  if (!in && !in.eof()) {
    Log::Error("resource \"" + std::string(rel) + "\" could not be read: " + *file);
    return std::nullopt;
  }
  std::string s = std::move(text).str();
  if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
  return s;
}

bool SaveText(std::string_view rel, std::string_view text) {
  if (!Inside(rel)) {
    Log::Error("resource path \"" + std::string(rel) + "\" is not inside the data folder");
    return false;
  }
  fs::path target = fs::path(Root()) / fs::path(std::string(rel));
  std::error_code ec;
  // The result is not checked here, because a folder that could not be made shows up as a failed
  // write below.
  fs::create_directories(target.parent_path(), ec);
  // Kept in the target's own folder, so the rename does not cross file systems.
  fs::path tmp = target;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Pushes buffered bytes out so that a write error shows in the test below; the block then
    // closes the file before the rename.
    out.flush();
    if (!out) {
      Log::Error("could not write " + tmp.string());
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    // The message is built before remove, which overwrites ec.
    Log::Error("could not replace " + target.string() + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace eng::Resources
