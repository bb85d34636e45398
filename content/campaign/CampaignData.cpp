/*
 * Holds the campaign's fixed content as code: ten levels, three robots and three bikes. The data
 * is built afresh on each call and returned by value, so a caller may change its copy without
 * touching another's. `addCampaignRegistry` hands one such copy to the data handler and puts the
 * manager beside it on the same object.
 */
#include "content/campaign/CampaignData.h"

#include "engine/core/GameObject.h"
#include "game/data/GameDataHandler.h"
#include "game/data/GameManager.h"

namespace content::campaign {

namespace {

// Fields not named here, such as `locked` and `unlockNextOnSucces`, keep the defaults of
// `LevelModelFly`; exceptions are set on the finished list.
game::LevelModelFly level(std::string title, std::string description, int enemies, int maxInWaves,
                          std::string playerType, std::string image, std::string objective) {
    game::LevelModelFly l;
    l.levelTitle = std::move(title);
    l.levelDescription = std::move(description);
    l.totalEnemies = enemies;
    l.maxInWaves = maxInWaves;
    l.playerType = std::move(playerType);
    l.imageLink = std::move(image);
    l.objective = std::move(objective);
    return l;
}

} // namespace

game::GameData authoredGameData() {
    game::GameData gameData;
    auto& levels = gameData.data.levelModel;
    // The position in this list is the play order. Enemies rise from 3 to 24 and the wave limit
    // from 3 to 8, with the limit never above the level's total. The image names count along with
    // the position ("Level1" to "Level10"), so moving a level means renumbering its image too.
    levels = {
        level("First Patrol", "A handful of armed thugs have taken the market square.", 3, 3, "Robot",
              "Level1",
              "Officer, armed men are holding the market square. Walk in, take them down and keep the "
              "shoppers out of the crossfire."),
        level("Dockside Sweep", "Smugglers are unloading weapons at the harbour.", 5, 3, "Robot", "Level2",
              "Smugglers are moving crates of rifles off a freighter. Clear the docks before the trucks "
              "leave."),
        level("Highway Pursuit", "A convoy is running guns down the ring road.", 7, 4, "Robot", "Level3",
              "A gun convoy is on the ring road. Take the bike, catch up with the escort and stop every "
              "rider."),
        level("Rooftop Watch", "Snipers have set up above the financial district.", 9, 4, "Robot", "Level4",
              "Snipers are pinning down our patrols from the towers. Fly up and clear the rooftops one by "
              "one."),
        level("Iron Yard", "The gang's first mech has been seen in the scrap yard.", 11, 5, "Robot", "Level5",
              "Intelligence reports a mech guarding the scrap yard. Break through its escort and bring it "
              "down."),
        level("Bridge Blockade", "Militia trucks have shut the east bridge.", 13, 5, "Robot", "Level6",
              "The east bridge is blocked and the city is cut in two. Ride through the blockade and reopen "
              "it."),
        level("Skyline Defence", "Anti-aircraft guns are going up on the towers.", 15, 6, "Robot", "Level7",
              "The gang is arming the skyline with anti-aircraft guns. Destroy them before air support "
              "arrives."),
        level("Harbour Storm", "Armed boats are shelling the seafront.", 17, 6, "Robot", "Level8",
              "Gunboats are shelling the seafront. Strike from the air and sink every one of them."),
        level("Downtown Uprising", "The whole downtown has fallen to the militia.", 20, 7, "Robot", "Level9",
              "Downtown has fallen. Retake it street by street; the mechs will try to stop you."),
        level("Last Stand", "The gang's leaders are dug in at their fortress.", 24, 8, "Robot", "Level10",
              "This is it, officer. Storm the fortress, defeat the last of the militia and end this war."),
    };
    // These two lines go by position, not by title: whichever level stands first is open from the
    // start, and whichever stands last has no next level to unlock. Levels added at either end
    // pick this up without further change.
    levels.front().locked = false;
    levels.back().unlockNextOnSucces = false;

    // The four figures of a row fill the fields in the order the struct declares them, so
    // reordering those fields would swap the figures without an error. The gameplay scene builds
    // three robots and three bikes, the same number as the rows here.
    gameData.data.robotModel = {
        {0.55f, 0.40f, 0.70f, 0.60f}, // patrol model: light and tireless
        {0.80f, 0.55f, 0.45f, 0.40f}, // riot model: heavy armour
        {0.95f, 0.85f, 0.90f, 0.80f}, // prototype: the best at everything
    };
    gameData.data.bikeModel = {
        {0.50f, 0.60f, 0.45f, 0.75f}, // city bike: nimble
        {0.75f, 0.50f, 0.80f, 0.45f}, // interceptor: fast on the straights
        {0.90f, 0.85f, 0.95f, 0.80f}, // pursuit special
    };
    return gameData;
}

void addCampaignRegistry(engine::GameObject* holder) {
    // The handler goes on first, so the campaign data is already on the object when the manager is
    // added.
    holder->addComponent<game::GameDataHandler>(authoredGameData());
    holder->addComponent<game::GameManager>();
}

} // namespace content::campaign
