/*
 * Decodes a video's pictures on a thread of its own and hands them over through a bounded queue,
 * each stamped with its playback time. The constructor starts Run, which opens the file and then
 * alternates between taking frames from the codec and feeding it packets; Push blocks it while the
 * queue is full. On the other side TakeDue removes frames and so makes room, and WaitDecodedPast
 * sleeps until enough is decoded. The mutex guards the queue and the error text, space_ wakes the
 * decoding thread and pushed_ wakes waiters. VideoConverter turns a frame into RGBA bytes.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/FfmpegLibrary.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

// Usable only after Load has succeeded, which Open checks first; before that the pointers are
// null.
const Ffmpeg& Ff() { return Ffmpeg::Get(); }

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

// A frame shown this long when the file does not say (nor its frame rate).
constexpr double kFallbackFrameSeconds = 1.0 / 25.0;

// Opening stops early when the decoder is being torn down.
int Interrupt(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

}  // namespace

struct VideoDecodeContext {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;     // seconds per pts tick
    double frameSeconds = 0;  // nominal frame duration
    // Frees whatever Open got as far as creating. The FFmpeg free functions accept null members,
    // so a half-opened context needs no special case. Run keeps the context on its stack, so each
    // of its returns ends here.
    ~VideoDecodeContext() {
        if (!format && !codec && !packet && !frame) return;  // never opened (FFmpeg may be missing)
        Ff().av_frame_free(&frame);
        Ff().av_packet_free(&packet);
        Ff().avcodec_free_context(&codec);
        Ff().avformat_close_input(&format);
    }
};

// A request for 0 frames ahead becomes 1, since Push could never find room in a queue of size 0.
// The thread starts in the body, after the members are initialised.
VideoDecoder::VideoDecoder(std::filesystem::path file, bool loop, std::size_t aheadFrames)
    : file_(std::move(file)), loop_(loop), ahead_(aheadFrames < 1 ? 1 : aheadFrames) {
    thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        // stop_ is set under the mutex so that Push cannot check it, miss the notification and
        // then sleep for good. The same flag makes FFmpeg's interrupt callback end blocking file
        // access, so the join does not wait for it.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    space_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Discards frames still queued and changes the state under the lock, so a thread in
// WaitDecodedPast cannot miss the failure.
void VideoDecoder::Fail(std::string why) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
        frames_.clear();
        state_ = State::Failed;
    }
    pushed_.notify_all();
}

bool VideoDecoder::Open(VideoDecodeContext& c) {
    if (std::string error; !Ffmpeg::Load(&error)) {
        Fail(error);
        return false;
    }
    c.format = Ff().avformat_alloc_context();
    if (!c.format) {
        Fail("out of memory");
        return false;
    }
    // Set before the open call, because opening can itself block and must already be
    // interruptible.
    c.format->interrupt_callback.callback = Interrupt;
    c.format->interrupt_callback.opaque = &stop_;
    // Only local files: the player is given paths, never addresses.
    if (int rc = Ff().avformat_open_input(&c.format, ("file:" + file_.string()).c_str(), nullptr, nullptr); rc < 0) {
        c.format = nullptr;  // freed by the failed open
        Fail(AvError(rc));
        return false;
    }
    if (int rc = Ff().avformat_find_stream_info(c.format, nullptr); rc < 0) {
        Fail(AvError(rc));
        return false;
    }
    const AVCodec* decoder = nullptr;
    c.stream = Ff().av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (c.stream < 0 || !decoder) {
        Fail("no video stream");
        return false;
    }
    AVStream* s = c.format->streams[c.stream];
    c.codec = Ff().avcodec_alloc_context3(decoder);
    if (!c.codec || Ff().avcodec_parameters_to_context(c.codec, s->codecpar) < 0) {
        Fail("the video's codec cannot be set up");
        return false;
    }
    c.codec->thread_count = 1;  // this thread is the decoding thread; stay one
    if (int rc = Ff().avcodec_open2(c.codec, decoder, nullptr); rc < 0) {
        Fail(AvError(rc));
        return false;
    }
    if (c.codec->width <= 0 || c.codec->height <= 0) {
        Fail("the video has no picture size");
        return false;
    }
    c.packet = Ff().av_packet_alloc();
    c.frame = Ff().av_frame_alloc();
    if (!c.packet || !c.frame) {
        Fail("out of memory");
        return false;
    }
    c.timeBase = av_q2d(s->time_base);
    // The average rate is preferred and the stream's r_frame_rate is the substitute. A rate of
    // 30000/1001 is inverted to about 0.0334 s per frame. A result that is not positive, or is
    // longer than 10 s, is replaced by the fallback of 0.04 s.
    const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    c.frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kFallbackFrameSeconds;
    if (!(c.frameSeconds > 0) || c.frameSeconds > 10) c.frameSeconds = kFallbackFrameSeconds;
    // Both sizes are stored before Run sets the state to Playing, so a thread that sees Playing
    // finds them filled in.
    width_ = c.codec->width;
    height_ = c.codec->height;
    return true;
}

// Blocks while the queue holds ahead_ frames, and returns false when the decoder is being stopped,
// which tells Run to leave. The lock is released before notifying so that a woken waiter can take
// it at once.
bool VideoDecoder::Push(VideoFrame f) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [&] { return stop_.load() || frames_.size() < ahead_; });
    if (stop_) return false;
    frames_.push_back(std::move(f));
    ++decoded_;
    lock.unlock();
    pushed_.notify_all();
    return true;
}

void VideoDecoder::Run() {
    VideoDecodeContext c;
    if (!Open(c)) return;
    state_ = State::Playing;

    double loopBase = 0;     // playback time at which the current pass began
    double firstPts = NAN;   // of the current pass, in seconds
    double lastTime = -1;    // of the last frame handed on
    std::uint64_t framesThisPass = 0;
    bool draining = false;

    while (!stop_) {
        // The codec is emptied before it is fed: a packet is read only after it answers EAGAIN,
        // meaning it needs more input.
        int rc = Ff().avcodec_receive_frame(c.codec, c.frame);
        if (rc == 0) {
            const std::int64_t pts = c.frame->best_effort_timestamp;
            double t;
            if (pts == AV_NOPTS_VALUE) {
                // A frame without a timestamp follows the previous one by the nominal duration;
                // the very first frame starts at loopBase.
                t = lastTime < 0 ? loopBase : lastTime + c.frameSeconds;
            } else {
                const double seconds = static_cast<double>(pts) * c.timeBase;
                if (std::isnan(firstPts)) firstPts = seconds;
                // Times count from the first stamp of the pass, so a file whose stamps begin at
                // 5.0 s still plays from 0: a stamp of 5.2 gives 0.2 in the first pass.
                t = loopBase + (seconds - firstPts);
            }
            if (t < lastTime) t = lastTime;  // stamps never go back, whatever the file says
            lastTime = t;
            ++framesThisPass;
            // The clone is a new reference to the same picture buffers, not a copy of the pixels.
            // The codec's frame can then be reused, and a frame handed out stays valid after the
            // decoder is gone.
            std::shared_ptr<AVFrame> out(Ff().av_frame_clone(c.frame), [](AVFrame* f) { Ff().av_frame_free(&f); });
            Ff().av_frame_unref(c.frame);
            if (!out) {
                Fail("out of memory");
                return;
            }
            if (!Push(VideoFrame{std::move(out), t})) return;
            continue;
        }
        if (rc == AVERROR(EAGAIN) && draining) rc = AVERROR_EOF;  // nothing more will come
        if (rc == AVERROR_EOF) {
            if (framesThisPass == 0) {
                // A pass that yields no picture would loop for ever on nothing.
                Fail("the file has no decodable picture");
                return;
            }
            if (!loop_) {
                {
                    std::lock_guard lock(mutex_);
                    state_ = State::Ended;
                }
                pushed_.notify_all();
                return;
            }
            // Seeks the video stream back to its start, and if that fails tries once more on the
            // file as a whole.
            if (Ff().av_seek_frame(c.format, c.stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
                Ff().avformat_seek_file(c.format, -1, INT64_MIN, 0, INT64_MAX, 0) < 0) {
                Fail("the file cannot be played again from its start");
                return;
            }
            // A drained codec keeps reporting the end until it is flushed; the flush also drops
            // pictures left from the previous pass.
            Ff().avcodec_flush_buffers(c.codec);
            // The next pass begins one frame after the last one shown, which keeps time rising
            // across the loop. With a last frame at 0.96 s and 0.04 s per frame, the new pass
            // starts at 1.00 s.
            loopBase = lastTime + c.frameSeconds;
            firstPts = NAN;
            framesThisPass = 0;
            draining = false;
            ++loops_;
            continue;
        }
        if (rc != AVERROR(EAGAIN)) {
            Fail(AvError(rc));
            return;
        }
        rc = Ff().av_read_frame(c.format, c.packet);
        if (rc == AVERROR_EOF) {
            // A null packet starts draining: the codec gives out the frames it still holds back,
            // then reports the end.
            Ff().avcodec_send_packet(c.codec, nullptr);
            draining = true;
            continue;
        }
        if (rc < 0) {
            // A read cut short by the interrupt callback is part of shutting down, so it is not
            // recorded as a failure.
            if (stop_) return;
            Fail(AvError(rc));
            return;
        }
        if (c.packet->stream_index == c.stream) {
            rc = Ff().avcodec_send_packet(c.codec, c.packet);
            // A damaged packet is skipped; the picture recovers at the next key frame.
            (void)rc;
        }
        // Needed for packets of other streams too, since each successful read hands over a
        // reference to its data.
        Ff().av_packet_unref(c.packet);
    }
}

std::shared_ptr<AVFrame> VideoDecoder::TakeDue(double playbackTime, std::size_t* dropped) {
    std::shared_ptr<AVFrame> due;
    std::size_t skipped = 0;
    {
        std::lock_guard lock(mutex_);
        while (!frames_.empty() && frames_.front().time <= playbackTime) {
            if (due) ++skipped;
            due = std::move(frames_.front().frame);
            frames_.pop_front();
        }
    }
    if (due) space_.notify_all();
    if (dropped) *dropped = skipped;
    return due;
}

// Returns true once a frame later than playbackTime is queued, or when no more will come because
// the video ended or failed. A full queue counts as well: the decoder is then waiting for TakeDue,
// so waiting longer would only run into the timeout. False means the time ran out; a negative
// timeout is treated as zero.
bool VideoDecoder::WaitDecodedPast(double playbackTime, double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return pushed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0), [&] {
        const State s = state_.load();
        return s == State::Ended || s == State::Failed ||
               (!frames_.empty() && (frames_.back().time > playbackTime || frames_.size() >= ahead_));
    });
}

bool VideoDecoder::HasFrameReady() const {
    std::lock_guard lock(mutex_);
    return !frames_.empty();
}

VideoConverter::~VideoConverter() {
    if (sws_) Ff().sws_freeContext(sws_);
}

// Scales and converts in one step, resizing rgba to tightly packed rows: 640 by 360 gives 2560
// bytes per row and 921600 in all. False is returned for an empty size, when no scaler can be
// made, or when fewer rows than asked for were written.
bool VideoConverter::Convert(const AVFrame& frame, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) return false;
    // Reuses the scaler while sizes and format stay the same; otherwise the old one is freed and
    // replaced, so the result must be stored back in sws_.
    sws_ = Ff().sws_getCachedContext(sws_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {width * 4, 0, 0, 0};
    return Ff().sws_scale(sws_, frame.data, frame.linesize, 0, frame.height, dst, dstStride) == height;
}

}  // namespace engine
