// One libFuzzer harness per reader: FUZZ_TARGET names the entry of tests/fuzz/targets.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets.h"

namespace {
const fuzzing::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::Prepare();
  g_target = fuzzing::Find(FUZZ_TARGET);
  if (!g_target) {
    std::fprintf(stderr, "no fuzz target named %s\n", FUZZ_TARGET);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return g_target->run(data, size); }
