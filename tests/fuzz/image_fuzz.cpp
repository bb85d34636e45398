// libFuzzer target for the picture decoder. Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/ImageCheck.h"

// A few bytes can declare a picture of tens of millions of pixels that the decoder then fills; at the
// game's own limit such inputs took most of the run's time. The code is the same for any size, so the
// target decodes up to a megapixel and sees every larger one refused before decoding.
constexpr std::uint64_t kFuzzMaxPixels = 1024 * 1024;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::ImageDecoder::setMaxPixels(kFuzzMaxPixels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(image_fuzz::imageFault({data, size}), "image");
    return 0;
}
