/*
 * Takes one test world through start, restart, quit and end, and checks at each stage what
 * Application, PlayerPrefs and the URL recorder answer. The inner block bounds the world's
 * lifetime, so the folder paths copied out of it can be checked on disk once its destructor has
 * run.
 */
#include "engine/testing/TestWorld.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlatformFrameSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>

using engine::Application;
using engine::PlayerPrefs;
using engine::testing::TestWorld;
using engine::testing::TestWorldOptions;

TEST(PlatformTestWorld, TheApplicationAnswersTheWorldsFoldersAndRecordsOpenedUrls) {
    std::filesystem::path data, persistent;
    {
        TestWorldOptions options;
        options.identifier = "com.example.garage";
        TestWorld tw(options);
        data = tw.dataDir();
        persistent = tw.persistentDir();
        EXPECT_EQ(Application::dataPath(), data);
        EXPECT_EQ(Application::persistentDataPath(), persistent);
        EXPECT_EQ(Application::identifier(), "com.example.garage");
        EXPECT_NE(tw.world().system<engine::PlatformFrameSystem>(), nullptr);

        EXPECT_TRUE(Application::openURL("https://example.com/more-games"));
        EXPECT_EQ(tw.urlOpener().urls(), std::vector<std::string>{"https://example.com/more-games"});

        // The persistent path must stay the same across the restart while the recorded URLs start
        // empty again.
        tw.restart();
        EXPECT_TRUE(tw.urlOpener().urls().empty()) << "a restarted game has opened nothing yet";
        EXPECT_EQ(Application::persistentDataPath(), persistent);
        EXPECT_NE(tw.world().system<engine::PlatformFrameSystem>(), nullptr) << "every world gets the system";

        // The quit is requested before end(), so the last check in this block tells a cleared flag
        // from one that was never set.
        Application::quit();
        tw.end();
        EXPECT_FALSE(PlayerPrefs::isOpen());
        EXPECT_NE(Application::dataPath(), data);
        EXPECT_EQ(Application::identifier(), Application::kDefaultIdentifier);
        EXPECT_FALSE(Application::isQuitRequested()) << "a quit does not leak into the next world";
    }
    EXPECT_FALSE(std::filesystem::exists(data)) << "temporary folders go with the test world";
    EXPECT_FALSE(std::filesystem::exists(persistent));
}
