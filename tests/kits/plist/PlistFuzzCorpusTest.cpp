/*
 * Replays each regular file of the plist fuzz corpus folder through the round-trip check, which
 * must report no fault for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/PlistRoundTripCheck.h"

namespace {

// The fuzzer's seeds, and every input it found at fault once fixed, replayed with each build.
TEST(PlistFuzzCorpus, EverySeedReadsOrFailsCleanlyAndWritesBackTheSame) {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(IP_ASSETS_DIR).parent_path() / "tests" / "fuzz" / "corpus" / "plist";
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    // A corpus folder without files would otherwise run the loop zero times and pass.
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << corpus;
    for (const fs::path& seed : seeds) {
        // Binary mode hands over the bytes as stored, line ends included.
        std::ifstream in(seed, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(plist_fuzz::roundTripFault(text.str()), "") << seed.filename();
    }
}

} // namespace
