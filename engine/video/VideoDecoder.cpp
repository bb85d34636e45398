/*
 * Decodes a video file with FFmpeg, its pictures one at a time and its sound in one go. `open`
 * picks the streams, works out the timing and decodes the first picture. From then on one picture
 * is kept decoded ahead in `Impl`, so its time can be asked before it is taken. `nextFrame`
 * converts that picture to RGBA and decodes the following one, while `skipFrame` leaves out the
 * conversion. `decodeAudio` reads through a context of its own, and `writeWav` stores such samples
 * as a 16-bit PCM file.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/platform/Files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine::video {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's closing functions mostly take the address of a pointer in order to null it. Here that
// is the deleter's own copy, which is why the parameter is passed by value.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

/// A decoder for one stream of an open file.
CodecPtr openCodec(const AVStream& stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        error = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
        return nullptr;
    }
    // From here on `ctx` owns the context, so the early returns below free it.
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream.codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    ctx->thread_count = 1; // one frame at a time on the caller's thread: no frame delay, no threads
    if (int e = avcodec_open2(ctx.get(), codec, nullptr); e < 0) {
        error = "cannot open the decoder (" + avError(e) + ")";
        return nullptr;
    }
    return ctx;
}

} // namespace

struct VideoDecoder::Impl {
    std::filesystem::path file;
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    int audioStream = -1;
    FramePtr ready{av_frame_alloc()}; // the next picture, decoded and waiting
    bool hasReady = false;
    bool drained = false; // the end of the file has been handed to the decoder
    PacketPtr packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFreer> scale;
    double timeBase = 0;
    double startTime = 0;
    double duration = 0;
    double rate = 0;
    int frames = 0;

    /// Decodes the following picture into `ready`; false at the end or on a decoding error.
    bool decodeNext() {
        // Cleared first, so that each failing return leaves no picture marked as waiting.
        hasReady = false;
        for (;;) {
            // Output is asked for before input is fed, since one packet may yield several pictures
            // or none. Once the end has been handed over, the pictures the decoder still holds
            // come out here one per call, until it reports the end.
            int got = avcodec_receive_frame(codec.get(), ready.get());
            if (got == 0) return hasReady = true;
            if (got != AVERROR(EAGAIN) || drained) return false;
            // the decoder wants more input: the next packet of our stream, or the end of the file
            int read = 0;
            // Packets of other streams are dropped. Each has to be unreferenced before the next
            // read, or its buffer would leak.
            while ((read = av_read_frame(format.get(), packet.get())) >= 0 && packet->stream_index != stream)
                av_packet_unref(packet.get());
            // A read error is treated like the end of the file. The null packet switches the
            // decoder to draining, so the pictures it holds back are not lost.
            if (read < 0) {
                drained = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            int sent = avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
        }
    }

    double readyTime() const {
        // With no picture left, the clip's duration serves as the time of the next one.
        if (!hasReady) return duration;
        std::int64_t pts = ready->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = ready->pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        // Times count from the stream's start. With a time base of 1/90000 and a start of 1 s, a
        // timestamp of 180000 gives 2 - 1 = 1 s. A timestamp before the start becomes 0.
        return std::max(0.0, static_cast<double>(pts) * timeBase - startTime);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& file, std::string& error) {
    // FFmpeg would write its own lines to standard error; the reason a file fails is ours to tell
    static std::once_flag quiet;
    // The log level is one setting for the whole process, so it is set a single time even when
    // several threads open files.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    std::error_code ec;
    // The overload with an error code returns false for a path it cannot examine, where the other
    // would throw.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "file not found";
        return nullptr;
    }
    auto d = std::make_unique<Impl>();
    d->file = file;
    if (!d->ready || !d->packet) {
        error = "out of memory";
        return nullptr;
    }
    AVFormatContext* raw = nullptr;
    // FFmpeg frees the context itself when opening fails, so `format` takes ownership only after
    // success.
    if (int e = avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr); e < 0) {
        error = "not a video file (" + avError(e) + ")";
        return nullptr;
    }
    d->format.reset(raw);
    if (int e = avformat_find_stream_info(raw, nullptr); e < 0) {
        error = "cannot read the streams (" + avError(e) + ")";
        return nullptr;
    }
    d->stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d->stream < 0) {
        error = "no video stream";
        return nullptr;
    }
    // Passing the video stream asks for sound that belongs with it. A negative result means there
    // is none, which is no error here; `hasAudio` tests for it.
    d->audioStream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, d->stream, nullptr, 0);
    // only the video stream's packets are read while playing; the sound is decoded on its own
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != d->stream) raw->streams[i]->discard = AVDISCARD_ALL;
    const AVStream& s = *raw->streams[d->stream];
    d->codec = openCodec(s, error);
    if (!d->codec) return nullptr;
    if (d->codec->width <= 0 || d->codec->height <= 0) {
        error = "the pictures have no size";
        return nullptr;
    }

    d->timeBase = av_q2d(s.time_base);
    d->startTime = s.start_time != AV_NOPTS_VALUE ? static_cast<double>(s.start_time) * d->timeBase : 0;
    // The average rate is preferred, then the stream's base rate. If neither is usable, 25
    // pictures per second is assumed, so the rate is always above zero for the division below.
    AVRational fps = s.avg_frame_rate.num > 0 ? s.avg_frame_rate : s.r_frame_rate;
    d->rate = fps.num > 0 && fps.den > 0 ? av_q2d(fps) : 25.0;
    // The stream's duration counts in its own time base, the container's in units of 1 /
    // AV_TIME_BASE, hence the two conversions.
    if (s.duration != AV_NOPTS_VALUE && s.duration > 0)
        d->duration = static_cast<double>(s.duration) * d->timeBase;
    else if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0)
        d->duration = static_cast<double>(raw->duration) / AV_TIME_BASE;
    // Without a stored count it is estimated: 10 s at 25 pictures per second gives 250.
    d->frames = s.nb_frames > 0 ? static_cast<int>(s.nb_frames)
                                : static_cast<int>(std::lround(d->duration * d->rate));
    // The reverse case: 250 pictures at 25 per second give 10 s.
    if (d->duration <= 0) d->duration = d->frames / d->rate;

    // Decoding the first picture now makes a file without usable pictures fail here instead of
    // during playback, and leaves `hasFrame` true from the start.
    if (!d->decodeNext()) {
        error = "no picture decodes";
        return nullptr;
    }
    // Source and target sizes are equal, so only the pixel format is converted.
    d->scale.reset(sws_getContext(d->codec->width, d->codec->height, d->codec->pix_fmt, d->codec->width,
                                  d->codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr));
    if (!d->scale) {
        error = "cannot convert its pictures";
        return nullptr;
    }
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(d)));
}

int VideoDecoder::frameCount() const {
    return impl_->frames;
}
double VideoDecoder::duration() const {
    return impl_->duration;
}
double VideoDecoder::frameRate() const {
    return impl_->rate;
}
glm::ivec2 VideoDecoder::frameSize() const {
    return {impl_->codec->width, impl_->codec->height};
}
bool VideoDecoder::hasAudio() const {
    return impl_->audioStream >= 0;
}
bool VideoDecoder::hasFrame() const {
    return impl_->hasReady;
}
double VideoDecoder::nextFrameTime() const {
    return impl_->readyTime();
}

// Returns true for the picture delivered, even when decoding the following one fails. That failure
// shows in `hasFrame` and in the next call.
bool VideoDecoder::nextFrame(Picture& out) {
    Impl& d = *impl_;
    if (!d.hasReady) return false;
    const AVFrame& f = *d.ready;
    const int w = d.codec->width, h = d.codec->height;
    if (f.width != w || f.height != h || f.format != d.codec->pix_fmt) {
        // the stream changed its picture size or layout midway: convert from what arrived
        d.scale.reset(sws_getContext(f.width, f.height, static_cast<AVPixelFormat>(f.format), w, h,
                                     AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!d.scale) return d.hasReady = false;
    }
    out.width = w;
    out.height = h;
    // RGBA is packed at four bytes a pixel, so one plane is enough, and a row 640 pixels wide
    // takes 2560 bytes.
    out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(d.scale.get(), f.data, f.linesize, 0, f.height, planes, strides);
    // Has to follow the conversion, because it overwrites `ready`.
    d.decodeNext();
    return true;
}

bool VideoDecoder::skipFrame() {
    if (!impl_->hasReady) return false;
    // The following picture is still decoded in full, since later pictures may be built from
    // earlier ones.
    impl_->decodeNext();
    return true;
}

// Takes only the path and the stream index from `impl_`. The whole track is held in memory as
// interleaved 16-bit samples at its own sample rate.
bool VideoDecoder::decodeAudio(DecodedAudio& out, std::string& error) const {
    const Impl& v = *impl_;
    if (v.audioStream < 0) {
        error = "no sound track";
        return false;
    }
    // a second reader of the same file, so the pictures keep their place
    AVFormatContext* raw = nullptr;
    if (int e = avformat_open_input(&raw, v.file.string().c_str(), nullptr, nullptr); e < 0) {
        error = "cannot open the sound (" + avError(e) + ")";
        return false;
    }
    FormatPtr format(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0 || v.audioStream >= static_cast<int>(raw->nb_streams)) {
        error = "cannot read the sound";
        return false;
    }
    CodecPtr codec = openCodec(*raw->streams[v.audioStream], error);
    if (!codec) return false;
    // Mono stays mono and anything wider is mixed down to stereo: 6 channels become 2. A reported
    // count of 0 is taken as 1.
    const int channels = std::min(2, std::max(1, codec->ch_layout.nb_channels));
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    SwrContext* swrRaw = nullptr;
    if (swr_alloc_set_opts2(&swrRaw, &layout, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swrRaw) < 0) {
        // Freed by hand, as no smart pointer owns the resampler yet.
        swr_free(&swrRaw);
        error = "cannot convert the sound";
        return false;
    }
    std::unique_ptr<SwrContext, ResampleFreer> swr(swrRaw);
    out = {};
    out.sampleRate = codec->sample_rate;
    out.channels = channels;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    auto drain = [&]() {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            // This is an upper bound per channel, so the buffer grows by it and is then cut back
            // to what was written. With room for 1056 and 1024 converted in stereo, it grows by
            // 2112 values and keeps 2048. A failed conversion keeps none.
            const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            const std::size_t at = out.samples.size();
            out.samples.resize(at + static_cast<std::size_t>(room) * channels);
            std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
            const int got =
                swr_convert(swr.get(), &dst, room, const_cast<const std::uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            out.samples.resize(at + static_cast<std::size_t>(std::max(0, got)) * channels);
        }
    };
    while (av_read_frame(raw, packet.get()) >= 0) {
        // Drained after each packet, because the decoder can refuse further input while finished
        // frames wait in it.
        if (packet->stream_index == v.audioStream && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    // The null packet marks the end, and the last drain collects the frames the decoder was still
    // holding.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    if (out.samples.empty()) {
        error = "the sound track is empty";
        return false;
    }
    return true;
}

// Builds the whole file in memory, a 44-byte header followed by the samples, and writes it in one
// call. `error` is set only on failure.
bool writeWav(const std::filesystem::path& file, const DecodedAudio& audio, std::string& error) {
    // `samples` counts the values of all channels, two bytes each: one second of stereo at 48000
    // Hz is 96000 values and 192000 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    Bytes bytes;
    bytes.reserve(44 + dataBytes);
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // WAV numbers are stored low byte first, on any machine: 258 is written as 2, 1, 0, 0.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto channels = static_cast<std::uint16_t>(audio.channels);
    const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
    text("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so 44 becomes 36.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(channels);
    u32(rate);
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    u32(rate * channels * 2);
    // Bytes for one sample of all channels together, 4 in stereo.
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(dataBytes);
    // The cast keeps the bit pattern of negative samples, so -1 is stored as FF FF.
    for (std::int16_t s : audio.samples)
        u16(static_cast<std::uint16_t>(s));
    FileStatus st = Files::write(file, bytes);
    if (!st) error = st.error;
    return st.ok;
}

} // namespace engine::video
