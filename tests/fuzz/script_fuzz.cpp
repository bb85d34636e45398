// libFuzzer target for the automation script's line parser. Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/ScriptCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(script_fuzz::lineFault(std::string_view(reinterpret_cast<const char*>(data), size)),
                 "script");
    return 0;
}
