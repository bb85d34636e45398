#pragma once
#include "game/frontend/GaragePanelHandler.h"

namespace game {

class RobotModelController;

/// The robot hangar: steps through the robot catalogue on the hangar stand, buys and selects robots.
class GaragePanelHandlerRobots : public GaragePanelHandler {
public:
    void panelEnabled() override;
    void navigationButotnClicked(int incrementalNumber) override;
    void buyButtonPressed() override;
    void selectButtonPressed() override;
    /// Shows the loading screen and loads "GamePlay" (the selections are not checked).
    void nextButtonPressed() override;
    /// A reward button: any but index 2 hides itself and opens a random gift.
    void videoAdButtonPressed(int btnIndex);
    /// The robot on show, or none.
    RobotModelController* robotOnShow() const { return currentBikeModel; }

protected:
    bool hasItem() const override { return currentBikeModel != nullptr; }
    bool itemBought() const override;
    std::int32_t itemPrice() const override;
    std::string selectedKey() const override;

private:
    RobotModelController* currentBikeModel = nullptr;
};

} // namespace game
