#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// The screens of the campaign menu.
enum class UIScreens : std::int32_t {
    MAIN_MENU = 0,
    LEVEL_SELECTION = 1,
    CHAPTER_SELECTION = 2,
    ROBOT_SELECTION = 3,
    BIKE_SELECTION = 4,
    GUN_SELECTION = 5,
    STORE = 6,
    LOADING = 7,
    EXIT = 8,
};

/// One screen of the menu: its root panel and which screen it is.
struct MainMenuUIModel {
    engine::Ref<engine::GameObject> panel;       ///< the screen's root panel
    UIScreens screenName = UIScreens::MAIN_MENU; ///< the screen it stands for
};

/// The campaign menu's screen switcher: shows at most one screen at a time and moves the player from the
/// main menu through robot, bike and level selection into the gameplay scene, recording each choice in
/// the campaign registry, playing the button sound and asking for each screen's interstitial.
class MainUIHandler : public engine::Behaviour {
public:
    /// One entry per screen; the first entry naming a screen is the one shown.
    std::vector<MainMenuUIModel> mainUIModel;
    /// The screen shown when the menu opens.
    UIScreens onStartUIScreen = UIScreens::MAIN_MENU;

    /// The cached controller, or the first one in the loaded scenes when none is cached or it was destroyed.
    static MainUIHandler* Instance();
    /// Caches the given controller.
    static void SetInstance(MainUIHandler* handler);

    /// Hides every listed panel.
    void ResetAllUI();
    /// Hides every panel and shows the first one listed for `screen`; `LOADING` also loads "GamePlay".
    void TurnOnUI(UIScreens screen);
    /// The screen whose panel is showing, or none when no listed panel is active.
    bool currentScreen(UIScreens& screen) const;

    /// Main menu's play: to robot selection.
    void Play();
    /// Main menu's store.
    void Store();
    /// Opens the game's page in the app store.
    void RateUS();
    /// Opens the developer's page in the app store.
    void MoreGame();
    /// Shows the banner.
    void ShowBanner();
    /// Hides the banner.
    void HideBanner();
    /// Chapter chosen: to level selection.
    void chapterSelection_OnChapterClick(int index);
    /// Back from chapter selection to the main menu.
    void chapterSelection_ChapterMenuBack();
    /// Level chosen: records it and loads the gameplay scene.
    void levelSelection_OnLevelSelect(int i);
    /// From level selection to the main menu.
    void levelSelection_OnLevelSelectionBack();
    /// From level selection back to bike selection.
    void levelSelection_OnBackClick();
    /// Robot chosen: records it, to bike selection.
    void robotSelection_SelectRobot(int i);
    /// Back from robot selection to the main menu.
    void robotSelectionBack();
    /// Bike chosen: records it, to level selection.
    void bikeSelection_CharacterSelect(int i);
    /// Back from bike selection to robot selection.
    void bikeSelection_Back();
    /// Back from the store to the main menu.
    void storeBack();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

} // namespace game
