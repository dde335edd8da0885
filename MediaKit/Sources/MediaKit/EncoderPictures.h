#pragma once

// Pictures in the encoder's own form, made again and again while a movie is written; not part of the interface.

extern "C" {
#include <libavutil/frame.h>
}

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace MediaKit::detail {

// Pictures of one shape kept for the next one once nobody holds them any more. Writing into fresh memory costs
// the kernel a fault and a cleared page for every 4 KiB the converter first touches (about a tenth of a drawing
// thread's time at 1080p); a kept picture has its pages already. A picture is handed out again only when this
// is the only holder of it and of its buffers: a caller's copy, the writer's reference and the encoder's all
// keep it out. At most `most` are kept; beyond them fresh pictures come and go as before.
class PicturePool {
public:
    // Fills in a new picture (its format, size and buffers); false when it could not.
    using Make = std::function<bool(AVFrame&)>;

    explicit PicturePool(std::size_t most) : most_(most) {}
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // A kept picture nobody holds, its pixels as they were left, else a new one from `make` (kept while there
    // are fewer than the most); null when none could be made. Any thread.
    std::shared_ptr<AVFrame> take(const Make& make);

    std::size_t kept() const;

private:
    static bool free(const std::shared_ptr<AVFrame>& picture);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AVFrame>> kept_;
    std::size_t most_;
};

} // namespace MediaKit::detail
