#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

/// One named link of a rich text and the address it opens.
struct HyperLinkDetails {
    std::string hyperlinkName; ///< the link's name in the text
    std::string hyperlinkURL;  ///< the address opened for it
};

/// Opens the address of a named link when the link label on the same object (`HrefText`) is clicked.
class HrefManager : public engine::Behaviour {
public:
    /// The links it knows, searched in order.
    std::vector<HyperLinkDetails> hyperLinkDetails;

    /// Opens the address of the first link named `hrefName`; nothing when none is.
    void OnHrefClick(const std::string& hrefName);

protected:
    /// Listens to the link label on the same object.
    void onEnable() override;
    /// Stops listening.
    void onDisable() override;

private:
    engine::Subscription clicks_;
};

} // namespace game
