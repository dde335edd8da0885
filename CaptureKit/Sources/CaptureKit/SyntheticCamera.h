#pragma once

#include <CaptureKit/CameraSource.h>

#include <MediaKit/Frame.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace CaptureKit {

// A camera that draws its own picture, for tests and the self-check where no camera exists: colour bars, a
// square that moves with time, the capture time as digits and as a row of blocks a test can read back
// (readTime), and a mark in the top-left corner that reads wrongly when mirrored (readsMirrored). Frames are
// paced on the host clock and go through the same conversion as a real camera's. Switches make it busy (it
// refuses to open) or unplugged (it leaves the list and its frames end).
class SyntheticCamera : public CameraSource {
public:
    struct Options {
        std::string id = "synthetic-camera";
        std::string name = "Synthetic camera";
        std::vector<CameraOffer> offers = defaultOffers();
    };
    static std::vector<CameraOffer> defaultOffers();

    // Listed while VANTREL_SYNTHETIC_CAMERA or VANTREL_SELFTEST is set.
    static bool listed();
    // The one listed in the process.
    static std::shared_ptr<SyntheticCamera> shared();

    SyntheticCamera();
    explicit SyntheticCamera(Options options);
    ~SyntheticCamera() override;

    std::string id() const override { return options_.id; }
    std::string name() const override { return options_.name; }
    CameraPort port() const override { return {true, "removable"}; }
    std::vector<CameraOffer> offers() override;
    void start(const CameraMode& mode, Deliver deliver, Ended ended) override;
    void stop() override;

    void setBusy(bool busy) { busy_ = busy; }
    // Unplugging ends a running stream (gone) and refuses to open until plugged in again.
    void setUnplugged(bool unplugged);
    bool unplugged() const { return unplugged_; }

    bool streaming() const;
    // How many times it started streaming.
    int starts() const { return starts_; }
    std::optional<CameraMode> streamingMode() const;

    // The bytes the camera sends at a moment, in the mode's format (BT.601 limited range for YUYV and NV12).
    static std::vector<uint8_t> draw(const CameraMode& mode, double time);

    // The capture time written into a picture (to the microsecond), when its block row can be read.
    static std::optional<double> readTime(const MediaKit::Frame& picture);
    // Whether the picture shows the camera flipped left to right.
    static bool readsMirrored(const MediaKit::Frame& picture);

private:
    void run(CameraMode mode, Deliver deliver, Ended ended);

    Options options_;
    std::atomic<bool> busy_ = false;
    std::atomic<bool> unplugged_ = false;
    std::atomic<int> starts_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::optional<CameraMode> mode_;
    std::thread thread_;
};

} // namespace CaptureKit
