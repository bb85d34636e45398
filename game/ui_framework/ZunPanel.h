#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

/// A simpler message panel kept for scenes that place one; it has no behaviour.
class ZunPanel : public engine::Behaviour {
public:
    /// Accepts a message and does nothing with it.
    virtual void initMessageWithParameters(const std::string& headingText, const std::string& contentText,
                                           std::function<void()> tweenInComplete,
                                           std::function<void()> tweenOutComplete,
                                           std::function<void(bool)> returnAction);
    /// Ok button handler; does nothing.
    virtual void okButtonPressed();
    /// Cross button handler; does nothing.
    virtual void crossButtonPressed();
};

} // namespace game
