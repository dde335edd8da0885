#include "CaptureKit/CameraPicture.h"

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/FrameConversion.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace CaptureKit {

using MediaKit::ColorTags;
using MediaKit::Frame;
namespace detail = MediaKit::detail;

struct CameraPicture::Decoder {
    detail::CodecPtr codec;
    detail::PacketPtr packet{av_packet_alloc()};
    detail::FramePtr frame{av_frame_alloc()};
};

namespace {

AVColorSpace colorSpaceOf(ColorTags::Matrix matrix)
{
    switch (matrix) {
    case ColorTags::Matrix::bt709: return AVCOL_SPC_BT709;
    case ColorTags::Matrix::bt601: return AVCOL_SPC_SMPTE170M;
    case ColorTags::Matrix::bt2020: return AVCOL_SPC_BT2020_NCL;
    }
    return AVCOL_SPC_BT709;
}

// The camera's bytes seen as an AVFrame, without a copy: a buffer reference that frees nothing keeps swscale
// from copying the source first.
detail::FramePtr wrapRaw(const uint8_t* data, std::size_t size, const CameraPicture::Layout& layout)
{
    const bool nv12 = layout.format == CameraPixelFormat::nv12;
    const int line = layout.bytesPerLine > 0 ? layout.bytesPerLine : (nv12 ? layout.width : layout.width * 2);
    const std::size_t needed = std::size_t(line) * layout.height + (nv12 ? std::size_t(line) * (layout.height / 2) : 0);
    if (layout.width < 2 || layout.height < 2 || line < (nv12 ? layout.width : layout.width * 2) || size < needed)
        return nullptr;
    detail::FramePtr frame(av_frame_alloc());
    frame->format = nv12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUYV422;
    frame->width = layout.width;
    frame->height = layout.height;
    auto* bytes = const_cast<uint8_t*>(data);
    frame->data[0] = bytes;
    frame->linesize[0] = line;
    if (nv12) {
        frame->data[1] = bytes + std::size_t(line) * layout.height;
        frame->linesize[1] = line;
    }
    frame->buf[0] = av_buffer_create(bytes, needed, [](void*, uint8_t*) {}, nullptr, 0);
    frame->colorspace = colorSpaceOf(layout.colours.matrix);
    frame->color_range = layout.colours.range == ColorTags::Range::full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // Unspecified primaries and transfer read as the usual SDR look, so the result is always 8-bit BGRA.
    return frame;
}

} // namespace

CameraPicture::CameraPicture() = default;
CameraPicture::~CameraPicture() = default;

Frame CameraPicture::convert(const uint8_t* data, std::size_t size, const Layout& layout)
{
    if (!data) return {};
    if (layout.format != CameraPixelFormat::mjpeg) {
        auto frame = wrapRaw(data, size, layout);
        return frame ? detail::decodedPicture(frame.get()) : Frame();
    }

    if (!decoder_) {
        detail::quietLibraries();
        auto decoder = std::make_unique<Decoder>();
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        if (!codec) return {};
        decoder->codec.reset(avcodec_alloc_context3(codec));
        if (avcodec_open2(decoder->codec.get(), codec, nullptr) < 0) return {};
        decoder_ = std::move(decoder);
    }
    // Not reference-counted: the decoder copies the bytes into a padded buffer of its own.
    AVPacket* packet = decoder_->packet.get();
    packet->data = const_cast<uint8_t*>(data);
    packet->size = int(size);
    int sent = avcodec_send_packet(decoder_->codec.get(), packet);
    av_packet_unref(packet);
    if (sent < 0) return {};
    AVFrame* frame = decoder_->frame.get();
    if (avcodec_receive_frame(decoder_->codec.get(), frame) < 0) return {};
    // JPEG pictures are BT.601, full range, whatever their size; the decoder often leaves them unsaid.
    if (frame->colorspace == AVCOL_SPC_UNSPECIFIED || frame->colorspace == AVCOL_SPC_RGB)
        frame->colorspace = AVCOL_SPC_BT470BG;
    if (frame->color_range == AVCOL_RANGE_UNSPECIFIED) frame->color_range = AVCOL_RANGE_JPEG;
    frame->color_primaries = AVCOL_PRI_UNSPECIFIED;
    frame->color_trc = AVCOL_TRC_UNSPECIFIED;
    Frame picture = detail::decodedPicture(frame);
    av_frame_unref(frame);
    return picture;
}

} // namespace CaptureKit
