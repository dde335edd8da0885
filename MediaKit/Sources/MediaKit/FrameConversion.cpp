#include <MediaKit/FrameConversion.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/UsualLook.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace MediaKit::detail {

namespace {

Frame convert(const AVFrame* frame, Frame::Format format, const ColorTags& tags)
{
    Frame out(frame->width, frame->height, format);
    if (out.isNull()) return out;
    SwsContext* context = sws_alloc_context();
    av_opt_set_int(context, "srcw", frame->width, 0);
    av_opt_set_int(context, "srch", frame->height, 0);
    av_opt_set_int(context, "src_format", frame->format, 0);
    av_opt_set_int(context, "dstw", frame->width, 0);
    av_opt_set_int(context, "dsth", frame->height, 0);
    av_opt_set_int(context, "dst_format", format == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE, 0);
    av_opt_set_int(context, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, 0);
    av_opt_set_int(context, "threads", 0, 0);
    if (sws_init_context(context, nullptr, nullptr) >= 0) {
        // swscale assumes BT.601 unless told; use the frame's own matrix and range.
        const int* table = sws_getCoefficients(swsMatrix(tags.matrix));
        sws_setColorspaceDetails(context, table, tags.range == ColorTags::Range::full ? 1 : 0, table, 1, 0, 1 << 16,
                                 1 << 16);
        FramePtr dst = wrap(out);
        sws_scale_frame(context, dst.get(), frame);
    }
    sws_freeContext(context);
    out.tags = tags;
    out.tags.range = ColorTags::Range::full;
    return out;
}

ColorTags tagsOfFrame(const AVFrame* frame)
{
    return tagsOf(frame->color_primaries, frame->color_trc, frame->colorspace, frame->color_range, frame->height);
}

} // namespace

Frame decodedPicture(const AVFrame* frame)
{
    const ColorTags tags = tagsOfFrame(frame);
    return convert(frame, UsualLook::kind(tags) ? Frame::Format::rgba16 : Frame::Format::bgra8, tags);
}

Frame signalPicture(const AVFrame* frame)
{
    return convert(frame, Frame::Format::rgba16, tagsOfFrame(frame));
}

} // namespace MediaKit::detail
