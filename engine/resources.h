// Resources: text assets in the data folder, looked up by path without extension.
//
// Guarantees:
// - "CSV/role_unlock" finds <data>/CSV/role_unlock.csv, else .txt, else .json (a path that
//   already names an existing file is taken as it is).
// - An unknown path logs an error naming it and gives nothing; so does a path that would leave
//   the data folder (absolute, or with a ".." segment).
// - A leading UTF-8 byte order mark is stripped from loaded text.
// - The data folder defaults to the source tree's data/ when it exists, else the installed
//   one; the command line's --data replaces it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {
namespace Resources {

const std::string& DataRoot();
void SetDataRoot(std::string dir);
// The folder DataRoot starts with: an installed program's own share/swarmtail/data (beside its
// bin/ folder) if there is one, else SWARMTAIL_SOURCE_DATA if it is a folder, else
// SWARMTAIL_INSTALL_DATA.
std::string DefaultDataRoot();
// <data>/<rel>, without any lookup or check.
std::string PathFor(std::string_view rel);
// The file a resource path names, or nullopt (no error logged: a question, not a load).
std::optional<std::string> Find(std::string_view rel);
bool Exists(std::string_view rel);
// The text of a resource, BOM stripped; nullopt (and an error naming it) when there is none.
std::optional<std::string> LoadText(std::string_view rel);
// Writes <data>/<relWithExtension> whole or not at all (temporary file, then rename), creating
// folders. For development runs that save data files. Logs an error and returns false on failure.
bool SaveText(std::string_view relWithExtension, std::string_view text);

}  // namespace Resources
}  // namespace eng
