/*
 * Runs a mission from briefing to debriefing. StartMission stores the completion callback and
 * InitMission sets up the countdown, texts, sounds and opponents; SpawnEnemies then schedules
 * StartChecking, which judges fights and chases, while other kinds are completed by a call from
 * outside. Success runs the callback once and records the mission; failure clears the opponents
 * and starts the mission again with the same callback. The opponents are held in two lists: temp
 * is what the checks count and is emptied on hand-over, while placed_ stays filled so that goal()
 * can still point at them.
 */
#include "game/missions/SemiMission.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyContainer.h"
#include "game/data/ProgressPrefs.h"
#include "game/gameplay/TimeManager.h"
#include "game/missions/DrugDealManager.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/ObjectiveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui_framework/ZUNUIPanel.h"
#include "game/ui_framework/ZunMessagingSystem.h"

namespace game {

namespace {

// Draws of the car pool a chase makes for each vehicle before it settles for fewer.
constexpr int kRedraws = 16;

engine::ClassWide<bool>& developerKeysFlag() {
    static engine::ClassWide<bool> on;
    return on;
}

// A uniformly drawn entry of a text pool; empty (and one error line) for an empty pool.
std::string drawText(const std::vector<std::string>& pool, const char* what) {
    // The draw below needs at least one entry, and it relies on the range excluding its upper
    // bound: a pool of 3 gives index 0, 1 or 2.
    if (pool.empty()) {
        engine::Log::error(std::string("SemiMission: no ") + what + " text to draw");
        return {};
    }
    return pool[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(pool.size())))];
}

// Picks one of the manager's text pools by member pointer. The result points into the manager
// rather than at a copy, and is null when there is no manager; callers then use an empty text.
const std::vector<std::string>* pool(std::vector<std::string> MegaMissionManager::*which) {
    auto* mega = MegaMissionManager::megaMission();
    return mega ? &(mega->*which) : nullptr;
}

} // namespace

bool SemiMission::developerKeys() {
    return *developerKeysFlag();
}

void SemiMission::setDeveloperKeys(bool on) {
    developerKeysFlag() = on;
}

void SemiMission::StartMission(std::function<void()> fun, std::optional<std::string> type) {
    // An empty callback is refused before any state changes, so a mission already running is left
    // as it was.
    if (!fun) {
        engine::Log::info("Please resend a try to resend a function");
        return;
    }
    callNextMissionOnCompletion_ = std::move(fun);
    hasFun = true;
    isActive = true;
    if (type) missionType = *type;
    // Counted before InitMission, so whatever compares runs() with a remembered number sees a new
    // run, restarts included.
    ++runs_;
    InitMission();
    engine::Log::info("Mission Name : " + missionType);
}

void SemiMission::InitMission() {
    if (auto* timer = TimeManager::instance()) {
        if (hasTimeLimit) {
            startTimer = true;
            timer->StartTime(startTime);
        } else {
            // An untimed mission turns the timer off, so a countdown begun by another mission does
            // not run on into this one.
            timer->TurnOff();
        }
    }
    // The briefing follows aiMission, not missionType, whereas the start sound below follows
    // missionType.
    const auto* briefings = pool(aiMission ? &MegaMissionManager::objectiveStartCarChase
                                           : &MegaMissionManager::objectiveStartShooting);
    missionStatement = briefings ? drawText(*briefings, "briefing") : std::string();
    if (auto* panel = ObjectiveManager::Instance()) panel->StartText(missionStatement, startHeading);
    if (auto* sound = SoundManager::Instance()) {
        const auto& starts = sound->arrayEffectObjectiveStart;
        if (missionType == "Enemies" && !starts.empty())
            sound->EffectsSounds(
                starts[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(starts.size())))]);
        else
            sound->EffectsSounds(sound->missionStart);
    }
    SpawnEnemies(missionType);
    if (aiMission && drug) drug->Init();
}

