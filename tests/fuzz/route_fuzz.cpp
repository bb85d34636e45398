// libFuzzer target for the route-file reader (`--routes`). Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/RouteCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(route_fuzz::routeFault(std::string_view(reinterpret_cast<const char*>(data), size)),
                 "route");
    return 0;
}
