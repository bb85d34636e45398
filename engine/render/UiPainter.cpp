#include "engine/render/UiPainter.h"

#include <algorithm>
#include <utility>

#include "engine/core/ClassWide.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

struct LayerEntry {
    int id = 0;
    int order = 0;
    UiLayer::Callback callback;
};

struct LayerState {
    std::vector<LayerEntry> entries;
    int nextId = 1;
};

ClassWide<LayerState>& layerState() {
    static ClassWide<LayerState> state;
    return state;
}

} // namespace

glm::vec2 approximateTextSize(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
    ApproximateTextMetrics metrics;
    return layoutText(runs, maxWidth, lineSpacing, metrics).size;
}

namespace {
TextMeasure& installedMeasure() {
    static TextMeasure measure; // the renderer's, for as long as it lives (it outlives worlds)
    return measure;
}
} // namespace

glm::vec2 measuredTextSize(const std::vector<TextRun>& runs, float maxWidth, float lineSpacing) {
    const TextMeasure& m = installedMeasure();
    return m ? m(runs, maxWidth, lineSpacing) : approximateTextSize(runs, maxWidth, lineSpacing);
}

void setTextMeasure(TextMeasure measure) {
    installedMeasure() = std::move(measure);
}

int UiLayer::add(Callback callback, int order) {
    auto& s = layerState().get();
    int id = s.nextId++;
    // after every entry of the same or a lower order: equal orders keep the order they were added in
    auto at = std::upper_bound(s.entries.begin(), s.entries.end(), order,
                               [](int o, const LayerEntry& e) { return o < e.order; });
    s.entries.insert(at, {id, order, std::move(callback)});
    return id;
}

void UiLayer::remove(int id) {
    auto& e = layerState()->entries;
    e.erase(std::remove_if(e.begin(), e.end(), [id](const LayerEntry& x) { return x.id == id; }), e.end());
}

void UiLayer::paint(UiPainter& painter, glm::vec2 screenPixels) {
    // A copy of the ids: a callback may add or remove others while the layer paints.
    std::vector<int> ids;
    for (const auto& e : layerState()->entries)
        ids.push_back(e.id);
    for (int id : ids) {
        auto& entries = layerState()->entries;
        auto it =
            std::find_if(entries.begin(), entries.end(), [id](const LayerEntry& x) { return x.id == id; });
        if (it == entries.end()) continue;
        auto cb = it->callback; // keep it alive even if it removes itself
        cb(painter, screenPixels);
    }
}

std::size_t UiLayer::size() {
    return layerState()->entries.size();
}

} // namespace engine
