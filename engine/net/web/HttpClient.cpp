// HTTP in the browser: the page's own fetch() does the transfer, so no thread
// is needed and nothing ever blocks the page. The body streams into C++ chunk
// by chunk, where the size cap is checked as it arrives (a body over the cap
// is cut off, never held whole), and a file download goes to a temporary file
// beside the destination that is renamed into place only when everything
// arrived with a success status, as in the desktop build.
//
// What the browser decides for us: it follows redirects itself, and only to
// http(s) addresses (any other scheme ends the request with a network error);
// an address on another origin must allow cross-origin loading (CORS), and the
// browser does not say why such a request failed, so the error names both
// possibilities. fetch() has no connect phase of its own: the connect timeout
// runs until the answer's headers arrive.
#include "engine/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/threading.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// How a transfer ended, as the page tells it; the numbers are shared with the JavaScript below.
enum class Ending : int {
    Complete = 0,
    Timeout = 1,
    ConnectTimeout = 2,
    Cancelled = 3,
    NoAnswer = 4,          // no response at all: the network, a refused redirect, or CORS
    BodyBroken = 5,        // the response started and then failed
    HttpError = 6,         // a status outside 2xx
    DeclaredTooLarge = 7,  // the Content-Length is over the cap
    Refused = 8,           // C++ turned a chunk down (over the cap, or the file could not be written)
};

struct Transfer {
    int id = 0;
    const HttpClient* owner = nullptr;  // whose destruction cancels it; null for a blocking Perform
    HttpRequest request;
    std::function<void(const HttpResult&)> finished;
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    std::vector<char> buffer;  // where the page copies the next chunk
    HttpResult result;
    bool tooLarge = false;
    bool writeFailed = false;
};

// Transfers are started and finished on the thread whose event loop runs the
// fetch; the lock is for a client destroyed on another one.
std::mutex g_mutex;
std::map<int, std::unique_ptr<Transfer>> g_transfers;
int g_nextId = 1;

Transfer* Find(int id) {
    std::lock_guard lock(g_mutex);
    auto it = g_transfers.find(id);
    return it == g_transfers.end() ? nullptr : it->second.get();
}

std::filesystem::path TempPathFor(const std::filesystem::path& destination, int id) {
    auto name = destination.filename().string();
    name += Str(".part-", ::getpid(), "-", id);
    return destination.parent_path() / name;
}

bool IsHttpAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace
}  // namespace engine

// clang-format off
// The page's half. Each transfer lives in Module.tapstoryHttp by its id until
// it reports its end exactly once through _tapstory_http_end; a cancel ends it
// at once, and whatever the aborted fetch still does afterwards is ignored.
EM_JS(void, tapstory_http_start, (int id, const char* urlText, double timeoutMs, double connectMs, double maxBytes), {
    var all = Module.tapstoryHttp || (Module.tapstoryHttp = new Map());
    var controller = new AbortController();
    var entry = { ended: false, why: 0 };
    all.set(id, entry);
    var total = setTimeout(function() { entry.stop(1); }, timeoutMs);
    var connect = setTimeout(function() { entry.stop(2); }, connectMs);
    entry.end = function(status, ending, text) {
        if (entry.ended) return;
        entry.ended = true;
        clearTimeout(total);
        clearTimeout(connect);
        all.delete(id);
        var bytes = new TextEncoder().encode(text || "");
        var at = _tapstory_http_buffer(id, bytes.length + 1);
        if (at) { HEAPU8.set(bytes, at); HEAPU8[at + bytes.length] = 0; }
        _tapstory_http_end(id, status, ending, at);
    };
    entry.stop = function(why) {
        if (entry.ended) return;
        entry.why = why;
        controller.abort();
        entry.end(entry.status || 0, why, "");
    };
    var url = UTF8ToString(urlText);
    (async function() {
        var response;
        try {
            response = await fetch(url, { signal: controller.signal, credentials: "omit", cache: "no-store", redirect: "follow" });
        } catch (e) {
            entry.end(0, entry.why || 4, String(e && e.message || e));
            return;
        }
        clearTimeout(connect);
        if (entry.ended) return;
        entry.status = response.status;
        if (!response.ok) {
            try { if (response.body) response.body.cancel(); } catch (e) {}
            entry.end(response.status, 6, "");
            return;
        }
        var declared = Number(response.headers.get("Content-Length"));
        if (declared > maxBytes) {
            try { if (response.body) response.body.cancel(); } catch (e) {}
            entry.end(response.status, 7, "");
            return;
        }
        if (!response.body) { entry.end(response.status, 0, ""); return; }
        var reader = response.body.getReader();
        try {
            for (;;) {
                var part = await reader.read();
                if (entry.ended) return;
                if (part.done) break;
                var chunk = part.value;
                var at = _tapstory_http_buffer(id, chunk.length);
                if (!at) return;
                HEAPU8.set(chunk, at);
                if (!_tapstory_http_data(id, chunk.length)) {
                    try { reader.cancel(); } catch (e) {}
                    entry.end(response.status, 8, "");
                    return;
                }
            }
        } catch (e) {
            entry.end(response.status, entry.why || 5, String(e && e.message || e));
            return;
        }
        entry.end(response.status, 0, "");
    })();
});

