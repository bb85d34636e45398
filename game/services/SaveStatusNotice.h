#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// Tells the player about their saved progress: while a change could not be saved (a full disk, a
/// folder that cannot be written) one line stays on screen until a save succeeds, and a damaged store
/// that was recovered or reset is announced once for a few seconds. Lives on a canvas of its own that
/// survives scene loads, one per front end; reads the pending-save list and the store notices, decides
/// nothing about the saves themselves.
class SaveStatusNotice : public engine::Behaviour {
public:
    /// The name of the notice's canvas object.
    static constexpr const char* kCanvasName = "SaveStatusCanvas";
    /// Above every other canvas, so the line is never hidden by a panel.
    static constexpr int kSortingOrder = 900;

    /// The strip shown while there is something to say.
    engine::Ref<engine::GameObject> saveStatusPanel;
    /// The line on the strip.
    engine::Ref<engine::ui::Text> saveStatusText;
    /// How long a one-off notice stays up, in real seconds.
    double noticeSeconds = 10.0;

    /// Builds the notice's canvas and keeps it across scene loads; a second call while it exists
    /// answers the one already built.
    static engine::GameObject* build();
    /// The notice in place, or none.
    static SaveStatusNotice* instance();
    /// The text on screen now; empty while the strip is hidden.
    const std::string& shownText() const { return shown_; }

protected:
    void awake() override;
    void update() override;
    void onApplicationQuit() override;

private:
    void show(const std::string& text);

    std::string shown_;       // what the strip shows now
    std::string notice_;      // the one-off notice on show, if any
    double noticeUntil_ = 0;  // real time its showing ends
    std::string closingText_; // what the quit found unsaved
};

} // namespace game
