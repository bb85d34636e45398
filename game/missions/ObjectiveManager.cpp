#include "game/missions/ObjectiveManager.h"

#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlayHandler.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
// Bytes of the UTF-8 character that starts with `lead` (a stray byte counts as one).
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

ObjectiveManager* ObjectiveManager::Instance() {
    auto& r = engine::classWideInstance<ObjectiveManager>();
    if (!r) r = engine::findObjectOfType<ObjectiveManager>();
    return r.get();
}

void ObjectiveManager::awake() {
    auto& r = engine::classWideInstance<ObjectiveManager>();
    if (!r) r = this;
}

void ObjectiveManager::start() {
    engine::classWideInstance<ObjectiveManager>() = this;
}

void ObjectiveManager::onDestroy() {
    auto& r = engine::classWideInstance<ObjectiveManager>();
    if (r.get() == this) r = nullptr;
}

bool ObjectiveManager::shown() const {
    return panel && panel->activeSelf();
}

void ObjectiveManager::StartText(const std::string& str, const std::string& mState) {
    // time runs while a briefing is read; in a level the level's flow says so
    if (auto* level = GamePlayHandler::Instance())
        level->onBriefingShown();
    else
        engine::Time::setTimeScale(1.f);
    objectivetext = str;
    if (missionStatement) missionStatement->setText(mState);
    if (panel) panel->setActive(true);
    startRoutine(Typing());
}

engine::Routine ObjectiveManager::Typing() {
    if (txt) txt->setText("");
    // one character every pause of real time; a slow frame catches up with the characters it was due, so
    // a briefing reads at the same pace however fast the game draws
    double due = engine::Time::realtimeSinceStartup();
    // every step reads the newest text, so a later briefing takes over a run still typing
    for (std::size_t i = 0; i < objectivetext.size();) {
        const std::size_t n =
            std::min(characterLength(static_cast<unsigned char>(objectivetext[i])), objectivetext.size() - i);
        if (txt) txt->setText(txt->text() + objectivetext.substr(i, n));
        i += n;
        due += kTypingPause;
        const double now = engine::Time::realtimeSinceStartup();
        if (now < due) co_await engine::waitRealtime(due - now);
    }
}

void ObjectiveManager::OnOkayClick() {
    auto* sounds = SoundManager::Instance();
    if (sounds) sounds->StopObjectiveSound();
    if (txt) txt->setText("");
    if (missionStatement) missionStatement->setText("");
    if (panel) panel->setActive(false);
    if (auto* level = GamePlayHandler::Instance()) level->CheckIfLevelComplete();
    if (sounds) sounds->EffectsSounds(sounds->buttonSound);
}

} // namespace game
