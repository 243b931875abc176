// Video in the browser: the file's bytes (from the data folder) become a Blob
// URL that a muted <video> element of the page plays; the element is kept
// out of sight, and each picture it presents is counted as a decoded frame.
// Only when the player is about to draw is the picture copied, through a 2D
// canvas of the texture's size, into the same texture the desktop decoder
// fills, so the game draws it wherever it draws the desktop's pictures.
//
// What the browser decides for us: it keeps its own time, so a picture is due
// when the element has presented it (a frame is never waited for: the page
// must not block, so the lockstep wait of headless runs returns at once), and
// it decodes whatever formats it knows, which for the house ads is H.264 MP4.
#include "engine/video/VideoDecoder.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

// The decoder's interface hands pictures out as FFmpeg's frame type, and the
// web build has no FFmpeg: here a frame names the video element whose current
// picture it is.
struct AVFrame {
    int video = 0;
};

namespace engine {
namespace {

// What the page reports about an element; the numbers are shared with the JavaScript below.
enum class VideoEvent : int { Loaded = 1, Frame = 2, Ended = 3, Looped = 4, Failed = 5 };

struct WebVideo {
    const VideoDecoder* decoder = nullptr;
    std::function<void(VideoEvent, int, int, const std::string&)> onEvent;
    std::uint64_t taken = 0;  // frames handed to the player so far
};

// The page's elements and the decoders they belong to; touched on the page's main thread only.
std::map<int, WebVideo> g_videos;
int g_nextVideo = 1;

WebVideo* Of(const VideoDecoder* decoder, int* id = nullptr) {
    for (auto& [key, v] : g_videos)
        if (v.decoder == decoder) {
            if (id) *id = key;
            return &v;
        }
    return nullptr;
}

std::string MimeTypeOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".mp4" || ext == ".m4v") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    return "";  // the browser sniffs the content
}

}  // namespace
}  // namespace engine

// clang-format off
EM_JS(void, tapstory_video_open, (int id, const unsigned char* data, int size, const char* type, int loop), {
    if (typeof document === "undefined") {
        // A worker thread has no page to put an element in.
        _tapstory_video_event(id, 5, 0, 0, 0);
        return;
    }
    var all = Module.tapstoryVideos || (Module.tapstoryVideos = new Map());
    // A copy: a Blob cannot be made over the module memory when it is shared between threads.
    var blob = new Blob([HEAPU8.slice(data, data + size)], { type: UTF8ToString(type) });
    var video = document.createElement("video");
    var entry = { video: video, url: URL.createObjectURL(blob), closed: false, lastTime: -1, frames: 0 };
    all.set(id, entry);
    var tell = function(kind, a, b, text) {
        if (entry.closed) return;
        var bytes = new TextEncoder().encode(text || "");
        var at = _tapstory_video_text(bytes.length + 1);
        HEAPU8.set(bytes, at);
        HEAPU8[at + bytes.length] = 0;
        _tapstory_video_event(id, kind, a, b, at);
    };
    entry.tell = tell;
    video.muted = true;
    video.defaultMuted = true;
    video.playsInline = true;
    video.loop = !!loop;
    video.preload = "auto";
    video.setAttribute("playsinline", "");
    // In the page but out of sight: some browsers present no pictures for a detached element.
    video.style.cssText = "position:fixed;left:0;top:0;width:2px;height:2px;opacity:0.01;pointer-events:none;z-index:-1";
    document.body.appendChild(video);
    // Each presented picture counts once; a time that goes back is the loop starting over.
    var watch = function(now, meta) {
        if (entry.closed) return;
        var t = meta ? meta.mediaTime : video.currentTime;
        if (video.readyState >= 2 && t !== entry.lastTime) {
            if (t < entry.lastTime) tell(4, 0, 0, "");
            entry.lastTime = t;
            entry.frames++;
            tell(2, 0, 0, "");
        }
        next();
    };
    var next = video.requestVideoFrameCallback
        ? function() { video.requestVideoFrameCallback(watch); }
        : function() { requestAnimationFrame(function() { watch(0, null); }); };
    video.addEventListener("loadeddata", function() { tell(1, video.videoWidth, video.videoHeight, ""); });
    video.addEventListener("ended", function() {
        if (entry.frames === 0 && video.readyState < 2) return tell(5, 0, 0, "the file has no decodable picture");
        // A clip too short for the picture watch still showed the one picture it has.
        if (entry.frames === 0) { entry.frames++; tell(2, 0, 0, ""); }
        tell(3, 0, 0, "");
    });
    video.addEventListener("error", function() {
        var e = video.error;
        var names = ["", "aborted", "a network error", "a decoding error", "not a playable video"];
        tell(5, 0, 0, e ? (e.message || names[e.code] || "error " + e.code) : "the browser cannot play it");
    });
    next();
    video.src = entry.url;
    var started = video.play();
    if (started && started.catch) started.catch(function(e) {
        // A load that fails rejects here too; its error event says why.
        if (!entry.closed && e && e.name === "NotAllowedError") tell(5, 0, 0, "the browser would not start it: " + e.message);
    });
});

