#include "engine/platform/StoreNotices.h"

#include <algorithm>

#include "engine/core/ClassWide.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace {

void addTo(std::vector<std::string>& list, std::string text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

std::vector<std::string>& notices() {
    static ClassWide<std::vector<std::string>> value;
    // The preference store is opened before the world starts; what it found joins when first asked for.
    for (auto& text : PlayerPrefs::takeOpenNotices())
        addTo(*value, std::move(text));
    return *value;
}

} // namespace

void StoreNotices::add(std::string text) {
    addTo(notices(), std::move(text));
}

std::vector<std::string> StoreNotices::take() {
    std::vector<std::string> out;
    out.swap(notices());
    return out;
}

const std::vector<std::string>& StoreNotices::waiting() {
    return notices();
}

} // namespace engine
