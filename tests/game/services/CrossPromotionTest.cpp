/*
 * Follows the cross-promotion pictures from the downloaded archive to the button on screen, with
 * tests for the refresh schedule and the small relay and link components beside it. Promo holds
 * the world and the helpers: initializer() starts the component that fetches and unpacks an
 * archive into the download folder, and plugin() starts the one that lists that folder, picks a
 * picture and draws it. A test either fills the folder by hand with unpacked() or serves an
 * archive from a loopback HTTP server and pumps frames until the download settles. The initializer
 * has to exist first, as a plugin without one logs an error and keeps its button hidden.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RawImage.h"
#include "game/services/CPPlugin.h"
#include "game/services/CPPluginInitializer.h"
#include "game/services/CrossPromotionEnableDisable.h"
#include "game/services/HrefManager.h"
#include "game/services/HrefText.h"
#include "game/services/UpdateManager.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ZipFixture.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::testing::TestWorld;
using game::CPPlugin;
using game::CPPluginInitializer;
using game::UpdateManager;
using test_support::LoopbackHttpServer;
using test_support::ZipEntry;

namespace {

constexpr const char* kArchivePath = "/com.ironprecinct.game.zip"; // the test world's package identifier

// A world with the promotion's pieces, built the way a scene builds them: settings first, then awake.
struct Promo {
    // Declared first, so the world exists before the other members and is destroyed after them.
    TestWorld tw;
    // Day of the month first, then the month: 15 June. With no "weeklyUpdate" stored, a check on
    // this date only starts the bookkeeping, so a refresh happens only where a test sets one up.
    UpdateManager::LocalDate today{15, 6};

    fs::path folder() const { return tw.persistentDir() / "CP Plugin"; }
    fs::path archive() const { return folder() / "com.ironprecinct.game.zip"; }

    CPPluginInitializer* initializer(const std::string& host,
                                     std::function<void(CPPluginInitializer&)> set = {}) {
        auto* o = GameObject::create("CPPluginInitializer");
        o->setActive(false);
        auto* updates = o->addComponent<UpdateManager>();
        // Reads the member at each call, so a test may change today at any time. The lambda keeps
        // this pointer, so the Promo has to stay where it is while the component lives.
        updates->today = [this] { return today; };
        auto* init = o->addComponent<CPPluginInitializer>();
        init->contentHost = host;
        // The tests' waits of 4.5 and 5.1 s are chosen around this delay.
        init->timeToRecheckInSecondsIfDownloadFails = 5;
        // Runs after the defaults above, so a test can override them, and before activation, so
        // awake sees the result. Calling an empty std::function would throw, hence the check.
        if (set) set(*init);
        o->setActive(true);
        return init;
    }

    CPPlugin* plugin() {
        auto* o = GameObject::create("CPPlugin");
        o->setActive(false);
        auto* button = GameObject::create("OpenURL");
        button->transform()->setParent(o->transform(), false);
        auto* image = button->addComponent<engine::ui::RawImage>();
        auto* p = o->addComponent<CPPlugin>();
        // Set while the object is still inactive, because the plugin works with its image as soon
        // as it wakes.
        p->adImage = image;
        o->setActive(true);
        return p;
    }

    // Runs short frames until `done` holds, giving the loopback server real time to answer.
    bool pumpUntil(const std::function<bool()>& done, double realSeconds = 10) {
        // The limit is in real time because the server answers in real time. World time moves only
        // 1 ms per frame, so pumping hardly uses up a retry delay.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the deadline and before any frame, so one that already
        // holds returns true without moving the world.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            tw.frames(1, 0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Files directly in the download folder.
    std::set<std::string> filesInFolder() const {
        std::set<std::string> out;
        // Iterating over a folder that does not exist would throw; before the first download the
        // answer is simply an empty set.
        if (!fs::exists(folder())) return out;
        for (const auto& e : fs::directory_iterator(folder()))
            out.insert(e.path().filename().string());
        return out;
    }

    std::string png(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        // The scratch file lies beside the download folder, not in it, so it never shows up in
        // filesInFolder(). The same goes for fixture.zip below.
        return test_support::pngBytes(tw.persistentDir() / "scratch.png", 32, 18, r, g, b);
    }
    std::string zip(const std::vector<ZipEntry>& entries) const {
        return test_support::writeZip(tw.persistentDir() / "fixture.zip", entries);
    }
    // Puts pictures (and an archive) in the folder as if a download had unpacked them.
    void unpacked(const std::vector<std::pair<std::string, std::string>>& files) const {
        fs::create_directories(folder());
        // Plain text and not a real zip: the pictures written below are the ones a test sees, and
        // nothing could be unpacked from this file.
        test_support::writeFile(archive(), "archive");
        for (const auto& [name, bytes] : files)
            test_support::writeFile(folder() / name, bytes);
    }
};

// Tells pictures apart by the red value of one pixel. 0 also means "no image or no texture", so
// the fixtures give each picture a red value above 0.
std::uint8_t redOf(const CPPlugin& p) {
    auto* image = p.adImage.get();
    return image && image->texture() ? image->texture()->pixel(0, 0)[0] : 0;
}

} // namespace

// --- the weekly refresh

TEST(UpdateManagerTest, RefreshesOnceSevenDaysOfTheMonthHavePassed) {
    struct Case {
        const char* what;
        std::optional<int> stored; // "weeklyUpdate"; none: the first check ever
        int counter;
        // Day, then month: {10, 3} is 10 March.
        UpdateManager::LocalDate today;
        bool refresh;
        int weekly;
        int counterAfter;
    };
    // A refresh is due when today's day minus the stored day is at least 7: from 3 to 10 it is,
    // from 3 to 9 it is not, and 5 - 20 is negative. If the stored day is the last of a month as
    // long as today's, it first becomes 0: 31 in May gives 7 - 0 = 7 on the 7th, but 6 on the 6th.
    // A stored 30 in August stays, since August has 31 days.
    const std::vector<Case> cases = {
        {"first check starts the bookkeeping", std::nullopt, 0, {12, 3}, false, 12, 0},
        {"day 3 to the 10th refreshes", 3, 2, {10, 3}, true, 10, 3},
        {"day 3 to the 9th does not", 3, 2, {9, 3}, false, 3, 2},
        {"the same day does not", 10, 2, {10, 3}, false, 10, 2},
        {"an earlier day after a month change does not", 20, 2, {5, 4}, false, 20, 2},
        {"the counter goes round after 6", 1, 6, {20, 3}, true, 20, 0},
        {"31 in a 31-day month resets, the 7th refreshes", 31, 0, {7, 5}, true, 7, 1},
        {"31 in a 31-day month resets, the 6th waits", 31, 0, {6, 5}, false, 0, 0},
        {"30 in a 30-day month resets", 30, 0, {8, 9}, true, 8, 1},
        {"30 in a 31-day month is kept", 30, 0, {8, 8}, false, 30, 0},
        {"28 in February resets", 28, 0, {9, 2}, true, 9, 1},
        {"29 in February resets", 29, 0, {3, 2}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        // Without a stored day both keys are left unset, which is the state of a first start.
        if (c.stored) {
            PlayerPrefs::setInt("weeklyUpdate", *c.stored);
            PlayerPrefs::setInt("DailyCounter", c.counter);
        }
        auto* updates = GameObject::create("updates")->addComponent<UpdateManager>();
        updates->today = [&] { return c.today; };
        int raised = 0;
        auto listening = updates->redownload.subscribe([&] { ++raised; });
        updates->CheckForDayUpdate();
        EXPECT_EQ(raised, c.refresh ? 1 : 0);
        // The default of -1 separates "never written" from a stored 0, which is a real value after
        // a month reset.
        EXPECT_EQ(PlayerPrefs::getInt("weeklyUpdate", -1), c.weekly);
        EXPECT_EQ(PlayerPrefs::getInt("DailyCounter", -1), c.counterAfter);
    }
}

// --- pictures and the button

TEST(CPPluginTest, InSequenceTheIndexAfterTheLastGoesBackToTheFirst) {
    Promo p;
    p.unpacked({{"com.a.one.png", p.png(10, 0, 0)},
                {"com.b.two.png", p.png(20, 0, 0)},
                {"com.c.three.jpg", p.png(30, 0, 0)}});
    // Index 2 is the last of three pictures, so the next one would be 3 and has to wrap to 0.
    PlayerPrefs::setInt("adImageLoadSequence", 2);
    p.initializer("", [](CPPluginInitializer& i) { i.loadInSequence = true; });
    CPPlugin* plugin = p.plugin();

    EXPECT_EQ(plugin->chosenIndex(), 0);
    EXPECT_EQ(PlayerPrefs::getInt("adImageLoadSequence", -1), 0);
    EXPECT_EQ(plugin->listedFiles().front(), "com.a.one.png");
    EXPECT_EQ(redOf(*plugin), 10); // the first picture is the one on show
    EXPECT_TRUE(p.tw.log().contains("****** CP Plugin: Files Loaded And Ready: True"));
    EXPECT_FALSE(plugin->adButton->activeSelf()); // ready, and still hidden until shown
    plugin->ShowAdButton();
    EXPECT_TRUE(plugin->adButton->activeSelf());
}

// Only ".png" and ".jpg" exactly, named after a real package identifier: a name a shell or the store link
// could read as something else is skipped with a line in the log.
TEST(CPPluginTest, ListsOnlyPicturesNamedAfterAPackageIdentifier) {
    Promo p;
    const std::string picture = p.png(50, 0, 0);
    p.unpacked({{"com.good.game.png", picture},
                {"com.caps.game.JPG", picture},
                {"com.caps.game.Png", picture},
                {"com.notes.txt", picture},
                {"com.evil;reboot.png", picture},
                {"com.evil$(id).jpg", picture},
                {"com.evil&x=1.png", picture},
                {"nodot.png", picture},
                {".png", picture}});
    p.initializer("");
    CPPlugin* plugin = p.plugin();

    EXPECT_EQ(plugin->listedFiles(), (std::vector<std::string>{"com.good.game.png"}));
    for (const char* skipped : {"com.evil;reboot.png", "com.evil$(id).jpg", "com.evil&x=1.png", "nodot.png"})
        EXPECT_TRUE(p.tw.log().containsFragment(std::string("CP Plugin: Skipped File: ") + skipped))
            << skipped;
    EXPECT_FALSE(p.tw.log().containsFragment("com.caps.game")); // not a picture at all: no line
    plugin->OpenURL();
    // The identifier in the store link is the file name without its extension, which is why the
    // names have to be checked before they are listed.
    EXPECT_EQ(p.tw.urlOpener().urls(), (std::vector<std::string>{"market://details?id=com.good.game"}));
}

TEST(CPPluginTest, EveryHideListsAgainAndStillPicksAValidPicture) {
    Promo p;
    p.unpacked({{"com.a.one.png", p.png(10, 0, 0)}, {"com.b.two.png", p.png(20, 0, 0)}});
    p.initializer("", [](CPPluginInitializer& i) { i.everyHideNewImage = true; });
    CPPlugin* plugin = p.plugin();
    plugin->ShowAdButton();
    for (int hide = 1; hide <= 6; ++hide) {
        plugin->HideAdButton();
        EXPECT_FALSE(plugin->adButton->activeSelf());
        // The list starts with 2 entries and grows by 2 at each hide: 4 after the first and 14
        // after the sixth.
        ASSERT_EQ(plugin->listedFiles().size(), 2u * (hide + 1));
        EXPECT_EQ(plugin->listedFiles()[2], "com.a.one.png"); // appended, not cleared
        // The pick is not fixed, so only its range is checked. These ASSERTs also guard the
        // indexing in the next check.
        ASSERT_GE(plugin->chosenIndex(), 0);
        ASSERT_LT(plugin->chosenIndex(), static_cast<int>(plugin->listedFiles().size()));
        // The expected colour comes from the chosen name, so the check holds for any pick and
        // fails if the picture and the index drift apart.
        EXPECT_EQ(redOf(*plugin), plugin->listedFiles()[plugin->chosenIndex()] == "com.a.one.png" ? 10 : 20);
        plugin->ShowAdButton();
        EXPECT_TRUE(plugin->adButton->activeSelf());
    }
}

TEST(CPPluginTest, WithoutAUsablePictureTheButtonStaysHiddenOrEmpty) {
    {
        SCOPED_TRACE("no pictures");
        // Each block has its own Promo, so its world is gone before the next block builds another.
        Promo p;
        // An empty list still creates the folder and the archive, so this is a finished download
        // that held no pictures.
        p.unpacked({});
        p.initializer("");
        CPPlugin* plugin = p.plugin();
        plugin->ShowAdButton();
        EXPECT_FALSE(plugin->ready());
        EXPECT_FALSE(plugin->adButton->activeSelf());
    }
    {
        SCOPED_TRACE("a picture that does not decode: empty, but the button is ready");
        Promo p;
        p.unpacked({{"com.broken.game.png", "not a picture"}});
        p.initializer("");
        CPPlugin* plugin = p.plugin();
        EXPECT_TRUE(plugin->ready());
        EXPECT_EQ(plugin->adImage->texture(), nullptr);
    }
    {
        SCOPED_TRACE("no content host and nothing downloaded before: off, and no error");
        Promo p;
        p.initializer("");
        CPPlugin* plugin = p.plugin();
        plugin->ShowAdButton();
        EXPECT_FALSE(plugin->adButton->activeSelf());
        EXPECT_EQ(p.tw.log().countLevel(engine::LogLevel::Error), 0);
    }
    {
        SCOPED_TRACE("no initializer");
        Promo p;
        CPPlugin* plugin = p.plugin();
        EXPECT_TRUE(p.tw.log().contains(engine::LogLevel::Error, "CP Plugin Not Initialized"));
        plugin->ShowAdButton();
        EXPECT_FALSE(plugin->adButton->activeSelf());
    }
}

TEST(CrossPromotionRelayTest, RaisesItsEnablingAndDisabling) {
    TestWorld tw;
    auto* o = GameObject::create("relay");
    auto* relay = o->addComponent<game::CrossPromotionEnableDisable>();
    std::vector<std::string> seen;
    auto on = relay->onEnableEvent.subscribe([&] { seen.push_back("on"); });
    auto off = relay->onDisableEvent.subscribe([&] { seen.push_back("off"); });
    // The object was already active when the handlers were added, so its first enabling is not
    // recorded and the list begins with "off".
    o->setActive(false);
    o->setActive(true);
    // Disables the component alone while its object stays active; this has to raise the event just
    // as switching off the object does.
    relay->setEnabled(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "on", "off"}));
}

TEST(HrefManagerTest, AClickedLinkOpensTheFirstAddressOfItsName) {
    TestWorld tw;
    auto* o = GameObject::create("terms");
    auto* text = o->addComponent<game::HrefText>();
    auto* links = o->addComponent<game::HrefManager>();
    // "privacy" appears twice with different addresses, to show that the first match wins and only
    // one address is opened.
    links->hyperLinkDetails = {{"privacy", "https://example.com/privacy"},
                               {"privacy", "https://example.com/second"},
                               {"terms", "https://example.com/terms"}};
    engine::ui::PointerEventData click;
    // "unknown" has no entry: the click is logged like the others, but no address is opened for
    // it.
    for (const char* name : {"privacy", "unknown", "terms"}) {
        text->href = name;
        text->onPointerClick(click);
        EXPECT_TRUE(tw.log().contains(std::string("Click on the ") + name));
    }
    links->setEnabled(false); // no longer listening
    text->href = "privacy";
    text->onPointerClick(click);
    EXPECT_EQ(tw.urlOpener().urls(),
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/terms"}));
}

// --- downloading from the content host

TEST(CPPluginInitializerTest, AnUnreachableHostIsTriedAgainAfterTheDelay) {
    Promo p;
    LoopbackHttpServer server;
    server.route(kArchivePath, {200, p.zip({{"com.promoted.game.png", p.png(90, 0, 0)}})});
    // The route and the address stay known while nothing is listening, so the first try fails at
    // the connection and not with an error answer.
    server.stop();
    CPPluginInitializer* init = p.initializer(server.base());

    ASSERT_TRUE(
        p.pumpUntil([&] { return p.tw.log().contains("************* CP Plugin: Retrying in5 seconds"); }));
    EXPECT_TRUE(p.tw.log().contains("************* CP Plugin: Downloading"));
    EXPECT_GE(p.tw.log().countLevel(engine::LogLevel::Error), 1); // the request's own error text
    server.restart();
    // Stops half a second short of the 5 s delay. The pump that follows supplies the rest in 1 ms
    // frames, about 500 of them.
    p.tw.advance(4.5);
    EXPECT_EQ(server.hits(kArchivePath), 0); // not before the delay is over
    ASSERT_TRUE(p.pumpUntil([&] { return init->downloadedSuccessfully; }));
    EXPECT_EQ(server.hits(kArchivePath), 1);
    EXPECT_EQ(p.filesInFolder(),
              (std::set<std::string>{"com.ironprecinct.game.zip", "com.promoted.game.png"}));
}

// An error answer, an archive too large to take and a truncated archive all count as failures: nothing is
// kept, the next try comes after the delay and then succeeds.
TEST(CPPluginInitializerTest, ErrorAnswersAndBrokenArchivesAreRetried) {
    struct Case {
        const char* what;
        // Builds the first answer from the good archive, so the truncated and oversized cases
        // derive from the same bytes that succeed on the second try.
        std::function<LoopbackHttpServer::Reply(const std::string& good)> first;
    };
    const std::vector<Case> cases = {
        {"404",
         [](const std::string&) {
             return LoopbackHttpServer::Reply{404, "no such archive"};
         }},
        {"500",
         [](const std::string&) {
             return LoopbackHttpServer::Reply{500, "host trouble"};
         }},
        {"truncated",
         [](const std::string& good) {
             // A zip keeps its directory at the end, so the first 80 bytes alone cannot be read as
             // an archive.
             return LoopbackHttpServer::Reply{200, good.substr(0, 80)};
         }},
        {"too large",
         [](const std::string& good) {
             // Twice the length of the good archive, while the limit set below allows only 10
             // bytes more than one copy.
             return LoopbackHttpServer::Reply{200, good + good};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Promo p;
        const std::string good = p.zip({{"com.promoted.game.png", p.png(90, 0, 0)}});
        LoopbackHttpServer server;
        server.route(kArchivePath, c.first(good));
        CPPluginInitializer* init = p.initializer(
            server.base(), [&](CPPluginInitializer& i) { i.maxArchiveBytes = good.size() + 10; });
        // Opened before any picture exists, to check further down that it picks up a later
        // download without being created again.
        CPPlugin* plugin = p.plugin();

        ASSERT_TRUE(p.pumpUntil(
            [&] { return p.tw.log().contains("************* CP Plugin: Retrying in 5 seconds"); }));
        EXPECT_FALSE(init->downloadedSuccessfully);
        EXPECT_EQ(p.filesInFolder(), std::set<std::string>{}); // no pictures, and no archive left to trust
        EXPECT_FALSE(plugin->ready());

        server.route(kArchivePath, {200, good});
        p.tw.advance(5.1);
        ASSERT_TRUE(p.pumpUntil([&] { return init->downloadedSuccessfully; }));
        // One hit for the bad answer and one for the good: no extra request during the delay or
        // after the success.
        EXPECT_EQ(server.hits(kArchivePath), 2);
        // the button that opened before the pictures came shows them as soon as they are unpacked
        EXPECT_TRUE(plugin->ready());
        EXPECT_EQ(redOf(*plugin), 90);
    }
}

TEST(CPPluginInitializerTest, AHostileArchiveWritesOnlyItsGoodPicturesInsideTheFolder) {
    Promo p;
    // Lies next to the download folder, so both the absolute entry and the link to "../outside" in
    // the archive point here.
    const fs::path outside = p.tw.persistentDir() / "outside";
    fs::create_directories(outside);
    LoopbackHttpServer server;
    // Good pictures stand first and last, so the second one proves that a refused entry does not
    // end the unpacking. Between them are names that lead out of the folder, a symbolic link and
    // entries that are too large.
    server.route(kArchivePath,
                 {200, p.zip({{"com.good.one.png", p.png(70, 0, 0)},
                              {"../x", "escaped"},
                              {"../../x.png", "escaped"},
                              {(outside / "x").string(), "absolute"},
                              {"/etc/x", "absolute"},
                              {"com.link.game.png", "../outside", S_IFLNK},
                              {"com.bomb.game.png", std::string(1u << 20, '\0'), S_IFREG, ZIP_CM_BZIP2},
                              {"com.huge.game.png", test_support::noise(80u << 10)},
                              {"com.evil;touch x.png", p.png(1, 0, 0)},
                              {"com.good.two.jpg", p.png(80, 0, 0)}})});
    CPPluginInitializer* init = p.initializer(server.base(), [](CPPluginInitializer& i) {
        // 64 KiB for each entry. The 80 KiB of noise is over it, and so is the run of zeros, which
        // is tiny inside the archive but 1 MiB once unpacked.
        i.extractLimits.maxEntryBytes = 64u << 10;
        i.loadInSequence = true;
    });
    // Refused entries are left out one by one; the download as a whole still counts as a success.
    ASSERT_TRUE(p.pumpUntil([&] { return init->downloadedSuccessfully; }));
    CPPlugin* plugin = p.plugin();

    EXPECT_EQ(p.filesInFolder(), (std::set<std::string>{"com.ironprecinct.game.zip", "com.good.one.png",
                                                        "com.good.two.jpg", "com.evil;touch x.png"}));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(p.tw.persistentDir() / "x"));
    EXPECT_FALSE(fs::exists(p.tw.persistentDir() / "x.png"));
    EXPECT_FALSE(fs::exists("/etc/x"));
    // the metacharacter name is unpacked as plain bytes, never listed, so no link is ever built from it
    EXPECT_EQ(plugin->listedFiles(), (std::vector<std::string>{"com.good.one.png", "com.good.two.jpg"}));
    EXPECT_TRUE(p.tw.log().containsFragment("CP Plugin: Skipped File: com.evil;touch x.png"));
}

TEST(CPPluginInitializerTest, TheWeeklyRefreshReplacesThePictures) {
    Promo p;
    p.unpacked({{"com.old.game.png", p.png(10, 0, 0)}});
    PlayerPrefs::setInt("DailyCounter", 0);
    // With today set to the 10th the difference is 10 - 3 = 7, so the refresh is due as soon as
    // the initializer starts, although a picture and an archive are already there.
    PlayerPrefs::setInt("weeklyUpdate", 3);
    p.today = {10, 6};
    LoopbackHttpServer server;
    server.route(kArchivePath, {200, p.zip({{"com.new.game.png", p.png(99, 0, 0)}})});
    CPPluginInitializer* init = p.initializer(server.base());

    ASSERT_TRUE(p.pumpUntil([&] { return init->downloadedSuccessfully; }));
    // The old picture has to be gone: the refresh replaces the folder's content and does not add
    // to it.
    EXPECT_EQ(p.filesInFolder(), (std::set<std::string>{"com.ironprecinct.game.zip", "com.new.game.png"}));
    EXPECT_EQ(PlayerPrefs::getInt("weeklyUpdate"), 10);
    EXPECT_EQ(PlayerPrefs::getInt("DailyCounter"), 1);
}

// Without a host (the shipped game) or without a usable package identifier nothing is asked for, and pictures
// downloaded before stay.
TEST(CPPluginInitializerTest, NothingIsFetchedWithoutAHostOrAPackageIdentifier) {
    {
        Promo p;
        p.unpacked({{"com.kept.game.png", p.png(10, 0, 0)}});
        PlayerPrefs::setInt("DailyCounter", 0);
        PlayerPrefs::setInt("weeklyUpdate", 1); // a refresh is due, but there is nowhere to fetch from
        CPPluginInitializer* init = p.initializer("");
        // A few plain frames are enough, as there is no server here whose answer would have to be
        // awaited.
        p.tw.frames(5);
        EXPECT_FALSE(init->downloadedSuccessfully);
        EXPECT_TRUE(p.tw.log().containsFragment("no content host"));
        EXPECT_EQ(p.filesInFolder(),
                  (std::set<std::string>{"com.ironprecinct.game.zip", "com.kept.game.png"}));
    }
    {
        Promo p;
        fs::remove_all(p.folder());
        LoopbackHttpServer server;
        engine::testing::TestWorldOptions options;
        // Ends Promo's own world before the second one is made with a different identifier.
        p.tw.end();
        // Used in a path this would lead out of the folder, and it has no valid package form, so
        // the initializer must refuse it before building an address.
        options.identifier = "../escape";
        TestWorld tw(options);
        auto* o = GameObject::create("CPPluginInitializer");
        o->setActive(false);
        o->addComponent<UpdateManager>();
        o->addComponent<CPPluginInitializer>()->contentHost = server.base();
        o->setActive(true);
        tw.frames(30);
        EXPECT_TRUE(tw.log().contains("Please provice bundle id"));
        // The refused initializer does not stay registered as the instance.
        EXPECT_EQ(CPPluginInitializer::instance(), nullptr);
        // Counts both the literal path and the one with ".." folded away, since a request could
        // arrive in either form; a sum of 0 means that neither did.
        EXPECT_EQ(server.hits("/../escape.zip") + server.hits("/escape.zip"), 0);
    }
}
