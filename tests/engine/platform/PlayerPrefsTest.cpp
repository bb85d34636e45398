/*
 * Checks the preference store, which lives in the file prefs.sqlite3 of the persistent folder.
 * PlayerPrefs is used through static functions, so a process works with one store at a time: a
 * TestWorld opens it for its own folder, and tests without a world call open and close themselves.
 * Lasting values are proven by reading them after a reopen, a restart or the killing of a separate
 * writer process. When the file is damaged or cannot be created, the game must still get a usable
 * store, and the log says what happened.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using engine::Bytes;
using engine::Files;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::testing::TestWorld;
using engine::testing::TestWorldOptions;
using platform_test::ChildProcess;
using platform_test::TempFolder;

namespace {

// A folder that cannot be listed counts as empty here, without a test failure.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    auto listed = Files::listFolder(folder);
    return listed ? *listed : std::vector<std::string>{};
}

/// The names in `folder` that start with `prefix`.
std::vector<std::string> entriesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the very start, which makes rfind a
    // prefix test.
    for (auto& n : entries(folder))
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

/// Options of a test world whose persistent folder is `folder`.
TestWorldOptions onFolder(const std::filesystem::path& folder) {
    // With a folder of its own choice a test can put a store in place before the world starts and
    // opens it.
    TestWorldOptions options;
    options.persistentDir = folder;
    return options;
}

} // namespace

TEST(PlatformPlayerPrefs, ValuesReadBackByTypeAndMissingOrOtherTypedKeysGiveTheDefault) {
    TestWorld tw;
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 0);
    EXPECT_EQ(PlayerPrefs::getInt("coins", 7), 7);
    EXPECT_EQ(PlayerPrefs::getFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(PlayerPrefs::getString("name", "Guest"), "Guest");
    EXPECT_FALSE(PlayerPrefs::hasKey("coins"));

    // The two ends of the int range show that values are neither narrowed nor clamped on the way
    // through the store.
    PlayerPrefs::setInt("coins", INT_MAX);
    PlayerPrefs::setInt("debt", INT_MIN);
    PlayerPrefs::setFloat("volume", -0.25f);
    // The quote and the semicolon would end an SQL text early if values were pasted into the
    // statement, so they have to come back unchanged.
    PlayerPrefs::setString("name", "Ann 'O; DROP TABLE prefs; --");
    PlayerPrefs::setString("empty", "");
    PlayerPrefs::setString("", "an empty key is a key");
    // The length of 10 is given explicitly because a string built from the bare literal would end
    // at the zero byte, after three characters.
    PlayerPrefs::setString("ünïcode ключ", std::string("nul\0inside", 10));

    EXPECT_EQ(PlayerPrefs::getInt("coins"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::getInt("debt"), INT_MIN);
    // -0.25 has an exact binary form, as do the other floats stored in these tests, so comparing
    // for equality is sound.
    EXPECT_EQ(PlayerPrefs::getFloat("volume"), -0.25f);
    EXPECT_EQ(PlayerPrefs::getString("name"), "Ann 'O; DROP TABLE prefs; --");
    EXPECT_EQ(PlayerPrefs::getString("empty", "default"), "")
        << "an empty text is a value, not a missing one";
    EXPECT_EQ(PlayerPrefs::getString(""), "an empty key is a key");
    EXPECT_EQ(PlayerPrefs::getString("ünïcode ключ"), std::string("nul\0inside", 10));

    // A key read with another type than it was set with answers the default.
    EXPECT_EQ(PlayerPrefs::getFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::getString("coins", "d"), "d");
    EXPECT_EQ(PlayerPrefs::getInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::getInt("name", -1), -1);
    EXPECT_TRUE(PlayerPrefs::hasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::hasKey("volume"));
    EXPECT_TRUE(PlayerPrefs::hasKey("empty"));
    // Asking for a missing key or for another type is normal use and must not be logged as an
    // error.
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST(PlatformPlayerPrefs, SettingAKeyWithAnotherTypeReplacesItAndDeletedKeysAreGone) {
    TestWorld tw;
    PlayerPrefs::setInt("level", 3);
    PlayerPrefs::setFloat("level", 2.5f);
    EXPECT_EQ(PlayerPrefs::getInt("level", -1), -1) << "the int is gone";
    EXPECT_EQ(PlayerPrefs::getFloat("level"), 2.5f);
    PlayerPrefs::setString("level", "three");
    EXPECT_EQ(PlayerPrefs::getFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::getString("level"), "three");
    PlayerPrefs::setInt("level", 4);
    EXPECT_EQ(PlayerPrefs::getString("level", "none"), "none");
    EXPECT_EQ(PlayerPrefs::getInt("level"), 4);

    PlayerPrefs::setInt("keep", 1);
    // "level" was set first, so the expected order is by name and not by time. Four sets with
    // three types have left a single entry for it.
    EXPECT_EQ(PlayerPrefs::keys(), (std::vector<std::string>{"keep", "level"}))
        << "one entry a key, in order";
    PlayerPrefs::deleteKey("level");
    EXPECT_FALSE(PlayerPrefs::hasKey("level"));
    EXPECT_EQ(PlayerPrefs::keys(), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(PlayerPrefs::getInt("level", 9), 9);
    EXPECT_TRUE(PlayerPrefs::hasKey("keep")) << "only the named key goes";
    // Deleting a key that does not exist has no effect; the error count at the end of the test
    // covers this call too.
    PlayerPrefs::deleteKey("never-set");

    PlayerPrefs::deleteAll();
    EXPECT_FALSE(PlayerPrefs::hasKey("keep"));
    EXPECT_TRUE(PlayerPrefs::keys().empty());
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
}

TEST(PlatformPlayerPrefs, StoreLivesInThePersistentFolderAndSurvivesCloseOpenAndRestart) {
    TestWorld tw;
    EXPECT_EQ(PlayerPrefs::filePath(), tw.persistentDir() / "prefs.sqlite3");
    PlayerPrefs::setInt("unlockedLevel", 12);
    PlayerPrefs::setFloat("sensitivity", 0.75f);
    PlayerPrefs::setString("frontend", "garage");

    // Reopening by hand shows that the values are in the file and not just in memory; the restart
    // below repeats this for a whole world.
    PlayerPrefs::close();
    EXPECT_FALSE(PlayerPrefs::isOpen());
    ASSERT_TRUE(PlayerPrefs::open(tw.persistentDir()));
    EXPECT_EQ(PlayerPrefs::getInt("unlockedLevel"), 12);

    PlayerPrefs::save();
    tw.restart();
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_EQ(PlayerPrefs::getInt("unlockedLevel"), 12);
    EXPECT_EQ(PlayerPrefs::getFloat("sensitivity"), 0.75f);
    EXPECT_EQ(PlayerPrefs::getString("frontend"), "garage");
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0);
    EXPECT_EQ(tw.log().countLevel(LogLevel::Warning), 0);
}

TEST(PlatformPlayerPrefs, EveryTestWorldStartsWithAnEmptyStore) {
    {
        // The inner scope ends the first world before the second begins, as both use the same
        // static store. With no folder given, the second must not see the first one's value.
        TestWorld first;
        PlayerPrefs::setInt("coins", 100);
    }
    TestWorld second;
    EXPECT_FALSE(PlayerPrefs::hasKey("coins"));
}

TEST(PlatformPlayerPrefs, DamagedStoreIsMovedAsideWithAnErrorLineAndAFreshStoreIsUsed) {
    // A real store with enough keys to span several pages, to be damaged below.
    Bytes realStore;
    {
        TempFolder scratch;
        ASSERT_TRUE(PlayerPrefs::open(scratch.path()));
        for (int i = 0; i < 300; ++i)
            PlayerPrefs::setString("key" + std::to_string(i), std::string(100, 'v'));
        // The store is closed before its file is copied, so that SQLite has finished with it and
        // the bytes form a complete database.
        PlayerPrefs::close();
        auto bytes = Files::readBytes(scratch / "prefs.sqlite3");
        ASSERT_TRUE(bytes.ok()) << bytes.error;
        realStore = *bytes;
        // 300 values of 100 characters make at least 30000 bytes, well above the 16384 required
        // here. The damage below needs pages beyond the first.
        ASSERT_GT(realStore.size(), 4u * 4096u);
    }
    struct Case {
        const char* what;
        Bytes contents;
    };
    const std::string text = "this is not a database, it is a note left by someone";
    Bytes pagesOverwritten = realStore;
    // The first 4096 bytes stay as they were, so the file still begins with a valid SQLite header
    // and the damage shows only when later content is looked at.
    for (std::size_t i = 4096; i < pagesOverwritten.size(); ++i)
        pagesOverwritten[i] = static_cast<std::uint8_t>(i * 37);
    // Half the file is missing while its header still describes the full database.
    Bytes truncated(realStore.begin(), realStore.begin() + static_cast<std::ptrdiff_t>(realStore.size() / 2));
    const Case cases[] = {
        {"text instead of a store", Bytes(text.begin(), text.end())},
        {"pages overwritten", pagesOverwritten},
        {"store cut short", truncated},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the world, so the folder is deleted only after the world that uses it is
        // gone.
        TempFolder persistent;
        ASSERT_TRUE(Files::write(persistent / "prefs.sqlite3", c.contents));

        TestWorld tw(onFolder(persistent.path()));
        ASSERT_TRUE(tw.running()) << "the game starts anyway";
        EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(tw.log().containsFragment("PlayerPrefs: preference store " +
                                              (persistent / "prefs.sqlite3").string() + " is unreadable ("));
        EXPECT_TRUE(tw.log().containsFragment("; moved it to prefs.sqlite3.corrupt-"));
        // The reason in brackets may come from elsewhere and contain line breaks, yet each log
        // entry has to stay on one line.
        for (const auto& line : tw.log().lines())
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;

        auto aside = entriesStartingWith(persistent.path(), "prefs.sqlite3.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        auto kept = Files::readBytes(persistent / aside[0]);
        ASSERT_TRUE(kept.ok());
        // Comparing all bytes shows that the attempt to open the store did not alter the damaged
        // file before it was moved.
        EXPECT_EQ(*kept, c.contents) << "the damaged store is kept as it was, for inspection";

        EXPECT_EQ(PlayerPrefs::filePath(), persistent / "prefs.sqlite3") << "the fresh store is on disk";
        EXPECT_FALSE(PlayerPrefs::hasKey("key1"));
        PlayerPrefs::setInt("afterRecovery", 5);
        // The restart has to find the replacement store on disk. The error count of zero below
        // also relies on the log starting afresh, since one error was logged before.
        tw.restart();
        EXPECT_EQ(PlayerPrefs::getInt("afterRecovery"), 5);
        EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0) << "the fresh store opens cleanly next time";
        tw.end();
    }
}

TEST(PlatformPlayerPrefs, StoreThatCannotBeOnDiskFallsBackToMemoryForTheRun) {
    TempFolder dir;
    // A regular file in the path makes creating the folder fail whatever the user's permissions
    // are, even for root.
    ASSERT_TRUE(Files::write(dir / "blocker", std::string_view("a file where the folder should be")));
    engine::LogCapture log;
    // The false result means "not on disk", not "unusable": the store is open all the same, and
    // its empty file path is how a caller can tell.
    EXPECT_FALSE(PlayerPrefs::open(dir / "blocker" / "prefs"));
    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_TRUE(PlayerPrefs::filePath().empty());
    EXPECT_TRUE(log.containsFragment("preferences are kept in memory for this run"));
    PlayerPrefs::setInt("coins", 3);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 3);
    EXPECT_EQ(PlayerPrefs::keys(), (std::vector<std::string>{"coins"}))
        << "the in-memory store lists its keys too";
    // No TestWorld is involved here, so the test itself has to close the static store before the
    // next one runs.
    PlayerPrefs::close();
}

TEST(PlatformPlayerPrefs, PreferencesSurviveTheWriterBeingKilledRightAfterTheSet) {
    TempFolder persistent;
    int reported = 0;
    {
        ChildProcess writer({platform_test::helperPath("platform_prefs_writer"), persistent.path().string()});
        // The writer keeps setting while it is killed, so the kill also lands in the middle of a set.
        while (reported < 25) {
            std::string line = writer.readLine();
            // An empty line means that the writer ended or stayed silent until the timeout.
            // Leaving the test here still kills it, through the destructor of ChildProcess.
            ASSERT_FALSE(line.empty()) << "the writer stopped reporting after round " << reported;
            reported = std::stoi(line);
        }
        // The writer must be gone before the world below opens the same store.
        writer.killNow();
    }

    TestWorld tw(onFolder(persistent.path()));
    EXPECT_EQ(tw.log().countLevel(LogLevel::Error), 0) << "the store is not damaged by the kill";
    EXPECT_TRUE(entriesStartingWith(persistent.path(), "prefs.sqlite3.corrupt-").empty());
    const int counter = PlayerPrefs::getInt("counter");
    // The counter may be ahead of the last line read, because the writer goes on setting and
    // reporting until the kill takes effect.
    EXPECT_GE(counter, reported) << "every round reported before the kill is in the store";
    // Each set stands alone: the kill may fall between the sets of one round, never inside one.
    const int last = std::stoi(PlayerPrefs::getString("last", "0"));
    const float half = PlayerPrefs::getFloat("half");
    EXPECT_TRUE(last == counter || last == counter - 1) << "counter " << counter << ", last " << last;
    // With a counter of 31, "last" may be 31 or 30 and "half" 15.5 or 15. Anything older would
    // mean that an earlier, completed set was lost. Halves of such small integers are exact in a
    // float.
    EXPECT_TRUE(half == counter / 2.0f || half == (counter - 1) / 2.0f)
        << "counter " << counter << ", half " << half;
}
