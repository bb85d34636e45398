#include <cstdio>

#include "engine/core/World.h"

int main() {
    engine::World world;
    std::printf("Iron Precinct: engine started\n");
    return 0;
}
