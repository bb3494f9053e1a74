// Records to and from JSON, members in field order (nlohmann::ordered_json).
//
// A record declares its fields once, inside the struct:
//
//   struct BugData {
//     int id = 0;
//     int grade = 0;
//     ENG_JSON_FIELDS(BugData, id, grade)
//   };
//
// (or by hand: `static constexpr auto fields() { return std::make_tuple(eng::JsonField("id",
// &BugData::id), ...); }` when a member's JSON name differs from its C++ name).
//
// Guarantees:
// - Writing gives one member per field, in field order; floats are written with the shortest
//   text that reads back to the same float (0.1f is 0.1, not 0.10000000149011612).
// - Reading is tolerant: any valid JSON is accepted; members that are missing or null keep the
//   record's defaults; unknown members are ignored; numbers with or without a fraction read
//   into int and float fields; a member of the wrong type (or a number out of an integer's
//   range) is skipped with a warning naming it, and the rest is read.
// - Nothing throws out of these functions: a parse error comes back as an error text.
// - Parsing refuses text nested deeper than 64 arrays/objects or larger than 16 MB (JsonLimits),
//   so outside text can neither exhaust the stack nor the memory.
// - Hooks: a record with `void OnBeforeSerialize()` has it called (on a copy) before writing;
//   one with `void OnAfterDeserialize()` has it called after reading.
//
// Supported member types: bool, integers, float, double, enums (as integers), std::string,
// std::vector, std::optional (null when empty), std::map<std::string, T>, eng::Json, and
// records that declare fields.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

template <class T, class M>
struct JsonFieldDef {
  const char* name;
  M T::*member;
};
template <class T, class M>
constexpr JsonFieldDef<T, M> JsonField(const char* name, M T::*member) {
  return {name, member};
}

// A parsed document or the reason it is not one.
struct JsonParse {
  Json value;
  std::string error;  // empty when value is valid
  explicit operator bool() const { return error.empty(); }
};
// Bounds for text from outside (files, the store, the network): deeper or larger text is
// refused with an error before anything is built.
struct JsonLimits {
  size_t maxDepth = 64;
  size_t maxBytes = size_t(16) << 20;
};
JsonParse ParseJson(std::string_view text, const JsonLimits& limits = {});
// At most maxChars of the compact text of j, marked when cut: what a log line may quote of a value.
std::string JsonExcerpt(const Json& j, size_t maxChars = 160);

// The outcome of reading a record from text.
struct JsonResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

namespace json_detail {
// shared, non-template helpers (json.cpp)
double FloatForJson(float f);
void Warn(const std::string& path, const char* expected, const Json& found);
std::string Member(const std::string& path, const char* name);
std::string Index(const std::string& path, size_t i);
std::string Dump(const Json& j, int indent);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
concept Record = requires { T::fields(); };

template <class V> Json Write(const V& v);
template <class V> bool Read(const Json& j, V& out, const std::string& path);

template <class T>
Json WriteRecord(const T& rec) {
  Json out = Json::object();
  std::apply([&](const auto&... f) { ((out[f.name] = Write(rec.*(f.member))), ...); }, T::fields());
  return out;
}

template <class V>
Json Write(const V& v) {
  if constexpr (std::is_same_v<V, Json>) {
    return v;
  } else if constexpr (std::is_same_v<V, bool>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<V>) {
    return Json(static_cast<std::underlying_type_t<V>>(v));
  } else if constexpr (std::is_integral_v<V>) {
    return Json(v);
  } else if constexpr (std::is_same_v<V, float>) {
    return Json(FloatForJson(v));
  } else if constexpr (std::is_floating_point_v<V>) {
    return Json(double(v));
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return Json(std::string(std::string_view(v)));
  } else if constexpr (IsOptional<V>::value) {
    return v ? Write(*v) : Json(nullptr);
  } else if constexpr (IsVector<V>::value) {
    Json arr = Json::array();
    for (const auto& e : v) arr.push_back(Write(e));
    return arr;
  } else if constexpr (IsStringMap<V>::value) {
    Json obj = Json::object();
    for (const auto& [k, e] : v) obj[k] = Write(e);
    return obj;
  } else if constexpr (Record<V>) {
    if constexpr (requires(V& r) { r.OnBeforeSerialize(); }) {
      V copy = v;
      copy.OnBeforeSerialize();
      return WriteRecord(copy);
    } else {
      return WriteRecord(v);
    }
  } else {
    static_assert(sizeof(V) == 0, "this type has no JSON form: declare its fields");
  }
}

template <class I>
bool ReadInteger(const Json& j, I& out, const std::string& path) {
  using L = std::numeric_limits<I>;
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > uint64_t(L::max())) return Warn(path, "an integer in range", j), false;
    out = I(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto s = j.get<int64_t>();
    if ((L::is_signed && s < int64_t(L::min())) || (!L::is_signed && s < 0) ||
        (s > 0 && uint64_t(s) > uint64_t(L::max())))
      return Warn(path, "an integer in range", j), false;
    out = I(s);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 reads as 3; 2.9999999 (float noise) as 3; 2.5 is cut towards zero like a cast
    double r = std::round(d);
    double v = std::abs(d - r) < 1e-6 ? r : std::trunc(d);
    // 2^digits is one past the largest value and exact as a double (double(max) of a 64-bit
    // type rounds up to it, so a "> max" test would let 2^63 through to an undefined cast)
    if (!std::isfinite(v) || v < double(L::min()) || v >= std::ldexp(1.0, L::digits))
      return Warn(path, "an integer in range", j), false;
    out = I(v);
    return true;
  }
  Warn(path, "a number", j);
  return false;
}

