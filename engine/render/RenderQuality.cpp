/*
 * Keeps the chosen quality in one process-wide atomic and looks a name up by comparing it with the
 * names it hands out, so both directions share one spelling.
 */
#include "engine/render/RenderQuality.h"

#include <atomic>

namespace engine {

namespace {
// Relaxed loads and stores are enough, as no other data is published along with the value.
std::atomic<RenderQuality> chosen{RenderQuality::Medium};
}

RenderQuality renderQuality() {
    return chosen.load(std::memory_order_relaxed);
}

void setRenderQuality(RenderQuality quality) {
    chosen.store(quality, std::memory_order_relaxed);
}

std::optional<RenderQuality> renderQualityNamed(std::string_view name) {
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
        if (name == renderQualityName(q)) return q;
    return std::nullopt;
}

std::string_view renderQualityName(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        return "low";
    case RenderQuality::High:
        return "high";
    case RenderQuality::Medium:
        break;
    }
    return "medium";
}

} // namespace engine
