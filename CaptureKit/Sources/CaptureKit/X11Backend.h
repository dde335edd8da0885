#pragma once

#include <CaptureKit/CaptureBackend.h>

#include <memory>
#include <mutex>

namespace CaptureKit {

class X11Connection;

// The catalog's window server on X11: RandR monitors, the window manager's client list, root and Composite
// pictures. One connection, opened on first use and guarded, since thumbnails are made on several threads.
class X11Backend : public CaptureBackend {
public:
    static std::shared_ptr<X11Backend> shared();

    X11Backend();
    ~X11Backend() override;

    ShareableContent shareableContent() override;
    std::optional<QImage> screenshot(const ContentFilter& filter, int width, int height) override;

private:
    X11Connection& connection();

    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
};

} // namespace CaptureKit
