#include "content/promo/CrossPromotion.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/services/CPPlugin.h"
#include "game/services/CPPluginInitializer.h"
#include "game/services/CrossPromotionEnableDisable.h"
#include "game/services/UpdateManager.h"
#include "game/ui_framework/UiLook.h"

namespace content::promo {

using engine::GameObject;
using game::UiLook;
namespace ui = engine::ui;

namespace {

PromotionSettings& settings() {
    static PromotionSettings value; // a start-up setting of the process, like the command line it comes from
    return value;
}

// Keeps the scene's event wiring alive as long as the object it sits on.
class EventWiring : public engine::Component {
public:
    std::vector<engine::Subscription> links;
};

// The card's size and where it sits: the lower right corner, clear of the menu column on the left and
// above the privacy button in the corner.
constexpr glm::vec2 kCardSize{336, 240};
constexpr glm::vec2 kCardOffset{-196, 210};
constexpr glm::vec2 kPictureSize{312, 176}; // 16:9, the promoted pictures' shape

void addDownloader() {
    if (game::CPPluginInitializer::instance()) return; // one already lives across the scenes
    auto* holder = GameObject::create("CPPluginInitializer");
    holder->setActive(false); // its settings are in place before it wakes
    holder->addComponent<game::UpdateManager>();
    auto* init = holder->addComponent<game::CPPluginInitializer>();
    init->contentHost = settings().contentHost;
    init->loadInSequence = true; // each return to the menu shows the next picture
    holder->setActive(true);
}

} // namespace

void setPromotionSettings(PromotionSettings value) {
    settings() = std::move(value);
}

const PromotionSettings& promotionSettings() {
    return settings();
}

GameObject* addCrossPromotion(GameObject* parent) {
    addDownloader();

    GameObject* holder = UiLook::element(parent, "CPPlugin", {1, 0}, kCardSize, kCardOffset);
    holder->setActive(false); // wakes with the settings below in place

    // the button is the holder's first child: the card with its caption and the picture
    GameObject* card = UiLook::element(holder, "OpenURL", {0.5f, 0.5f}, kCardSize);
    auto* plate = UiLook::panelBackground(card);
    auto* shadow = card->addComponent<ui::Shadow>();
    shadow->effectColor = ui::rgba8(0, 0, 0, 110);
    shadow->effectDistance = {4, -4};
    auto* button = card->addComponent<ui::Button>();
    button->setTargetGraphic(plate);
    GameObject* captionBox =
        UiLook::element(button->gameObject(), "promoCaptionBox", {0.5f, 1}, {kPictureSize.x, 40}, {0, -28});
    auto* caption =
        UiLook::label(captionBox, "promoCaption", "More games from us", game::TextStyles::HeadingStyleC);
    caption->setFontSize(24);
    caption->setHorizontalOverflow(ui::HorizontalWrap::Overflow);
    caption->setRaycastTarget(false);
    GameObject* pictureBox = UiLook::element(button->gameObject(), "adImage", {0.5f, 0}, kPictureSize,
                                             {0, 12 + kPictureSize.y / 2});
    auto* picture = pictureBox->addComponent<ui::RawImage>();
    picture->setRaycastTarget(false);

    auto* plugin = holder->addComponent<game::CPPlugin>();
    plugin->adImage = picture;
    plugin->storeDetailsPrefix = settings().storeDetailsPrefix;
    engine::Ref<game::CPPlugin> pluginRef(plugin);
    button->onClick().addListener([pluginRef] {
        if (game::CPPlugin* p = pluginRef.get()) p->OpenURL();
    });

    // after the plugin on the same object, so the plugin has its pictures when the relay speaks
    auto* relay = holder->addComponent<game::CrossPromotionEnableDisable>();
    auto* wiring = holder->addComponent<EventWiring>();
    wiring->links.push_back(relay->onEnableEvent.subscribe([pluginRef] {
        if (game::CPPlugin* p = pluginRef.get()) p->ShowAdButton();
    }));
    wiring->links.push_back(relay->onDisableEvent.subscribe([pluginRef] {
        if (game::CPPlugin* p = pluginRef.get()) p->HideAdButton();
    }));

    holder->setActive(true);
    return holder;
}

} // namespace content::promo
