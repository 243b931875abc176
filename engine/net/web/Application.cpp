// The app's platform facts in the browser. Addresses open in a new tab, and the
// browser's own address parser checks them: it is the parser that will open
// them, so what was checked is what opens.
#include "engine/net/Application.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"

// clang-format off
// 1 when the browser reads the text as an http or https address with a host.
EM_JS(int, tapstory_is_web_address, (const char* text), {
    try {
        var url = new URL(UTF8ToString(text));
        return (url.protocol === "http:" || url.protocol === "https:") && url.hostname !== "" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// 1 when a tab opened, 0 when the browser refused (a pop-up blocker answers null).
EM_JS(int, tapstory_open_tab, (const char* text), {
    if (typeof window === "undefined" || typeof window.open !== "function") return 0;
    // Not "noopener" in the features: with it the answer is always null, blocked or not.
    var tab = window.open(UTF8ToString(text), "_blank");
    if (!tab) return 0;
    // The page opened must not reach back into the game's.
    try { tab.opener = null; } catch (e) {}
    return 1;
});
// clang-format on

namespace engine {
namespace {
std::mutex g_mutex;
Application::Opener g_opener;
// What the opener's argument vector starts with on the web: there is no program to start.
constexpr const char* kNewTab = "new-tab";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    // Blanks and control characters are refused outright: the browser's parser
    // strips some of them, which would open something other than what was checked.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const std::string text(url);
    if (!tapstory_is_web_address(text.c_str())) return false;
    // The address must name its scheme itself, and the host must follow "//" at once:
    // the browser reads "http:example.com" and "https:///x" as hosts too.
    const std::string::size_type colon = text.find(':');
    const std::string s = Lower(text.substr(0, colon));
    return (s == "http" || s == "https") && Lower(text.substr(0, s.size() + 3)) == s + "://" &&
           text.size() > s.size() + 3 && text[s.size() + 3] != '/';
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
    const std::vector<std::string> argv = {kNewTab, url};
    return opener ? opener(argv) : SpawnDetached(argv);
}

void Application::SetOpener(Opener opener) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

bool Application::SpawnDetached(const std::vector<std::string>& argv) {
    // A page starts no programs; the one thing it can open is an address, in a new tab.
    if (argv.size() != 2 || argv[0] != kNewTab) {
        Log::Warning(Str("Could not start ", argv.empty() ? std::string("nothing") : argv[0],
                         ": a web page starts no programs"));
        return false;
    }
    if (!tapstory_open_tab(argv[1].c_str())) {
        Log::Warning("The browser could not open a tab for " + argv[1]);
        return false;
    }
    return true;
}

}  // namespace engine
