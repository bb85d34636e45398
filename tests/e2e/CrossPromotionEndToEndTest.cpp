#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ImageDecoder.h"
#include "engine/window/SdlWindow.h"
#include "tests/e2e/GameRunSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ZipFixture.h"

using namespace gamerun;

namespace {

// A main menu that carries the promotion button.
struct Menu {
    const char* frontEnd;
    const char* scene;
    const char* cardPath;     // the button's object path while it shows
    glm::ivec2 pictureCentre; // where the picture's middle lands in a 1280x720 window, from the top left
    bool built;               // a menu still being built waits for its row until it carries the button
};

const std::vector<Menu> kMenus = {
    {"campaign", "MainMenu", "MainMenuCanvas/MAIN_MENU/CPPlugin/OpenURL", {1084, 530}, true},
    {"garage", "MainMenu", "CPPlugin/OpenURL", {1084, 530}, true},
};

// Names a row in test output.
void PrintTo(const Menu& menu, std::ostream* out) {
    *out << menu.frontEnd << " " << menu.scene;
}

struct PromoRun : GameRun, ::testing::WithParamInterface<Menu> {};

bool anyTextUnder(const nlohmann::json& state, const std::string& path) {
    for (const auto& panel : state["panels"])
        for (const auto& text : panel["texts"])
            if (text["path"].get<std::string>().find(path) != std::string::npos) return true;
    return false;
}

} // namespace

// A first start against a content host: the menu opens while the archive is on its way, and the button comes
// up with the downloaded picture as soon as it is unpacked.
TEST_P(PromoRun, TheMainMenuShowsTheDownloadedPicture) {
    const Menu& menu = GetParam();
    if (!menu.built) GTEST_SKIP() << "the " << menu.frontEnd << " main menu does not carry the promotion yet";
    std::string why;
    const bool window = engine::SdlWindow::displayAvailable(why);

    test_support::LoopbackHttpServer server;
    const std::string picture = test_support::pngBytes(tmp.path() / "picture.png", 160, 90, 230, 20, 200);
    server.route("/com.ironprecinct.game.zip",
                 {200, test_support::writeZip(tmp.path() / "promo.zip", {{"com.example.racer.png", picture},
                                                                         {"com.bad;name.png", picture}})});
    const auto shot = tmp.path() / "menu.png";
    // the first state comes before the download can have finished; the menu keeps running meanwhile. The
    // download and its unpacking run on threads in real time, so the script gives them real time in small
    // steps, a state after each, for up to five seconds, however fast or slow the frames are
    std::string script = std::string("load ") + menu.scene + "\nstate\n";
    constexpr int kPolls = 50;
    for (int i = 0; i < kPolls; ++i)
        script += "sleep 0.1\nwait 0.1\nstate\n";
    if (window) script += "screenshot " + shot.string() + "\n";
    GameResult r = runGame(tmp, std::string(window ? "" : "--headless ") + "--frontend " + menu.frontEnd +
                                    " --window 1280x720 --promo-host " + server.base() + " --script '" +
                                    writeScript(tmp, script).string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> states;
    for (auto& line : jsonLines(r.out))
        if (line.contains("panels")) states.push_back(std::move(line));
    ASSERT_EQ(states.size(), std::size_t(kPolls) + 1) << r.out;

    EXPECT_FALSE(anyTextUnder(states[0], menu.cardPath)) << "no button before there is a picture";
    std::size_t shown = 1;
    while (shown < states.size() && !anyTextUnder(states[shown], menu.cardPath))
        ++shown;
    ASSERT_LT(shown, states.size()) << "the button came up within five seconds: " << states.back().dump();
    for (std::size_t i = shown; i < states.size(); ++i)
        EXPECT_TRUE(anyTextUnder(states[i], menu.cardPath)) << "and stays: state " << i;
    EXPECT_EQ(server.hits("/com.ironprecinct.game.zip"), 1);
    EXPECT_NE(r.err.find("****** CP Plugin: Loaded File: com.example.racer.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CP Plugin: Skipped File: com.bad;name.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("****** CP Plugin: Files Loaded And Ready: True"), std::string::npos);

    if (!window) return;
    auto drawn = engine::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, 1280);
    const std::uint8_t* px = drawn->pixel(menu.pictureCentre.x, menu.pictureCentre.y);
    EXPECT_NEAR(px[0], 230, 12);
    EXPECT_NEAR(px[1], 20, 12);
    EXPECT_NEAR(px[2], 200, 12);
}

INSTANTIATE_TEST_SUITE_P(BothFrontEnds, PromoRun, ::testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.frontEnd); });

// The shipped game has no content host: nothing is fetched and the button never shows.
TEST_F(GameRun, WithoutAContentHostThePromotionStaysHidden) {
    GameResult r = runGame(tmp, "--headless --script '" +
                                    writeScript(tmp, "load MainMenu\nwait 30\nstate\n").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_FALSE(anyTextUnder(lines[0], "CPPlugin/OpenURL"));
    EXPECT_EQ(r.err.find("CP Plugin: Downloading"), std::string::npos);
    EXPECT_EQ(runGame(tmp, "--headless --promo-host 'ftp://example.com'").status, 2);
}
