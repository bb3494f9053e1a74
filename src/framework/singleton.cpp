/*
 * Turns a compiler's encoded type name into the short name that a component's scene object
 * carries.
 */
#include "framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace framework {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  // Template arguments go first: in "a::Box<b::C>" the last "::" lies inside them.
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace framework
