/*
 * Builds the Settings of the simulated services from JSON, laid over built-in defaults. Load picks
 * the path and reads the text, then hands it to Parse, which starts from Defaults() and walks the
 * document section by section. Reader does the checking: its value readers leave their target
 * alone when a key is absent or its value is refused, so a partial or partly wrong file still
 * yields a complete Settings. Problems are logged with the source and the path of the setting.
 */
#include "sdk/core/Settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sdk {
using Json = nlohmann::json;

namespace {

// Keeps only a reference to the source name, so it must not outlive that string. The `where`
// arguments are slash-separated paths used in the log lines, such as "/ads/mediation1".
struct Reader {
    const std::string& source;

    // Only warns. The `known` list has to match the keys read beside it: a key that is read but
    // not listed would take effect and still be reported as ignored.
    void Unknown(const Json& obj, const std::string& where, std::initializer_list<const char*> known) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) engine::Log::Warning(source + ": " + where + "/" + it.key() + ": unknown setting, ignored");
        }
    }
    void Bad(const std::string& where, const char* what) const {
        engine::Log::Warning(source + ": " + where + ": expected " + what + "; the default is kept");
    }
    void Seconds(const Json& obj, const std::string& where, const char* key, double& out) const {
        // Indexing a const Json with a missing key is undefined, so presence is tested before each
        // lookup.
        if (!obj.contains(key)) return;
        const Json& v = obj[key];
        // The type test comes first because get<double>() throws on a value that is not a number.
        // Both limits are allowed: 0 and 86400 pass, -1 and 86401 keep the old value.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 86400)
            return Bad(where + "/" + key, "seconds from 0 to 86400");
        out = v.get<double>();
    }
    void Number(const Json& obj, const std::string& where, const char* key, double& out, double lo, double hi) const {
        if (!obj.contains(key)) return;
        const Json& v = obj[key];
        // A boolean counts as a number only where the range is exactly 0 to 1. So "fill": true
        // becomes 1 and false becomes 0, while "revenue": true, with its range up to 1e6, is
        // refused.
        if (v.is_boolean() && lo == 0 && hi == 1) {
            out = v.get<bool>() ? 1 : 0;
            return;
        }
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
            return Bad(where + "/" + key, "a number in range");
        out = v.get<double>();
    }
    void Bool(const Json& obj, const std::string& where, const char* key, bool& out) const {
        if (!obj.contains(key)) return;
        // Strict, unlike Number: neither 1 nor "true" is taken for a boolean.
        if (!obj[key].is_boolean()) return Bad(where + "/" + key, "true or false");
        out = obj[key].get<bool>();
    }
    void Text(const Json& obj, const std::string& where, const char* key, std::string& out) const {
        if (!obj.contains(key)) return;
        if (!obj[key].is_string()) return Bad(where + "/" + key, "a string");
        out = obj[key].get<std::string>();
    }
    // Null means either absent, which is silent, or not an object, which is logged; callers skip
    // the section in both cases. The pointer leads into `obj` and is valid only while that
    // document lives.
    const Json* Object(const Json& obj, const std::string& where, const char* key) const {
        if (!obj.contains(key)) return nullptr;
        if (!obj[key].is_object()) {
            Bad(where + "/" + key, "an object");
            return nullptr;
        }
        return &obj[key];
    }
};

void ReadAd(const Reader& r, const Json& o, const std::string& w, AdNetworkSettings& s) {
    r.Unknown(o, w,
              {"startDelay", "startFails", "loadDelay", "fill", "revenue", "videoSeconds", "showOutcome", "networkName",
               "supported"});
    r.Seconds(o, w, "startDelay", s.startDelay);
    r.Bool(o, w, "startFails", s.startFails);
    r.Seconds(o, w, "loadDelay", s.loadDelay);
    r.Number(o, w, "fill", s.fill, 0, 1);
    r.Number(o, w, "revenue", s.revenue, 0, 1e6);
    r.Seconds(o, w, "videoSeconds", s.videoSeconds);
    // Read into a local string first, since the setting is an enum. An absent or empty text leaves
    // showOutcome as it was without a warning; an unknown word does so with one.
    std::string outcome;
    r.Text(o, w, "showOutcome", outcome);
    if (!outcome.empty()) {
        if (auto parsed = ParseAdOutcome(outcome))
            s.showOutcome = *parsed;
        else
            r.Bad(w + "/showOutcome", "reward, skip, fail or nofill");
    }
    r.Text(o, w, "networkName", s.networkName);
    r.Bool(o, w, "supported", s.supported);
}

