// The garage's state file when saving fails or the file on disk is damaged: what the player keeps and
// what they are told.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/StoreNotices.h"
#include "tests/game/data/GarageDataFixture.h"

using namespace garage_test;
using engine::PendingSaves;
using engine::StoreNotices;

namespace {

// Matches on the prefix because the text after "damaged-" differs from file to file. Folder
// entries with other names, the state file and its earlier copies among them, add nothing.
std::size_t countDamaged(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        n += entry.path().filename().string().starts_with("GameStateData.plist.damaged-") ? 1 : 0;
    }
    return n;
}

// The fixture finishes a whole load before it installs the write fault, so the load's own first
// write of the state file is not counted and stateWrites starts at 0 for the test body.
struct GarageSaves : ::testing::Test {
    GarageWorld g;
    int stateWrites = 0;
    int failWith = 0; // the system error the state file's writes fail with; 0 lets them through
    GarageSaves() {
        EXPECT_TRUE(g.load());
        engine::Files::setWriteFault([this](const std::filesystem::path& p) {
            // The fault is asked about other paths too. Answering 0 for them keeps the earlier
            // copies writable and out of the count.
            if (p != g.statePath()) {
                return 0;
            }
            // Counted before the result is given, so a refused attempt counts as well; the retry
            // check on a full disk depends on that.
            ++stateWrites;
            return failWith;
        });
    }
    std::shared_ptr<kits::plist::Table> onDisk() { return readPlistFile(g.statePath()); }
    // A purchase as the garage panels make it: the item, then its price, as one save.
    void buyCar(const std::string& key, int price) {
        // Must be declared before both changes and live until the function returns: it joins the
        // item and the price into a single write of the state file.
        game::GameStateController::OneSave oneSave(&g.state());
        g.manager->carFactory->getCarModelControllerForKey(key)->buyThisCar();
        g.state().addToCoins(-price);
    }
};

} // namespace

TEST_F(GarageSaves, APurchaseIsOneSaveOfTheItemWithItsPrice) {
    buyCar("vehicle_1", 400);
    EXPECT_EQ(stateWrites, 1);
    auto saved = onDisk();
    // The shipped state holds 1000 coins, and 1000 - 400 = 600.
    EXPECT_EQ(saved->getInteger("money"), 600);
    EXPECT_TRUE(saved->getTable("isBought")->contains("vehicle_1"));
}

TEST_F(GarageSaves, OnAFullDiskThePurchaseStaysTheTruthIsShownAsUnsavedAndLandsWhenSpaceComesBack) {
    failWith = ENOSPC;
    buyCar("vehicle_1", 400);
    EXPECT_EQ(g.state().getCurrentCoins(), 600) << "the screen and the game go on with the purchase";
    EXPECT_TRUE(g.state().isItemBought("vehicle_1"));
    EXPECT_EQ(onDisk()->getInteger("money"), 1000) << "the disk still holds the old state";
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the disk is full");

    // The disk is still full here. The purchase made the first attempt, so a second one can come
    // only from the retry, as the test changes nothing else.
    g.tw.advance(3.5);
    EXPECT_GE(stateWrites, 2) << "tried again after a back-off";
    EXPECT_TRUE(PendingSaves::any());

    failWith = 0;
    // No new change is made after the fault is lifted, so the waiting save has to reach the disk
    // by its own retry.
    g.tw.advance(8);
    EXPECT_FALSE(PendingSaves::any());
    EXPECT_EQ(onDisk()->getInteger("money"), 600);
    g.restart();
    ASSERT_TRUE(g.load());
    EXPECT_EQ(g.state().getCurrentCoins(), 600);
    EXPECT_TRUE(g.manager->carFactory->getIfCarIsBought("vehicle_1")) << "nothing shown as done was lost";
}

TEST_F(GarageSaves, TheNextChangeCarriesAnEarlierFailedOneToDisk) {
    failWith = EROFS;
    g.state().unlockThisLevel("1-1");
    EXPECT_EQ(PendingSaves::message(), "Progress could not be saved: the save folder cannot be written");
    failWith = 0;
    // No time passes between the failure and this change, so it is this save and not a timed retry
    // that clears the pending one. The unlock made earlier reaches the disk along with the nitro.
    g.state().addToNitro(5);
    EXPECT_FALSE(PendingSaves::any());
    EXPECT_EQ(onDisk()->getTable("unlockedLevels")->getText("1-1"), "true");
}

