#pragma once
#include <optional>
#include <string>

#include "game/data/CarModelController.h"
#include "game/data/ItemFactory.h"

namespace game {

/// Every car of the catalogue, by key, with the queries of the garage and the HUD.
class CarFactory : public ItemFactory<CarModelController> {
public:
    /// The first car in key order that is not owned and that the coins pay for: its key with
    /// `returnKey`, else its display name; none when there is none.
    std::optional<std::string> isThereACarThatCanBeBought(bool returnKey) const;
    /// The first car in key order that is not owned and costs at least the coins, or none.
    CarModelController* getNextLockedCar() const;
    /// Buys a registered car: reports the purchase, marks it owned, records it (which saves).
    /// An unregistered key does nothing.
    void buyThisCar(const std::string& carKey);
};

} // namespace game
