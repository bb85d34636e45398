/*
 * Checks the process-wide application settings: folders, identifier, the quit flag and the opening
 * of URLs. Application is reached through static calls whose state the tests share, so the fixture
 * resets it before and after each one and puts in a recording opener; URLs then end up in a list
 * instead of a browser. The last two tests swap in the desktop opener with a program name of their
 * own.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/XdgUrlOpener.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

using engine::Application;
using engine::Files;
using engine::LogCapture;
using engine::RecordingUrlOpener;
using platform_test::TempFolder;

namespace {

/// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // The old value is copied into a string, because the pointer from getenv may become invalid
    // once the variable is changed. A null value removes the variable, which is a different case
    // from setting it to empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class PlatformApplication : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        Application::setUrlOpener(opener);
    }
    void TearDown() override { Application::reset(); }
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
};

} // namespace

TEST_F(PlatformApplication, ConfiguredFoldersAndIdentifierWinAndResetRestoresTheDefaults) {
    TempFolder dir;
    EXPECT_EQ(Application::identifier(), "com.ironprecinct.game");
    const auto defaultData = Application::dataPath();

    Application::configure({dir / "assets", dir / "user" / "data", "com.example.test"});
    EXPECT_EQ(Application::dataPath(), dir / "assets");
    EXPECT_EQ(Application::identifier(), "com.example.test");
    // This call makes the folder, so it has to come before the check that follows.
    EXPECT_EQ(Application::persistentDataPath(), dir / "user" / "data");
    EXPECT_TRUE(Files::folderExists(dir / "user" / "data")) << "the persistent folder is made when asked for";

    Application::configure({.dataPath = {}, .persistentDataPath = dir / "p", .identifier = {}});
    // configure() replaces the settings as a whole: the identifier left empty goes back to the
    // default and not to the com.example.test of the call before.
    EXPECT_EQ(Application::dataPath(), defaultData) << "an empty field keeps its default";
    EXPECT_EQ(Application::identifier(), "com.ironprecinct.game");

    Application::reset();
    EXPECT_EQ(Application::identifier(), "com.ironprecinct.game");
    EXPECT_EQ(Application::dataPath(), defaultData);
}

TEST_F(PlatformApplication, DefaultPersistentFolderFollowsTheUsersDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An XDG_DATA_HOME that is empty or relative counts as unset, and the folder under HOME is
    // used.
    const Case cases[] = {
        {"/data/home", "/home/ann", "/data/home/iron-precinct"},
        {nullptr, "/home/ann", "/home/ann/.local/share/iron-precinct"},
        {"", "/home/ann", "/home/ann/.local/share/iron-precinct"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/iron-precinct"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Application::defaultPersistentDataPath(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(PlatformApplication, QuitRaisesAFlagForTheFrameLoopUntilReset) {
    EXPECT_FALSE(Application::isQuitRequested());
    Application::quit();
    EXPECT_TRUE(Application::isQuitRequested());
    Application::configure({});
    EXPECT_TRUE(Application::isQuitRequested()) << "configuring does not cancel a quit";
    Application::reset();
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(PlatformApplication, OpenUrlHandsUrlsToTheBackendAndRefusesTextThatIsNotAUrl) {
    LogCapture log;
    EXPECT_TRUE(Application::openURL("https://store.example.com/app?id=com.ironprecinct.game&ref=menu"));
    EXPECT_TRUE(Application::openURL("mailto:support@example.com"));
    EXPECT_TRUE(Application::openURL("market://details?id=com.ironprecinct.game"));

    // A URL needs a scheme that starts with a letter, a colon and something after it, with no
    // spaces or line breaks. Each of the nine texts breaks at least one of these and logs one
    // warning, hence the 9 below.
    for (const char* bad : {"", "--help", "-x https://example.com", "no-scheme-here", "://missing",
                            "1http://x", "https://example.com/a b", "https://example.com/\nrm", "https:"}) {
        EXPECT_FALSE(Application::openURL(bad)) << bad;
    }
    EXPECT_EQ(opener->urls(),
              (std::vector<std::string>{"https://store.example.com/app?id=com.ironprecinct.game&ref=menu",
                                        "mailto:support@example.com",
                                        "market://details?id=com.ironprecinct.game"}));
    EXPECT_EQ(log.countLevel(engine::LogLevel::Warning), 9);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "Application: refusing to open \"--help\": not a URL"));
}

TEST_F(PlatformApplication, DesktopOpenerPassesTheUrlAsOneArgumentWithoutAShell) {
    TempFolder dir;
    const auto script = dir / "fake-opener";
    const auto out = dir / "args.txt";
    // The script writes the number of arguments and the first one to a .part file and renames it
    // at the end, so the loop that waits for args.txt cannot read it half written.
    ASSERT_TRUE(Files::write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                         ".part'\nmv '" + out.string() + ".part' '" + out.string() + "'\n"));
    ::chmod(script.c_str(), 0755);
    // A shell would run these parts and create the two files. ${IFS} would expand to white space
    // there, and is used because openURL refuses text with a real space.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() +
                            ")&x=`id`;touch${IFS}" + (dir / "pwned2").string();

    Application::setUrlOpener(std::make_shared<engine::XdgUrlOpener>(script.string()));
    ASSERT_TRUE(Application::openURL(url));

    // The opener may still be running when openURL returns, so the test polls for up to 500 · 10
    // ms = 5 s.
    for (int i = 0; i < 500 && !Files::fileExists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto args = Files::readText(out);
    ASSERT_TRUE(args.ok()) << "the opener did not run";
    EXPECT_EQ(*args, "1\n" + url + "\n");
    EXPECT_FALSE(Files::fileExists(dir / "pwned"));
    EXPECT_FALSE(Files::fileExists(dir / "pwned2"));
}

TEST_F(PlatformApplication, MissingDesktopOpenerIsAWarningNotACrash) {
    LogCapture log;
    Application::setUrlOpener(std::make_shared<engine::XdgUrlOpener>("ip-no-such-opener-program"));
    EXPECT_FALSE(Application::openURL("https://example.com/"));
    EXPECT_TRUE(log.containsFragment("cannot start ip-no-such-opener-program"));
}
