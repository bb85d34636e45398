// Sets preferences in a loop until it is killed, reporting each finished round on standard output.
//
//   platform_prefs_writer FOLDER
//
// Round n sets "counter" to n, then "half" to n / 2 and "last" to the text of n, then prints n.
// A test kills it with SIGKILL after some round and checks that the store still holds that round.
#include "engine/platform/PlayerPrefs.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if (!engine::PlayerPrefs::open(argv[1])) {
        std::fprintf(stderr, "cannot open the preference store in %s\n", argv[1]);
        return 1;
    }
    // Runs until killed; a closed output pipe (the test went away) ends it through SIGPIPE.
    for (int n = 1;; ++n) {
        engine::PlayerPrefs::setInt("counter", n);
        engine::PlayerPrefs::setFloat("half", static_cast<float>(n) / 2.0f);
        engine::PlayerPrefs::setString("last", std::to_string(n));
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
