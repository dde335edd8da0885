#pragma once

#include <CaptureKit/ContentFilter.h>
#include <CaptureKit/ScreenContent.h>

#include <QImage>

#include <memory>
#include <optional>

namespace CaptureKit {

// The window server as the catalog sees it: what can be recorded, and one-shot pictures of it. The X11 form
// is X11Backend; tests use stand-ins. A Wayland portal form can sit beside it.
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;

    // Displays, normal windows (bottom of the stack first) and the programs that own them; throws CaptureError.
    virtual ShareableContent shareableContent() = 0;

    // One picture of the filter's content at the given pixel size, or nothing. May run on any thread.
    virtual std::optional<QImage> screenshot(const ContentFilter& filter, int width, int height) = 0;
};

} // namespace CaptureKit
