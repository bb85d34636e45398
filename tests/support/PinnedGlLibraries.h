#pragma once
// Keeps the GL libraries a test process has loaded in memory to its end.
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine::testing {

/// Pins every loaded GL library (the dispatch libraries, the vendor's, Mesa's driver and its LLVM): SDL
/// unloads them with the last GL window, and the leak check, which runs when the process ends, then
/// reports what the driver still held as leaked from a module that is no longer there. Pinned, they stay
/// to the end as they do in a game that simply exits.
inline void pinGlLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const char* n = info->dlpi_name;
            if (n && (std::strstr(n, "GL") || std::strstr(n, "dri") || std::strstr(n, "gallium") ||
                      std::strstr(n, "LLVM") || std::strstr(n, "glapi")))
                static_cast<std::vector<std::string>*>(data)->push_back(n);
            return 0;
        },
        &names);
    for (const auto& n : names)
        dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace engine::testing
