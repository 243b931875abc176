#include "engine/store/PersistentFolder.h"

#include <emscripten.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::PersistentFolder {
namespace {

std::function<void(bool, const std::string&)> g_loaded;
std::chrono::steady_clock::time_point g_retryAt{};

// Every change under the folder sets a flag: the file system's write, rename,
// unlink, truncate and mkdir are wrapped once. IDBFS itself only copies
// files when asked (FS.syncfs), comparing their times.
EM_JS(void, JsMount, (const char* folder), {
    var root = UTF8ToString(folder);
    var state = Module.tapstoryFolder = { root: root, written: false, syncing: false, error: "" };
    var under = function(p) { return typeof p === "string" && (p === root || p.indexOf(root + "/") === 0); };
    var streamPath = function(s) { return s && s.path; };
    var wrap = function(name, pathOf) {
        var original = FS[name];
        FS[name] = function() {
            if (under(pathOf.apply(null, arguments))) state.written = true;
            return original.apply(this, arguments);
        };
    };
    wrap("write", streamPath);
    wrap("ftruncate", function(fd) { var s = FS.getStream(fd); return s && s.path; });
    wrap("truncate", function(p) { return typeof p === "string" ? p : ""; });
    wrap("rename", function(a) { return a; });
    wrap("unlink", function(p) { return p; });
    wrap("rmdir", function(p) { return p; });
    wrap("mkdir", function(p) { return p; });
    try { FS.mkdir(root); } catch (e) {}
    FS.mount(IDBFS, {}, root);
    FS.syncfs(true, function(err) {
        state.written = false;  // loading wrote the files it brought back
        state.loadError = err ? String(err.message || err) : "";
        Module._tapstory_folder_loaded();
    });
});

EM_JS(int, JsWritten, (), { return Module.tapstoryFolder.written ? 1 : 0; });
EM_JS(int, JsSyncing, (), { return Module.tapstoryFolder.syncing ? 1 : 0; });

// Starts copying the folder to IndexedDB. A write made while it runs sets the
// flag again, so the next frame syncs once more.
EM_JS(void, JsSync, (), {
    var state = Module.tapstoryFolder;
    state.written = false;
    state.syncing = true;
    FS.syncfs(false, function(err) {
        state.syncing = false;
        if (err) {
            state.written = true;
            state.error = String(err.message || err.name || err);
        }
    });
});

// The error of the last failed sync, once (a string the caller frees).
EM_JS(char*, JsTakeError, (), {
    var state = Module.tapstoryFolder;
    if (!state.error) return 0;
    var text = state.error;
    state.error = "";
    return stringToNewUTF8(text);
});

EM_JS(char*, JsLoadError, (), { return stringToNewUTF8(Module.tapstoryFolder.loadError || ""); });

}  // namespace

void Mount(const std::string& folder, std::function<void(bool, const std::string&)> loaded) {
    g_loaded = std::move(loaded);
    JsMount(folder.c_str());
}

bool Written() { return JsWritten() != 0; }
bool Syncing() { return JsSyncing() != 0; }

void SyncIfWritten() {
    if (Syncing()) return;
    if (char* error = JsTakeError()) {
        Log::Error(Str("Saving the data folder to the browser's storage failed (", error, "); trying again in 1 s"));
        std::free(error);
        g_retryAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    if (!Written()) return;
    if (std::chrono::steady_clock::now() < g_retryAt) return;
    JsSync();
}

}  // namespace engine::PersistentFolder

extern "C" EMSCRIPTEN_KEEPALIVE void tapstory_folder_loaded() {
    using namespace engine::PersistentFolder;
    char* error = JsLoadError();
    const std::string reason = error ? error : "";
    std::free(error);
    if (!reason.empty()) engine::Log::Error("The saved data folder could not be read from the browser's storage: " + reason);
    if (g_loaded) g_loaded(reason.empty(), reason);
}
