// Saves that fail: a full disk or a folder that cannot be written, injected through the writers' fault
// seams and, where the machine lets a test mount one, on a real small tmpfs.
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StoreNotices.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using engine::Files;
using engine::PendingSaves;
using engine::PlayerPrefs;
using engine::SaveProblem;
using engine::StoreNotices;
using engine::testing::TestWorld;
using engine::testing::TestWorldOptions;
using platform_test::SmallDisk;
using platform_test::TempFolder;

namespace {

// For tests that need the save folder to exist before the world does, or to outlive it: files are
// planted there first, or a second world opens what an earlier one left.
TestWorldOptions onDiskFolder(const std::filesystem::path& folder) {
    TestWorldOptions options;
    options.persistentDir = folder;
    return options;
}

// Returns an empty list when the folder cannot be listed. Names keep the order of the listing; the
// test that takes the first as the oldest relies on that order being by name.
std::vector<std::string> keptNamesStartingWith(const std::filesystem::path& folder,
                                               const std::string& prefix) {
    std::vector<std::string> out;
    if (auto listed = Files::listFolder(folder))
        for (auto& n : *listed)
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

/// The value under `key` as a fresh opening of the store on disk reads it.
int readFromDisk(const std::filesystem::path& folder, const std::string& key) {
    // Closing first drops what is held in memory, so the value can come only from the file; -1
    // stands for a missing key. The reopened store stays open, so later reads in the calling test
    // come from disk as well.
    PlayerPrefs::close();
    PlayerPrefs::open(folder);
    return PlayerPrefs::getInt(key, -1);
}

} // namespace

TEST(PlatformFailedSaves, AnInjectedWriteFailureLeavesTheOldFileWithItsReason) {
    struct Case {
        int code;
        SaveProblem problem;
    };
    for (const Case c : {Case{ENOSPC, SaveProblem::DiskFull}, Case{EROFS, SaveProblem::ReadOnly},
                         Case{EIO, SaveProblem::Other}}) {
        SCOPED_TRACE(c.code);
        TestWorld tw;
        const auto file = tw.persistentDir() / "state";
        ASSERT_TRUE(Files::writeAtomic(file, std::string_view("old")));
        // The fault gets the path about to be written and returns an errno value, or 0 to let the
        // write go ahead.
        Files::setWriteFault([&](const std::filesystem::path& p) { return p == file ? c.code : 0; });
        auto status = Files::writeAtomic(file, std::string_view("new"));
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(PendingSaves::fromErrno(status.code), c.problem);
        // The write is atomic: a failure must leave the former content whole, neither cut short
        // nor mixed with the new.
        EXPECT_EQ(*Files::readText(file), "old");
        EXPECT_TRUE(Files::writeAtomic(tw.persistentDir() / "other", std::string_view("x")))
            << "the fault hits only the file it names";
    }
}

TEST(PlatformFailedSaves, APreferenceThatCouldNotBeWrittenIsReadBackAndLandsWithTheNextChange) {
    TestWorld tw;
    // Stands in for a full disk at every write of the store until it is taken away again.
    PlayerPrefs::setWriteFault([] { return ENOSPC; });
    PlayerPrefs::setInt("coins", 300);
    PlayerPrefs::deleteKey("gone");
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 300) << "the change in memory is the truth";
    EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the disk is full");
    EXPECT_TRUE(tw.log().containsFragment("PlayerPrefs: cannot write: No space left on device"));

    // Taking the fault away writes nothing by itself; the change below is what carries the waiting
    // one to disk.
    PlayerPrefs::setWriteFault(nullptr);
    PlayerPrefs::setString("name", "Officer"); // the next change writes the earlier one with it
    EXPECT_FALSE(PlayerPrefs::hasUnsavedChanges());
    EXPECT_FALSE(PendingSaves::any());
    EXPECT_EQ(PendingSaves::message(), "");
    EXPECT_EQ(readFromDisk(tw.persistentDir(), "coins"), 300);
    // The helper has just reopened the store, so this too is read from disk.
    EXPECT_EQ(PlayerPrefs::getString("name"), "Officer");
}