EM_JS(void, tapstory_http_cancel, (int id), {
    var all = Module.tapstoryHttp;
    var entry = all && all.get(id);
    if (entry) entry.stop(3);
});
// clang-format on

namespace engine {
namespace {

// The result as the desktop build words it, wherever the cause is the same.
void Describe(Transfer& t, long status, Ending ending, const std::string& text) {
    HttpResult& r = t.result;
    r.status = status;
    const bool success = ending == Ending::Complete && status >= 200 && status < 300;
    if (success) {
        r.ok = true;
    } else if (t.tooLarge || ending == Ending::DeclaredTooLarge) {
        r.error = Str("the body is larger than ", t.request.maxBytes, " bytes");
    } else if (t.writeFailed) {
        r.error = "cannot write " + t.temp.string();
    } else if (ending == Ending::HttpError || (ending == Ending::Complete && status != 0)) {
        r.error = Str("HTTP ", status);
    } else if (ending == Ending::Timeout) {
        r.error = Str("Timeout was reached: the transfer took longer than ", t.request.timeoutSeconds, " s");
    } else if (ending == Ending::ConnectTimeout) {
        r.error = Str("Timeout was reached: no answer within ", t.request.connectTimeoutSeconds, " s");
    } else if (ending == Ending::Cancelled) {
        r.error = "cancelled";
    } else if (ending == Ending::BodyBroken) {
        r.error = "Transferred a partial file: " + text;
    } else {
        r.error =
            "no answer (the network, a redirect the browser refused, or an origin that does not allow "
            "cross-origin loading): " +
            text;
    }
}

void Conclude(std::unique_ptr<Transfer> t) {
    HttpResult& r = t->result;
    if (t->file) {
        const bool written = std::fclose(t->file) == 0;
        t->file = nullptr;
        std::error_code ec;
        if (r.ok && !written) {
            r.ok = false;
            r.error = "cannot write " + t->temp.string();
        }
        if (r.ok) {
            std::filesystem::rename(t->temp, t->request.destination, ec);
            if (ec) {
                r.ok = false;
                r.error = "cannot move the download into place: " + ec.message();
            } else {
                r.file = t->request.destination;
            }
        }
        if (!r.ok) std::filesystem::remove(t->temp, ec);
    }
    if (!r.ok) r.body.clear();
    if (t->finished) t->finished(r);
}

// Starts a transfer on the calling thread's event loop; `finished` gets its result there.
// Answers the transfer's id, or 0 when it ended at once (`finished` has then run).
int Start(const HttpClient* owner, HttpRequest request, std::function<void(const HttpResult&)> finished) {
    auto t = std::make_unique<Transfer>();
    t->owner = owner;
    t->request = std::move(request);
    t->finished = std::move(finished);
    t->result.body.clear();
    if (!IsHttpAddress(t->request.url)) {
        // As libcurl limited to http and https words it.
        t->result.error = "Unsupported protocol: only http and https addresses are fetched";
        Conclude(std::move(t));
        return 0;
    }
    {
        std::lock_guard lock(g_mutex);
        t->id = g_nextId++;
    }
    if (!t->request.destination.empty()) {
        std::error_code ec;
        if (t->request.destination.has_parent_path())
            std::filesystem::create_directories(t->request.destination.parent_path(), ec);
        t->temp = TempPathFor(t->request.destination, t->id);
        t->file = std::fopen(t->temp.c_str(), "wb");
        if (!t->file) {
            t->result.error = "cannot write " + t->temp.string();
            Conclude(std::move(t));
            return 0;
        }
    }
    const int id = t->id;
    const std::string url = t->request.url;
    const double timeoutMs = t->request.timeoutSeconds * 1000, connectMs = t->request.connectTimeoutSeconds * 1000;
    const double maxBytes = static_cast<double>(t->request.maxBytes);
    {
        std::lock_guard lock(g_mutex);
        g_transfers.emplace(id, std::move(t));
    }
    tapstory_http_start(id, url.c_str(), timeoutMs, connectMs, maxBytes);
    return id;
}

}  // namespace
}  // namespace engine

