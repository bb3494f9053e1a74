/*
 * Turns level and preset records into JSON text and back. Writing builds an ordered document, so
 * members come out in the order they are assigned. Reading goes through Parse: the engine's parser
 * yields a document, a build function fills a record by way of the Read helpers, and the first
 * wrong type throws Malformed, which Parse logs and turns into nullopt, so a caller gets a whole
 * record or none. Keys must match between writers and readers, since a mismatched one silently
 * leaves the default.
 */
#include "levels/level_data.h"

#include <charconv>
#include <cmath>
#include "engine/json.h"
#include <stdexcept>

#include "engine/log.h"

namespace levels {
namespace {

using Json = nlohmann::ordered_json;

// A float as the JSON number with the fewest digits that reads back to the same float
// (0.1f is written 0.1, not 0.10000000149011612).
Json FloatJson(float f) {
  // JSON has no form for NaN or infinity, so they are written as zero.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return double(f);
  // Reading the short text back as a double makes dump print those same digits; converting f
  // directly would bring the long tail back.
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A null member counts as absent. The pointer looks into obj and is good only while that document
// lives.
const Json* Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

double NumberOf(const Json& v, const char* key) {
  if (!v.is_number()) throw Malformed(std::string("\"") + key + "\" is not a number");
  return v.get<double>();
}

// Goes through double so that 3 and 3.0 both read as 3; a fraction is cut toward zero, 3.7 to 3.
void ReadInt(const Json& obj, const char* key, int& out) {
  if (const Json* v = Member(obj, key)) {
    double d = NumberOf(*v, key);
    // Must come before the cast, since converting a double outside int's range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) throw Malformed(std::string("\"") + key + "\" is out of range");
    out = int(d);
  }
}

void ReadFloat(const Json& obj, const char* key, float& out) {
  if (const Json* v = Member(obj, key)) out = float(NumberOf(*v, key));
}

void ReadString(const Json& obj, const char* key, std::string& out) {
  if (const Json* v = Member(obj, key)) {
    if (!v->is_string()) throw Malformed(std::string("\"") + key + "\" is not a string");
    out = v->get<std::string>();
  }
}

// An absent array calls each zero times; an exception from each abandons the whole text.
template <class F>
void ReadArray(const Json& obj, const char* key, F&& each) {
  if (const Json* v = Member(obj, key)) {
    if (!v->is_array()) throw Malformed(std::string("\"") + key + "\" is not an array");
    for (const Json& e : *v) each(e);
  }
}

// find on a value that is not an object finds nothing, so without this check a stray number would
// read as a record full of defaults.
void RequireObject(const Json& v, const char* what) {
  if (!v.is_object()) throw Malformed(std::string(what) + " is not an object");
}

Json ToJsonValue(const SpawnEntry& m) {
  Json j;
  j["bo_ID"] = m.bo_ID;
  j["MonID"] = m.MonID;
  j["MonAI"] = m.MonAI;
  j["BirthTime"] = FloatJson(m.BirthTime);
  j["x"] = FloatJson(m.x);
  j["y"] = FloatJson(m.y);
  j["repeatCount"] = m.repeatCount;
  j["repeatCountTime"] = FloatJson(m.repeatCountTime);
  return j;
}

SpawnEntry MonsterPosFrom(const Json& j) {
  RequireObject(j, "a spawn entry");
  SpawnEntry m;
  ReadInt(j, "bo_ID", m.bo_ID);
  ReadInt(j, "MonID", m.MonID);
  ReadInt(j, "MonAI", m.MonAI);
  ReadFloat(j, "BirthTime", m.BirthTime);
  ReadFloat(j, "x", m.x);
  ReadFloat(j, "y", m.y);
  ReadInt(j, "repeatCount", m.repeatCount);
  ReadFloat(j, "repeatCountTime", m.repeatCountTime);
  return m;
}

Json ToJsonValue(const SpawnNodeState& s) {
  Json j;
  j["MonID"] = s.MonID;
  j["MonAI"] = s.MonAI;
  j["BirthTime"] = FloatJson(s.BirthTime);
  j["repeatCount"] = s.repeatCount;
  j["repeatCountTime"] = FloatJson(s.repeatCountTime);
  // Begun as an array because a fresh Json is null; a node without points is thus written as [].
  Json pts = Json::array();
  for (const SpawnNodePoint& p : s.MonsPosS) {
    Json pj;
    pj["x"] = FloatJson(p.x);
    pj["y"] = FloatJson(p.y);
    pts.push_back(std::move(pj));
  }
  j["MonsPosS"] = std::move(pts);
  return j;
}

SpawnNodeState SpawnNodeStateFrom(const Json& j) {
  RequireObject(j, "a spawn node");
  SpawnNodeState s;
  ReadInt(j, "MonID", s.MonID);
  ReadInt(j, "MonAI", s.MonAI);
  ReadFloat(j, "BirthTime", s.BirthTime);
  ReadInt(j, "repeatCount", s.repeatCount);
  ReadFloat(j, "repeatCountTime", s.repeatCountTime);
  ReadArray(j, "MonsPosS", [&](const Json& e) {
    RequireObject(e, "a spawn point");
    SpawnNodePoint p;
    ReadFloat(e, "x", p.x);
    ReadFloat(e, "y", p.y);
    s.MonsPosS.push_back(p);
  });
  return s;
}

// T appears only in the result, so callers name it. Catching std::exception covers Malformed and
// the JSON library's own errors alike.
template <class T, class F>
std::optional<T> Parse(std::string_view text, std::string_view source, F&& build) {
  eng::JsonParse parsed = eng::ParseJson(text);
  if (!parsed) {
    eng::Log::Error("关卡数据格式错误 " + std::string(source) + ": " + parsed.error);
    return std::nullopt;
  }
  try {
    return build(parsed.value);
  } catch (const std::exception& e) {
    eng::Log::Error("关卡数据格式错误 " + std::string(source) + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace

std::string ToJson(const LevelFileData& level) {
  Json j;
  j["lv"] = level.lv;
  j["beijing"] = level.beijing;
  j["WarringBO"] = level.warningWave;
  Json bo = Json::array();
  for (float f : level.lv_bo) bo.push_back(FloatJson(f));
  j["lv_bo"] = std::move(bo);
  Json mons = Json::array();
  for (const SpawnEntry& m : level.Mons) mons.push_back(ToJsonValue(m));
  j["Mons"] = std::move(mons);
  return j.dump();
}

std::string ToJson(const std::vector<SpawnNodePreset>& presets) {
  Json arr = Json::array();
  for (const SpawnNodePreset& p : presets) {
    Json j;
    j["name"] = p.name;
    Json nodes = Json::array();
    for (const SpawnNodeState& s : p.nodeStates) nodes.push_back(ToJsonValue(s));
    j["jiedianStateS"] = std::move(nodes);
    arr.push_back(std::move(j));
  }
  return arr.dump();
}

std::optional<LevelFileData> LevelFromJson(std::string_view text, std::string_view source) {
  return Parse<LevelFileData>(text, source, [](const Json& j) {
    RequireObject(j, "the level");
    LevelFileData d;
    ReadInt(j, "lv", d.lv);
    ReadInt(j, "beijing", d.beijing);
    ReadInt(j, "WarringBO", d.warningWave);
    // Unlike a null member, a null inside lv_bo is malformed; skipping it would shift the later
    // waves' numbers.
    ReadArray(j, "lv_bo", [&](const Json& e) { d.lv_bo.push_back(float(NumberOf(e, "lv_bo"))); });
    ReadArray(j, "Mons", [&](const Json& e) { d.Mons.push_back(MonsterPosFrom(e)); });
    return d;
  });
}

std::optional<std::vector<SpawnNodePreset>> PresetsFromJson(std::string_view text, std::string_view source) {
  return Parse<std::vector<SpawnNodePreset>>(text, source, [](const Json& j) {
    // Unlike a level, the top value here is an array, one element per preset; an empty one gives
    // an empty list, not nullopt.
    if (!j.is_array()) throw Malformed("the preset list is not an array");
    std::vector<SpawnNodePreset> out;
    for (const Json& e : j) {
      RequireObject(e, "a preset");
      SpawnNodePreset p;
      ReadString(e, "name", p.name);
      ReadArray(e, "jiedianStateS", [&](const Json& s) { p.nodeStates.push_back(SpawnNodeStateFrom(s)); });
      out.push_back(std::move(p));
    }
    return out;
  });
}

}  // namespace levels