EM_JS(void, tapstory_video_close, (int id), {
    var all = Module.tapstoryVideos;
    var entry = all && all.get(id);
    if (!entry) return;
    entry.closed = true;
    all.delete(id);
    var video = entry.video;
    video.pause();
    video.removeAttribute("src");
    video.load();
    video.remove();
    URL.revokeObjectURL(entry.url);
});

// The element's current picture scaled to width x height RGBA at `out`; 0 when there is none yet.
EM_JS(int, tapstory_video_draw, (int id, int width, int height, unsigned char* out), {
    var all = Module.tapstoryVideos;
    var entry = all && all.get(id);
    if (!entry || entry.video.readyState < 2) return 0;
    if (!entry.canvas || entry.canvas.width !== width || entry.canvas.height !== height) {
        entry.canvas = document.createElement("canvas");
        entry.canvas.width = width;
        entry.canvas.height = height;
        entry.context = entry.canvas.getContext("2d", { willReadFrequently: true });
    }
    entry.context.drawImage(entry.video, 0, 0, width, height);
    HEAPU8.set(entry.context.getImageData(0, 0, width, height).data, out);
    return 1;
});
// clang-format on

extern "C" {

// Room for the text of the next event (one event at a time, on the main thread).
EMSCRIPTEN_KEEPALIVE char* tapstory_video_text(int bytes) {
    static std::string text;
    text.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    return text.data();
}

EMSCRIPTEN_KEEPALIVE void tapstory_video_event(int id, int kind, int a, int b, const char* text) {
    auto it = engine::g_videos.find(id);
    if (it == engine::g_videos.end()) return;
    // A copy: the handler may close the element and so drop the entry.
    auto handler = it->second.onEvent;
    // The one event without a text is the refusal of a thread that has no page.
    handler(static_cast<engine::VideoEvent>(kind), a, b, text ? text : "video needs the page's main thread");
}

}  // extern "C"

namespace engine {

VideoDecoder::VideoDecoder(std::filesystem::path file, bool loop, std::size_t aheadFrames)
    : file_(std::move(file)), loop_(loop), ahead_(aheadFrames < 1 ? 1 : aheadFrames) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(file_.c_str(), "rb")) {
        unsigned char chunk[1 << 16];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        const bool readFailed = std::ferror(f) != 0;
        std::fclose(f);
        if (readFailed) {
            Fail("cannot read " + file_.string());
            return;
        }
    } else {
        Fail(std::strerror(errno));
        return;
    }
    if (bytes.empty()) {
        Fail("Invalid data found when processing input");  // FFmpeg's words for an empty file
        return;
    }

    const int id = g_nextVideo++;
    WebVideo& v = g_videos[id];
    v.decoder = this;
    v.onEvent = [this](VideoEvent e, int width, int height, const std::string& text) {
        switch (e) {
            case VideoEvent::Loaded:
                width_ = width;
                height_ = height;
                if (state_ == State::Opening) state_ = State::Playing;
                break;
            case VideoEvent::Frame:
                if (state_ == State::Opening) state_ = State::Playing;
                ++decoded_;
                break;
            case VideoEvent::Looped: ++loops_; break;
            case VideoEvent::Ended:
                if (state_ != State::Failed) state_ = State::Ended;
                break;
            case VideoEvent::Failed: Fail(text); break;
        }
    };
    tapstory_video_open(id, bytes.data(), static_cast<int>(bytes.size()), MimeTypeOf(file_).c_str(), loop_ ? 1 : 0);
}

VideoDecoder::~VideoDecoder() {
    int id = 0;
    if (Of(this, &id)) {
        tapstory_video_close(id);
        g_videos.erase(id);
    }
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoDecoder::Fail(std::string why) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
        state_ = State::Failed;
    }
    // The element has nothing more to say.
    int id = 0;
    if (Of(this, &id)) {
        tapstory_video_close(id);
        g_videos.erase(id);
    }
}

std::shared_ptr<AVFrame> VideoDecoder::TakeDue(double, std::size_t* dropped) {
    if (dropped) *dropped = 0;
    int id = 0;
    WebVideo* v = Of(this, &id);
    const std::uint64_t presented = decoded_.load();
    if (!v || presented <= v->taken) return nullptr;
    // Pictures presented between two game frames were shown by nobody.
    if (dropped) *dropped = static_cast<std::size_t>(presented - v->taken - 1);
    v->taken = presented;
    auto frame = std::make_shared<AVFrame>();
    frame->video = id;
    return frame;
}

bool VideoDecoder::HasFrameReady() const {
    const WebVideo* v = Of(this);
    return v && decoded_.load() > v->taken;
}

bool VideoDecoder::WaitDecodedPast(double, double) {
    // Pictures arrive only while the page's event loop runs, so waiting here would wait for nothing.
    const State s = state_.load();
    return s == State::Ended || s == State::Failed || HasFrameReady();
}

// The browser's canvas does the scaling: there is no scaler to free.
VideoConverter::~VideoConverter() { (void)sws_; }

bool VideoConverter::Convert(const AVFrame& frame, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return tapstory_video_draw(frame.video, width, height, rgba.data()) == 1;
}

}  // namespace engine