void SemiMission::SpawnEnemies(const std::string& type) {
    // Every point is free again for this spawn. Since wanted is capped at the number of points and
    // each pass draws at most one, UniqueRandomInt cannot return -1 inside the loop.
    usedValues_.clear();
    int wanted = totalEnemiesToSpawn;
    const int points = static_cast<int>(position.size());
    if (wanted > points) {
        // every opponent of a start takes its own point: as many as there are points
        engine::Log::warning("SemiMission: " + std::to_string(points) + " spawn points for " +
                             std::to_string(wanted) + " opponents; spawning " + std::to_string(points));
        wanted = points;
    }
    auto* container = EnemyContainer::enemyContainer();
    spawned_ = 0;
    placed_.clear();
    for (int n = 0; n < wanted && container; ++n) {
        engine::GameObject* opponent = container->SpawnEnemy(type);
        // the traffic's cars are drawn from one pool: a car drawn twice would be one car chased as two
        const auto taken = [this](const engine::GameObject* o) {
            return std::any_of(temp.begin(), temp.end(),
                               [o](const engine::Ref<engine::GameObject>& t) { return t.get() == o; });
        };
        // The first draw plus up to 16 more. If the car is still one already in temp, the spawn
        // ends with fewer opponents, and spawned_ holds the number really placed.
        for (int again = 0; again < kRedraws && opponent && taken(opponent); ++again)
            opponent = container->SpawnEnemy(type);
        if (opponent && taken(opponent)) {
            engine::Log::warning("SemiMission: no other car of the traffic to chase; " + std::to_string(n) +
                                 " of " + std::to_string(wanted) + " spawned");
            break;
        }
        // Skipped before a point is drawn, so a failed spawn neither uses up a point nor counts in
        // spawned_.
        if (!opponent) continue;
        const int i = UniqueRandomInt(0, points);
        engine::Log::info("Random no Selected = " + std::to_string(i));
        if (const auto& at = position[static_cast<std::size_t>(i)])
            opponent->transform()->setPositionAndRotation(at->position(), at->rotation());
        // a mission's soldiers are not the level's: their deaths leave the level's count alone
        for (auto* soldier : opponent->getComponentsInChildren<Enemy>(true))
            soldier->reportsToLevel = false;
        // Activated last, once the opponent stands at its point and its soldiers no longer report
        // to the level.
        opponent->setActive(true);
        temp.push_back(opponent);
        placed_.push_back(opponent);
        ++spawned_;
    }
    if (!container) engine::Log::error("SemiMission: no enemy container in the scene; nothing spawned");
    if (auto* sound = SoundManager::Instance())
        sound->MisssionBgSound(type == "Chase" ? sound->chaseChase : sound->enemyShooting);
    invokeRepeating("StartChecking", kCheckInterval, kCheckInterval, [this] { StartChecking(); });
}

int SemiMission::UniqueRandomInt(int min, int max) {
    // Lists the free values and draws once, instead of redrawing until an unused one turns up, so
    // the work is bounded. With [0, 4) and 1 and 3 used, the draw is between 0 and 2.
    std::vector<int> free;
    for (int v = min; v < max; ++v)
        if (std::find(usedValues_.begin(), usedValues_.end(), v) == usedValues_.end()) free.push_back(v);
    if (free.empty()) return -1;
    const int v = free[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(free.size())))];
    usedValues_.push_back(v);
    return v;
}

bool SemiMission::showProgress(const std::string& heading, ZunValueFunc value) {
    // held back while this mission's briefing is up (not another panel: a level's debriefing left open
    // must not hide the mission's progress for good)
    if (auto* panel = ObjectiveManager::Instance();
        panel && panel->shown() && panel->missionStatement && panel->missionStatement->text() == startHeading)
        return false;
    progressHeading_ = heading;
    // Copied before value is moved into the message below; clearProgress needs this copy to take
    // the last reading.
    progressValue_ = value;
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanel("EdgeMessageRight", std::move(value), heading, std::nullopt, -1,
                            ShowAnimationType::none);
    return true;
}

void SemiMission::clearProgress() {
    // the debriefing (or the briefing of the restart) says how it went: the right edge goes, with the last
    // reading on it while it does
    if (!progressValue_) return;
    // The value is read one last time and fixed into plain text, for example "Enemies Destroyed
    // 5/5", before the function is dropped. A function that returns nothing leaves the marker's
    // place empty.
    const std::string last = replaceLiveValueMarker(progressHeading_, progressValue_().value_or(""));
    progressValue_ = nullptr;
    if (auto* messages = ZunMessagingSystem::Instance())
        messages->showPanel("EdgeMessageRight", nullptr, last, std::nullopt, 0, ShowAnimationType::none);
}

void SemiMission::StartChecking() {
    if (!isActive) {
        DestroyAll();
        return;
    }
    if (missionType == "Enemies") {
        // An opponent counts as gone when it is destroyed or merely deactivated.
        int live = 0;
        for (const auto& o : temp)
            if (o && o->activeSelf()) ++live;
        enemiesAlive_ = live;
        forEnemyCounter_ = live;
        const int total = spawned_;
        // The numbers are captured by value, so the message shows the count of the latest check,
        // up to 3 s old. With 5 spawned and 2 live it reads 3/5.
        showProgress("Enemies Destroyed %=", [total, live] {
            return std::optional<std::string>(std::to_string(total - live) + "/" + std::to_string(total));
        });
        enemiesAlive_ = 0;
        if (live != 0) return;
        OnCompleteCurrentMission();
        cancelInvoke("StartChecking");
        DestroyAll();
        return;
    }
    if (missionType == "Chase") {
        engine::Ref<engine::GameObject> player(engine::GameObject::findWithTag("Player"));
        // Goes through the vehicles in spawn order and stops at the first one still active, whose
        // distance stays on screen. With three vehicles and the first gone, the second is shown
        // and the third is not looked at yet; completion is reached only when the last is gone
        // too.
        for (std::size_t i = 0; i < temp.size(); ++i) {
            engine::Ref<engine::GameObject> vehicle = temp[i];
            // Captures references rather than a number, so the distance is measured anew at each
            // reading and falls back to "0m" if either object no longer exists.
            showProgress("Enemy Distance %=", [player, vehicle] {
                if (!player || !vehicle) return std::optional<std::string>("0m");
                const float d =
                    glm::length(vehicle->transform()->position() - player->transform()->position());
                return std::optional<std::string>(std::to_string(static_cast<long>(std::lround(d))) + "m");
            });
            if (vehicle && vehicle->activeSelf()) return;
            if (i + 1 == temp.size()) {
                OnCompleteCurrentMission();
                cancelInvoke("StartChecking");
            }
        }
        DestroyAll();
        return;
    }
    // Other kinds have no goal to test here. Their objects are handed over at the first check, and
    // completion comes from elsewhere, such as ReachPoint calling OnCompleteCurrentMission.
    DestroyAll();
}