void ReadMessage(const Reader& r, const Json& o, const std::string& w, ScheduledMessage& m) {
    r.Unknown(o, w, {"at", "notification", "title", "body", "channelId", "from", "link", "data"});
    r.Seconds(o, w, "at", m.at);
    r.Bool(o, w, "notification", m.hasNotification);
    r.Text(o, w, "title", m.title);
    r.Text(o, w, "body", m.body);
    r.Text(o, w, "channelId", m.channelId);
    r.Text(o, w, "from", m.from);
    r.Text(o, w, "link", m.link);
    // Json keeps object members sorted by key, so the pairs land in m.data in key order, not in
    // the order of the file. A value that is not a string drops that pair alone.
    if (const Json* d = r.Object(o, w, "data"))
        for (auto it = d->begin(); it != d->end(); ++it) {
            if (it->is_string())
                m.data.emplace_back(it.key(), it->get<std::string>());
            else
                r.Bad(w + "/data/" + it.key(), "a string");
        }
}

}  // namespace

Settings Settings::Defaults() {
    Settings s;
    // Fixed and distinct, so the mediation SDKs' competition has a known winner.
    const double starts[4] = {0.5, 0.7, 0.9, 1.1};
    const double loads[4] = {1.0, 1.2, 1.4, 1.6};
    const double revenues[4] = {0.02, 0.015, 0.01, 0.005};
    const char* names[4] = {"SimNetworkA", "SimNetworkB", "SimNetworkC", "SimNetworkD"};
    // The index is the one of kAdKeys. Entry 0, "mediation1", starts in 0.5 s, loads in 1.0 s and
    // has revenue 0.02; entry 3, "videoAds", takes 1.1 s and 1.6 s and has 0.005. The fields not
    // set here keep the struct's own defaults.
    for (int i = 0; i < 4; ++i) {
        s.ads[i].startDelay = starts[i];
        s.ads[i].loadDelay = loads[i];
        s.ads[i].revenue = revenues[i];
        s.ads[i].networkName = names[i];
    }
    return s;
}

