#pragma once
// What the platform tells about the running app: its package identifier, the
// pages it links to, its persistent data folder, and opening an address with
// the system (the browser or the store app).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    static std::string PackageIdentifier();
    static std::string StoreListingUrl();  // the store-listing prefix followed by the package identifier
    static std::string TermsOfServiceUrl();
    static std::string PrivacyPolicyUrl();

    // The folder that survives restarts (store, caches, service logs).
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder);

    // Only absolute http and https addresses with a host, without blanks or
    // control characters, are handed to the system.
    static bool IsOpenableUrl(std::string_view url);
    // Hands the address to the system, without waiting. A refused address
    // gets a warning line and false.
    static bool OpenUrl(const std::string& url);

    // What actually starts the system's opener: it gets the argument vector
    // ("xdg-open", url). The default spawns it without a shell; headless runs
    // and tests put something quieter here.
    using Opener = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetOpener(Opener opener);
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace engine
