#pragma once

// Small helpers shared by the reader and the writer; not part of the kit's interface.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <MediaKit/ColorTags.h>
#include <MediaKit/Frame.h>

#include <memory>
#include <string>

struct SwrContext;

namespace MediaKit::detail {

// FFmpeg's text for an error code.
std::string errorText(int code);

// Quietens FFmpeg's own console output to errors only; called once by every reader and writer.
void quietLibraries();

struct FrameFree { void operator()(AVFrame* f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket* p) const { av_packet_free(&p); } };
struct CodecFree { void operator()(AVCodecContext* c) const { avcodec_free_context(&c); } };
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
// The AAC encoder as the writer sets it up for a movie's sound (its configuration in the sample description),
// opened; none where it cannot be.
CodecPtr openedAacEncoder(int sampleRate, int channels, int64_t bitRate);

// Colour tags from FFmpeg's enumerations; unknown values read as BT.709 (the matrix of an untagged frame
// follows its size: BT.601 below 720 lines, as players do).
ColorTags tagsOf(AVColorPrimaries primaries, AVColorTransferCharacteristic transfer, AVColorSpace matrix,
                 AVColorRange range, int height);

// The swscale colour-space constant (SWS_CS_*) of a matrix.
int swsMatrix(ColorTags::Matrix matrix);

// An AVFrame header over a Frame's pixels (no copy; the Frame must outlive it).
FramePtr wrap(const Frame& frame);

// Seconds as a timestamp in the time base, rounded down. Seconds that do not fit (infinite, or beyond what
// 62 bits hold) are clamped; not-a-number is 0. A bare cast of such seconds is undefined.
int64_t timestampOf(double seconds, AVRational timeBase);

// A resampler from the frame's sound to `layout`, `format` and `rate`, mixing as every sound reader does: mono
// keeps its level on every side, two sides going to one become their mean; others use the resampler's own mix.
// The caller frees it with swr_free. Throws ReaderError when it cannot be made.
SwrContext* makeResampler(const AVFrame& frame, const AVChannelLayout& layout, AVSampleFormat format, int rate);

// Stored samples of one stream in decode order, each handed on with the length its file stores: FFmpeg's
// demuxer gives every sample of a track with composition offsets one made-up length, and a copy written with it
// ends its media early (its last picture gone before the track's end). The length is the next sample's decode
// time less its own; for the last one, the stream's end less its own. Read the file with "ignore_editlist".
class StoredLengths {
public:
    explicit StoredLengths(const AVStream& stream);
    // Takes the stream's next packet; answers the one before it, its length mended (empty for the first).
    PacketPtr take(PacketPtr packet);
    // The last packet taken, its length mended; empty when there is none.
    PacketPtr last();

private:
    int64_t end_ = AV_NOPTS_VALUE;
    int64_t firstDts_ = AV_NOPTS_VALUE;
    PacketPtr held_;
};

} // namespace MediaKit::detail