TEST(PlatformFailedSaves, TheSetsOfABatchAreOneSave) {
    TestWorld tw;
    int saves = 0;
    // Used here as a counter: it is asked once for each save, and returning 0 lets the save
    // succeed.
    PlayerPrefs::setWriteFault([&] {
        ++saves;
        return 0;
    });
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::setInt("item", 1);
        PlayerPrefs::setInt("price", 500);
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::setString("label", "bought");
        }
        // The inner batch has already closed at this point, so this shows that only the end of the
        // outermost one writes.
        EXPECT_EQ(saves, 0) << "nothing is written while the outer batch is open";
        EXPECT_EQ(PlayerPrefs::getInt("price"), 500) << "but everything reads back";
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(readFromDisk(tw.persistentDir(), "price"), 500);
    EXPECT_EQ(PlayerPrefs::getString("label"), "bought");
}

TEST(PlatformFailedSaves, AFailedSaveIsTriedAfterABackOffAtOnceWhenPausedAndOnceMoreAtClose) {
    TestWorld tw;
    int attempts = 0;
    bool diskBack = false;
    // The callback is the retry itself and returns whether the save has now succeeded. It reads
    // `diskBack` by reference, so the test can let the disk recover later.
    PendingSaves::failed("test store", SaveProblem::DiskFull, "disk full", [&] {
        ++attempts;
        return diskBack;
    });
    tw.advance(0.5);
    EXPECT_EQ(attempts, 0);
    tw.advance(1.0);
    EXPECT_EQ(attempts, 1) << "first retry after about a second";
    // The first retry comes about 1 s after the failure and the next one about 2 s after that. The
    // clock stands at 3 s here, where the second is only just falling due, and at 4 s after the
    // next advance, when it must have happened.
    tw.advance(1.5);
    EXPECT_EQ(attempts, 1) << "the back-off doubles";
    tw.advance(1.0);
    EXPECT_EQ(attempts, 2);
    tw.setTimeScale(0);
    // The next retry by the back-off would be seconds away, so a third attempt within this single
    // frame can come only from the pause.
    tw.frames(1);
    EXPECT_EQ(attempts, 3) << "pausing tries at once";
    tw.setTimeScale(1);
    diskBack = true;
    EXPECT_TRUE(PendingSaves::retryAll());
    EXPECT_EQ(PendingSaves::message(), "");
    EXPECT_TRUE(tw.log().contains("Progress saved again (test store)"));

    // This retry can never succeed, so the failure is still waiting when the world closes.
    PendingSaves::failed("test store", SaveProblem::ReadOnly, "read-only", [&] { return false; });
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the save folder cannot be written");
    // Ended by hand rather than by the destructor, so that the log written while closing can still
    // be read.
    tw.end();
    EXPECT_TRUE(tw.log().containsFragment("Closing with an unsaved change (test store): read-only"));
}

TEST(PlatformFailedSaves, AnEmptyPreferenceFileIsToldKeptAsideAndOnlyThreeDamagedStoresAreKept) {
    TempFolder persistent;
    for (const char* old : {"20200101-000000", "20200102-000000", "20200103-000000"})
        ASSERT_TRUE(Files::write(persistent / (std::string("prefs.sqlite3.corrupt-") + old),
                                 std::string_view("old")));
    // Three set-aside stores and the empty one are planted before the world is made, because
    // making it opens the store. Moving the empty file aside would make four, so the one from
    // 20200101 has to go.
    ASSERT_TRUE(Files::write(persistent / "prefs.sqlite3", std::string_view("")));
    TestWorld tw(onDiskFolder(persistent.path()));
    EXPECT_TRUE(tw.log().containsFragment("prefs.sqlite3 is empty; moved it to prefs.sqlite3.corrupt-"));
    EXPECT_EQ(
        StoreNotices::take(),
        std::vector<std::string>{"Saved progress was lost (its file was empty): the game starts afresh."});
    auto kept = keptNamesStartingWith(persistent.path(), "prefs.sqlite3.corrupt-");
    // Asserted before `front()` is used, which is undefined on an empty vector. The dates in the
    // names sort by age, so the first name left is the oldest.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front(), "prefs.sqlite3.corrupt-20200102-000000") << "the oldest went";
    PlayerPrefs::setInt("fresh", 1);
    EXPECT_EQ(readFromDisk(persistent.path(), "fresh"), 1);
    tw.end();
}

