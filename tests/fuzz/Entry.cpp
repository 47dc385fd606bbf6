// The libFuzzer entry of one target; `make fuzz` builds it once per target with RACER_FUZZ_TARGET set.
#ifdef RACER_FUZZ_TARGET

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    racer_fuzz::RACER_FUZZ_TARGET(data, size);
    return 0;
}

#endif
