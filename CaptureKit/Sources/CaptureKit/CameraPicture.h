#pragma once

#include <CaptureKit/CameraSource.h>

#include <MediaKit/ColorTags.h>
#include <MediaKit/Frame.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace CaptureKit {

// Turns what a camera sends into BGRA frames: YUYV and NV12 through MediaKit's conversion with the matrix
// and range the camera reports, MJPEG decoded by libavcodec (its own BT.601 full-range colours). One per
// stream: it keeps the decoder between frames. Not shared between threads.
class CameraPicture {
public:
    struct Layout {
        CameraPixelFormat format = CameraPixelFormat::yuyv;
        int width = 0;
        int height = 0;
        // Bytes from one row to the next (of the luma plane for NV12); 0 means packed rows.
        int bytesPerLine = 0;
        // Matrix and range of YUYV and NV12; MJPEG ignores them.
        MediaKit::ColorTags colours;
    };

    CameraPicture();
    ~CameraPicture();
    CameraPicture(const CameraPicture&) = delete;
    CameraPicture& operator=(const CameraPicture&) = delete;

    // A null frame when the bytes are too few or cannot be decoded.
    MediaKit::Frame convert(const uint8_t* data, std::size_t size, const Layout& layout);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace CaptureKit
