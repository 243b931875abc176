/*
 * Runs blocking libcurl downloads, each on its own thread, and posts their results to the
 * main-thread queue. Get starts a thread that calls Perform, posts the callback and marks its job
 * finished; a later Get joins it through Reap. Perform streams the body through OnData into memory
 * or a temporary file. Two members tie requests to the client's lifetime: abort_ stops running
 * transfers, and alive_ tells an already posted callback that the client is gone.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    // Concurrent first callers wait here until curl is ready. Perform needs this too, since it is
    // static and can run with no client made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Handed to the curl callbacks as a plain pointer, so it has to outlive curl_easy_perform. A null
// file sends the data to body.
struct Transfer {
    const HttpRequest* request = nullptr;
    const std::atomic<bool>* abort = nullptr;
    std::FILE* file = nullptr;
    std::string* body = nullptr;
    std::uint64_t bytes = 0;
    // Both failures reach curl as the same write error; these flags let Perform tell them apart.
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before writing, and the limit is inclusive: with maxBytes 100 and 90 received, a
    // block of 10 fits and one of 11 is refused. This also covers bodies whose length was not
    // announced.
    if (t->bytes + n > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->body->append(data, n);
    }
    t->bytes += n;
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, reported as "cancelled".
    return t->abort && t->abort->load() ? 1 : 0;
}

std::filesystem::path TempPathFor(const std::filesystem::path& destination) {
    static std::atomic<unsigned> counter{0};
    auto name = destination.filename().string();
    // The process id and counter keep simultaneous downloads of one destination apart: "a.zip" in
    // process 42 first gives "a.zip.part-42-0". Staying in the same folder lets the final rename
    // replace the target in one step.
    name += Str(".part-", ::getpid(), "-", counter.fetch_add(1));
    return destination.parent_path() / name;
}

}  // namespace

HttpResult HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* abort) {
    GlobalInit();
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not start a transfer";
        return result;
    }
    Transfer t;
    t.request = &request;
    t.abort = abort;
    t.body = &result.body;

    std::filesystem::path temp;
    if (!request.destination.empty()) {
        // A failure to create the folder is not checked here, because opening the file then fails
        // and reports it.
        std::error_code ec;
        if (request.destination.has_parent_path())
            std::filesystem::create_directories(request.destination.parent_path(), ec);
        temp = TempPathFor(request.destination);
        t.file = std::fopen(temp.c_str(), "wb");
        if (!t.file) {
            result.error = "cannot write " + temp.string();
            curl_easy_cleanup(curl);
            return result;
        }
    }

    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Addresses may come from outside (remote settings): nothing but http(s), redirects included.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which does not suit transfers on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or above fail the transfer, so an error page is not taken for the
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Curl calls the progress function only when this is 0; without it, abort would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tapstory");

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    // The order matters: the specific causes come before the general curl message, which would
    // otherwise report an oversized body as a mere write error.
    if (rc == CURLE_OK && result.status >= 200 && result.status < 300) {
        result.ok = true;
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = Str("the body is larger than ", request.maxBytes, " bytes");
    } else if (t.writeFailed) {
        result.error = "cannot write " + temp.string();
    } else if (rc == CURLE_HTTP_RETURNED_ERROR || (rc == CURLE_OK && result.status != 0)) {
        result.error = Str("HTTP ", result.status);
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else {
        result.error = curl_easy_strerror(rc);
        if (errbuf[0]) result.error += std::string(": ") + errbuf;
    }
    result.bytes = t.bytes;

    if (t.file) {
        // The data is forced to disk before the rename, so the final name is not given to content
        // still waiting in buffers.
        bool written = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
        // fclose comes first in the expression so that it runs even when flushing failed.
        written = std::fclose(t.file) == 0 && written;
        std::error_code ec;
        if (result.ok && !written) {
            result.ok = false;
            result.error = "cannot write " + temp.string();
        }
        if (result.ok) {
            std::filesystem::rename(temp, request.destination, ec);
            if (ec) {
                result.ok = false;
                result.error = "cannot move the download into place: " + ec.message();
            } else {
                result.file = request.destination;
            }
        }
        if (!result.ok) std::filesystem::remove(temp, ec);
    }
    // A failed request does not hand out the part of the body received so far.
    if (!result.ok) result.body.clear();
    return result;
}

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {
    if (!mainThread_)
        if (Engine* e = Engine::Current()) mainThread_ = e->mainThreadShared();
    if (!mainThread_) Log::Error("An HTTP client was made with no engine to deliver its results");
    GlobalInit();
}

HttpClient::~HttpClient() {
    // Set before joining, or each join could last until its transfer ends or times out. Holding
    // jobsMutex_ meanwhile cannot deadlock, since the worker threads never take it.
    abort_ = true;
    std::lock_guard lock(jobsMutex_);
    for (auto& j : jobs_)
        if (j->thread.joinable()) j->thread.join();
    jobs_.clear();
}

// The caller must hold jobsMutex_. Setting finished is the last thing a worker does, so joining it
// hardly waits.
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
    // The thread can use this pointer throughout, because a Job is freed only after its thread has
    // been joined.
    Job* raw = job.get();
    std::weak_ptr<int> alive = alive_;
    // Counted before the thread starts, so the callback cannot lower the count first.
    ++inFlight_;
    auto queue = mainThread_;
    raw->thread =
        std::thread([this, raw, queue, alive, request = std::move(request), done = std::move(done)]() mutable {
            auto result = std::make_shared<HttpResult>(Perform(request, &abort_));
            if (queue) {
                // The client is only destroyed on the main thread, so checking `alive` there is enough.
                queue->Post([this, alive, result, done = std::move(done)] {
                    if (alive.expired()) return;
                    // Lowered before the callback runs, so InFlight() read inside it no longer
                    // includes this request.
                    --inFlight_;
                    if (done) done(*result);
                });
            }
            raw->finished = true;
        });
    jobs_.push_back(std::move(job));
}

}  // namespace engine
