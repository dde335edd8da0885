#include <MediaKit/EncoderPictures.h>

extern "C" {
#include <libavutil/buffer.h>
}

#include <atomic>

namespace MediaKit::detail {

bool PicturePool::free(const std::shared_ptr<AVFrame>& picture)
{
    if (picture.use_count() != 1) return false;
    // The count is read relaxed; the last other holder let go with a release, which this pairs with.
    std::atomic_thread_fence(std::memory_order_acquire);
    // A reference made from it (av_frame_ref, as the writer and the encoder make) shares its buffers.
    for (AVBufferRef* buffer : picture->buf)
        if (buffer && !av_buffer_is_writable(buffer)) return false;
    for (int i = 0; i < picture->nb_extended_buf; ++i)
        if (!av_buffer_is_writable(picture->extended_buf[i])) return false;
    return picture->buf[0] != nullptr;
}

std::shared_ptr<AVFrame> PicturePool::take(const Make& make)
{
    std::lock_guard lock(mutex_);
    for (const auto& picture : kept_)
        if (free(picture)) return picture;
    std::shared_ptr<AVFrame> fresh(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!fresh || !make(*fresh)) return nullptr;
    if (kept_.size() < most_) kept_.push_back(fresh);
    return fresh;
}

std::size_t PicturePool::kept() const
{
    std::lock_guard lock(mutex_);
    return kept_.size();
}

} // namespace MediaKit::detail
