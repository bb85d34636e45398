#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

using CampaignLevelRun = GameRun;

// The texts on screen, by path.
std::vector<std::pair<std::string, std::string>> textsOnScreen(const nlohmann::json& state) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"])
            out.emplace_back(t["path"], t["text"]);
    return out;
}

// The path matches on any part, so a panel's name covers everything below it, while a given text
// has to be equal as a whole. With the text left empty any text there will do, which is how the
// tests ask whether a panel is up at all.
bool shows(const nlohmann::json& state, const std::string& pathPart, const std::string& text = "") {
    for (const auto& [path, t] : textsOnScreen(state))
        if (path.find(pathPart) != std::string::npos && (text.empty() || t == text)) return true;
    return false;
}

int interstitials(const nlohmann::json& state, int placement) {
    int n = 0;
    // Each entry adds 0 or 1, whatever the request's result. The && leaves the placement unread
    // for other operations, so their entries need not carry one.
    for (const auto& call : state["ads"])
        n += call["operation"] == "showInterstitial" && call["placement"] == placement;
    return n;
}

// Interstitials asked for and shown, of every placement.
std::pair<int, int> interstitialsAskedAndShown(const nlohmann::json& state) {
    std::pair<int, int> n{0, 0};
    for (const auto& call : state["ads"]) {
        if (call["operation"] != "showInterstitial") continue;
        ++n.first;
        n.second += call["result"] == true;
    }
    return n;
}

// Whether the banner is up by the ads journal: the last banner request that took effect decides.
bool bannerUp(const nlohmann::json& state) {
    bool up = false;
    for (const auto& call : state["ads"]) {
        // A refused request changes nothing: shown then refused is still up, hidden then refused
        // is still down.
        if (call["operation"] == "showBanner" && call["result"] == true) up = true;
        if (call["operation"] == "hideBanner") up = false;
    }
    return up;
}

// The briefing and the accomplished message share this heading, so the tests compare its text and
// not just its presence.
const std::string kHeading = "GamePlayHud/ObjectiveManager/panel/missionStatement/missionStatementText";

} // namespace

// Level 0 played by script: the briefing, each soldier killed by message, the accomplished panel 4 s after
// the last, the completion panel, and back to the menu with level 1 open; the briefing and the completion
// panel are answered with the keys.
TEST_F(CampaignLevelRun, BriefingKillsAccomplishedCompletionAndTheNextLevelOpens) {
    auto script = writeScript(tmp, kIntoLevel0 + "wait 2.2\n"
                                                 "state\n" // 0: the briefing
                                                 "wait 4\n"
                                                 "key Return\n" // the briefing answers the keys
                                                 "state\n"      // 1: playing
                                                 "send Enemy1 TakeDamage 1000\n"
                                                 "send Enemy2 TakeDamage 1000\n"
                                                 "send Enemy3 TakeDamage 1000\n"
                                                 "wait 3.8\n"
                                                 "state\n" // 2: not yet
                                                 "wait 0.4\n"
                                                 "state\n" // 3: accomplished
                                                 "click ok\n"
                                                 "wait 3.5\n"
                                                 "state\n" // 4: the completion panel after its countdown
                                                 "pref GameState\n"
                                                 "key RightArrow\n" // MENU, REPLAY, NEXT: to NEXT
                                                 "key RightArrow\n"
                                                 "key Return\n"
                                                 "frames 3\n"
                                                 "state\n" // 5: the menu
                                                 "click Play\n"
                                                 "click OnSelect\n"
                                                 "click OnSelect\n"
                                                 "frames 1\n"
                                                 "state\n"); // 6: the level list
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out;
    const auto &briefing = lines[0], &playing = lines[1], &early = lines[2], &accomplished = lines[3],
               &complete = lines[4], &saved = lines[5], &menu = lines[6], &levels = lines[7];

    EXPECT_EQ(briefing["scene"], "GamePlay");
    EXPECT_FALSE(bannerUp(briefing)) << "the menu's banner stays in the menu: " << briefing["ads"].dump();
    EXPECT_TRUE(shows(briefing, kHeading, "MISSION STATEMENT")) << briefing.dump();
    // every step of the menus asked for its interstitial, and the player saw one: one a minute at most
    const auto [asked, shown] = interstitialsAskedAndShown(briefing);
    EXPECT_GE(asked, 5) << briefing["ads"].dump();
    EXPECT_EQ(shown, 1) << briefing["ads"].dump();
    EXPECT_TRUE(shows(playing, "enemiesLeft", "ENEMIES 3 / 3")) << playing.dump();
    EXPECT_FALSE(shows(playing, "ObjectiveManager/panel"));
    EXPECT_TRUE(shows(early, "enemiesLeft", "ENEMIES 0 / 3"));
    EXPECT_FALSE(shows(early, "ObjectiveManager/panel"));
    EXPECT_TRUE(shows(accomplished, kHeading, "MISSION ACCOMPLISHED")) << accomplished.dump();
    EXPECT_TRUE(shows(complete, "levelCompletePanel/Next")) << complete.dump();
    EXPECT_FALSE(shows(complete, "rateUS"));
    EXPECT_EQ(complete["timeScale"], 1);

    const auto save = nlohmann::json::parse(saved["value"].get<std::string>());
    EXPECT_FALSE(save["data"]["levelModel"][1]["locked"].get<bool>()) << saved.dump();
    EXPECT_TRUE(save["data"]["levelModel"][2]["locked"].get<bool>());

    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_TRUE(bannerUp(menu)) << "back in the menu, the banner is up again";
    EXPECT_EQ(interstitials(menu, 1), interstitials(complete, 1)); // no main-menu interstitial this time
    EXPECT_FALSE(shows(levels, "levelSelection_OnLevelSelect 1/levelIcon/lockedImage")) << levels.dump();
    EXPECT_TRUE(shows(levels, "levelSelection_OnLevelSelect 2/levelIcon/lockedImage"));
}

