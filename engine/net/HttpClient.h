#pragma once
// HTTP GET off the main thread, with its completion run on the main thread.
// A file download writes to a temporary file beside the destination and
// renames it into place only when the whole body arrived with a success
// status, so a broken download never leaves a partial file under the final
// name (and an older file there stays as it was).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace engine {

struct HttpRequest {
    std::string url;                    // http or https only
    std::filesystem::path destination;  // empty: the body is kept in memory
    double timeoutSeconds = 60;         // the whole transfer
    double connectTimeoutSeconds = 10;
    std::uint64_t maxBytes = 64ull << 20;  // a larger body fails
};

struct HttpResult {
    bool ok = false;
    long status = 0;             // the HTTP status, 0 when no answer came
    std::string error;           // why it failed; empty when ok
    std::string body;            // for in-memory requests
    std::filesystem::path file;  // the destination, when ok
    std::uint64_t bytes = 0;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    // Completions are posted to `mainThread` (by default the current engine's).
    explicit HttpClient(std::shared_ptr<MainThreadQueue> mainThread = nullptr);
    // Aborts what is still running and waits for its threads; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request on its own thread and returns at once.
    void Get(HttpRequest request, Callback done);
    // Requests whose callbacks have not been delivered yet.
    std::size_t InFlight() const { return inFlight_.load(); }

    // The transfer itself, blocking; any thread. Stops early when `abort` turns true.
    static HttpResult Perform(const HttpRequest& request, const std::atomic<bool>* abort = nullptr);

private:
    struct Job {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    void Reap();

    std::shared_ptr<MainThreadQueue> mainThread_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<bool> abort_{false};
    std::atomic<std::size_t> inFlight_{0};
    std::mutex jobsMutex_;
    std::list<std::unique_ptr<Job>> jobs_;
};

}  // namespace engine
