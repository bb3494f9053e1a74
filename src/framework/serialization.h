// A dictionary stored as two parallel lists, so it can travel as JSON text:
//   {"keys":[1001,1002],"values":[3,1]}
// Before writing, `keys` and `values` take the dictionary's pairs in its order; after reading
// the dictionary is rebuilt from the first min(keys, values) pairs. A key listed twice keeps
// its first value (the later pair is dropped), so a hand-edited text cannot break the read.
#pragma once
#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

template <class TKey, class TValue>
class Serialization {
 public:
  using Dictionary = std::map<TKey, TValue>;

  Serialization() = default;
  explicit Serialization(Dictionary target) : target(std::move(target)) {}

  const Dictionary& ToDictionary() const { return target; }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : target) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  void OnAfterDeserialize() {
    const size_t n = std::min(keys.size(), values.size());
    target.clear();
    for (size_t i = 0; i < n; ++i) target.emplace(keys[i], values[i]);
  }

  // JSON text of the dictionary (calls OnBeforeSerialize).
  nlohmann::ordered_json ToJson() {
    OnBeforeSerialize();
    nlohmann::ordered_json j;
    j["keys"] = keys;
    j["values"] = values;
    return j;
  }
  // Reads {"keys":[...],"values":[...]} (calls OnAfterDeserialize). A missing list reads as
  // empty; false when the text is not of that shape (the dictionary is then empty).
  bool FromJson(const nlohmann::ordered_json& j) {
    keys.clear();
    values.clear();
    bool ok = j.is_object();
    try {
      if (ok && j.contains("keys")) keys = j.at("keys").template get<std::vector<TKey>>();
      if (ok && j.contains("values")) values = j.at("values").template get<std::vector<TValue>>();
    } catch (const nlohmann::json::exception&) {
      keys.clear();
      values.clear();
      ok = false;
    }
    OnAfterDeserialize();
    return ok;
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;

 private:
  Dictionary target;  // not written to JSON
};