TEST(PlatformFailedSaves, OnARealFullDiskPreferencesStayInMemoryUntilSpaceComesBack) {
    SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    TestWorld tw(onDiskFolder(disk.path()));
    // Saved while there is still room, so the disk holds an older value, 1, that a lost update
    // would bring back.
    PlayerPrefs::setInt("coins", 1);
    disk.fill();
    // A quarter of the disk's 256 KiB: it cannot fit once the disk is full, yet fits again after
    // the space is freed.
    const std::string big(64 * 1024, 'g');
    PlayerPrefs::setString("garage", big);
    PlayerPrefs::setInt("coins", 2);
    EXPECT_EQ(PlayerPrefs::getString("garage"), big);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 2);
    ASSERT_TRUE(PendingSaves::any());
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the disk is full");

    disk.freeSpace();
    // Longer than the first back-off of about a second, so the retry comes by itself, with no
    // further change to the preferences.
    tw.advance(1.5); // the back-off's retry
    EXPECT_FALSE(PendingSaves::any());
    EXPECT_EQ(readFromDisk(disk.path(), "coins"), 2);
    EXPECT_EQ(PlayerPrefs::getString("garage"), big);
    tw.end();
}

TEST(PlatformFailedSaves, AStoreOnAReadOnlyDiskIsReadNotTakenForDamaged) {
    SmallDisk disk(1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    {
        TestWorld first(onDiskFolder(disk.path()));
        PlayerPrefs::setInt("coins", 1400);
        PlayerPrefs::save();
    }
    // The first world has ended with its scope, so its store is closed before the disk stops
    // taking writes.
    ASSERT_TRUE(disk.setReadOnly(true));
    TestWorld tw(onDiskFolder(disk.path()));
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 1400) << "the progress is read and played";
    // A store that cannot be written must not be mistaken for a broken one and moved aside, which
    // would cost the player the progress in it.
    EXPECT_TRUE(keptNamesStartingWith(disk.path(), "prefs.sqlite3.corrupt-").empty());
    EXPECT_TRUE(PlayerPrefs::isReadOnly());
    EXPECT_EQ(StoreNotices::take(),
              std::vector<std::string>{"The save folder cannot be written: progress will not be kept."});
    PlayerPrefs::setInt("coins", 1100);
    // The new value is served from memory while the file still holds 1400.
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 1100);
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the save folder cannot be written");

    ASSERT_TRUE(disk.setReadOnly(false));
    EXPECT_TRUE(PendingSaves::retryAll()) << "writable again: the change lands";
    EXPECT_EQ(readFromDisk(disk.path(), "coins"), 1100);
    tw.end();
}

TEST(PlatformFailedSaves, ADamagedStoreGoesBackToTheCopyKeptAtTheLastStart) {
    TempFolder persistent;
    {
        TestWorld tw(onDiskFolder(persistent.path()));
        PlayerPrefs::setInt("Tu", 1);
        // Where the restart falls decides the outcome: the first key is in the copy it keeps, the
        // one set afterwards is only in the live store.
        tw.restart(); // this start keeps a copy holding the flag
        PlayerPrefs::setInt("KiloMeters", 40);
    }
    // Written after the first world has closed, so its closing cannot replace the damaged content,
    // and before the second opens the store.
    ASSERT_TRUE(Files::write(persistent / "prefs.sqlite3", std::string_view("scribbled over by something")));
    TestWorld tw(onDiskFolder(persistent.path()));
    EXPECT_EQ(PlayerPrefs::getInt("Tu"), 1) << "the progress up to the last start is back";
    EXPECT_FALSE(PlayerPrefs::hasKey("KiloMeters")) << "what came after it is gone with the damaged store";
    EXPECT_TRUE(tw.log().containsFragment("went back to the copy kept when the game last started"));
    EXPECT_EQ(StoreNotices::take(),
              std::vector<std::string>{"Saved progress was damaged: it was restored from the "
                                       "copy kept when the game last started. The "
                                       "damaged file is kept."});
    EXPECT_EQ(keptNamesStartingWith(persistent.path(), "prefs.sqlite3.corrupt-").size(), 1u);
    PlayerPrefs::setInt("after", 2);
    // Shows that the restored store is an ordinary one that takes and keeps new changes.
    EXPECT_EQ(readFromDisk(persistent.path(), "after"), 2);
    tw.end();
}