Settings Settings::Parse(const std::string& text, const std::string& source, const std::filesystem::path& baseDir) {
    Settings s = Defaults();
    // Depth is checked on the raw text, before a tree is built from it. Text that is too deep
    // gives the plain defaults, not an error to the caller.
    if (!engine::JsonNestedWithin(text, engine::kMaxDataDepth, true)) {
        engine::Log::Error(source + ": " + engine::NestedTooDeep(engine::kMaxDataDepth) +
                           "; the simulated services use their defaults");
        return s;
    }
    // The flags turn exceptions off and let comments in the file pass. A syntax error therefore
    // shows up as a discarded value, tested next.
    Json root = Json::parse(text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(source + ": not a JSON object; the simulated services use their defaults");
        return s;
    }
    const Reader r{source};
    r.Unknown(root, "", {"ads", "analytics", "remoteConfig", "messaging", "social", "attribution"});
    if (const Json* ads = r.Object(root, "", "ads")) {
        r.Unknown(*ads, "/ads", {kAdKeys[0], kAdKeys[1], kAdKeys[2], kAdKeys[3]});
        // A network missing from the file keeps the values Defaults() gave it, so one network can
        // be changed without restating the others.
        for (int i = 0; i < 4; ++i)
            if (const Json* o = r.Object(*ads, "/ads", kAdKeys[i]))
                ReadAd(r, *o, std::string("/ads/") + kAdKeys[i], s.ads[i]);
    }
    if (const Json* o = r.Object(root, "", "analytics")) {
        r.Unknown(*o, "/analytics", {"checkDelay", "dependencies"});
        r.Seconds(*o, "/analytics", "checkDelay", s.analytics.checkDelay);
        r.Text(*o, "/analytics", "dependencies", s.analytics.dependencies);
    }
    if (const Json* o = r.Object(root, "", "remoteConfig")) {
        const std::string w = "/remoteConfig";
        r.Unknown(*o, w, {"file", "url", "fetchDelay", "fetchTimeout", "failure", "throttleSeconds"});
        std::string file;
        r.Text(*o, w, "file", file);
        // A relative path is joined to the folder of the settings: with baseDir "conf",
        // "remote.json" becomes "conf/remote.json". An empty text leaves the path empty, which
        // means no file source.
        if (!file.empty())
            s.remoteConfig.file =
                std::filesystem::path(file).is_absolute() ? std::filesystem::path(file) : baseDir / file;
        r.Text(*o, w, "url", s.remoteConfig.url);
        r.Seconds(*o, w, "fetchDelay", s.remoteConfig.fetchDelay);
        // Above zero: a transfer timeout of zero would mean none.
        r.Number(*o, w, "fetchTimeout", s.remoteConfig.fetchTimeout, 0.001, 86400);
        r.Text(*o, w, "failure", s.remoteConfig.failure);
        // `f` refers to the field itself, so it sees the text just read. The field is already
        // overwritten by then, which is why a refused word must be cleared by hand.
        const auto& f = s.remoteConfig.failure;
        if (!f.empty() && f != "error" && f != "throttled" && f != "invalid" && f != "cancelled") {
            r.Bad(w + "/failure", "error, throttled, invalid or cancelled");
            s.remoteConfig.failure.clear();
        }
        r.Number(*o, w, "throttleSeconds", s.remoteConfig.throttleSeconds, 0, 1e9);
    }
    if (const Json* o = r.Object(root, "", "messaging")) {
        const std::string w = "/messaging";
        r.Unknown(*o, w, {"tokenDelay", "token", "subscribeDelay", "subscribeError", "permission", "messages"});
        r.Seconds(*o, w, "tokenDelay", s.messaging.tokenDelay);
        r.Text(*o, w, "token", s.messaging.token);
        r.Seconds(*o, w, "subscribeDelay", s.messaging.subscribeDelay);
        r.Text(*o, w, "subscribeError", s.messaging.subscribeError);
        r.Text(*o, w, "permission", s.messaging.permission);
        // Checked after being stored, as with `failure` above, but here an empty text is refused
        // too. The fallback must stay equal to the default in MessagingSettings.
        const auto& p = s.messaging.permission;
        if (p != "granted" && p != "denied" && p != "cancelled") {
            r.Bad(w + "/permission", "granted, denied or cancelled");
            s.messaging.permission = "granted";
        }
        if (o->contains("messages")) {
            if (!(*o)["messages"].is_array()) {
                r.Bad(w + "/messages", "a list");
            } else {
                int i = 0;
                for (const Json& m : (*o)["messages"]) {
                    // The index advances for skipped entries as well, so the path names the real
                    // place in the list: the second entry is "/messaging/messages/1" even if the
                    // first was refused.
                    const std::string mw = w + "/messages/" + std::to_string(i++);
                    if (!m.is_object()) {
                        r.Bad(mw, "an object");
                        continue;
                    }
                    // A fresh message per entry, so nothing carries over from the one before. An
                    // empty object {} gives a notification without text at second 1.
                    ScheduledMessage msg;
                    ReadMessage(r, m, mw, msg);
                    s.messaging.messages.push_back(std::move(msg));
                }
            }
        }
    }
    if (const Json* o = r.Object(root, "", "social")) {
        r.Unknown(*o, "/social", {"startDelay", "startFails"});
        r.Seconds(*o, "/social", "startDelay", s.social.startDelay);
        r.Bool(*o, "/social", "startFails", s.social.startFails);
    }
    // The section has no settings; with an empty known list, each key found in it is reported.
    if (const Json* o = r.Object(root, "", "attribution")) r.Unknown(*o, "/attribution", {});
    return s;
}

Settings Settings::Load(const std::optional<std::filesystem::path>& file, const std::filesystem::path& dataFolder) {
    std::filesystem::path path;
    // A file named by the caller is expected to exist, and failing to read it is logged as an
    // error. Only sdk.json is optional: when it is absent the defaults apply silently. The
    // error_code overload keeps exists() from throwing, and a failed check counts as absent.
    if (file) {
        path = *file;
    } else {
        path = dataFolder / "sdk.json";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return Defaults();
    }
    auto text = engine::Resources::ReadText(path);
    if (!text) {
        engine::Log::Error("Cannot read the services' settings " + path.string() + "; the defaults are used");
        return Defaults();
    }
    return Parse(*text, path.string(), path.parent_path());
}

}  // namespace sdk
