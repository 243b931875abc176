// The transfer in the browser. Until it goes through the browser's fetch, every
// request fails at once with a clear reason, so the game takes its offline paths.
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

namespace engine {

void HttpClient::InitTransport() {}

HttpResult HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>*) {
    HttpResult result;
    result.error = "HTTP is not available in this web build";
    Log::Warning("HTTP request to " + request.url + " not made: " + result.error);
    return result;
}

}  // namespace engine
