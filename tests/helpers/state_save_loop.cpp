// Saves the garage's state file over and over until it is killed.
//
//   state_save_loop DATA_FOLDER PERSISTENT_FOLDER
//
// Runs the garage's start-up load (copying the shipped state file on the first start), prints the coins
// it found and "ready", then adds one coin at a time, each addition saving the whole state file. A test
// kills it at random moments and checks that every state file it leaves parses and can be played from.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/GlobalDataHandler.h"
#include "game/data/GlobalGameManager.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER PERSISTENT_FOLDER\n", argv[0]);
        return 2;
    }
    engine::Application::configure({.dataPath = argv[1], .persistentDataPath = argv[2], .identifier = {}});
    engine::PlayerPrefs::open(argv[2]);
    engine::World world;
    auto* manager = engine::GameObject::create("GlobalGameManager")->addComponent<game::GlobalGameManager>();
    auto* handler = engine::GameObject::create("GlobalDataHandler")->addComponent<game::GlobalDataHandler>();
    handler->startRoutine(handler->initGlobalDataHandler());
    for (int i = 0; i < 1000 && !handler->isReady; ++i) {
        world.frame(1.0 / 60.0);
    }
    if (!handler->isReady) {
        std::fprintf(stderr, "the start-up load did not finish\n");
        return 1;
    }
    auto& state = *manager->gameStateController;
    std::printf("coins %d\nready\n", state.getCurrentCoins());
    std::fflush(stdout);
    for (;;) {
        state.addToCoins(1);
    }
}
