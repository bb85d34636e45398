/*
 * Stores type-erased assets in one list keyed by trimmed path plus exact type. Both must match on
 * load, which makes the header's static casts from void valid; asking for a base class does not
 * find an asset added as a derived one. The list keeps registration order, and lookups scan it
 * linearly.
 */
#include "engine/core/Resources.h"

#include "engine/core/ClassWide.h"

namespace engine {
namespace {
struct Entry {
    std::string path;
    std::type_index type;
    std::shared_ptr<void> asset;
};
ClassWide<std::vector<Entry>>& registry() {
    static ClassWide<std::vector<Entry>> r;
    return r;
}
// "/Shop/x/" becomes "Shop/x"; inner slashes stay.
std::string trimSlashes(std::string_view p) {
    while (!p.empty() && p.front() == '/')
        p.remove_prefix(1);
    while (!p.empty() && p.back() == '/')
        p.remove_suffix(1);
    return std::string(p);
}
} // namespace

void Resources::addRaw(std::string path, std::type_index type, std::shared_ptr<void> asset) {
    path = trimSlashes(path);
    for (auto& e : registry().get()) {
        if (e.path == path && e.type == type) {
            // Replacing keeps the entry's place in the order, and holders of the old asset keep it
            // alive.
            e.asset = std::move(asset);
            return;
        }
    }
    registry()->push_back({std::move(path), type, std::move(asset)});
}

std::shared_ptr<void> Resources::loadRaw(std::string_view path, std::type_index type) {
    std::string p = trimSlashes(path);
    for (auto& e : registry().get())
        if (e.path == p && e.type == type) return e.asset;
    return nullptr;
}

std::vector<std::shared_ptr<void>> Resources::loadAllRaw(std::string_view folder, std::type_index type) {
    std::string f = trimSlashes(folder);
    std::vector<std::shared_ptr<void>> out;
    for (auto& e : registry().get()) {
        if (e.type != type) continue;
        // An empty folder takes every asset of the type. Otherwise a slash must follow the folder
        // name: "Shop" matches "Shop/x" but not "Shopping/x" or "Shop" itself.
        if (f.empty() ||
            (e.path.size() > f.size() && e.path.compare(0, f.size(), f) == 0 && e.path[f.size()] == '/'))
            out.push_back(e.asset);
    }
    return out;
}

void Resources::clear() {
    registry()->clear();
}

} // namespace engine
