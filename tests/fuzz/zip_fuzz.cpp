// libFuzzer target for the archive extractor. Built and run by tests/fuzz/fuzz.sh; each input is written
// to a work folder of its own (in $TMPDIR, best a RAM disk) and unpacked there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/FuzzMain.h"
#include "tests/fuzz/ZipCheck.h"

namespace {
std::filesystem::path work;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const char* tmp = std::getenv("TMPDIR");
    // one folder per process; the name is as long whatever the process number, so that two runs from the
    // same seed take the same paths through the code
    work = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
           ("zip_fuzz." + std::to_string(1000000000 + getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(zip_fuzz::zipFault({data, size}, work), "zip");
    return 0;
}
