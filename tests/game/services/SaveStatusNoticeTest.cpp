/*
 * Checks the strip that tells the player about saves, fed from two sources: PendingSaves for
 * changes still unsaved and StoreNotices for one-time messages. An unsaved change stays up until
 * its retry succeeds, while messages are shown one after another for a limited time. The fixture
 * has to build the notice before asking for its instance.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/StoreNotices.h"
#include "engine/testing/TestWorld.h"
#include "game/services/SaveStatusNotice.h"

using engine::PendingSaves;
using engine::SaveProblem;
using engine::StoreNotices;
using engine::testing::TestWorld;
using game::SaveStatusNotice;

namespace {

struct SaveStatusNoticeTest : ::testing::Test {
    TestWorld tw;
    SaveStatusNotice* notice = nullptr;
    SaveStatusNoticeTest() {
        SaveStatusNotice::build();
        notice = SaveStatusNotice::instance();
    }
    bool stripShown() const { return notice->saveStatusPanel->activeSelf(); }
};

} // namespace

TEST_F(SaveStatusNoticeTest, AnUnsavedChangeStaysOnScreenUntilItIsSaved) {
    EXPECT_EQ(SaveStatusNotice::build(), notice->gameObject()) << "one per front end";
    tw.frames(1);
    EXPECT_FALSE(stripShown());
    bool diskBack = false;
    // The last argument is the retry, which reports success by returning true; it keeps failing
    // until diskBack is set.
    PendingSaves::failed("state file", SaveProblem::DiskFull, "no space", [&] { return diskBack; });
    tw.advance(20);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(notice->saveStatusText->text(), "Progress could not be saved: the disk is full");
    diskBack = true;
    tw.advance(31);
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(notice->shownText(), "");
}

TEST_F(SaveStatusNoticeTest, ARecoveryIsToldOnceForAFewSecondsEvenWhileTheGameIsPaused) {
    StoreNotices::add("first");
    StoreNotices::add("second");
    tw.setTimeScale(0);
    tw.frames(1);
    EXPECT_EQ(notice->shownText(), "first");
    // Each message lasts about ten seconds of real time, as the time scale is zero here.
    tw.advance(10.1);
    EXPECT_EQ(notice->shownText(), "second");
    tw.advance(10.1);
    EXPECT_FALSE(stripShown());
    tw.advance(10);
    EXPECT_FALSE(stripShown()) << "each is told once";
}

TEST_F(SaveStatusNoticeTest, QuittingWithAnUnsavedChangeSaysSo) {
    // This retry can never succeed, so the change is still unsaved at quit.
    PendingSaves::failed("preferences", SaveProblem::ReadOnly, "read-only", [] { return false; });
    tw.frames(1);
    tw.world().quit();
    EXPECT_EQ(notice->shownText(), "Progress could not be saved before closing: the save folder cannot be "
                                   "written; the latest changes are lost");
    // Ending the world first brings the teardown's own attempt into the log count.
    tw.end();
    EXPECT_EQ(tw.log().count("Closing with an unsaved change (preferences): read-only"), 1)
        << "said once, though the platform tries once more at teardown";
}
