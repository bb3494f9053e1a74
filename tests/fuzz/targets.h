// The readers of outside input, each as one entry that takes any bytes: the fuzzing harnesses
// (fuzz/, built by scripts/fuzz) and the corpus replay test call the same entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

struct Target {
  const char* name;  // also the corpus folder under tests/data/fuzz/
  int (*run)(const uint8_t* data, size_t size);
};

// Every target, in a fixed order.
const std::vector<Target>& Targets();
const Target* Find(const std::string& name);

// Sets up what the readers need once per process (a quiet log, a store in memory, the data folder).
void Prepare();

}  // namespace fuzzing