// Called by the page's half only.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* tapstory_http_buffer(int id, int bytes) {
    engine::Transfer* t = engine::Find(id);
    if (!t || bytes < 0) return nullptr;
    t->buffer.resize(static_cast<std::size_t>(bytes) + 1);
    return t->buffer.data();
}

// A chunk of the body is in the buffer; 0 stops the transfer.
EMSCRIPTEN_KEEPALIVE int tapstory_http_data(int id, int bytes) {
    engine::Transfer* t = engine::Find(id);
    if (!t) return 0;
    const auto n = static_cast<std::uint64_t>(bytes);
    if (t->result.bytes + n > t->request.maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (t->file) {
        if (std::fwrite(t->buffer.data(), 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->result.body.append(t->buffer.data(), n);
    }
    t->result.bytes += n;
    return 1;
}

EMSCRIPTEN_KEEPALIVE void tapstory_http_end(int id, int status, int ending, const char* text) {
    std::unique_ptr<engine::Transfer> t;
    {
        std::lock_guard lock(engine::g_mutex);
        auto it = engine::g_transfers.find(id);
        if (it == engine::g_transfers.end()) return;
        t = std::move(it->second);
        engine::g_transfers.erase(it);
    }
    engine::Describe(*t, status, static_cast<engine::Ending>(ending), text ? text : "");
    engine::Conclude(std::move(t));
}

}  // extern "C"

namespace engine {
namespace {

struct BlockingWait {
    HttpRequest request;
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<HttpResult> result;
    std::atomic<int> id{0};
};

// Runs on the main thread; `holder` is a heap copy of the waiter's shared pointer, so a
// transfer that ends at once cannot outlive the waiter's stack.
void StartForWaiter(std::shared_ptr<BlockingWait>* holder) {
    std::shared_ptr<BlockingWait> w = *holder;
    delete holder;
    w->id = Start(nullptr, w->request, [w](const HttpResult& r) {
        std::lock_guard lock(w->mutex);
        w->result = r;
        w->ready.notify_all();
    });
}

void CancelOnThisThread(int id) { tapstory_http_cancel(id); }

}  // namespace

HttpResult HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* abort) {
    HttpResult result;
#if defined(__EMSCRIPTEN_PTHREADS__)
    if (!emscripten_is_main_runtime_thread()) {
        // The fetch runs on the main thread's event loop while this thread waits for it.
        auto w = std::make_shared<BlockingWait>();
        w->request = request;
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, StartForWaiter,
                                                    new std::shared_ptr<BlockingWait>(w));
        std::unique_lock lock(w->mutex);
        bool cancelled = false;
        while (!w->result) {
            w->ready.wait_for(lock, std::chrono::milliseconds(20));
            if (!cancelled && abort && abort->load() && w->id.load() != 0) {
                cancelled = true;
                emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, CancelOnThisThread, w->id.load());
            }
        }
        return *w->result;
    }
#endif
    (void)request;
    (void)abort;
    result.error = "a blocking transfer cannot run on the browser's main thread; use Get";
    return result;
}

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread) : mainThread_(std::move(mainThread)) {
    if (!mainThread_)
        if (Engine* e = Engine::Current()) mainThread_ = e->mainThreadShared();
    if (!mainThread_) Log::Error("An HTTP client was made with no engine to deliver its results");
}

HttpClient::~HttpClient() {
    // Ends this client's transfers now, leaving no temporary file; their callbacks never run.
    std::vector<int> mine;
    {
        std::lock_guard lock(g_mutex);
        for (const auto& [id, t] : g_transfers)
            if (t->owner == this) mine.push_back(id);
    }
    for (int id : mine) tapstory_http_cancel(id);
}

void HttpClient::Reap() {}

void HttpClient::Get(HttpRequest request, Callback done) {
    ++inFlight_;
    std::weak_ptr<int> alive = alive_;
    auto queue = mainThread_;
    Start(this, std::move(request), [this, alive, queue, done = std::move(done)](const HttpResult& r) {
        if (!queue) return;
        // Delivered from the queue, as the desktop build's threads do, so a callback never runs inside Get.
        queue->Post([this, alive, r, done] {
            if (alive.expired()) return;
            --inFlight_;
            if (done) done(r);
        });
    });
}

}  // namespace engine