template <class T>
bool ReadRecord(const Json& j, T& rec, const std::string& path) {
  if (!j.is_object()) return Warn(path, "an object", j), false;
  std::apply(
      [&](const auto&... f) {
        ((j.contains(f.name) ? (void)Read(j[f.name], rec.*(f.member), Member(path, f.name)) : (void)0), ...);
      },
      T::fields());
  if constexpr (requires(T& r) { r.OnAfterDeserialize(); }) rec.OnAfterDeserialize();
  return true;
}

template <class V>
bool Read(const Json& j, V& out, const std::string& path) {
  if constexpr (std::is_same_v<V, Json>) {
    out = j;
    return true;
  } else if constexpr (IsOptional<V>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename V::value_type v{};
    if (!Read(j, v, path)) return false;
    out = std::move(v);
    return true;
  } else {
    if (j.is_null()) return true;  // null reads like a missing member: the default stays
    if constexpr (std::is_same_v<V, bool>) {
      if (!j.is_boolean()) return Warn(path, "true or false", j), false;
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<V>) {
      std::underlying_type_t<V> u{};
      if (!ReadInteger(j, u, path)) return false;
      out = static_cast<V>(u);
      return true;
    } else if constexpr (std::is_integral_v<V>) {
      return ReadInteger(j, out, path);
    } else if constexpr (std::is_floating_point_v<V>) {
      if (!j.is_number()) return Warn(path, "a number", j), false;
      double d = j.get<double>();
      if (std::abs(d) > double(std::numeric_limits<V>::max())) return Warn(path, "a number in range", j), false;
      out = V(d);
      return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
      if (!j.is_string()) return Warn(path, "a string", j), false;
      out = j.get<std::string>();
      return true;
    } else if constexpr (IsVector<V>::value) {
      if (!j.is_array()) return Warn(path, "an array", j), false;
      V items;
      items.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        typename V::value_type e{};
        Read(j[i], e, Index(path, i));  // a bad element keeps its default and its place
        items.push_back(std::move(e));
      }
      out = std::move(items);
      return true;
    } else if constexpr (IsStringMap<V>::value) {
      if (!j.is_object()) return Warn(path, "an object", j), false;
      V items;
      for (auto it = j.begin(); it != j.end(); ++it) {
        typename V::mapped_type e{};
        if (Read(it.value(), e, Member(path, it.key().c_str()))) items.emplace(it.key(), std::move(e));
      }
      out = std::move(items);
      return true;
    } else if constexpr (Record<V>) {
      return ReadRecord(j, out, path);
    } else {
      static_assert(sizeof(V) == 0, "this type has no JSON form: declare its fields");
    }
  }
}
}  // namespace json_detail

// A value (record, list, number, ...) as JSON.
template <class T>
Json ToJson(const T& value) {
  return json_detail::Write(value);
}
// The JSON text of a value: compact unless indent >= 0.
template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
  return json_detail::Dump(ToJson(value), indent);
}
// Reads j into out, tolerantly (see above). False when j does not have the value's shape at all
// (a record from a non-object, a list from a non-array); out keeps its defaults then.
template <class T>
bool FromJson(const Json& j, T& out) {
  return json_detail::Read(j, out, "");
}
// Parses text and reads it into out. A parse error leaves out untouched and returns its text.
template <class T>
JsonResult FromJsonText(std::string_view text, T& out) {
  JsonParse p = ParseJson(text);
  if (!p) return {false, p.error};
  if (!FromJson(p.value, out)) return {false, "the JSON text does not hold the expected kind of value"};
  return {};
}

}  // namespace eng