// The player dies twice: with a rewarded video ready the revive offer comes up and watching it brings the
// robot back once the video closes; the second death comes before the next video is ready and fails the
// level.
TEST_F(CampaignLevelRun, DeathOffersTheReviveWithAVideoReadyAndFailsWithoutOne) {
    auto script = writeScript(tmp, kIntoLevel0 + "wait 6\n"
                                                 "click ok\n"
                                                 "send \"Robot 0\" TakeDamage 1000\n"
                                                 "wait 2.2\n"
                                                 "state\n"          // 0: the revive offer
                                                 "key RightArrow\n" // the keys answer the offer
                                                 "key Return\n"
                                                 "frames 1\n"
                                                 "state\n" // 1: the video is up
                                                 "wait 2\n"
                                                 "state\n" // 2: still up, nothing moved under it
                                                 "key Escape\n"
                                                 "frames 1\n"
                                                 "state\n" // 3: closed by Escape, back in play
                                                 "send \"Robot 0\" TakeDamage 1000\n"
                                                 "wait 2.2\n"
                                                 "state\n"); // 4: failed
    GameResult r = runGame(tmp, "--headless --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0]["timeScale"], 0);
    EXPECT_TRUE(shows(lines[0], "rewardedVideoPanel/WatchVideoClick")) << lines[0].dump();
    EXPECT_FALSE(shows(lines[0], "levelFailPanel"));
    // a video is the phone's pause: the revive is granted, but play waits until the video closes
    for (const auto* under : {&lines[1], &lines[2]}) {
        EXPECT_EQ((*under)["timeScale"], 0);
        EXPECT_TRUE(shows(*under, "AdCard")) << under->dump();
        EXPECT_TRUE(shows(*under, "GamePlayHud/status", "ROBOT  150 / 150")) << under->dump();
        EXPECT_FALSE(shows(*under, "rewardedVideoPanel"));
    }
    // Escape closed the video and did not reach the game behind it (no pause panel)
    EXPECT_EQ(lines[3]["timeScale"], 1);
    EXPECT_FALSE(shows(lines[3], "AdCard"));
    EXPECT_FALSE(shows(lines[3], "pausePanel")) << lines[3].dump();
    EXPECT_TRUE(shows(lines[3], "GamePlayHud/status", "ROBOT  150 / 150"));
    EXPECT_EQ(lines[4]["timeScale"], 0);
    EXPECT_TRUE(shows(lines[4], "levelFailPanel/Restart")) << lines[4].dump();
    EXPECT_FALSE(shows(lines[4], "rewardedVideoPanel"));
    EXPECT_EQ(interstitials(lines[4], 6), interstitials(lines[3], 6) + 1);
}
