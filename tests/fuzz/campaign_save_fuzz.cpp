// libFuzzer target for the campaign save reader ("GameState"). Built and run by tests/fuzz/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/CampaignSaveCheck.h"
#include "tests/fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::stopOn(campaign_fuzz::saveFault(std::string_view(reinterpret_cast<const char*>(data), size)),
                 "campaign save");
    return 0;
}
