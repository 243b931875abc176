/*
 * Opens libcurl at run time and fills one table of its functions, shared by all callers of Load.
 */
#include "engine/net/CurlLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {

const Curl* Curl::Load(std::string* error) {
    static Curl api;
    static bool ok = false;
    static std::string why;
    static std::once_flag once;
    // A failure is final: later calls return null with the same reason, without trying again.
    std::call_once(once, [] {
        SharedLibrary lib;
        // The soname of the libcurl the header comes from (4 since 2006), and the unversioned fallback.
        if (!lib.Open({"libcurl.so.4", "libcurl.so"}, &why)) return;
        bool bound = true;
// Once a bind fails, && skips the rest, keeping the first reason.
#define TAPSTORY_CURL_BIND(name) bound = bound && lib.Bind(api.name, #name, &why);
        TAPSTORY_CURL_FUNCTIONS(TAPSTORY_CURL_BIND)
#undef TAPSTORY_CURL_BIND
        ok = bound && api.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (bound && !ok) why = "libcurl does not start";
    });
    if (!ok && error) *error = "libcurl is not available: " + why;
    return ok ? &api : nullptr;
}

}  // namespace engine
