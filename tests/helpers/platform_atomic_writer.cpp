// Replaces one file atomically over and over until it is killed.
//
//   platform_atomic_writer FILE SIZE
//
// Generation n is SIZE bytes: the header "gen <n>\n" and then the letter 'a' + n % 26 up to the end.
// "ready" is printed once the first generation is in place. A test kills it part-way through a later
// write and checks that FILE holds one whole generation.
#include "engine/platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE SIZE\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    const std::size_t size = std::strtoull(argv[2], nullptr, 10);
    for (long n = 1;; ++n) {
        std::string contents = "gen " + std::to_string(n) + "\n";
        if (contents.size() < size) contents.resize(size, static_cast<char>('a' + n % 26));
        if (auto written = engine::Files::writeAtomic(file, contents); !written) {
            std::fprintf(stderr, "%s\n", written.error.c_str());
            return 1;
        }
        if (n == 1) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
