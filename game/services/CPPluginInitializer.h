#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "kits/zip/ZipExtractor.h"

namespace game {

class UpdateManager;

/// Fetches the promotion archive from the content host, keeps it in the persistent folder under
/// "CP Plugin/" and unpacks its pictures there; retries a failed download after a delay, without limit.
/// The first one created survives scene loads; later ones remove themselves.
///
/// The game ships without a content host: then nothing is fetched and the promotion stays hidden
/// unless pictures were downloaded before.
class CPPluginInitializer : public engine::Behaviour {
public:
    /// The first initializer created, or none.
    static CPPluginInitializer* instance();

    /// The weekly refresh bookkeeping on the same object.
    engine::Ref<UpdateManager> updateManager;
    /// The application's own package identifier: the archive's name on the host.
    std::string bundleID;
    /// Persistent data folder + "/CP Plugin/".
    std::string downloadDirectoryPath;
    /// Content host + "/" + `bundleID` + ".zip".
    std::string fileToDownLoadPath;
    /// `downloadDirectoryPath` + `bundleID` + ".zip".
    std::string downloadedFilePath;
    /// Setting: show the pictures in turn instead of at random.
    bool loadInSequence = false;
    /// Setting: pick a new picture each time the button is hidden.
    bool everyHideNewImage = false;
    /// Setting: seconds of game time before a failed download is tried again.
    float timeToRecheckInSecondsIfDownloadFails = 60;
    /// Set once a download was saved and unpacked.
    bool downloadedSuccessfully = false;

    /// Setting: address of the content host ("http://host:port/path"); empty: no promotion is fetched.
    std::string contentHost;
    /// Setting: largest archive accepted from the host, in bytes.
    std::uint64_t maxArchiveBytes = 32u << 20;
    /// Setting: what the unpacked archive may hold.
    kits::zip::ExtractLimits extractLimits;
    /// Raised when a download has been saved and unpacked.
    engine::Event<> downloadComplete;

    /// Makes the folder and sets the three paths.
    void InitiaLizeDirectories();
    /// Waits `loadTime` seconds of game time, then fetches, saves and unpacks the archive (or retries).
    engine::Routine DownloadAndSaveZip(float loadTime);
    /// Throws away the folder with the archive and its pictures and fetches it again.
    void DeleteAndRedownload();

protected:
    /// Reads the package identifier, registers the first instance and makes the folder.
    void awake() override;
    /// Checks for a weekly refresh when the archive is here, else starts the download.
    void onEnable() override;

private:
    void retryAfterFailure(const char* lead);
    void startDownload(float loadTime);
    engine::Subscription redownloadListener_;
};

} // namespace game
