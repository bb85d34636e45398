#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(ControlsHelp::line(Action::ToBike), "To motorbike: 2 / B / pad d-pad down");
    EXPECT_EQ(ControlsHelp::line(Action::Roll), "Roll: Left Ctrl / pad B") << "one word per modifier";
    EXPECT_EQ(ControlsHelp::line(Action::Fire), "Fire: F / left mouse button / pad RT");
}

TEST(ControlsHelpTest, EachFrontEndListsItsOwnFormsThenTheChangesAndThePause) {
    const auto campaign = ControlsHelp::sections({Body::Robot, Body::Bike, Body::FlyingBike},
                                                 {Action::ToBike, Action::ToRobot, Action::ToFlyingBike});
    ASSERT_EQ(campaign.size(), 4u);
    EXPECT_EQ(campaign[1].title, "MOTORBIKE");
    EXPECT_EQ(campaign[3].title, "ANY FORM");
    EXPECT_EQ(campaign[3].lines.back(), ControlsHelp::line(Action::Pause));

    const auto garage = ControlsHelp::sections({Body::Robot, Body::Car}, {Action::Transform});
    ASSERT_EQ(garage.size(), 3u);
    std::string all;
    for (const auto& s : garage)
        for (const auto& l : s.lines)
            all += l + "\n";
    // the garage's robot is the campaign's: it fires, punches and uses its power-up
    for (Action a :
         {Action::Fire, Action::MeleeWeak, Action::MeleeStrong, Action::PowerUp, Action::Transform})
        EXPECT_NE(all.find(ControlsHelp::line(a)), std::string::npos) << ControlsHelp::line(a);
    for (Action a : {Action::ToBike, Action::Ascend})
        EXPECT_EQ(all.find(ControlsHelp::line(a)), std::string::npos) << ControlsHelp::line(a);
}
