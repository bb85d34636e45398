// The real game on a copy of the shipped data whose soldier, police car and robots are hostile model files
// (a range that wraps around 64 bits): every menu keeps its buttons and both gameplay scenes play.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;
namespace fs = std::filesystem;

namespace {

// Copies the four bytes out instead of casting the pointer, so `at` needs no alignment; the value
// is read in the host's byte order, and `at + 4` must not pass the end of `b`.
std::uint32_t u32(const engine::Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The model at `from` with its first mesh's index count set to 2^60 + 1 over a 16-byte stride.
engine::Bytes wrappingModel(const fs::path& from) {
    engine::Bytes in = *engine::Files::readBytes(from).value;
    // A binary glTF file has a 12-byte header, then a chunk's length and type, so the length sits
    // at 12 and the JSON text starts at 20.
    const std::uint32_t jsonLength = u32(in, 12);
    auto doc = nlohmann::json::parse(in.begin() + 20, in.begin() + 20 + jsonLength);
    const int indices = doc["meshes"][0]["primitives"][0]["indices"];
    auto& accessor = doc["accessors"][indices];
    // With the stride of 16 set below, the last index lies 2^60 * 16 = 2^64 bytes in, which wraps
    // to 0 in 64 bits and looks in range. The cast comes before the shift because a 32-bit `int`
    // cannot be shifted by 60.
    accessor["count"] = (std::uint64_t(1) << 60) + 1;
    doc["bufferViews"][int(accessor["bufferView"])]["byteStride"] = 16;
    std::string js = doc.dump();
    // Chunks must end on a 4-byte boundary; spaces are harmless after JSON, so 421 bytes become
    // 424.
    while (js.size() % 4)
        js += ' ';
    engine::Bytes out(in.begin(), in.begin() + 12);
    // The edited JSON may differ in size, so the total is recomputed: 1000 bytes in with 400 of
    // JSON, now 424, give 12 + 8 + 424 + 580 = 1024.
    const std::uint32_t length = std::uint32_t(12 + 8 + js.size() + (in.size() - 20 - jsonLength));
    const std::uint32_t chunk[] = {std::uint32_t(js.size()), 0x4E4F534A};
    std::memcpy(out.data() + 8, &length, 4);
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(chunk),
               reinterpret_cast<const std::uint8_t*>(chunk) + 8);
    out.insert(out.end(), js.begin(), js.end());
    // Whatever follows the JSON chunk is carried over unchanged, its own chunk header included.
    out.insert(out.end(), in.begin() + 20 + jsonLength, in.end());
    return out;
}

struct HostileAssets : GameRun {
    fs::path assets;
    void SetUp() override {
        GameRun::SetUp();
        assets = tmp.path() / "assets";
        fs::copy(IP_ASSETS_DIR, assets, fs::copy_options::recursive);
        // Built once, before the loop overwrites its source; all seven names then receive these
        // same bytes.
        const engine::Bytes bad = wrappingModel(assets / "models" / "soldier_0.glb");
        for (const char* name : {"soldier_0", "soldier_1", "soldier_2", "car_police", "robot_police_0",
                                 "garage_robot_0", "motorbike_0"})
            ASSERT_TRUE(engine::Files::write(assets / "models" / (std::string(name) + ".glb"), bad).ok);
    }
    GameResult play(const std::string& frontEnd, const std::string& script) {
        return runGame(tmp, "--headless --frontend " + frontEnd + " --assets '" + assets.string() +
                                "' --script '" + writeScript(tmp, script).string() + "'");
    }
};

} // namespace

TEST_F(HostileAssets, TheGarageMenuKeepsItsButtonsAndItsGamePlayPlays) {
    GameResult r = play("garage", "click OnClickYes\nwait 14\n"
                                  "click \"buttonPressed garage\"\nwait 3.5\n"
                                  "click \"navigationButotnClicked 1\"\nclick navigateBack\n"
                                  "load GamePlay\nwait 20\nstate\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Shows that the altered file was really read and refused; without this the run could pass on
    // models that never loaded.
    EXPECT_NE(r.err.find("Model: soldier_0: the index data runs past the end of its buffer"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Model: car_police: "), std::string::npos);
    auto lines = jsonLines(r.out);
    // The script asks for `state` once, so one JSON line is due, and `lines[0]` is only read after
    // this holds.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["scene"], "GamePlay");
}

TEST_F(HostileAssets, TheCampaignMenuKeepsItsButtonsAndItsLevelPlays) {
    // Unlike the garage run, which uses `load GamePlay`, this one enters the scene by choosing
    // level 0 through the menu's own buttons.
    GameResult r = play("campaign", "click OnClickYes\nwait 8\n"
                                    "click Play\nclick OnNextClick\nclick OnPreviousClick\nclick OnSelect\n"
                                    "click OnSelect\nframes 1\n"
                                    "click \"levelSelection_OnLevelSelect 0\"\nwait 20\nstate\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Model: robot_police_0: "), std::string::npos) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["scene"], "GamePlay");
}
