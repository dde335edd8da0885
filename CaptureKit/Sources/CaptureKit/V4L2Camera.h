#pragma once

#include <CaptureKit/CameraSource.h>

#include <MediaKit/ColorTags.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct v4l2_frmivalenum;
struct v4l2_frmsizeenum;

namespace CaptureKit {

// A camera through Video4Linux: one capture node (metadata nodes are left out), streamed with memory-mapped
// buffers on a thread of its own. YUYV and NV12 are converted with the matrix and range the driver reports,
// MJPEG is decoded; buffers stamped on the monotonic clock keep their time, others are stamped on arrival.
class V4L2Camera : public CameraSource {
public:
    // Every capture node under `devFolder`, in node order, named from `devFolder`/v4l/by-id and sysfs.
    static std::vector<std::shared_ptr<V4L2Camera>> list(const std::filesystem::path& devFolder = "/dev",
                                                         const std::filesystem::path& sysfs = "/sys");

    // The id of a node: its name under the by-id folder (the first in name order), else its bus information
    // and card name.
    static std::string idFor(const std::filesystem::path& byIdFolder, const std::string& nodeName,
                             const std::string& busInfo, const std::string& card);
    // Whether the node sits on USB, and what sysfs calls that USB port.
    static CameraPort portOf(const std::filesystem::path& sysfs, const std::string& nodeName);
    // Whether a node's capabilities make it a camera we can stream from.
    static bool capturesVideo(uint32_t capabilities, uint32_t deviceCaps);
    // The matrix and range of YUYV or NV12 from the driver's colour fields (V4L2_COLORSPACE_*,
    // V4L2_YCBCR_ENC_*, V4L2_QUANTIZATION_*), defaults filled in the way the kernel documents.
    static MediaKit::ColorTags coloursOf(uint32_t colorspace, uint32_t ycbcrEncoding, uint32_t quantization);
    static std::optional<CameraPixelFormat> formatOf(uint32_t fourcc);
    static uint32_t fourccOf(CameraPixelFormat format);
    // One answer of VIDIOC_ENUM_FRAMEINTERVALS as a range of rates.
    static std::optional<CameraRateRange> ratesOf(const v4l2_frmivalenum& interval);
    // The sizes one answer of VIDIOC_ENUM_FRAMESIZES stands for: a discrete size, or for a stepwise range
    // the usual sizes it holds and its largest.
    static std::vector<std::pair<int, int>> sizesOf(const v4l2_frmsizeenum& size);

    V4L2Camera(std::filesystem::path node, std::string id, std::string name, CameraPort port);
    ~V4L2Camera() override;

    std::string id() const override { return id_; }
    std::string name() const override { return name_; }
    CameraPort port() const override { return port_; }
    std::vector<CameraOffer> offers() override;
    void start(const CameraMode& mode, Deliver deliver, Ended ended) override;
    void stop() override;

private:
    struct Stream;

    std::filesystem::path node_;
    std::string id_;
    std::string name_;
    CameraPort port_;
    std::unique_ptr<Stream> stream_;
};

} // namespace CaptureKit
