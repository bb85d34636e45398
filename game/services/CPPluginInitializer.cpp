/*
 * Downloads the promotion archive named after the app's package identifier, saves it and unpacks
 * it beside itself. Awake must run first: it sets the identifier and claims the class-wide slot,
 * without which onEnable does nothing. The saved archive doubles as the marker of a finished
 * download: when it exists, onEnable only asks for the refresh check, otherwise it starts a
 * download routine. A failed attempt starts its own successor with a delay, and a successful one
 * raises downloadComplete.
 */
#include "game/services/CPPluginInitializer.h"

#include <sstream>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/MarketLink.h"
#include "engine/platform/WebRequest.h"
#include "game/services/UpdateManager.h"

namespace game {

using engine::Files;
using engine::Log;
using engine::WebRequest;

namespace {

// Seconds as the log lines print them: "60", "2.5".
std::string seconds(float s) {
    // Default stream formatting drops trailing zeros; std::to_string(60.0f) would give
    // "60.000000".
    std::ostringstream out;
    out << s;
    return out.str();
}

} // namespace

CPPluginInitializer* CPPluginInitializer::instance() {
    return engine::classWideInstance<CPPluginInitializer>().get();
}

void CPPluginInitializer::awake() {
    bundleID = engine::Application::identifier();
    if (!bundleID.empty() && !engine::MarketLink::isValidIdentifier(bundleID)) {
        // it names a file and a URL below: anything but a plain identifier could lead elsewhere
        Log::error("CP Plugin: the package identifier \"" + bundleID + "\" is not one");
        // Clearing it sends a malformed identifier down the same path as a missing one, and keeps
        // onEnable idle later.
        bundleID.clear();
    }
    if (bundleID.empty()) {
        Log::info("Please provice bundle id");
        return;
    }
    updateManager = getComponent<UpdateManager>();
    // A reference to the shared slot, so the assignment below registers this object for
    // instance().
    auto& first = engine::classWideInstance<CPPluginInitializer>();
    if (first) {
        engine::destroy(gameObject());
        return;
    }
    first = engine::Ref<CPPluginInitializer>(this);
    InitiaLizeDirectories();
    engine::dontDestroyOnLoad(gameObject());
    if (UpdateManager* updates = updateManager.get())
        redownloadListener_ = updates->redownload.subscribe([this] { DeleteAndRedownload(); });
}

void CPPluginInitializer::InitiaLizeDirectories() {
    const auto folder = engine::Application::persistentDataPath() / "CP Plugin";
    if (auto made = Files::createFolder(folder); !made)
        Log::error("CP Plugin: cannot make " + folder.string() + ": " + made.error);
    downloadDirectoryPath = folder.string() + "/";
    std::string host = contentHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    fileToDownLoadPath = host.empty() ? std::string() : host + "/" + bundleID + ".zip";
    downloadedFilePath = downloadDirectoryPath + bundleID + ".zip";
}

void CPPluginInitializer::onEnable() {
    // A duplicate never holds the slot, so it stops here even if it is enabled before its
    // destruction takes effect.
    if (bundleID.empty() || instance() != this) return;
    InitiaLizeDirectories();
    if (Files::fileExists(downloadedFilePath)) {
        if (UpdateManager* updates = updateManager.get()) updates->CheckForDayUpdate();
    } else {
        startDownload(0);
    }
}

void CPPluginInitializer::startDownload(float loadTime) {
    if (fileToDownLoadPath.empty()) {
        Log::info("CP Plugin: no content host is set; nothing to download");
        return;
    }
    startRoutine(DownloadAndSaveZip(loadTime));
}

// Starts a fresh routine instead of looping; the caller must co_return right after, or two
// attempts would go on side by side.
void CPPluginInitializer::retryAfterFailure(const char* lead) {
    startRoutine(DownloadAndSaveZip(timeToRecheckInSecondsIfDownloadFails));
    Log::info(lead + seconds(timeToRecheckInSecondsIfDownloadFails) + " seconds");
}

engine::Routine CPPluginInitializer::DownloadAndSaveZip(float loadTime) {
    co_await engine::waitSeconds(loadTime);
    Log::info("************* CP Plugin: Downloading");
    WebRequest request(fileToDownLoadPath);
    request.send();
    // Named, not a temporary: GCC 12 destroys a capturing lambda temporary inside co_await twice.
    const auto done = [request] { return request.isDone(); };
    co_await engine::waitUntil(done);

    switch (request.result()) {
    case WebRequest::Result::Success:
        break;
    case WebRequest::Result::ProtocolError:
        Log::error(request.error());
        retryAfterFailure("************* CP Plugin: Retrying in ");
        co_return;
    default:
        Log::error(request.error());
        retryAfterFailure("************* CP Plugin: Retrying in");
        co_return;
    }

    Log::info("************* CP Plugin: Download Complete");
    // Checked before saving, so an oversized archive never reaches the disk. The default limit is
    // 32 * 1048576 = 33554432 bytes, and an archive of exactly that size still passes.
    if (request.bytes().size() > maxArchiveBytes) {
        Log::error("CP Plugin: the archive is " + std::to_string(request.bytes().size()) +
                   " bytes, more than the " + std::to_string(maxArchiveBytes) + " accepted");
        retryAfterFailure("************* CP Plugin: Retrying in ");
        co_return;
    }
    // Half an archive under this name would pass for a finished download at the next onEnable,
    // hence the atomic write.
    if (auto saved = Files::writeAtomic(downloadedFilePath, request.bytes()); !saved) {
        Log::error("CP Plugin: cannot save " + downloadedFilePath + ": " + saved.error);
        retryAfterFailure("************* CP Plugin: Retrying in ");
        co_return;
    }
    const auto unpacked =
        kits::zip::ZipExtractor::extract(downloadedFilePath, downloadDirectoryPath, extractLimits);
    if (!unpacked.ok()) {
        // a broken archive must not count as downloaded: without it, the next check fetches it again
        Files::removeFile(downloadedFilePath);
        retryAfterFailure("************* CP Plugin: Retrying in ");
        co_return;
    }
    // Set before the event, so listeners already see it as true.
    downloadedSuccessfully = true;
    downloadComplete.raise();
}

void CPPluginInitializer::DeleteAndRedownload() {
    if (fileToDownLoadPath.empty()) {
        Log::info("CP Plugin: no content host is set; the pictures on hand are kept");
        return;
    }
    if (Files::fileExists(downloadedFilePath)) {
        if (auto removed = Files::deleteFolder(downloadDirectoryPath); !removed)
            Log::error("CP Plugin: cannot remove " + downloadDirectoryPath + ": " + removed.error);
        downloadedSuccessfully = false;
        // The deletion took the folder too; it must exist again before the new archive is saved.
        InitiaLizeDirectories();
    }
    // Ends a waiting retry or a running download, so that only one attempt remains. It has to come
    // before startDownload, whose routine it would otherwise stop as well.
    stopAllRoutines();
    startDownload(0);
}

} // namespace game
