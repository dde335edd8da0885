/*
 * Translates between FFmpeg's C structures and the kit's own frames, colour tags, timestamps and
 * errors. The free functions keep no state between calls, except that quietLibraries changes a
 * process-wide log level once. StoredLengths does carry state: take hands packets on one call
 * late, because a packet's length is known only when its successor arrives, so last has to follow
 * the final take or the held packet is never delivered.
 */
#include <MediaKit/FFmpegSupport.h>

#include <MediaKit/MediaReader.h>

#include <cmath>

extern "C" {
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <mutex>
#include <vector>

namespace MediaKit::detail {

std::string errorText(int code)
{
    // av_strerror also fills in a generic text for codes it does not know, so the result is
    // readable even then.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void quietLibraries()
{
    static std::once_flag once;
    // The level belongs to the whole process, so other users of libavutil are quietened too.
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

ColorTags tagsOf(AVColorPrimaries primaries, AVColorTransferCharacteristic transfer, AVColorSpace matrix,
                 AVColorRange range, int height)
{
    ColorTags tags;
    switch (primaries) {
    case AVCOL_PRI_BT2020: tags.primaries = ColorTags::Primaries::bt2020; break;
    case AVCOL_PRI_SMPTE432: tags.primaries = ColorTags::Primaries::p3D65; break;
    default: tags.primaries = ColorTags::Primaries::bt709; break;
    }
    switch (transfer) {
    case AVCOL_TRC_ARIB_STD_B67: tags.transfer = ColorTags::Transfer::hlg; break;
    case AVCOL_TRC_SMPTE2084: tags.transfer = ColorTags::Transfer::pq; break;
    case AVCOL_TRC_IEC61966_2_1: tags.transfer = ColorTags::Transfer::srgb; break;
    case AVCOL_TRC_LINEAR: tags.transfer = ColorTags::Transfer::linear; break;
    default: tags.transfer = ColorTags::Transfer::bt709; break;
    }
    switch (matrix) {
    case AVCOL_SPC_BT709: tags.matrix = ColorTags::Matrix::bt709; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: tags.matrix = ColorTags::Matrix::bt2020; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_FCC: tags.matrix = ColorTags::Matrix::bt601; break;
    default:
        // Reads tags.primaries, so the primaries must be settled first. Untagged BT.2020 primaries
        // win at any height; otherwise 576 lines give BT.601 and exactly 720 give BT.709.
        tags.matrix = tags.primaries == ColorTags::Primaries::bt2020 ? ColorTags::Matrix::bt2020
                      : height < 720                                 ? ColorTags::Matrix::bt601
                                                                     : ColorTags::Matrix::bt709;
        break;
    }
    // An unspecified range counts as limited.
    tags.range = range == AVCOL_RANGE_JPEG ? ColorTags::Range::full : ColorTags::Range::limited;
    return tags;
}

int swsMatrix(ColorTags::Matrix matrix)
{
    switch (matrix) {
    case ColorTags::Matrix::bt709: return SWS_CS_ITU709;
    case ColorTags::Matrix::bt601: return SWS_CS_ITU601;
    case ColorTags::Matrix::bt2020: return SWS_CS_BT2020;
    }
    return SWS_CS_ITU709;
}

FramePtr wrap(const Frame& frame)
{
    FramePtr result(av_frame_alloc());
    result->format = frame.format() == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE;
    result->width = frame.width();
    result->height = frame.height();
    // The header drops const: used as a destination, it changes the Frame's own pixels.
    result->data[0] = const_cast<uint8_t*>(frame.data());
    result->linesize[0] = static_cast<int>(frame.stride());
    // A buffer reference that frees nothing, so swscale writes into these pixels instead of allocating.
    result->buf[0] = av_buffer_create(result->data[0], static_cast<std::size_t>(frame.stride()) * frame.height(),
                                      [](void*, uint8_t*) {}, nullptr, 0);
    return result;
}

int64_t timestampOf(double seconds, AVRational timeBase)
{
    // Tested first because every comparison with not-a-number is false, which would send it to the
    // upper limit below.
    if (std::isnan(seconds)) return 0;
    constexpr double limit = 4.0e18;  // below 2^62, so later arithmetic on it cannot overflow either
    // Floor, not truncation: with a time base of 1/4, -0.3 s is -1.2 ticks and becomes -2, where a
    // cast would give -1.
    const double ticks = std::floor(seconds / av_q2d(timeBase));
    if (!(ticks < limit)) return int64_t(limit);
    if (!(ticks > -limit)) return -int64_t(limit);
    return static_cast<int64_t>(ticks);
}

SwrContext* makeResampler(const AVFrame& frame, const AVChannelLayout& layout, AVSampleFormat format, int rate)
{
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, const_cast<AVChannelLayout*>(&layout), format, rate,
                            const_cast<AVChannelLayout*>(&frame.ch_layout), static_cast<AVSampleFormat>(frame.format),
                            frame.sample_rate, 0, nullptr) < 0)
        throw ReaderError(ReaderError::Kind::cannotDecode, "the sound cannot be converted");
    const int in = frame.ch_layout.nb_channels, out = layout.nb_channels;
    if (in == 1 || (in == 2 && out == 1)) {
        // One row per output side, one column per input. Mono to stereo is {1, 1}; stereo to mono
        // is {0.5, 0.5}, so 0.8 and 0.4 mix to 0.6.
        std::vector<double> matrix(static_cast<std::size_t>(in) * out);
        for (int o = 0; o < out; ++o)
            for (int i = 0; i < in; ++i) matrix[o * in + i] = in == 1 ? 1.0 : 0.5;
        // Has to come before swr_init, which fixes the mix.
        swr_set_matrix(resampler, matrix.data(), in);
    }
    if (swr_init(resampler) < 0) {
        // The context is a raw pointer with no owner yet, so it is freed before throwing.
        swr_free(&resampler);
        throw ReaderError(ReaderError::Kind::cannotDecode, "the sound cannot be converted");
    }
    return resampler;
}

StoredLengths::StoredLengths(const AVStream& stream)
{
    // With no usable duration end_ stays unset, and last leaves the final packet's length as it
    // came.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) end_ = stream.duration;
}

PacketPtr StoredLengths::take(PacketPtr packet)
{
    if (firstDts_ == AV_NOPTS_VALUE && packet && packet->dts != AV_NOPTS_VALUE) firstDts_ = packet->dts;
    PacketPtr before = std::move(held_);
    // Decode times 0, 1000, 3000 give lengths 1000 and 2000. Where a time is missing or does not
    // increase, the demuxer's length stays.
    if (before && packet && before->dts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE &&
        packet->dts > before->dts)
        before->duration = packet->dts - before->dts;
    // An empty packet flushes the held one unmended and leaves nothing for last.
    held_ = std::move(packet);
    return before;
}

PacketPtr StoredLengths::last()
{
    // With a first decode time of -1000, a duration of 5000 and a last decode time of 3000, the
    // end is 4000 and the length 1000. The move empties held_, so a second call answers nothing.
    PacketPtr final = std::move(held_);
    // The stream's duration counts from its first decode time.
    if (final && end_ != AV_NOPTS_VALUE && firstDts_ != AV_NOPTS_VALUE && final->dts != AV_NOPTS_VALUE &&
        firstDts_ + end_ > final->dts)
        final->duration = firstDts_ + end_ - final->dts;
    return final;
}

} // namespace MediaKit::detail
