/*
 * Builds the program's settings from the command line, starting from the defaults and letting each
 * flag overwrite its field, left to right. A repeated flag keeps its last value, while resource
 * folders add up in order. The first bad flag ends the parse with a message and no settings.
 * Nothing is carried out here: help, describe and the rest are just noted for the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "game/foundation/SectionSettings.h"

namespace app {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither of them the folder is
    // relative to the working folder; nothing is created here.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tapstory";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tapstory";
    return std::filesystem::path(".tapstory");
}

std::string Usage() {
    return "usage: tapstory [flags]\n"
           "  --headless            no window, null audio; frames advance only as the script says\n"
           "  --script FILE         run automation commands from FILE (- for standard input), then exit\n"
           "  --data-dir DIR        the data folder (store, caches, service logs)\n"
           "  --resources DIR       a folder searched before assets/ for every resource (may repeat)\n"
           "  --clock ISO8601       the device clock's start, e.g. 2026-12-23T09:00:00+01:00\n"
           "  --seed N              seed of the random source\n"
           "  --screen WxH          screen size in pixels\n"
           "  --offline             the network reports unreachable\n"
           "  --level N             start straight into level N\n"
           "  --sdk-config FILE     settings of the simulated outside services\n"
           "  --describe            print every component type, its fields and methods, as JSON\n"
           "  --help                this text\n";
}

namespace {
// Takes a plain decimal number and nothing else: 12x stops before the end, a leading space or plus
// sign fails, and so does an empty text or a value that does not fit long long.
bool ParseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// error must point to a string: it is written without a test whenever a flag is refused.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
    Options o;
    o.dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as a flag. It is taken whatever it looks like: in --script --offline the file is named
        // --offline.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                *error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--describe") {
            o.describe = true;
        } else if (flag == "--offline") {
            o.offline = true;
        } else if (flag == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (flag == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (flag == "--resources") {
            if (!value(v)) return std::nullopt;
            // A mistyped folder would leave every resource coming from assets/ without a word.
            if (!std::filesystem::is_directory(v)) {
                *error = "--resources: '" + v + "' is not a folder";
                return std::nullopt;
            }
            o.resources.emplace_back(v);
        } else if (flag == "--clock") {
            if (!value(v)) return std::nullopt;
            o.clock = engine::ParseIso8601(v);
            if (!o.clock) {
                *error = "--clock: '" + v + "' is not an ISO 8601 date and time";
                return std::nullopt;
            }
            if (!o.clock->InClockRange()) {
                *error = "--clock: '" + v + "' is outside the years 1970 to 9999";
                return std::nullopt;
            }
        } else if (flag == "--seed") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // Read as signed so that a minus sign is seen and refused before the cast, where -1
            // would become a huge seed.
            if (!ParseInt(v, n) || n < 0) {
                *error = "--seed: '" + v + "' is not a whole number";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (flag == "--screen") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // For 1080x1920 the x is at 4, giving 1080 and 1920; a second x lands in the height
            // and fails there. The limits are tested on the long long values, so the casts below
            // lose nothing.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384) {
                *error = "--screen: '" + v + "' is not WIDTHxHEIGHT";
                return std::nullopt;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
            o.screenGiven = true;
        } else if (flag == "--level") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            const long long levels = SectionSettings::TotalLevel;
            // 0 is refused here because Options uses it for the normal start.
            if (!ParseInt(v, n) || n < 1 || n > levels) {
                *error = "--level: '" + v + "' is not a level number (1 to " + std::to_string(levels) + ")";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (flag == "--sdk-config") {
            if (!value(v)) return std::nullopt;
            o.sdkConfig = v;
        } else {
            *error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
