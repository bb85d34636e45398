// libFuzzer target for the model reader (glTF binary files). Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/ModelCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(model_fuzz::modelFault({data, size}), "model");
    return 0;
}
