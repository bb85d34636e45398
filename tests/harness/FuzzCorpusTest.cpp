// The fuzz targets' seeds, and every input a fuzzer found at fault once fixed, replayed with each build
// through the same checks the targets make (tests/fuzz/*Check.h). The script parser's seeds need the app
// and are replayed by its fuzz target, which runs every seed before it mutates any (tests/fuzz/fuzz.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/testing/TestWorld.h"
#include "tests/fuzz/CampaignSaveCheck.h"
#include "tests/fuzz/ImageCheck.h"
#include "tests/fuzz/ModelCheck.h"
#include "tests/fuzz/RouteCheck.h"
#include "tests/fuzz/ZipCheck.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> seedsOf(const std::string& target, std::vector<fs::path>& names) {
    const fs::path folder = fs::path(IP_ASSETS_DIR).parent_path() / "tests" / "fuzz" / "corpus" / target;
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back(bytes.str());
        names.push_back(entry.path().filename());
    }
    return seeds;
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

TEST(FuzzCorpus, EverySeedOfEveryReaderIsReadOrRefusedCleanly) {
    engine::testing::TestWorld tw;
    engine::testing::TempDir tmp;
    struct Target {
        const char* name;
        std::function<std::string(const std::string&)> fault;
    };
    const std::vector<Target> targets = {
        {"campaign_save", [](const std::string& s) { return campaign_fuzz::saveFault(s); }},
        {"model", [](const std::string& s) { return model_fuzz::modelFault(bytesOf(s)); }},
        {"image", [](const std::string& s) { return image_fuzz::imageFault(bytesOf(s)); }},
        {"zip", [&](const std::string& s) { return zip_fuzz::zipFault(bytesOf(s), tmp.path() / "zip"); }},
        {"route", [](const std::string& s) { return route_fuzz::routeFault(s); }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        std::vector<fs::path> names;
        const auto seeds = seedsOf(t.name, names);
        EXPECT_FALSE(seeds.empty());
        for (std::size_t i = 0; i < seeds.size(); ++i)
            EXPECT_EQ(t.fault(seeds[i]), "") << names[i];
    }
}

// The seeds must reach past the first refusal: each target has seeds its reader accepts.
TEST(FuzzCorpus, EachReaderAcceptsSomeOfItsSeeds) {
    engine::testing::TestWorld tw;
    std::vector<fs::path> names;
    int saves = 0, models = 0, images = 0, routes = 0;
    for (const auto& s : seedsOf("campaign_save", names))
        saves += game::GameData::ReadSave(s, content::campaign::authoredGameData()).gameData.has_value();
    for (const auto& s : seedsOf("model", names))
        models += !engine::Model::fromBytes(bytesOf(s), "seed")->isPlaceholder();
    for (const auto& s : seedsOf("image", names))
        images += engine::ImageDecoder::decode(bytesOf(s)).has_value();
    for (const auto& s : seedsOf("route", names))
        routes += !game::CreatingWayPointSystem::parseLoops(s).empty();
    EXPECT_GE(saves, 3);
    EXPECT_GE(models, 3);
    EXPECT_GE(images, 3);
    EXPECT_GE(routes, 2);
}
