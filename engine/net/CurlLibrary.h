#pragma once
// libcurl's functions the HTTP client and the address check call, from
// libcurl opened on first use (see engine/core/SharedLibrary.h): linked, it
// brings its TLS, Kerberos, LDAP and SSH libraries into every run.
// Calls go through the table, so curl's type-checking macros are off here.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

#define TAPSTORY_CURL_FUNCTIONS(X) \
    X(curl_global_init)            \
    X(curl_easy_init)              \
    X(curl_easy_setopt)            \
    X(curl_easy_perform)           \
    X(curl_easy_getinfo)           \
    X(curl_easy_cleanup)           \
    X(curl_easy_strerror)          \
    X(curl_url)                    \
    X(curl_url_set)                \
    X(curl_url_get)                \
    X(curl_url_cleanup)            \
    X(curl_free)

namespace engine {

struct Curl {
#define TAPSTORY_CURL_POINTER(name) decltype(&::name) name = nullptr;
    TAPSTORY_CURL_FUNCTIONS(TAPSTORY_CURL_POINTER)
#undef TAPSTORY_CURL_POINTER

    // Opens libcurl and runs its global set-up on the first call (from any
    // thread); null, with the reason in `error`, when it is missing.
    static const Curl* Load(std::string* error = nullptr);
};

}  // namespace engine
