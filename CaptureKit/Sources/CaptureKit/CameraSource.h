#pragma once

#include <MediaKit/ColorTags.h>
#include <MediaKit/Frame.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CaptureKit {

// How much picture a reader wants: recorders ask for high, previews for medium.
enum class CameraPreset { medium, high };

// The layouts a camera may send; everything else it offers is ignored.
enum class CameraPixelFormat { yuyv, nv12, mjpeg };

// A range of frame rates a camera offers for one format and size; a single rate r is r ... r.
struct CameraRateRange {
    double minimum = 0;
    double maximum = 0;
    bool operator==(const CameraRateRange&) const = default;
};

// One format and size a camera can stream, with its rates.
struct CameraOffer {
    CameraPixelFormat format = CameraPixelFormat::yuyv;
    int width = 0;
    int height = 0;
    std::vector<CameraRateRange> rates;
    bool operator==(const CameraOffer&) const = default;
};

// What a camera is asked to stream.
struct CameraMode {
    CameraPixelFormat format = CameraPixelFormat::yuyv;
    int width = 0;
    int height = 0;
    double rate = 30;
    bool operator==(const CameraMode&) const = default;

    // The mode a preset gives among the offers, at the asked rate (30 when none is asked) or the nearest one
    // offered. High: the largest size up to 1920×1080 offered at 30 fps or more (else the largest up to
    // 1920×1080, else the smallest); medium: the size nearest 640×480. Empty when nothing is offered.
    static std::optional<CameraMode> choose(const std::vector<CameraOffer>& offers, CameraPreset preset,
                                            std::optional<double> rate = std::nullopt);
};

// One picture from a camera: BGRA, stamped in seconds on the monotonic host clock (hostTime()).
struct CameraFrame {
    MediaKit::Frame picture;
    double time = 0;
};

// Why a camera could not be opened or stopped sending.
class CameraError : public std::runtime_error {
public:
    enum class Reason { gone, inUse, other };
    // `systemText` is the system's own description, for `other`.
    explicit CameraError(Reason reason, std::string systemText = {});
    Reason reason() const { return reason_; }
    const std::string& systemText() const { return systemText_; }
    // The text meant for the user.
    std::string message() const { return what(); }

private:
    Reason reason_;
    std::string systemText_;
};

// Where a camera is attached, as the system reports it; decides its kind.
struct CameraPort {
    bool usb = false;
    // The USB port's "removable" attribute ("fixed", "removable", "unknown"), when there is one.
    std::string removable;
    bool operator==(const CameraPort&) const = default;
};

// One camera the system offers, seen by the hub. Implementations: V4L2Camera, SyntheticCamera.
class CameraSource {
public:
    using Deliver = std::function<void(const CameraFrame&)>;
    // Called once, on the camera's thread, when the camera stops sending on its own (unplugged, failed).
    using Ended = std::function<void(const CameraError&)>;

    virtual ~CameraSource() = default;

    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    virtual CameraPort port() const = 0;

    // The formats and sizes the camera can stream; asks the device without streaming. Throws CameraError.
    virtual std::vector<CameraOffer> offers() = 0;
    // Starts streaming in the mode on a thread of its own, delivering every frame there. Throws CameraError;
    // on a throw nothing runs. Only when stopped.
    virtual void start(const CameraMode& mode, Deliver deliver, Ended ended) = 0;
    // Stops streaming and frees the device; nothing is delivered after it returns. Never called from the
    // camera's own thread. Does nothing when stopped.
    virtual void stop() = 0;
};

} // namespace CaptureKit