TEST_F(GarageSaves, BothCopiesDamagedAreToldOnceAndAtMostFiveDamagedFilesAreKept) {
    g.state().addToCoins(1);
    // Seven rounds each damage the file anew, two more than the five damaged files that may
    // remain.
    for (int start = 0; start < 7; ++start) {
        writeFile(g.statePath(), "damaged " + std::to_string(start));
        writeFile(g.statePath().string() + ".previous", "damaged too");
        g.restart();
        ASSERT_TRUE(g.load());
        // The state was 1001 before the damage, so 1000 shows that neither saved copy was used.
        EXPECT_EQ(g.state().getCurrentCoins(), 1000) << "the shipped copy";
        EXPECT_EQ(StoreNotices::take(),
                  std::vector<std::string>{"Saved garage progress was damaged and could not be restored: the "
                                           "garage starts afresh. The damaged file is kept."});
        g.tw.frames(2);
        EXPECT_TRUE(StoreNotices::take().empty()) << "told once";
    }
    EXPECT_EQ(countDamaged(g.tw.persistentDir()), 5u);
}

TEST_F(GarageSaves, AStateFileLargerThanAnyGameWritesIsRefusedAndThePreviousCopyUsed) {
    g.state().addToCoins(250); // the previous copy holds 1000, the file 1250
    auto table = onDisk();
    auto junk = kits::plist::Table::create();
    const std::string filler(1000, 'j');
    // 5000 entries of 1000 characters make 5,000,000 characters before any keys or markup. The
    // result is still a well-formed property list, so the refusal comes from its size.
    for (int i = 0; i < 5000; ++i) {
        junk->set("1-" + std::to_string(i), filler);
    }
    table->set("unlockedLevels", junk);
    writeFile(g.statePath(), plistText(*table));
    g.restart();
    ASSERT_TRUE(g.load());
    EXPECT_TRUE(g.tw.log().containsFragment("more than the game ever writes"));
    EXPECT_EQ(g.state().getCurrentCoins(), 1000);
    EXPECT_EQ(StoreNotices::take(),
              std::vector<std::string>{"Saved garage progress was damaged: it was restored from an earlier "
                                       "copy. The damaged file is kept."});
    EXPECT_LT(std::filesystem::file_size(g.statePath()), game::GlobalDataHandler::kMaxFileBytes);
}

TEST_F(GarageSaves, ThreeEarlierCopiesAreKeptAndAnOlderOneServesWhenTheNewerAreDamaged) {
    for (int coins : {10, 20, 30, 40}) {
        g.state().addToCoins(coins); // 1010, 1030, 1060, 1100 on disk in turn
    }
    const std::string previous = g.statePath().string() + ".previous";
    // With 1100 in the file, the three copies run from newest to oldest: 1060, 1030, 1010. The
    // shipped 1000 has dropped off the end.
    EXPECT_EQ(readPlistFile(previous)->getInteger("money"), 1060);
    EXPECT_EQ(readPlistFile(previous + ".2")->getInteger("money"), 1030);
    EXPECT_EQ(readPlistFile(previous + ".3")->getInteger("money"), 1010);
    EXPECT_FALSE(std::filesystem::exists(previous + ".4"));

    // A failed save keeps the file in place as usual; its retries push no good copy out.
    failWith = ENOSPC;
    // Four saves fail, yet the copies move along just once: 1100, 1060, 1030. Had every attempt
    // moved them, all three would hold 1100.
    for (int i = 0; i < 4; ++i) {
        g.state().addToCoins(1);
    }
    EXPECT_EQ(readPlistFile(previous)->getInteger("money"), 1100);
    EXPECT_EQ(readPlistFile(previous + ".3")->getInteger("money"), 1030);
    failWith = 0;

    writeFile(g.statePath(), "damaged");
    writeFile(previous, "damaged");
    g.restart();
    ASSERT_TRUE(g.load());
    // The file and the newest copy are both damaged, so the next one, ".previous.2" with 1060, is
    // the first that can be used.
    EXPECT_EQ(g.state().getCurrentCoins(), 1060);
    EXPECT_TRUE(g.tw.log().containsFragment("Game state restored from an older copy"));
}
