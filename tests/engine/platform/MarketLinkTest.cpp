/*
 * Checks how market links become Google Play web pages, first through webPageFor alone and then
 * through XdgUrlOpener. The opener is given a shell script as its program, and the script records
 * the address it receives in a file that the test reads back. Links that are not accepted give no
 * page, and the opener answers false and logs a line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MarketLink.h"
#include "engine/platform/XdgUrlOpener.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::Files;
using engine::MarketLink;
using platform_test::TempFolder;

TEST(MarketLink, StoreLinksMapToTheStoresWebPages) {
    struct Case {
        const char* link;
        std::optional<std::string> page;
    };
    // Search text is free text and gets percent-encoded, a space as %20 and & as %26. Identifiers
    // are never encoded: one with such a character is refused as a whole.
    const Case cases[] = {
        {"market://details?id=com.ironprecinct.game",
         "https://play.google.com/store/apps/details?id=com.ironprecinct.game"},
        {"market://dev?id=Iron_Precinct.Studio",
         "https://play.google.com/store/apps/dev?id=Iron_Precinct.Studio"},
        {"market://search?q=police robot & bike",
         "https://play.google.com/store/search?q=police%20robot%20%26%20bike"},
        // nothing that could add parameters, paths or another host passes as an identifier
        {"market://details?id=com.game&referrer=x", std::nullopt},
        {"market://details?id=../../evil", std::nullopt},
        {"market://details?id=", std::nullopt},
        {"market://dev?id=a b", std::nullopt},
        {"market://search?q=", std::nullopt},
        {"market://launch?id=com.game", std::nullopt},
        {"market:details?id=com.game", std::nullopt},
        {"https://play.google.com/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(MarketLink::webPageFor(c.link), c.page);
    }
}

TEST(MarketLink, TheDesktopOpenerShowsTheWebPageAndRefusesBrokenLinks) {
    TempFolder dir;
    const auto script = dir / "fake-opener";
    const auto out = dir / "args.txt";
    // The script writes to a ".part" file and renames it when done, so args.txt is complete from
    // the moment it exists.
    ASSERT_TRUE(Files::write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + out.string() + ".part'\nmv '" +
                                         out.string() + ".part' '" + out.string() + "'\n"));
    ::chmod(script.c_str(), 0755);
    engine::XdgUrlOpener opener(script.string());

    engine::LogCapture log;
    EXPECT_FALSE(opener.open("market://details?id=com.game;reboot"));
    EXPECT_TRUE(log.containsFragment("refusing to open the store link"));

    ASSERT_TRUE(opener.open("market://details?id=com.ironprecinct.game"));
    // A successful open does not mean that the script has finished, so the test waits for its
    // file, up to 500 pauses of 10 ms or about five seconds.
    for (int i = 0; i < 500 && !Files::fileExists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto args = Files::readText(out);
    ASSERT_TRUE(args.ok()) << "the opener did not run";
    // The line break at the end comes from the script's printf, not from the address.
    EXPECT_EQ(*args, "https://play.google.com/store/apps/details?id=com.ironprecinct.game\n");
}
