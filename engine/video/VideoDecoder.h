#pragma once
// One playback of a video file, decoded on a thread of its own with FFmpeg
// (libavformat reads the container, libavcodec decodes the picture). The
// thread keeps a few decoded frames ahead, each stamped with the time it is
// due; the main thread takes the ones that are due. A looping decoder starts
// the file again at its end, with the stamps carrying on, so playback time
// only ever grows. Frames stay in the decoder's own pixel format: turning one
// into RGBA (`Convert`) is left to whoever draws it, so a frame nobody looks
// at costs no conversion.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace engine {

struct VideoDecodeContext;

struct VideoFrame {
    std::shared_ptr<AVFrame> frame;
    double time = 0;  // seconds of playback at which it shows
};

class VideoDecoder {
public:
    enum class State { Opening, Playing, Ended, Failed };

    // Starts the thread at once; opening the file happens there.
    VideoDecoder(std::filesystem::path file, bool loop, std::size_t aheadFrames = 4);
    // Stops the thread and waits for it.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    State state() const { return state_.load(); }
    // Why it failed (empty otherwise).
    std::string error() const;
    // Picture size once opened (0 before).
    int width() const { return width_.load(); }
    int height() const { return height_.load(); }

    // The newest frame due at `playbackTime`, dropping the older due ones; null
    // when none is due yet. `dropped` counts frames skipped over.
    std::shared_ptr<AVFrame> TakeDue(double playbackTime, std::size_t* dropped = nullptr);
    // True when the next frame, if any, is already decoded.
    bool HasFrameReady() const;
    // Blocks until every frame due at `playbackTime` has been decoded (a later
    // one waits, or the read-ahead is full), the file ended or failed, or
    // `timeoutSeconds` passed; false on the time-out.
    bool WaitDecodedPast(double playbackTime, double timeoutSeconds);
    // Frames the thread has decoded so far.
    std::uint64_t framesDecoded() const { return decoded_.load(); }
    // Times the file was started again at its end.
    std::uint64_t loops() const { return loops_.load(); }

private:
    void Run();
    bool Open(VideoDecodeContext& c);
    void Fail(std::string why);
    bool Push(VideoFrame f);

    std::filesystem::path file_;
    bool loop_;
    std::size_t ahead_;
    std::atomic<State> state_{State::Opening};
    std::atomic<int> width_{0}, height_{0};
    std::atomic<std::uint64_t> decoded_{0}, loops_{0};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable space_;   // the main thread took frames
    std::condition_variable pushed_;  // the thread added a frame, ended or failed
    std::deque<VideoFrame> frames_;
    std::string error_;
    std::thread thread_;
};

// Turns decoded frames into RGBA pixels of one size, keeping the scaler between calls.
class VideoConverter {
public:
    VideoConverter() = default;
    ~VideoConverter();
    VideoConverter(const VideoConverter&) = delete;
    VideoConverter& operator=(const VideoConverter&) = delete;

    // `frame` scaled to `width` × `height` RGBA, rows of `width * 4` bytes; false when it cannot.
    bool Convert(const AVFrame& frame, int width, int height, std::vector<std::uint8_t>& rgba);

private:
    SwsContext* sws_ = nullptr;
};

}  // namespace engine
