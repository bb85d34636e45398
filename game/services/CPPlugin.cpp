/*
 * Shows a downloaded picture on a button and opens the store page of the package its file name
 * gives. `onEnable` loads at once when the download is there, or else waits for its completion
 * event. `InitializeImages` then lists the files, picks an index and loads that picture. `random`
 * selects the entry of `fileNames` for both picture and link, so the two must be kept in step.
 * Showing and hiding the button do nothing until `filesLoadedAndReady` is set.
 */
#include "game/services/CPPlugin.h"

#include <filesystem>

#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/MarketLink.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/CPPluginInitializer.h"
#include "game/services/UpdateManager.h"

namespace game {

using engine::Files;
using engine::Log;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSequence = "adImageLoadSequence";

std::string withoutEvery(std::string text, const std::string& part) {
    // The search resumes where the text was cut, so "a.png.png" becomes "a".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

} // namespace

CPPlugin* CPPlugin::instance() {
    return engine::classWideInstance<CPPlugin>().get();
}

// The identifier is the file name without its picture ending: "com.a.b.png" gives "com.a.b". A
// name with neither ending gives an empty string, which `isPackageIdentifier` turns down.
std::string CPPlugin::identifierOf(const std::string& fileName) {
    if (fileName.find(".png") != std::string::npos) return withoutEvery(fileName, ".png");
    if (fileName.find(".jpg") != std::string::npos) return withoutEvery(fileName, ".jpg");
    return {};
}

bool CPPlugin::isPackageIdentifier(const std::string& id) {
    // A dot is required inside the name, so "picture", ".game" and "game." are all refused. The
    // dot search comes before `front()` and `back()`, which must not be called on an empty string.
    return engine::MarketLink::isValidIdentifier(id) && id.find('.') != std::string::npos &&
           id.front() != '.' && id.back() != '.';
}

void CPPlugin::awake() {
    auto& first = engine::classWideInstance<CPPlugin>();
    // The first instance stays registered; a later one removes its whole object and returns before
    // touching its children.
    if (first) {
        engine::destroy(gameObject());
        return;
    }
    first = engine::Ref<CPPlugin>(this);
    updateManager = getComponent<UpdateManager>();
    const auto children = gameObject()->childObjects();
    if (!children.empty()) {
        adButton = children.front();
        children.front()->setActive(false);
    }
}

void CPPlugin::onEnable() {
    // Keeps a duplicate from loading pictures or subscribing.
    if (instance() != this) return;
    CPPluginInitializer* init = CPPluginInitializer::instance();
    // Either sign is enough: the success flag, or the downloaded file already being on disk.
    if (init && (init->downloadedSuccessfully || Files::fileExists(init->downloadedFilePath))) {
        InitializeImages();
        return;
    }
    if (init && init->fileToDownLoadPath.empty()) {
        // no content host (the shipped game): the promotion is off by design, nothing is wrong
        Log::info("CP Plugin: no pictures and no content host; the promotion stays hidden");
        return;
    }
    Log::error("CP Plugin Not Initialized");
    if (init) {
        // the pictures may still be on their way: show them as soon as they are unpacked
        downloadListener_ = init->downloadComplete.subscribe([this] {
            downloadListener_.reset();
            InitializeImages();
            ShowAdButton();
        });
    }
}

void CPPlugin::onDisable() {
    // The callback captures `this`, so the subscription must not outlast the enabled component.
    downloadListener_.reset();
}

void CPPlugin::InitializeImages() {
    GetFileNames();
    const CPPluginInitializer* init = CPPluginInitializer::instance();
    const int count = static_cast<int>(fileNames.size());
    if (init && init->loadInSequence) {
        // With a count of 3, a stored 1 gives 2, and a stored 2 gives 3, which wraps to 0. The
        // result is saved below, so the rotation carries on in the next run.
        random = engine::PlayerPrefs::getInt(kSequence, 0) + 1;
        if (random >= count) random = 0;
    } else {
        random = engine::Random::range(0, count);
    }
    engine::PlayerPrefs::setInt(kSequence, random);
    LoadImage();
}

void CPPlugin::GetFileNames() {
    Log::info("************* CP Plugin: Getting File Names");
    const CPPluginInitializer* init = CPPluginInitializer::instance();
    if (!init) return;
    auto listing = Files::listFolder(init->downloadDirectoryPath);
    if (!listing) return;
    for (const auto& name : *listing) {
        const auto extension = fs::path(name).extension().string();
        // The comparison is case-sensitive, so a file ending in ".PNG" is passed over.
        if (extension != ".png" && extension != ".jpg") continue;
        std::error_code ec;
        // `symlink_status` does not follow links, so symbolic links are skipped along with
        // folders. Passing `ec` makes a failed query skip the entry instead of throwing.
        if (!fs::is_regular_file(fs::symlink_status(fs::path(init->downloadDirectoryPath) / name, ec)))
            continue;
        // The file name doubles as the store link, so a picture whose name yields no identifier is
        // left out of the list.
        if (!isPackageIdentifier(identifierOf(name))) {
            Log::warning("****** CP Plugin: Skipped File: " + name +
                         " (not named after a package identifier)");
            continue;
        }
        fileNames.push_back(name);
        Log::info("****** CP Plugin: Loaded File: " + name);
    }
}

void CPPlugin::LoadImage() {
    if (fileNames.empty()) return;
    const CPPluginInitializer* init = CPPluginInitializer::instance();
    Log::info("Loading Images");
    auto picture = LoadTexture(
        ((init ? fs::path(init->downloadDirectoryPath) : fs::path()) / fileNames[static_cast<size_t>(random)])
            .string());
    if (engine::ui::RawImage* image = adImage.get()) image->setTexture(picture);
    filesLoadedAndReady = true;
    Log::info("****** CP Plugin: Files Loaded And Ready: True");
}

// Gives null when the file is missing, cannot be read or cannot be decoded.
std::shared_ptr<const engine::Picture> CPPlugin::LoadTexture(const std::string& FilePath) {
    const bool exists = Files::fileExists(FilePath);
    Log::info(std::string("file exists: ") + (exists ? "True" : "False"));
    if (!exists) return nullptr;
    auto bytes = Files::readBytes(FilePath);
    if (!bytes) return nullptr;
    auto picture = engine::ImageDecoder::decode(*bytes, fs::path(FilePath).filename().string());
    if (!picture) return nullptr;
    return std::make_shared<const engine::Picture>(std::move(*picture));
}

void CPPlugin::OpenURL() {
    // `random` can be 0 while the list is empty, so the index is checked before use.
    if (random < 0 || static_cast<size_t>(random) >= fileNames.size()) return;
    const std::string id = identifierOf(fileNames[static_cast<size_t>(random)]);
    if (!isPackageIdentifier(id)) {
        Log::warning("CP Plugin: no store link for \"" + fileNames[static_cast<size_t>(random)] +
                     "\": not a package identifier");
        return;
    }
    engine::Application::openURL(storeDetailsPrefix + id);
}

void CPPlugin::ShowAdButton() {
    if (!filesLoadedAndReady) return;
    if (engine::GameObject* button = adButton.get()) button->setActive(true);
}

void CPPlugin::HideAdButton() {
    if (!filesLoadedAndReady) return;
    if (engine::GameObject* button = adButton.get()) button->setActive(false);
    const CPPluginInitializer* init = CPPluginInitializer::instance();
    // The next picture is chosen after the button is switched off, so the change happens out of
    // sight.
    if (init && init->everyHideNewImage) InitializeImages();
}

} // namespace game
