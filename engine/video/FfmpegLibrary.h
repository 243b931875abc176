/*
 * Declares a table of function pointers that stands in for linking against FFmpeg. One macro list
 * drives both the pointer members here and the binding code that looks the functions up by name,
 * so the two cannot drift apart. Callers go through Load first and check for null, then use Get,
 * which performs no such check. The FFmpeg headers are still needed at compile time for the types,
 * constants and function signatures.
 */
#pragma once
// FFmpeg's functions the video decoder calls, from libavformat, libavcodec,
// libswscale and libavutil opened on the first video (see
// engine/core/SharedLibrary.h): linked, their codec libraries alone map about
// a hundred shared objects into every run.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <string>

// Each entry names a library and a function. The first column must be format, codec, util or
// scale, because the binding code uses it as the name of its local library variable. A newly used
// FFmpeg function needs a line here, under the library that exports it. Inline helpers such as
// av_q2d need none, since they compile into the caller.
#define TAPSTORY_FFMPEG_FUNCTIONS(X)                                                                 \
    X(format, avformat_alloc_context)                                                               \
    X(format, avformat_open_input)                                                                  \
    X(format, avformat_find_stream_info)                                                            \
    X(format, avformat_close_input)                                                                 \
    X(format, avformat_seek_file)                                                                   \
    X(format, av_find_best_stream)                                                                  \
    X(format, av_read_frame)                                                                        \
    X(format, av_seek_frame)                                                                        \
    X(codec, avcodec_alloc_context3)                                                                \
    X(codec, avcodec_free_context)                                                                  \
    X(codec, avcodec_parameters_to_context)                                                         \
    X(codec, avcodec_open2)                                                                         \
    X(codec, avcodec_send_packet)                                                                   \
    X(codec, avcodec_receive_frame)                                                                 \
    X(codec, avcodec_flush_buffers)                                                                 \
    X(codec, av_packet_alloc)                                                                       \
    X(codec, av_packet_free)                                                                        \
    X(codec, av_packet_unref)                                                                       \
    X(util, av_frame_alloc)                                                                         \
    X(util, av_frame_clone)                                                                         \
    X(util, av_frame_free)                                                                          \
    X(util, av_frame_unref)                                                                         \
    X(util, av_strerror)                                                                            \
    X(util, av_log_set_level)                                                                       \
    X(scale, sws_getCachedContext)                                                                  \
    X(scale, sws_scale)                                                                             \
    X(scale, sws_freeContext)

namespace engine {

// The members carry the same names as the C functions, so a call reads like the ordinary one with
// the table in front. They are null until bound.
struct Ffmpeg {
// The type comes from the header's own declaration, so arguments are checked as in a direct call.
// The leading :: picks the global function, not the member being declared: av_strerror becomes
// decltype(&::av_strerror) av_strerror = nullptr. The library argument is unused here.
#define TAPSTORY_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    TAPSTORY_FFMPEG_FUNCTIONS(TAPSTORY_FFMPEG_POINTER)
#undef TAPSTORY_FFMPEG_POINTER

    // Opens the libraries on the first call (from any thread); null, with the
    // reason in `error`, when they are missing. Later calls answer the same.
    static const Ffmpeg* Load(std::string* error = nullptr);
    // The functions, once Load succeeded.
    static const Ffmpeg& Get();
};

}  // namespace engine
