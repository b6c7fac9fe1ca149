// One libFuzzer binary per target: the build names the target's function in TANSY_FUZZ_TARGET.
#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::TANSY_FUZZ_TARGET(data, size); }
