/*
 * Runs one level from its delayed start to a win or a loss. StartLevel takes the level's record
 * from the campaign registry, places the opponents and sets the counters; kills come back through
 * OnEnemyKilled and the player's fall through the listener set in awake. flow_ is told of each
 * change of stage and can refuse a pause or a second fall, while this class shows and hides the
 * panels. CheckIfLevelComplete decides between playing on and winning, and the remaining public
 * methods mostly answer panel buttons.
 */
#include "game/gameplay/GamePlayHandler.h"

#include <glm/gtc/quaternion.hpp>

#include "game/ai/MechEnemyAi.h"
#include "game/ui_framework/ZunMessagingSystem.h"

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/data/GameManager.h"
#include "game/data/LevelPositions.h"
#include "game/data/ProgressPrefs.h"
#include "game/gameplay/PlayerKilled.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/missions/ObjectiveManager.h"
#include "game/services/CustomAdsManager.h"
#include "game/services/SoundManager.h"
#include "kits/ads/AdsService.h"
#include "kits/touch/TouchControls.h"

namespace game {

namespace {
// Without an objective panel the text is logged as an error and the level carries on.
void briefing(const std::string& text, const std::string& heading) {
    if (auto* objective = ObjectiveManager::Instance())
        objective->StartText(text, heading);
    else
        engine::Log::error("GamePlayHandler: no objective panel in the scene for \"" + heading + "\"");
}
} // namespace

// Searches the scene only while the class-wide reference is empty. The result can still be null,
// so callers test it.
GamePlayHandler* GamePlayHandler::Instance() {
    auto& c = engine::classWideInstance<GamePlayHandler>();
    if (!c) c = engine::findObjectOfType<GamePlayHandler>();
    return c.get();
}

void GamePlayHandler::awake() {
    // The listener is not removed in onDestroy, so it holds a Ref and tests it before calling.
    engine::Ref<GamePlayHandler> self(this);
    setPlayerKilledListener([self] {
        if (self) self->OnPlayerKilled();
    });
}

void GamePlayHandler::onDestroy() {
    // Clears the shared reference only if it is this object, so another handler already registered
    // there is left alone.
    if (engine::classWideInstance<GamePlayHandler>().get() == this)
        engine::classWideInstance<GamePlayHandler>() = nullptr;
}

void GamePlayHandler::start() {
    // the banner belongs to the menus: it would sit over the HUD in play, and the menu shows it again
    if (auto* ads = kits::ads::AdsService::instance(); ads && ads->bannerPlacement()) ads->hideBanner();
    // Until this runs started_ stays false, and CheckIfLevelComplete does nothing.
    invoke("StartLevel", kStartDelay, [this] { StartLevel(); });
    if (auto* sounds = SoundManager::Instance()) {
        sounds->CityBgSound(sounds->citybg);
        sounds->CityBgSound(sounds->chaseChase);
    }
    flow_.begin();
}

void GamePlayHandler::update() {
    // Heavy opponents are watched by health here. One at 0 or below gets OnDead and is erased in
    // the same pass, so this loop calls it once for each; one whose object is gone is just
    // dropped. The iterator moves on by itself only for the living, as erase already returns the
    // next.
    for (auto it = heavies_.begin(); it != heavies_.end();) {
        MechEnemyAi* heavy = it->get();
        if (heavy && heavy->health.currentHealth > 0) {
            ++it;
            continue;
        }
        if (heavy) heavy->OnDead();
        it = heavies_.erase(it);
    }
}

void GamePlayHandler::onBriefingShown() {
    flow_.briefing();
}

// The order matters: the record is copied first, the soldiers set both counters, the heavy
// opponents add to them, and the briefing comes last, when the counts are final.
void GamePlayHandler::StartLevel() {
    GameManager* registry = GameManager::Instance();
    if (!registry) {
        engine::Log::error("GamePlayHandler: no campaign registry; the level cannot start");
        return;
    }
    levelNo_ = registry->levelNo;
    const LevelModelFly* record = registry->GetLevel(levelNo_);
    if (!record) return; // the registry has logged the bad index
    levelModel = *record;
    started_ = true;

    // the spawn points there are; a level short of them is played with the soldiers that could be placed
    std::vector<engine::Transform*> points;
    const auto entry = static_cast<std::size_t>(levelNo_);
    // The sign is tested as well as the size, because a negative level number turns into a huge
    // index when cast.
    if (levelNo_ >= 0 && entry < levelPositions.size() && levelPositions[entry]) {
        for (const auto& p : levelPositions[entry]->positions)
            if (p) points.push_back(p.get());
    }
    const int wanted = std::max(0, levelModel.totalEnemies);
    // With 5 soldiers wanted and 3 spawn points, 3 are placed and the warning below is logged. A
    // negative total counts as 0.
    int count = std::min<int>(wanted, static_cast<int>(points.size()));
    // With no templates there is nothing to pick from, so no soldier is placed.
    if (enemies.empty()) count = 0;
    if (count < wanted) {
        engine::Log::warning("GamePlayHandler: level " + std::to_string(levelNo_) + " \"" +
                             levelModel.levelTitle + "\" has " + std::to_string(count) + " of its " +
                             std::to_string(wanted) + " soldiers' spawn points or templates; playing with " +
                             std::to_string(count));
    }
    // Assigned, not added, so this must come before spawnHeavyOpponents: 3 soldiers and 1 heavy
    // opponent end as 4 of 4.
    totalEnemies = remaningEnemies = count;
    for (int i = 0; i < count; ++i) {
        const auto& prefab = enemies[static_cast<std::size_t>(engine::Random::range(0, int(enemies.size())))];
        // Point i belongs to soldier i; count is never above the number of points, so no point is
        // used twice.
        engine::Transform* at = points[static_cast<std::size_t>(i)];
        if (engine::GameObject* soldier = engine::instantiate(prefab, at->position(), at->rotation())) {
            // scripts and the HUD find the soldiers by these
            soldier->setName("Enemy" + std::to_string(i + 1));
            soldier->setTag("Enemy");
        }
    }
    spawnHeavyOpponents();
    briefing(levelModel.objective, "MISSION STATEMENT");
}

// Placements are listed by level number; a level without an entry has no heavy opponents.
void GamePlayHandler::spawnHeavyOpponents() {
    const auto entry = static_cast<std::size_t>(levelNo_);
    if (levelNo_ < 0 || entry >= heavyOpponents.size()) return;
    for (const HeavyPlacement& place : heavyOpponents[entry]) {
        engine::GameObject* heavy = engine::instantiate(
            place.prefab, place.position, glm::angleAxis(glm::radians(place.yaw), glm::vec3(0, 1, 0)));
        auto* ai = heavy ? heavy->getComponentInChildren<MechEnemyAi>() : nullptr;
        // Without this component there is no death to report, so counting the object would leave
        // the level impossible to finish.
        if (!ai) continue;
        ++totalEnemies;
        ++remaningEnemies;
        heavies_.push_back(ai);
        engine::Ref<engine::GameObject> wreck(heavy);
        // what the opponent itself does on its death (a ship stops sailing) happens first
        ai->onDeath = [wreck, own = std::move(ai->onDeath)] {
            // The opponent's earlier handler was moved into `own` before the new one replaced it,
            // so both run.
            if (own) own();
            // a wreck is nobody to hunt any more: the arrow and the map pass it by
            if (wreck) wreck->setTag("Wreck");
            if (auto* messages = ZunMessagingSystem::Instance())
                messages->showPanelWithFallBack("OnScreenMessageMid", nullptr, "Enemy Destroyed!",
                                                std::nullopt, 1);
            // Looks the handler up at the time of death instead of capturing it, and skips the
            // report if there is none.
            if (auto* level = GamePlayHandler::Instance()) level->OnEnemyKilled();
        };
    }
}

// Expects one call per opponent: a repeat lowers the count again and, at 0 or below, starts
// another closing briefing.
void GamePlayHandler::OnEnemyKilled() {
    --remaningEnemies;
    if (remaningEnemies <= 0) startRoutine(delayInDialog());
}

engine::Routine GamePlayHandler::delayInDialog() {
    // Leaves a pause between the last kill and the closing briefing. The win itself is settled
    // later, in CheckIfLevelComplete.
    co_await engine::waitSeconds(kAccomplishedDelay);
    briefing("YOU ARE GOOD", "MISSION ACCOMPLISHED");
}

// Serves both briefings: with opponents left it sets the flow to play, with none it completes the
// level. A level that started with no opponents at all is therefore won at this call.
void GamePlayHandler::CheckIfLevelComplete() {
    // before the level has started there is nothing to complete (a mission briefing closed early)
    if (started_ && remaningEnemies <= 0)
        LevelComplete();
    else if (started_)
        flow_.play();
}

void GamePlayHandler::LevelComplete() {
    flow_.won();
    CustomAdsManager::showMainMenuAd() = true;
    if (levelModel.unlockNextOnSucces) {
        GameManager* registry = GameManager::Instance();
        // Level numbers start at 0: with 10 levels, number 9 gives 10 >= 10, and there is nothing
        // to unlock.
        if (!registry || levelNo_ + 1 >= registry->GetTotalLevelCount()) {
            engine::Log::info("GamePlayHandler: \"" + levelModel.levelTitle +
                              "\" is the last level; there is no next level to unlock");
        } else if (LevelModelFly* next = registry->GetLevel(levelNo_ + 1)) {
            engine::Log::info("val");
            // The change is made on a copy and handed back through UpdateLevel, so the registry
            // receives it as an update.
            LevelModelFly record = *next;
            engine::Log::info("Temp :" + record.levelTitle);
            record.locked = false;
            registry->UpdateLevel(levelNo_ + 1, record);
        }
    }
    if (auto* sounds = SoundManager::Instance()) sounds->EffectsSounds(sounds->onComplete);
    // Players who have rated, and anyone on level 0, go straight to the complete panel. Others see
    // the rating panel first, and both of its answers lead on to the complete panel.
    if (ProgressPrefs::isRated() || levelNo_ <= 0)
        show(levelCompletePanel, true);
    else
        show(rateUS, true);
}

void GamePlayHandler::OnPlayerKilled() {
    // one end per fall: a second report (another form's sequence, or one after the revive) finds the level
    // already on its offer or failed
    if (!flow_.inPlay()) return;
    // Closed first so that it does not stay up together with the revive offer.
    show(pausePanel, false);
    if (CustomAdsManager::isRewardedVideoLoaded())
        ShowRewardedVideoPanel();
    else
        LevelFail();
}

void GamePlayHandler::ShowRewardedVideoPanel() {
    flow_.offerRevive();
    show(rewardedVideoPanel, true);
}

// Reached directly when no rewarded video is loaded, or through LaterClick when the offer is
// declined. Every panel is hidden before the fail panel is shown, which also takes the offer away.
void GamePlayHandler::LevelFail() {
    CustomAdsManager::ShowGPEndAd();
    flow_.fail();
    RestAllUI();
    show(levelFailPanel, true);
}

// Covers the same five panels as anyPanelShown; a new panel has to be added to both.
void GamePlayHandler::RestAllUI() {
    show(pausePanel, false);
    show(levelCompletePanel, false);
    show(levelFailPanel, false);
    show(rewardedVideoPanel, false);
    show(rateUS, false);
}

void GamePlayHandler::OnPause() {
    // When the flow refuses the change there is no sound and no panel, so the screen stays in step
    // with the flow.
    if (!flow_.setPaused(true)) return;
    buttonSound();
    kits::touch::TouchControls::releaseAll(); // no stick stays held under the panel
    show(pausePanel, true);
}

void GamePlayHandler::OnResume() {
    if (!flow_.setPaused(false)) return;
    buttonSound();
    show(pausePanel, false);
    CustomAdsManager::ShowGPEndAd();
}

// The pause panel's visibility decides the direction. While another panel is up the call does
// nothing, so a pause cannot open over a result or an offer.
void GamePlayHandler::TogglePause() {
    if (pausePanel && pausePanel->activeSelf())
        OnResume();
    else if (!anyPanelShown())
        OnPause();
}

bool GamePlayHandler::anyPanelShown() const {
    for (const auto* p : {&pausePanel, &levelCompletePanel, &levelFailPanel, &rewardedVideoPanel, &rateUS})
        if (*p && (*p)->activeSelf()) return true;
    return false;
}

void GamePlayHandler::Restart() {
    buttonSound();
    // The new scene's handler reads the level number from the registry again in StartLevel.
    engine::SceneManager::loadScene("GamePlay");
}

void GamePlayHandler::Next() {
    buttonSound();
    engine::SceneManager::loadScene("MainMenu");
}

void GamePlayHandler::Back() {
    buttonSound();
    // The flow is told before the scene load is requested.
    flow_.leave();
    engine::SceneManager::loadScene("MainMenu");
}

void GamePlayHandler::RateUS() {
    buttonSound();
    // An empty store page is only logged; the player moves on to the complete panel either way.
    if (storePage.empty())
        engine::Log::info("GamePlayHandler: no store page is set; nothing to open");
    else
        engine::Application::openURL(storePage);
    RestAllUI();
    show(levelCompletePanel, true);
}

void GamePlayHandler::NotNow() {
    buttonSound();
    RestAllUI();
    show(levelCompletePanel, true);
}

void GamePlayHandler::WatchVideoClick() {
    CustomAdsManager::ShowRewardedVideo();
    buttonSound();
    RestAllUI();
    if (auto* forms = PlayerStateManager::Instance()) forms->UpdateHealth();
    // Comes last, after the panels are hidden and UpdateHealth has been called on the player's
    // forms.
    flow_.revived();
}

void GamePlayHandler::LaterClick() {
    buttonSound();
    LevelFail();
}

void GamePlayHandler::buttonSound() {
    SoundManager::PlayButtonSound();
}

void GamePlayHandler::show(const engine::Ref<engine::GameObject>& panel, bool visible) {
    // A panel that is not assigned is skipped, so callers need no test of their own.
    if (panel) panel->setActive(visible);
}

} // namespace game
