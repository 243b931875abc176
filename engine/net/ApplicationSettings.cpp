// The parts of Application that are the same on the desktop and in the
// browser: the build's settings and the data folder. The platform's own parts
// (checking and opening addresses) live in Application.cpp and web/Application.cpp.
#include <mutex>

#include "engine/net/Application.h"
#include "engine/net/BuildSettings.h"

namespace engine {
namespace {
std::mutex g_folderMutex;
std::filesystem::path g_dataFolder;
}  // namespace

std::string Application::PackageIdentifier() { return build::kPackageIdentifier; }
std::string Application::StoreListingUrl() {
    return std::string(build::kStoreListingPrefix) + build::kPackageIdentifier;
}
std::string Application::TermsOfServiceUrl() { return build::kTermsOfServiceUrl; }
std::string Application::PrivacyPolicyUrl() { return build::kPrivacyPolicyUrl; }

std::filesystem::path Application::DataFolder() {
    std::lock_guard lock(g_folderMutex);
    return g_dataFolder.empty() ? std::filesystem::path(".") : g_dataFolder;
}

void Application::SetDataFolder(std::filesystem::path folder) {
    std::lock_guard lock(g_folderMutex);
    g_dataFolder = std::move(folder);
}

}  // namespace engine
