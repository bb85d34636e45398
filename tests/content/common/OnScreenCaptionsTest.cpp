/*
 * Builds a fresh world for each front end, loads its play scene and compares the label under each
 * touch button, inactive ones included, with the caption that the binding table holds for the
 * button's name. A button missing from the table, or without a label, ends the test at once, while
 * a wrong caption is reported and the loop goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/FrontEnds.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "kits/touch/InputBindings.h"
#include "kits/touch/TouchButton.h"

using namespace engine;

// The controls help names the on-screen buttons by the binding table's captions: every on-screen button of
// both front ends' play carries the caption the table gives its action.
TEST(OnScreenCaptions, EveryOnScreenButtonSaysWhatTheBindingTableSays) {
    struct Case {
        content::FrontEnd frontEnd;
        const char* scene;
    };
    for (const Case c :
         {Case{content::FrontEnd::Campaign, "GamePlay"}, Case{content::FrontEnd::Garage, "GamePlay"}}) {
        engine::testing::TestWorld tw{{.dataDir = IP_ASSETS_DIR}};
        content::installFrontEnd(c.frontEnd);
        ASSERT_TRUE(SceneManager::loadSceneNow(c.scene));
        tw.frames(1);
        int checked = 0;
        for (auto* button : findObjectsOfType<kits::touch::TouchButton>(true)) {
            const kits::touch::Binding* binding = nullptr;
            for (const auto& b : kits::touch::InputBindings::table())
                if (b.screenButton == button->buttonName) binding = &b;
            ASSERT_TRUE(binding) << button->buttonName;
            auto* caption = button->gameObject()->getComponentInChildren<ui::Text>(true);
            ASSERT_TRUE(caption) << button->buttonName;
            EXPECT_EQ(caption->text(), binding->screenCaption) << button->buttonName;
            ++checked;
        }
        // Without this the test would pass on a scene where no button was found; at least four
        // must have been compared.
        EXPECT_GT(checked, 3);
    }
}
