/*
 * Checks the text that tells players the controls: the word for a key, the line for an action, and
 * the sections for a front end or for a single form. The last test takes its expectations from the
 * binding table itself, so a binding that the help leaves out fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gameplay/ControlsHelp.h"

using engine::KeyCode;
using game::Body;
using game::ControlsHelp;
using kits::touch::Action;

TEST(ControlsHelpTest, KeysAndButtonsReadInPlainWords) {
    const std::pair<KeyCode, const char*> keys[] = {
        {KeyCode::Alpha2, "2"},    {KeyCode::LeftControl, "Left Ctrl"},
        {KeyCode::Escape, "Esc"},  {KeyCode::LeftShift, "Left Shift"},
        {KeyCode::Space, "Space"}, {KeyCode::UpArrow, "Up"},
        {KeyCode::B, "B"}};
    for (const auto& [key, word] : keys)
        EXPECT_EQ(ControlsHelp::keyWord(key), word);
    // A line is the action's name, a colon, then its keys, mouse button and pad control parted by
    // slashes.
    EXPECT_EQ(ControlsHelp::line(Action::ToBike), "To motorbike: 2 / B / pad d-pad down");
    EXPECT_EQ(ControlsHelp::line(Action::Roll), "Roll: Left Ctrl / pad B") << "one word per modifier";
    EXPECT_EQ(ControlsHelp::line(Action::Fire), "Fire: F / left mouse button / pad RT");
}

TEST(ControlsHelpTest, EachFrontEndListsItsOwnFormsThenTheChangesAndThePause) {
    // Three forms give three sections in the order passed, and the changes and the pause share a
    // closing one, so four in all.
    const auto campaign = ControlsHelp::sections({Body::Robot, Body::Bike, Body::FlyingBike},
                                                 {Action::ToBike, Action::ToRobot, Action::ToFlyingBike});
    ASSERT_EQ(campaign.size(), 4u);
    EXPECT_EQ(campaign[1].title, "MOTORBIKE");
    EXPECT_EQ(campaign[3].title, "ANY FORM");
    EXPECT_EQ(campaign[3].lines.back(), ControlsHelp::line(Action::Pause));

    // Two forms and the closing section make three.
    const auto garage = ControlsHelp::sections({Body::Robot, Body::Car}, {Action::Transform});
    ASSERT_EQ(garage.size(), 3u);
    // Joined into one text, because it matters here that a line is present, not which section
    // holds it.
    std::string all;
    for (const auto& s : garage)
        for (const auto& l : s.lines)
            all += l + "\n";
    // the garage's robot is the campaign's: it fires, punches and uses its power-up
    for (Action a :
         {Action::Fire, Action::MeleeWeak, Action::MeleeStrong, Action::PowerUp, Action::Transform})
        EXPECT_NE(all.find(ControlsHelp::line(a)), std::string::npos) << ControlsHelp::line(a);
    // Neither the garage's forms nor its changes include these two, so their lines must be absent.
    for (Action a : {Action::ToBike, Action::Ascend})
        EXPECT_EQ(all.find(ControlsHelp::line(a)), std::string::npos) << ControlsHelp::line(a);
}

TEST(ControlsHelpTest, TheHelpOfEachFormListsEveryBindingOfItsActionsOnEachDevice) {
    struct Case {
        Body body;
        std::vector<Action> changes;
    };
    const Case cases[] = {
        {Body::Robot, {Action::ToBike, Action::ToFlyingBike}},
        {Body::Bike, {Action::ToRobot, Action::ToFlyingBike}},
        {Body::FlyingBike, {Action::ToBike, Action::ToRobot}},
        {Body::Car, {Action::Transform}},
    };
    for (const Case& c : cases) {
        // The three sections are devices here, not forms: 0 is keyboard and mouse, 1 the pad, 2
        // the touch screen.
        const auto help = ControlsHelp::forBody(c.body, c.changes);
        ASSERT_EQ(help.size(), 3u);
        std::string text[3];
        for (int i = 0; i < 3; ++i)
            for (const auto& l : help[i].lines)
                text[i] += l + "\n";
        // Rebuilds the full list the help should cover: the form's own actions, the changes passed
        // in, and the pause.
        std::vector<Action> actions = game::BodyControls::actions(c.body);
        actions.insert(actions.end(), c.changes.begin(), c.changes.end());
        actions.push_back(Action::Pause);
        for (Action a : actions) {
            const kits::touch::Binding& b = kits::touch::InputBindings::of(a);
            // The colon keeps a name from matching a longer one that merely starts with it.
            const std::string name = std::string(b.name) + ": ";
            // Cuts one action's line out of a device's text, from its name to the line end. A
            // missing action gives an empty string, so the searches for its key words below fail.
            const auto lineOf = [&](int device) {
                const std::size_t at = text[device].find(name);
                return at == std::string::npos ? std::string()
                                               : text[device].substr(at, text[device].find('\n', at) - at);
            };
            const std::string keys = lineOf(0), pad = lineOf(1), touch = lineOf(2);
            for (KeyCode k : b.keys) {
                if (k == KeyCode::RightShift || k == KeyCode::RightControl)
                    continue; // told as one with the left
                EXPECT_NE(keys.find(ControlsHelp::keyWord(k)), std::string::npos) << name << keys;
            }
            // A negative number means that no mouse button is bound.
            if (b.mouseButton >= 0) {
                EXPECT_NE(keys.find("mouse button"), std::string::npos) << keys;
            }
            if (b.padButton || b.padTrigger) {
                EXPECT_NE(pad.find(ControlsHelp::padWord(a)), std::string::npos) << name << " on the pad";
            }
            EXPECT_NE(touch.find(std::string(b.screenCaption)), std::string::npos) << name << " on screen";
        }
        // and nothing of another form
        for (Action a : {Action::Ascend, Action::MeleeStrong, Action::Transform}) {
            // Compared in both directions: an action of this form must be listed, and one of
            // another form must not. Only the keyboard section is searched.
            const bool own = std::find(actions.begin(), actions.end(), a) != actions.end();
            const std::string name = std::string(kits::touch::InputBindings::of(a).name) + ": ";
            EXPECT_EQ(text[0].find(name) != std::string::npos, own) << name;
        }
    }
}
