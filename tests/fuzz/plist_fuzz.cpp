// libFuzzer target for the property-list reader and the write-back of what it reads.
// Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/PlistRoundTripCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string fault =
        plist_fuzz::roundTripFault(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "plist round trip: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
