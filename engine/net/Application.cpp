#include "engine/net/Application.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/BuildSettings.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::filesystem::path g_dataFolder;
Application::Opener g_opener;
}  // namespace

std::string Application::PackageIdentifier() { return build::kPackageIdentifier; }
std::string Application::StoreListingUrl() {
    return std::string(build::kStoreListingPrefix) + build::kPackageIdentifier;
}
std::string Application::TermsOfServiceUrl() { return build::kTermsOfServiceUrl; }
std::string Application::PrivacyPolicyUrl() { return build::kPrivacyPolicyUrl; }

std::filesystem::path Application::DataFolder() {
    std::lock_guard lock(g_mutex);
    return g_dataFolder.empty() ? std::filesystem::path(".") : g_dataFolder;
}

void Application::SetDataFolder(std::filesystem::path folder) {
    std::lock_guard lock(g_mutex);
    g_dataFolder = std::move(folder);
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    Opener opener;
    {
        std::lock_guard lock(g_mutex);
        opener = g_opener;
    }
    Log::Debug("Opening " + url);
    const std::vector<std::string> argv = {"xdg-open", url};
    return opener ? opener(argv) : SpawnDetached(argv);
}

void Application::SetOpener(Opener opener) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

}  // namespace engine
