#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/ui/RawImage.h"

namespace game {

class UpdateManager;

/// The promotion button: shows one of the downloaded pictures (in turn or at random) and opens the
/// promoted app's store page when pressed. Each picture is named after the app's package identifier.
/// The first one created is the class-wide instance; later ones remove themselves.
class CPPlugin : public engine::Behaviour {
public:
    /// The first promotion button created, or none.
    static CPPlugin* instance();

    /// The weekly refresh bookkeeping on the same object, if any.
    engine::Ref<UpdateManager> updateManager;
    /// The button: the first child object, hidden until a picture is ready.
    engine::Ref<engine::GameObject> adButton;
    /// Setting: the element that shows the picture.
    engine::Ref<engine::ui::RawImage> adImage;
    /// Setting: the store's details-page address, to which the package identifier is appended.
    std::string storeDetailsPrefix = "market://details?id=";

    /// Lists the pictures, picks one and shows it.
    void InitializeImages();
    /// Adds the pictures found in the download folder to the list (without clearing it first).
    void GetFileNames();
    /// Shows the chosen picture and marks the button ready.
    void LoadImage();
    /// Reads and decodes a picture file; none when it is missing or does not decode.
    std::shared_ptr<const engine::Picture> LoadTexture(const std::string& FilePath);
    /// Opens the store page of the app the chosen picture is named after.
    void OpenURL();
    /// Shows the button once a picture is ready.
    void ShowAdButton();
    /// Hides the button; with `everyHideNewImage`, picks a new picture for next time.
    void HideAdButton();

    /// The listed picture names, in listing order (each listing appends).
    const std::vector<std::string>& listedFiles() const { return fileNames; }
    /// The index of the chosen picture in `listedFiles`.
    int chosenIndex() const { return random; }
    /// Whether a picture has been loaded and the button may show.
    bool ready() const { return filesLoadedAndReady; }
    /// The package identifier a picture's file name stands for: the name with every ".png" removed (or,
    /// when there is none, every ".jpg"), or empty.
    static std::string identifierOf(const std::string& fileName);
    /// Whether a text is a package identifier a store link may be built from: letters, digits, '.' and
    /// '_' only, with at least one dot between its parts.
    static bool isPackageIdentifier(const std::string& id);

protected:
    /// Registers the first instance and hides the button.
    void awake() override;
    /// Loads the pictures when the archive is here; otherwise waits for the download to finish.
    void onEnable() override;
    /// Stops waiting for a download.
    void onDisable() override;

private:
    std::vector<std::string> fileNames;
    int random = 0;
    bool filesLoadedAndReady = false;
    engine::Subscription downloadListener_;
};

} // namespace game