// ---- ENG_JSON_FIELDS(Type, member, member, ...): up to 32 members --------------------------
#define ENG_JSON_F_(T, m) , std::make_tuple(::eng::JsonField(#m, &T::m))
#define ENG_JSON_E1_(T, m) ENG_JSON_F_(T, m)
#define ENG_JSON_E2_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E1_(T, __VA_ARGS__)
#define ENG_JSON_E3_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E2_(T, __VA_ARGS__)
#define ENG_JSON_E4_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E3_(T, __VA_ARGS__)
#define ENG_JSON_E5_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E4_(T, __VA_ARGS__)
#define ENG_JSON_E6_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E5_(T, __VA_ARGS__)
#define ENG_JSON_E7_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E6_(T, __VA_ARGS__)
#define ENG_JSON_E8_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E7_(T, __VA_ARGS__)
#define ENG_JSON_E9_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E8_(T, __VA_ARGS__)
#define ENG_JSON_E10_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E9_(T, __VA_ARGS__)
#define ENG_JSON_E11_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E10_(T, __VA_ARGS__)
#define ENG_JSON_E12_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E11_(T, __VA_ARGS__)
#define ENG_JSON_E13_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E12_(T, __VA_ARGS__)
#define ENG_JSON_E14_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E13_(T, __VA_ARGS__)
#define ENG_JSON_E15_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E14_(T, __VA_ARGS__)
#define ENG_JSON_E16_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E15_(T, __VA_ARGS__)
#define ENG_JSON_E17_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E16_(T, __VA_ARGS__)
#define ENG_JSON_E18_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E17_(T, __VA_ARGS__)
#define ENG_JSON_E19_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E18_(T, __VA_ARGS__)
#define ENG_JSON_E20_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E19_(T, __VA_ARGS__)
#define ENG_JSON_E21_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E20_(T, __VA_ARGS__)
#define ENG_JSON_E22_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E21_(T, __VA_ARGS__)
#define ENG_JSON_E23_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E22_(T, __VA_ARGS__)
#define ENG_JSON_E24_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E23_(T, __VA_ARGS__)
#define ENG_JSON_E25_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E24_(T, __VA_ARGS__)
#define ENG_JSON_E26_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E25_(T, __VA_ARGS__)
#define ENG_JSON_E27_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E26_(T, __VA_ARGS__)
#define ENG_JSON_E28_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E27_(T, __VA_ARGS__)
#define ENG_JSON_E29_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E28_(T, __VA_ARGS__)
#define ENG_JSON_E30_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E29_(T, __VA_ARGS__)
#define ENG_JSON_E31_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E30_(T, __VA_ARGS__)
#define ENG_JSON_E32_(T, m, ...) ENG_JSON_F_(T, m) ENG_JSON_E31_(T, __VA_ARGS__)
#define ENG_JSON_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                       _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, N, ...)    \
  N
#define ENG_JSON_EACH_(T, ...)                                                                           \
  ENG_JSON_PICK_(__VA_ARGS__, ENG_JSON_E32_, ENG_JSON_E31_, ENG_JSON_E30_, ENG_JSON_E29_, ENG_JSON_E28_, \
                 ENG_JSON_E27_, ENG_JSON_E26_, ENG_JSON_E25_, ENG_JSON_E24_, ENG_JSON_E23_, ENG_JSON_E22_, \
                 ENG_JSON_E21_, ENG_JSON_E20_, ENG_JSON_E19_, ENG_JSON_E18_, ENG_JSON_E17_, ENG_JSON_E16_, \
                 ENG_JSON_E15_, ENG_JSON_E14_, ENG_JSON_E13_, ENG_JSON_E12_, ENG_JSON_E11_, ENG_JSON_E10_, \
                 ENG_JSON_E9_, ENG_JSON_E8_, ENG_JSON_E7_, ENG_JSON_E6_, ENG_JSON_E5_, ENG_JSON_E4_,        \
                 ENG_JSON_E3_, ENG_JSON_E2_, ENG_JSON_E1_)                                                 \
  (T, __VA_ARGS__)
#define ENG_JSON_FIELDS(Type, ...) \
  static constexpr auto fields() { return std::tuple_cat(std::tuple<>() ENG_JSON_EACH_(Type, __VA_ARGS__)); }
