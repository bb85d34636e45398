// libFuzzer target for the picture decoder. Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/ImageCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(image_fuzz::imageFault({data, size}), "image");
    return 0;
}
