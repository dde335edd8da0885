#include <MediaKit/FrameConversion.h>

#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/ImageKernels.h>
#include <MediaKit/ToneMapper.h>
#include <MediaKit/UsualLook.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace MediaKit::detail {

namespace {

// One scaler per thread, kept while frames keep their shape: making one costs more than converting a frame.
struct Scaler {
    SwsContext* context = nullptr;
    int width = 0, height = 0, source = -1;
    Frame::Format format = Frame::Format::bgra8;
    ColorTags tags;
    ~Scaler() { sws_freeContext(context); }

    SwsContext* get(const AVFrame* frame, Frame::Format out, const ColorTags& colours)
    {
        if (context && width == frame->width && height == frame->height && source == frame->format &&
            format == out && tags == colours)
            return context;
        sws_freeContext(context);
        context = sws_alloc_context();
        av_opt_set_int(context, "srcw", frame->width, 0);
        av_opt_set_int(context, "srch", frame->height, 0);
        av_opt_set_int(context, "src_format", frame->format, 0);
        av_opt_set_int(context, "dstw", frame->width, 0);
        av_opt_set_int(context, "dsth", frame->height, 0);
        av_opt_set_int(context, "dst_format", out == Frame::Format::bgra8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_RGBA64LE, 0);
        av_opt_set_int(context, "sws_flags",
                       SWS_BILINEAR, 0);
        // 8-bit pictures take swscale's direct converter, which on one thread costs less than waking every
        // core for a slice of each picture; pictures are decoded ahead on threads of their own anyway.
        av_opt_set_int(context, "threads", out == Frame::Format::bgra8 ? 1 : 0, 0);
        if (sws_init_context(context, nullptr, nullptr) < 0) {
            sws_freeContext(context);
            context = nullptr;
            return nullptr;
        }
        // swscale assumes BT.601 unless told; use the frame's own matrix and range.
        const int* table = sws_getCoefficients(swsMatrix(colours.matrix));
        sws_setColorspaceDetails(context, table, colours.range == ColorTags::Range::full ? 1 : 0, table, 1, 0,
                                 1 << 16, 1 << 16);
        width = frame->width;
        height = frame->height;
        source = frame->format;
        format = out;
        tags = colours;
        return context;
    }
};

Frame convert(const AVFrame* frame, Frame::Format format, const ColorTags& tags)
{
    thread_local Scaler scaler;
    SwsContext* context = scaler.get(frame, format, tags);
    // The scaler writes every pixel; only without one does the picture stay as made (black).
    Frame out = context ? Frame::unfilled(frame->width, frame->height, format) : Frame(frame->width, frame->height, format);
    if (out.isNull()) return out;
    if (context) {
        FramePtr dst = wrap(out);
        sws_scale_frame(context, dst.get(), frame);
    }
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

Frame usualPicture(const AVFrame* frame)
{
    const ColorTags tags = tagsOfFrame(frame);
    const auto kind = UsualLook::kind(tags);
    if (!kind || frame->format != AV_PIX_FMT_YUV420P10LE || tags.range != ColorTags::Range::limited)
        return UsualLook::upright(decodedPicture(frame), 0);
    detail::ToneMapper::YCbCr matrix;
    if (tags.matrix == ColorTags::Matrix::bt2020) matrix = {0.2627, 0.0593};
    else if (tags.matrix == ColorTags::Matrix::bt601) matrix = {0.299, 0.114};
    const detail::ToneMapper mapper(*kind, matrix);
    Frame out = Frame::unfilled(frame->width, frame->height);  // every pixel is written below
    out.tags = ColorTags::bt709Rgb();
    ImageKernels::parallelRows(frame->height, int64_t(frame->width) * 16, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* luma = reinterpret_cast<const uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            const auto* cb = reinterpret_cast<const uint16_t*>(frame->data[1] + (y / 2) * frame->linesize[1]);
            const auto* cr = reinterpret_cast<const uint16_t*>(frame->data[2] + (y / 2) * frame->linesize[2]);
            mapper.mapYCbCrRow(luma, cb, cr, frame->width, out.row(y));
        }
    });
    return out;
}

Frame signalPicture(const AVFrame* frame)
{
    return convert(frame, Frame::Format::rgba16, tagsOfFrame(frame));
}

} // namespace MediaKit::detail