void SemiMission::OnCompleteCurrentMission() {
    if (!hasFun || !callNextMissionOnCompletion_) {
        engine::Log::info("No Mission Defined");
        return;
    }
    if (aiMission && drug) drug->Reset();
    // dropped before it runs, so a callback that starts this mission again keeps its own
    auto done = std::move(callNextMissionOnCompletion_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
    // check at the top to hold.
    callNextMissionOnCompletion_ = nullptr;
    // The flags are cleared before done() runs; cleared afterwards, they would wipe out a restart
    // made by the callback.
    isActive = false;
    hasFun = false;
    clearProgress();
    // a countdown left standing after the mission reads as if something still ran against the clock
    if (auto* timer = TimeManager::instance(); timer && hasTimeLimit) timer->TurnOff();
    // Saved under the object's name, which is what MissionsDoneLabel matches, so renaming the
    // object loses its recorded completion.
    ProgressPrefs::recordMissionDone(gameObject()->name());
    const auto* debriefings = pool(&MegaMissionManager::objectiveEnd);
    missionEndStatement = debriefings ? drawText(*debriefings, "debriefing") : std::string();
    done();
    // If the callback started this mission again, its new briefing is on the panel and must not be
    // replaced by the debriefing.
    if (!isActive)
        if (auto* panel = ObjectiveManager::Instance()) panel->StartText(missionEndStatement, endHeading);
}

void SemiMission::Fail() {
    if (isActive) {
        engine::Log::info("Fail");
        cancelInvoke("StartChecking");
        DestroyAll();
        clearProgress();
    }
    if (auto* container = EnemyContainer::enemyContainer()) {
        // Chase vehicles come from the traffic's pool, so they are only dropped from the list;
        // other leftovers are destroyed.
        if (missionType != "Chase")
            for (const auto& leftover : container->garbageCollector)
                if (leftover) engine::destroy(leftover.get());
        container->garbageCollector.clear();
    }
    invoke("WatchVideo", 0, [this] { WatchVideo(); });
}

void SemiMission::WatchVideo() {
    // The callback is passed by value, so StartMission receives a copy and the completion survives
    // any number of restarts.
    if (isActive) StartMission(callNextMissionOnCompletion_, missionType);
}

// The opponents stay in temp until the next StartChecking finds the mission inactive and hands
// them over.
void SemiMission::OnMissionFail() {
    callNextMissionOnCompletion_ = nullptr;
    isActive = false;
    hasFun = false;
}

void SemiMission::DestroyAll() {
    auto* container = EnemyContainer::enemyContainer();
    for (const auto& o : temp)
        if (container && o) container->garbageCollector.push_back(o);
    temp.clear();
}

engine::GameObject* SemiMission::goal(const glm::vec3& from) const {
    if (!isActive) return nullptr;
    // An active hold point takes precedence over any opponent, however near.
    if (holdPoint && holdPoint->activeInHierarchy()) return holdPoint.get();
    engine::GameObject* best = nullptr;
    float nearest = 0;
    for (const auto& o : placed_) {
        if (!o || !o->activeInHierarchy()) continue;
        // The first active vehicle in spawn order, even if another is closer, so the pointer
        // agrees with the distance shown by StartChecking.
        if (missionType == "Chase") return o.get();
        const float d = glm::distance(o->transform()->position(), from);
        // The first candidate is taken whatever nearest holds; after that only a strictly closer
        // one replaces it, so of 40 m, 25 m and 25 m the second wins.
        if (!best || d < nearest) {
            best = o.get();
            nearest = d;
        }
    }
    return best;
}

void SemiMission::update() {
    if (!developerKeys() || !isActive) return;
    if (engine::Input::getKeyDown(engine::KeyCode::K))
        OnCompleteCurrentMission();
    else if (engine::Input::getKeyDown(engine::KeyCode::Z))
        StartMission(callNextMissionOnCompletion_, missionType);
}

} // namespace game
