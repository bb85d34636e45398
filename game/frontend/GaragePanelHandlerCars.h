#pragma once
#include "game/frontend/GaragePanelHandler.h"

namespace game {

class CarModelController;

/// The car garage: steps through the car catalogue on the garage stand, buys and selects cars.
class GaragePanelHandlerCars : public GaragePanelHandler {
public:
    void panelEnabled() override;
    void navigationButotnClicked(int incrementalNumber) override;
    void buyButtonPressed() override;
    void selectButtonPressed() override;
    /// Opens the robot hangar.
    void nextButtonPressed() override;
    /// A combined handler: selects an owned car, buys (and equips) one the coins cover, else opens the shop.
    void selectCarPressed();
    /// The car on show, or none.
    CarModelController* carOnShow() const { return currentBikeModel; }

protected:
    bool hasItem() const override { return currentBikeModel != nullptr; }
    bool itemBought() const override;
    std::int32_t itemPrice() const override;
    std::string selectedKey() const override;

private:
    CarModelController* currentBikeModel = nullptr;
};

} // namespace game
