/*
 * Loads the player's saved state and the catalogue at start-up and writes the state back on each
 * save. The load reads the state file, recovers from another copy when it cannot be used, hands
 * the table to the game state controller, then builds the car, robot and level controllers. Their
 * bought and unlocked marks come from that same table, so the state must be settled before the
 * catalogue is parsed. File reads share one coroutine that reports failure through
 * `lastReadError_`, which has to be looked at before the next read clears it.
 */
#include "game/data/GlobalDataHandler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/PendingSaves.h"
#include "engine/platform/StoreNotices.h"
#include "engine/platform/WebRequest.h"
#include "game/data/CarFactory.h"
#include "game/data/GlobalGameManager.h"
#include "game/data/HashTableDB.h"
#include "game/data/LevelFactory.h"
#include "game/data/RobotFactory.h"
#include "kits/plist/Reader.h"
#include "kits/plist/Writer.h"

namespace game {

using engine::Files;
using engine::Log;
using engine::Routine;
using kits::plist::List;
using kits::plist::Table;

namespace {

// A path holding "://" is fetched with a web request; one without it is opened as an ordinary
// file.
bool isUrl(const std::string& path) {
    return path.find("://") != std::string::npos;
}

// The state a player starts from when neither the state file, its previous copy nor the shipped copy
// can be used: nothing owned but the first car and robot, the first level open.
std::shared_ptr<Table> freshState() {
    // Recovery plays this state without passing it through `stateProblem`, so it has to hold each
    // table, number and text checked there. A key newly required by that check needs a start value
    // here too, or the file written from this state would be refused at the next start.
    auto state = Table::create();
    state->set("money", 0);
    state->set("fuel", 0);
    state->set("selectedLevel", "0-0");
    state->set("equippedCar", "vehicle_0");
    state->set("equippedRobot", "robot_0");
    auto bought = Table::create();
    // `buildItems` tests ownership by key alone and does not read the value stored here. Levels
    // differ: the value under a level key has to be one that `HashTableDB::readFlag` takes as
    // true.
    bought->set("vehicle_0", "vehicle_0");
    bought->set("robot_0", "robot_0");
    state->set("isBought", bought);
    auto unlocked = Table::create();
    unlocked->set("0-0", "true");
    state->set("unlockedLevels", unlocked);
    state->set("upgradedCars", Table::create());
    state->set("upgradedRobots", Table::create());
    return state;
}

// A free name beside `path` for keeping a damaged file: "<path>.damaged-YYYYMMDD-HHMMSS[-n]".
std::string asideName(const std::string& path) {
    // UTC keeps the names in time order when the device changes time zone or daylight saving
    // begins; the sorting in `pruneDamaged` relies on that order.
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    // Files set aside within the same second share a stamp: the first gets the bare name, the
    // second ends in "-2", the third in "-3".
    for (int n = 2; Files::fileExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// How many damaged state files are kept aside at most; older ones are removed.
constexpr std::size_t kKeptDamaged = 5;
// The name the pending-save list knows the state file by.
constexpr const char* kStoreName = "state file";

// Removes the oldest damaged copies beside `path` beyond the newest `kKeptDamaged`.
void pruneDamaged(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    auto listed = Files::listFolder(file.parent_path());
    if (!listed) {
        return;
    }
    // The prefix includes ".damaged-", so the live state file and its ".previous" copies in the
    // same folder do not match and are left alone.
    const std::string prefix = file.filename().string() + ".damaged-";
    std::vector<std::string> kept;
    for (const auto& name : *listed) {
        if (name.starts_with(prefix)) {
            kept.push_back(name);
        }
    }
    // The names carry their time, so text order is age order.
    std::sort(kept.begin(), kept.end());
    // The oldest names come first, so removal starts at the front. With seven names, 0 + 5 and 1 +
    // 5 are below 7 and two files go; with five or fewer none does. Adding on the left avoids the
    // wrap-around that subtracting 5 from a smaller unsigned size would give.
    for (std::size_t i = 0; i + kKeptDamaged < kept.size(); ++i) {
        Files::removeFile(file.parent_path() / kept[i]);
    }
}

// Refills the existing table instead of swapping the pointer, so whoever shares it sees the new
// entries. The two arguments must be different tables, because the target is emptied before the
// source is read.
void replaceContents(Table& target, const Table& source) {
    target.clear();
    for (const auto& [key, value] : source) {
        target.set(key, value);
    }
}

// Builds one model and controller per record of a car or robot list into `factory`.
template <class Model, class Controller, class Factory, class KeyOf>
void buildItems(const std::shared_ptr<List>& records, const char* what, Factory& factory,
                const std::shared_ptr<Table>& state, const char* upgradedTableName, KeyOf keyOf) {
    // Without a state, or without its "isBought" table, the items are still built, but none is
    // marked as bought here.
    auto bought = state ? state->getTable("isBought") : nullptr;
    auto upgraded = state ? state->getTable(upgradedTableName) : nullptr;
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto record = records->getTable(i);
        if (!record) {
            Log::error(std::string("Catalogue: ") + what + " entry " + std::to_string(i) +
                       " is not a record; skipped");
            continue;
        }
        auto model = std::make_unique<Model>();
        model->initWithDic(record);
        // The key is held as a copy because the model is moved into its controller in the same
        // call that passes the key to the factory.
        const std::string key = keyOf(*model);
        if (key.empty()) {
            Log::error(std::string("Catalogue: ") + what + " entry " + std::to_string(i) +
                       " has no key; skipped");
            continue;
        }
        // The first record with a given key wins. The robot factory is passed through this
        // template as well, so it has to offer the same two "Car" method names.
        if (factory.getCarModelControllerForKey(key)) {
            Log::error("Catalogue: key \"" + key + "\" appears twice; the later record is skipped");
            continue;
        }
        // Upgrades are looked up only for a bought item; entries stored for an item that is not
        // bought have no effect here.
        if (bought && bought->contains(key)) {
            model->isCarBought = true;
            if (auto upgrades = upgraded ? upgraded->getTable(key) : nullptr) {
                for (const auto& [group, level] : *upgrades) {
                    if (const std::string* text = level.textPointer()) {
                        // The group name and the level text are joined without a separator: group
                        // "engine" with the text "2" is stored as "engine2". A value that is not
                        // text is left out while the other upgrades of the item are still taken.
                        model->upgradesBought.push_back(group + *text);
                    } else {
                        Log::error("Game state: upgrade \"" + group + "\" of \"" + key + "\" holds " +
                                   level.describe() + ", not a text; skipped");
                    }
                }
            }
        }
        factory.addCarModelController(key, std::make_unique<Controller>(std::move(model)));
    }
}

} // namespace

void GlobalDataHandler::awake() {
    gameObject()->setName("GlobalDataHandler");
}

std::string GlobalDataHandler::statePath() {
    return (engine::Application::persistentDataPath() / kGameStateFileName).string();
}

std::string GlobalDataHandler::previousStatePath() {
    return statePath() + ".previous";
}

std::string GlobalDataHandler::previousCopyPath(int generation) {
    // Generation 1 carries no number, while 2 and 3 give ".previous.2" and ".previous.3". A value
    // below 1 is treated as 1.
    return generation <= 1 ? previousStatePath() : previousStatePath() + "." + std::to_string(generation);
}

std::string GlobalDataHandler::shippedStatePath() {
    return (engine::Application::dataPath() / kGameStateFileName).string();
}

std::string GlobalDataHandler::staticDataPath() {
    return (engine::Application::dataPath() / kStaticDataFileName).string();
}

// Stops at the first problem, looking at tables, then numbers, then texts, so a state with several
// faults names one. Callers take an empty answer as usable; a check added here therefore sends
// existing files that lack the value through recovery at the next start.
std::string GlobalDataHandler::stateProblem(const Table& table) {
    for (const char* name : {"isBought", "unlockedLevels", "upgradedCars", "upgradedRobots"}) {
        if (!table.getTable(name)) {
            return std::string("it has no \"") + name + "\" table";
        }
    }
    for (const char* name : {"money", "fuel"}) {
        if (!table.getInteger(name)) {
            return std::string("it has no whole number under \"") + name + "\"";
        }
    }
    for (const char* name : {"equippedCar", "equippedRobot"}) {
        if (!table.getText(name)) {
            return std::string("it has no text under \"") + name + "\"";
        }
    }
    return {};
}

// --- saving

bool GlobalDataHandler::saveGameState(const Table& table) {
    return writeStateFile(table, true);
}

// Turns the table into text before touching the disk, so a table that cannot be written leaves the
// state file and its copies as they were. Normal saves pass true for `keepPrevious`; recovery
// passes false.
bool GlobalDataHandler::writeStateFile(const Table& table, bool keepPrevious) {
    kits::plist::WriteResult written = kits::plist::Writer::write(table);
    if (!written.ok()) {
        Log::error("Game state not saved: " + written.error);
        return false;
    }
    const std::string path = statePath();
    if (keepPrevious && Files::fileExists(path)) {
        // The file about to be replaced becomes the previous copy. A hard link costs no copying; the
        // link is made under a temporary name and renamed, so the previous copy is always whole.
        namespace fs = std::filesystem;
        const std::string previous = previousStatePath();
        const std::string link = previous + ".link";
        std::error_code ec;
        // Both names lead to one file when an earlier save made the link and then failed to write
        // the new state. Shifting the generations again on each retry would push the older,
        // different copies out and fill their places with the same content.
        if (Files::fileExists(previous) && fs::equivalent(path, previous, ec)) {
            // A save tried again after a failure: the file in place is already the previous copy.
            return writeNewState(path, written.text);
        }
        // The older copies move down one generation; the oldest goes.
        for (int generation = kPreviousCopies; generation > 1; --generation) {
            // With three copies kept, ".previous.2" first becomes ".previous.3", then ".previous"
            // becomes ".previous.2". The order matters because a rename replaces its target:
            // starting from the newest would overwrite ".previous.2" before it had been moved.
            const std::string from = previousCopyPath(generation - 1);
            if (Files::fileExists(from)) {
                fs::rename(from, previousCopyPath(generation), ec);
            }
        }
        // A link left behind by an interrupted save would make `create_hard_link` fail, since it
        // does not replace an existing name.
        fs::remove(link, ec);
        fs::create_hard_link(path, link, ec);
        if (!ec) {
            fs::rename(link, previous, ec);
        }
        // Not every file system offers hard links, so a plain copy takes over when linking or
        // renaming fails. If the copy fails too, only a warning is logged and the new state is
        // still written.
        if (ec) {
            fs::remove(link, ec);
            if (auto copied = Files::copyFile(path, previous); !copied) {
                Log::warning("The previous game state could not be kept: " + copied.error);
            }
        }
    }
    return writeNewState(path, written.text);
}

// Success and failure are both reported under `kStoreName`, so that a later success can be matched
// with the failure it settles.
bool GlobalDataHandler::writeNewState(const std::string& path, const std::string& text) {
    if (auto status = Files::writeAtomic(path, text); !status) {
        // The table in memory stays the truth; the save is tried again until it lands.
        Log::error("Game state not saved: " + status.error);
        // The retry captures nothing: it holds neither the text that failed nor this handler, and
        // finds the manager again each time it runs. With no manager at that moment it answers
        // false.
        engine::PendingSaves::failed(kStoreName, engine::PendingSaves::fromErrno(status.code), status.error,
                                     [] {
                                         auto* manager = GlobalGameManager::Instance();
                                         return manager && manager->gameStateController->saveGameState();
                                     });
        return false;
    }
    engine::PendingSaves::saved(kStoreName);
    return true;
}

// --- reading

Routine GlobalDataHandler::readPlist(std::string path, std::shared_ptr<Table> target) {
    // The routine returns no value, so callers learn the outcome from this member, and an error
    // left by an earlier read would be mistaken for a new one. The path is taken by value because
    // a reference could dangle while the coroutine is suspended.
    lastReadError_.clear();
    std::string text;
    if (isUrl(path)) {
        engine::WebRequest request(path);
        request.send();
        // Named, not a temporary: GCC 12 destroys a capturing lambda temporary inside co_await twice.
        const auto done = [request] { return request.isDone(); };
        co_await engine::waitUntil(done);
        if (request.result() != engine::WebRequest::Result::Success) {
            lastReadError_ = "the request failed (" + request.error() + ")";
            Log::error("Could not read " + path + ": " + lastReadError_);
            co_return;
        }
        text = request.text();
    } else {
        std::error_code ec;
        // The size is looked at before reading, so an oversized file is not loaded into memory.
        // The limit itself is allowed: 4194304 bytes pass, 4194305 are refused. When the size
        // cannot be found, for example because the file is missing, `readText` below reports the
        // reason.
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > kMaxFileBytes) {
            lastReadError_ = "it is " + std::to_string(size) + " bytes, more than the game ever writes (" +
                             std::to_string(kMaxFileBytes) + ")";
            Log::error("Refused to read " + path + ": " + lastReadError_);
            co_return;
        }
        auto read = Files::readText(path);
        if (!read) {
            lastReadError_ = read.error;
            Log::error("Could not read " + path + ": " + lastReadError_);
            co_return;
        }
        text = std::move(*read);
    }
    // Checks what was actually received. This is the only size check for a web answer, and it also
    // covers a file whose size could not be found or that grew after the first check.
    if (text.size() > kMaxFileBytes) {
        lastReadError_ = "it is " + std::to_string(text.size()) + " bytes, more than the game ever writes (" +
                         std::to_string(kMaxFileBytes) + ")";
        Log::error("Refused to read " + path + ": " + lastReadError_);
        co_return;
    }
    std::string why;
    if (!kits::plist::Reader::readInto(text, *target, &why)) {
        lastReadError_ = why;
        Log::error("Could not parse " + path + ": " + why);
    }
}

// Failures here are only logged. The state file is then still missing, so the read that follows in
// `initGlobalDataHandler` fails and recovery takes over.
Routine GlobalDataHandler::copyGameStateFileToPersistentData() {
    const std::string source = shippedStatePath();
    const std::string target = statePath();
    if (isUrl(source)) {
        engine::WebRequest request(source);
        request.send();
        // Named, not a temporary: GCC 12 destroys a capturing lambda temporary inside co_await twice.
        const auto done = [request] { return request.isDone(); };
        co_await engine::waitUntil(done);
        if (request.result() == engine::WebRequest::Result::Success) {
            if (auto written = Files::writeAtomic(target, request.bytes()); !written) {
                Log::error("Could not copy " + source + " to " + target + ": " + written.error);
            }
        } else {
            Log::error("Could not copy " + source + ": the request failed (" + request.error() + ")");
        }
    } else if (auto copied = Files::copyFile(source, target); !copied) {
        Log::error("Could not copy " + source + " to " + target + ": " + copied.error);
    }
    co_await engine::nextFrame();
}

Routine GlobalDataHandler::readStateData(std::string filePath) {
    // The wait for a frame does not touch `lastReadError_`, so the start-up load can still judge
    // this read after the routine has finished.
    co_await readPlist(filePath, gameStateTable);
    co_await engine::nextFrame();
}

Routine GlobalDataHandler::parseGameStateData() {
    co_await readStateData(statePath());
}

Routine GlobalDataHandler::recoverGameState(std::string problem) {
    const std::string path = statePath();
    // Noted before the file is moved away, because it decides at the end whether the player is
    // told. A state file that was simply missing is restored without a notice.
    const bool hadFile = Files::fileExists(path);
    if (hadFile) {
        const std::string aside = asideName(path);
        // Moving the file away first keeps its content from being overwritten when the restored
        // state is written to the same path. Pruning follows only a successful move, the one case
        // where a damaged copy has been added.
        if (auto moved = Files::moveFile(path, aside); moved) {
            Log::error("Game state file " + path + " cannot be used: " + problem + "; it is kept as " +
                       aside);
            pruneDamaged(path);
        } else {
            Log::error("Game state file " + path + " cannot be used: " + problem +
                       "; it could not be kept aside (" + moved.error + ")");
        }
    } else {
        Log::error("Game state file " + path + " cannot be used: " + problem);
    }

    auto candidate = Table::create();
    std::string source;
    // Tries the newest copy first and stops at the first usable one; `source` stays empty until
    // then and so doubles as the "found" mark. A missing generation is passed over without ending
    // the search.
    for (int generation = 1; generation <= kPreviousCopies && source.empty(); ++generation) {
        const std::string previous = previousCopyPath(generation);
        if (!Files::fileExists(previous)) {
            continue;
        }
        // Each attempt gets a new table, so entries from a copy that was turned down cannot mix
        // with those of the next.
        candidate = Table::create();
        co_await readPlist(previous, candidate);
        // A read error takes precedence; the content is checked only when the file was read and
        // parsed.
        std::string why = lastReadError_.empty() ? stateProblem(*candidate) : lastReadError_;
        if (why.empty()) {
            source = (generation == 1 ? "its previous copy " : "an older copy ") + previous;
        } else {
            Log::error("The previous game state copy " + previous + " cannot be used either: " + why);
        }
    }
    if (source.empty()) {
        candidate = Table::create();
        co_await readPlist(shippedStatePath(), candidate);
        std::string why = lastReadError_.empty() ? stateProblem(*candidate) : lastReadError_;
        if (why.empty()) {
            source = "the shipped copy " + shippedStatePath();
        } else {
            Log::error("The shipped game state " + shippedStatePath() + " cannot be used either: " + why);
            // The last resort needs no file, so from here on there is a playable state whatever
            // was found on disk.
            candidate = freshState();
            source = "a fresh state";
        }
    }
    replaceContents(*gameStateTable, *candidate);
    // The file in place now is not a good copy (or there is none), so it must not become the previous one.
    writeStateFile(*gameStateTable, false);
    Log::info("Game state restored from " + source);
    if (hadFile) {
        // The notice is picked by how `source` begins, so the phrases "its previous copy" and "an
        // older copy" must stay the same here and in the search loop. The shipped copy and the
        // fresh state both count as starting afresh.
        engine::StoreNotices::add(
            (source.starts_with("its previous copy") || source.starts_with("an older copy"))
                ? "Saved garage progress was damaged: it was restored from an earlier copy. The damaged "
                  "file is kept."
                : "Saved garage progress was damaged and could not be restored: the "
                  "garage starts afresh. The damaged file is kept.");
    }
}

// --- the start-up load

Routine GlobalDataHandler::initGlobalDataHandler() {
    // Resets the progress values and makes a new table, so a repeated load does not start from old
    // entries. No step ends the routine early: problems are logged and the load runs through to
    // the callback.
    isReady = false;
    loadingBarValue = 0.0f;
    gameStateTable = Table::create();
    // Only a missing file brings in the shipped copy at this point. A file that exists but is
    // damaged is left for `recoverGameState`, which tries the player's own earlier copies first.
    if (!Files::fileExists(statePath())) {
        co_await copyGameStateFileToPersistentData();
    }
    co_await parseGameStateData();
    std::string problem = lastReadError_.empty() ? stateProblem(*gameStateTable) : lastReadError_;
    if (!problem.empty()) {
        co_await recoverGameState(problem);
    }
    if (::access(engine::Application::persistentDataPath().c_str(), W_OK) != 0) {
        // Not damaged: the state is read and played, but nothing new can be kept.
        Log::error("The save folder " + engine::Application::persistentDataPath().string() +
                   " cannot be written: garage progress will not be kept");
        engine::StoreNotices::add("The save folder cannot be written: progress will not be kept.");
    }
    // The table is handed over only after any recovery, so the controller receives a state that
    // has passed `stateProblem` or was made by `freshState`.
    if (auto* manager = GlobalGameManager::Instance()) {
        manager->gameStateController->assignStateModel(gameStateTable);
    } else {
        Log::error("GlobalDataHandler: no GlobalGameManager in the scene, the game state is not handed over");
    }
    loadingBarValue = 0.75f;
    co_await parseStaticData();
    co_await engine::nextFrame();
    // Readiness comes before the five-second hold, while the full bar and the callback come after
    // it. Code that polls `isReady` can therefore go on about five seconds earlier than code that
    // waits for `myDelegate`.
    isReady = true;
    co_await engine::waitSeconds(5.0);
    loadingBarValue = 1.0f;
    // Calling an empty `std::function` throws, so the callback is tested first.
    if (myDelegate) {
        myDelegate();
    }
}

Routine GlobalDataHandler::parseStaticData() {
    co_await readStaticData(staticDataPath());
}

Routine GlobalDataHandler::readStaticData(std::string filePath) {
    auto catalogue = Table::create();
    // No error check follows. If nothing could be read, the three lookups below give null, and
    // each parser logs what is missing and builds nothing.
    co_await readPlist(filePath, catalogue);
    co_await parseCarModels(HashTableDB::getTable(catalogue, "Cars"));
    co_await parseRobotModels(HashTableDB::getTable(catalogue, "Robots"));
    co_await parseLevelModels(HashTableDB::getTable(catalogue, "Levels"));
}

Routine GlobalDataHandler::parseCarModels(std::shared_ptr<Table> table) {
    auto* manager = GlobalGameManager::Instance();
    // A missing "Cars" table and a missing "allCars" list end in the same null and the same log
    // line.
    auto cars = table ? HashTableDB::getList(table, "allCars") : nullptr;
    if (!cars) {
        Log::error("Catalogue " + staticDataPath() +
                   " has no \"Cars\" list \"allCars\"; no cars are offered");
    } else if (manager) {
        // The state table goes in along with the records, because the bought marks and upgrades
        // are set while the models are built.
        buildItems<CarModel, CarModelController>(cars, "car", *manager->carFactory, gameStateTable,
                                                 "upgradedCars", [](const CarModel& m) { return m.carKey; });
    }
    co_await engine::nextFrame();
}

Routine GlobalDataHandler::parseRobotModels(std::shared_ptr<Table> table) {
    auto* manager = GlobalGameManager::Instance();
    auto robots = table ? HashTableDB::getList(table, "allRobots") : nullptr;
    if (!robots) {
        Log::error("Catalogue " + staticDataPath() +
                   " has no \"Robots\" list \"allRobots\"; no robots are offered");
    } else if (manager) {
        // Works like the car list, but the key comes from the robot model's `key` and the upgrades
        // from "upgradedRobots".
        buildItems<RobotModel, RobotModelController>(robots, "robot", *manager->robotFactory, gameStateTable,
                                                     "upgradedRobots",
                                                     [](const RobotModel& m) { return m.key; });
    }
    co_await engine::nextFrame();
}

Routine GlobalDataHandler::parseLevelModels(std::shared_ptr<Table> table) {
    auto* manager = GlobalGameManager::Instance();
    if (!table) {
        Log::error("Catalogue " + staticDataPath() + " has no \"Levels\" table; no levels are offered");
    } else if (manager) {
        // The catalogue nests levels two deep, section key and then level key, and a bad section
        // or level is skipped without stopping the rest. Unlock marks come from the state under
        // the model's own `levelKey`.
        auto unlocked = gameStateTable->getTable("unlockedLevels");
        for (const auto& [sectionKey, sectionValue] : *table) {
            auto section = sectionValue.asTable();
            if (!section) {
                Log::error("Catalogue: level section \"" + sectionKey + "\" is not a table; skipped");
                continue;
            }
            for (const auto& [levelKey, levelValue] : *section) {
                auto record = levelValue.asTable();
                if (!record) {
                    Log::error("Catalogue: level \"" + sectionKey + "-" + levelKey +
                               "\" is not a record; skipped");
                    continue;
                }
                auto model = std::make_unique<LevelModel>();
                model->initWithDic(sectionKey, levelKey, record);
                if (unlocked) {
                    // A level with no entry keeps the value it had after `initWithDic`. An entry
                    // that is present decides by its content, so "false" locks the level although
                    // its key exists.
                    if (const auto* flag = unlocked->find(model->levelKey)) {
                        model->isUnlocked = HashTableDB::readFlag(*flag);
                    }
                }
                // Copied out first, because the model is moved away in the call that also needs
                // the key.
                const std::string key = model->levelKey;
                manager->levelFactory->addLevelModelController(
                    key, std::make_unique<LevelModelController>(std::move(model)));
            }
        }
    }
    co_await engine::nextFrame();
}

} // namespace game
