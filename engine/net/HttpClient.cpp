#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {
    if (!mainThread_)
        if (Engine* e = Engine::Current()) mainThread_ = e->mainThreadShared();
    if (!mainThread_) Log::Error("An HTTP client was made with no engine to deliver its results");
    InitTransport();
}

HttpClient::~HttpClient() {
    abort_ = true;
    std::lock_guard lock(jobsMutex_);
    for (auto& j : jobs_)
        if (j->thread.joinable()) j->thread.join();
    jobs_.clear();
}

void HttpClient::Reap() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->finished.load()) {
            (*it)->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::Get(HttpRequest request, Callback done) {
    std::lock_guard lock(jobsMutex_);
    Reap();
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    std::weak_ptr<int> alive = alive_;
    ++inFlight_;
    auto queue = mainThread_;
    raw->thread =
        std::thread([this, raw, queue, alive, request = std::move(request), done = std::move(done)]() mutable {
            auto result = std::make_shared<HttpResult>(Perform(request, &abort_));
            if (queue) {
                // The client is only destroyed on the main thread, so checking `alive` there is enough.
                queue->Post([this, alive, result, done = std::move(done)] {
                    if (alive.expired()) return;
                    --inFlight_;
                    if (done) done(*result);
                });
            }
            raw->finished = true;
        });
    jobs_.push_back(std::move(job));
}

}  // namespace engine
