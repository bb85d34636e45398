#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/HashTableDB.h"
#include "kits/plist/Reader.h"
#include "tests/e2e/GameRunSupport.h"

using namespace gamerun;

namespace {

// The game driven line by line through its standard input, so that a test can look at the files on disk
// between two steps: every command is followed by a report whose answer says the step has run.
class LiveGame {
public:
    LiveGame(const TempDir& tmp, const std::string& args) : save_(tmp.path() / "save") {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int err = open((tmp.path() / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> words = {gameExecutable().string(), "--data-dir", save_.string()};
            for (std::size_t at = 0; at < args.size();) {
                const auto end = args.find(' ', at);
                words.push_back(args.substr(at, end - at));
                at = end == std::string::npos ? args.size() : end + 1;
            }
            std::vector<char*> argv;
            for (auto& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        fromFd_ = out[0];
    }
    ~LiveGame() {
        if (to_) {
            std::fputs("quit\n", to_);
            std::fclose(to_);
        }
        if (fromFd_ >= 0) close(fromFd_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0 && to_ && fromFd_ >= 0; }

    /// Runs script lines and then `probe`, and answers the JSON line the probe printed (null when it
    /// printed none, say for a label that is not there). A state report always ends the exchange, so a
    /// failed probe cannot leave the test waiting.
    nlohmann::json run(const std::string& lines, const std::string& probe = "state") {
        const bool stateProbe = probe == "state";
        std::fputs((lines + (stateProbe ? "" : probe + "\n") + "state\n").c_str(), to_);
        std::fflush(to_);
        nlohmann::json answer;
        for (;;) {
            const auto end = pending_.find('\n');
            if (end == std::string::npos) {
                pollfd fd{fromFd_, POLLIN, 0};
                char buffer[1 << 16];
                if (poll(&fd, 1, 120000) <= 0) return nlohmann::json();
                const ssize_t n = read(fromFd_, buffer, sizeof buffer);
                if (n <= 0) return nlohmann::json();
                pending_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.empty() || line[0] != '{') continue;
            auto j = nlohmann::json::parse(line);
            if (j.contains("frontEnd")) return stateProbe ? j : answer;
            answer = j;
        }
    }
    /// The text of a label.
    std::string text(const std::string& path, const std::string& lines = "") {
        auto j = run(lines, "text " + path);
        return j.contains("text") ? j["text"].get<std::string>() : "<no label " + path + ">";
    }
    /// The state file as it is on disk now.
    std::shared_ptr<kits::plist::Table> stateFile() const {
        auto read = kits::plist::Reader::read(slurp(save_ / "GameStateData.plist"));
        return read.table ? read.table : kits::plist::Table::create();
    }
    std::int32_t coinsOnDisk() const {
        auto v = game::HashTableDB::getValueForKey(stateFile(), "money");
        return v ? game::HashTableDB::readWholeNumber(*v).value_or(-1) : -1;
    }
    bool boughtOnDisk(const std::string& key) const {
        auto bought = stateFile()->getTable("isBought");
        return bought && bought->contains(key);
    }
    std::string onDisk(const std::string& key) const {
        return game::HashTableDB::getText(stateFile(), key).value_or("");
    }

private:
    std::filesystem::path save_;
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    int fromFd_ = -1;
    std::string pending_; // output read but not yet taken apart into lines
};

bool anyText(const nlohmann::json& state, const std::string& text) {
    for (const auto& p : state["panels"])
        for (const auto& t : p["texts"])
            if (t["text"] == text) return true;
    return false;
}

} // namespace

// A first start on the garage front end, from a fresh data folder to play, with the state file on disk
// read after every step that changes it.
TEST_F(GameRun, TheGarageFromAFreshStartThroughBuyingAndSelectingIntoPlay) {
    LiveGame game(tmp, "--headless --frontend garage --script -");
    ASSERT_TRUE(game.running());
    game.run("click OnClickYes\nwait 6.1\n");
    EXPECT_EQ(game.run("")["scene"], "Splash");
    // the status line, read every few frames until the menu replaces the splash
    std::vector<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        auto j = game.run(i == 0 ? "" : "frames 3\n", "text timepassStrings");
        if (!j.contains("text")) break;
        if (seen.empty() || seen.back() != j["text"]) seen.push_back(j["text"]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"INITIALIZING POLICE RADIO",
                                              "EMERGENCY DISPATCHERS TAKING SEATS", "ROBOT POLICE START"}));
    auto menu = game.run("frames 2\n");
    ASSERT_EQ(menu["scene"], "MainMenu") << menu.dump();
    EXPECT_EQ(game.text("windowTitle"), "Welcome Officer");
    EXPECT_EQ(game.coinsOnDisk(), 1000) << "the first start copied the shipped state";

    // play before any choice
    EXPECT_EQ(
        game.text("MessagingCanvas/OnScreenMessageInfo/heading", "click \"buttonPressed play\"\nframes 1\n"),
        "Please Select A Car First");
    game.run("click MessagingCanvas/OnScreenMessageInfo/ok\nwait 1\n");

    // the cheapest car not owned is short of coins: the question, then the gift
    game.run("click \"buttonPressed garage\"\nwait 3.5\n");
    EXPECT_EQ(game.text("windowTitle"), "Car Garage");
    EXPECT_EQ(game.text("carPrice", "click \"navigationButotnClicked 1\"\n"), "1500\n BUY");
    EXPECT_EQ(game.text("MessagingCanvas/OnScreenMessageCenterQ/heading",
                        "click \"buttonPressed buy\"\nframes 1\n"),
              "NOT ENOUGH MONEY");
    EXPECT_EQ(game.coinsOnDisk(), 1000);
    EXPECT_FALSE(game.boughtOnDisk("vehicle_1"));
    game.run("click MessagingCanvas/OnScreenMessageCenterQ/ok\nwait 1.2\nclick claimButtonPressed\n");
    EXPECT_EQ(game.coinsOnDisk(), 1100) << "the gift is saved the moment it is paid";
    EXPECT_EQ(game.text("coinText"), "1100");
    game.run("wait 3.2\n");

    // the shop: a coin video and the free gift box
    game.run("click navigateBack\nclick \"buttonPressed shop\"\nclick watchVideoButtonPressed\nwait 5.5\n");
    EXPECT_EQ(game.coinsOnDisk(), 1400);
    game.run("click doubleOrNothingButtonPressed\nwait 1.2\nclick claimButtonPressed\n");
    EXPECT_EQ(game.coinsOnDisk(), 1500);
    game.run("wait 3.2\nclick doneButtonPressed\n");

    // exact coins buy the Interceptor
    game.run(
        "click \"buttonPressed garage\"\nclick \"navigationButotnClicked 1\"\nclick \"buttonPressed buy\"\n");
    EXPECT_EQ(game.coinsOnDisk(), 0);
    EXPECT_TRUE(game.boughtOnDisk("vehicle_1"));
    EXPECT_EQ(game.text("carPrice"), "OWNED");
    EXPECT_EQ(game.text("coinText"), "0");
    EXPECT_EQ(game.text("carPrice", "click \"buttonPressed select\"\n"), "SELECTED");
    EXPECT_EQ(game.onDisk("equippedCar"), "vehicle_1");

    // the hangar: the robot already owned
    game.run("click \"buttonPressed next\"\n");
    EXPECT_EQ(game.text("windowTitle"), "Robot Hanger");
    EXPECT_EQ(game.text("carPrice", "click \"buttonPressed select\"\n"), "SELECTED");
    EXPECT_EQ(game.onDisk("equippedRobot"), "robot_0");

    // back on the welcome panel, play: the loading screen, then the gameplay scene
    auto loading = game.run("click navigateBack\nclick \"buttonPressed play\"\n");
    EXPECT_TRUE(anyText(loading, "Rolling out to the streets...")) << loading.dump();
    auto play = game.run("frames 2\n");
    EXPECT_EQ(play["scene"], "GamePlay");
    EXPECT_FALSE(anyText(play, "Rolling out to the streets..."));
}

// The welcome panel's switch goes over to the campaign, remembered for the next start.
TEST_F(GameRun, TheGaragesCampaignButtonSwitchesFrontEnds) {
    auto script = writeScript(tmp, "load MainMenu\nframes 2\nclick SwitchFrontEnd\nframes 1\nstate\n");
    GameResult r = runGame(tmp, "--headless --frontend garage --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0]["frontEnd"], "campaign");
}

// The arrows reach the hangar button from play, Enter opens the hangar, Escape comes back.
TEST_F(GameRun, TheGarageMenuIsPlayableWithTheKeyboard) {
    auto script = writeScript(tmp, "click OnClickYes\nwait 14\n"
                                   "key LeftArrow\n" // focuses play
                                   "key LeftArrow\nkey Return\nframes 1\ntext windowTitle\n"
                                   "key Escape\nframes 1\ntext windowTitle\n");
    GameResult r = runGame(tmp, "--headless --frontend garage --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["text"], "Robot Hanger");
    EXPECT_EQ(lines[1]["text"], "Welcome Officer");
}
