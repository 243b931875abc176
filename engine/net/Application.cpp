#include "engine/net/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

extern char** environ;

namespace engine {
namespace {
std::mutex g_mutex;
Application::Opener g_opener;

std::string Lower(std::string s) {
    // Taking unsigned char matters: std::tolower is undefined for the negative values that plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    // Blanks and control characters are refused outright: a parser that
    // tolerates them would hand the opener something other than what was checked.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string why;
    const Curl* api = Curl::Load(&why);
    if (!api) {
        Log::Error("Cannot check an address: " + why);
        return false;
    }
    CURLU* h = api->curl_url();
    if (!h) return false;
    const std::string text(url);
    bool ok = false;
    if (api->curl_url_set(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (api->curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            api->curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string s = Lower(scheme);
            // The address must name its scheme itself: curl would guess one for "example.com".
            // and the host must follow "//" at once: curl reads "https:///x" as host "x".
            ok = (s == "http" || s == "https") && host[0] != '\0' && Lower(text.substr(0, s.size() + 3)) == s + "://" &&
                 text.size() > s.size() + 3 && text[s.size() + 3] != '/';
        }
        api->curl_free(scheme);
        api->curl_free(host);
    }
    api->curl_url_cleanup(h);
    return ok;
}

bool Application::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    Opener opener;
    {
        std::lock_guard lock(g_mutex);
        // The opener is copied and called after the lock is released, so it may itself call
        // SetOpener or DataFolder without a deadlock.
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

bool Application::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn call; the null added
    // below ends the list.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp runs the program itself: no shell ever sees the address.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // The error number is the return value, not errno. Zero means only that the program was
    // started, not that it succeeded.
    if (rc != 0) {
        Log::Warning(Str("Could not start ", argv[0], ": error ", rc));
        return false;
    }
    // Waiting for the child keeps it from staying a zombie. A detached thread does it so the
    // caller returns at once, and it copies pid because this frame will be gone.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
