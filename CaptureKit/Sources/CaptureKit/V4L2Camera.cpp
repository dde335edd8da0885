/*
 * Finds Linux cameras through V4L2 and streams from them. list probes the video nodes and gives
 * each camera an id and a port, offers reads which formats, sizes and rates the driver names, and
 * start sets up a Stream: open node, memory-mapped buffers and a reading thread. Buffers circulate
 * between driver and thread, which converts each good one to a Frame, gives it back and then
 * delivers the frame. The Stream owns its resources, so dropping it is both the normal stop and
 * the clean-up after a failed start.
 */
#include "CaptureKit/V4L2Camera.h"

#include "CaptureKit/CameraPicture.h"
#include "CaptureKit/HostClock.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace CaptureKit {

namespace fs = std::filesystem;
using MediaKit::ColorTags;

namespace {

// A signal can interrupt an ioctl before it has done its work; such a call is repeated, so callers
// see only real failures in errno.
int xioctl(int fd, unsigned long request, void* argument)
{
    int result;
    do result = ::ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

// The failure an errno stands for when opening or setting up a camera.
CameraError errorOf(int code)
{
    switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return CameraError(CameraError::Reason::gone);
    case EBUSY: return CameraError(CameraError::Reason::inUse);
    default: return CameraError(CameraError::Reason::other, std::strerror(code));
    }
}

int openNode(const fs::path& node)
{
    // Non-blocking, so that taking a buffer when none is ready returns EAGAIN instead of holding
    // the thread. Child processes do not inherit the descriptor. The caller has to close it.
    int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw errorOf(errno);
    return fd;
}

std::string text(const uint8_t* bytes, std::size_t size)
{
    // The driver's text fields have a fixed size, so the length is bounded by the field in case no
    // terminating zero is found.
    return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
}

// A file that cannot be read gives an empty string.
std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

double rateOf(const v4l2_fract& interval)
{
    // An interval is seconds per frame, so its inverse is the rate: 1/30 gives 30 and 1001/30000
    // about 29.97. A zero numerator gives 0, which ratesOf treats as unusable.
    return interval.numerator == 0 ? 0 : double(interval.denominator) / interval.numerator;
}

// Walks formats, then sizes, then intervals. Each list is asked for by rising index until the
// ioctl fails, which is how V4L2 marks the end; any other failure also just ends that list. A size
// without usable intervals is still offered, with no rates.
std::vector<CameraOffer> queryOffers(int fd)
{
    std::vector<CameraOffer> offers;
    for (uint32_t f = 0;; ++f) {
        v4l2_fmtdesc description{};
        description.index = f;
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd, VIDIOC_ENUM_FMT, &description) < 0) break;
        const auto format = V4L2Camera::formatOf(description.pixelformat);
        if (!format) continue;
        for (uint32_t s = 0;; ++s) {
            v4l2_frmsizeenum size{};
            size.index = s;
            size.pixel_format = description.pixelformat;
            if (xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) < 0) break;
            for (auto [width, height] : V4L2Camera::sizesOf(size)) {
                CameraOffer offer{*format, width, height, {}};
                for (uint32_t i = 0;; ++i) {
                    v4l2_frmivalenum interval{};
                    interval.index = i;
                    interval.pixel_format = description.pixelformat;
                    interval.width = uint32_t(width);
                    interval.height = uint32_t(height);
                    if (xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) < 0) break;
                    if (auto rates = V4L2Camera::ratesOf(interval)) offer.rates.push_back(*rates);
                    // A stepwise or continuous answer describes the whole range in one entry, so
                    // there is no next index to ask for. The same holds for sizes below.
                    if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
                }
                offers.push_back(std::move(offer));
            }
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
        }
    }
    return offers;
}

} // namespace

// One streaming session: the open node, its mapped buffers and the thread that reads them.
struct V4L2Camera::Stream {
    struct Mapping {
        void* start = MAP_FAILED;
        std::size_t length = 0;
    };
    int fd = -1;
    int wake = -1;
    std::vector<Mapping> buffers;
    CameraPicture::Layout layout;
    std::thread thread;

    // Also cleans up a start that failed halfway, as the initial values mark what was never made.
    // The thread is woken and joined first, because it reads the mappings and both descriptors.
    // The mappings go before the request for zero buffers, since a driver may refuse to free
    // buffers that are still mapped.
    ~Stream()
    {
        if (wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
        }
        if (thread.joinable()) thread.join();
        if (fd >= 0) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd, VIDIOC_STREAMOFF, &type);
        }
        for (auto& mapping : buffers)
            if (mapping.start != MAP_FAILED) ::munmap(mapping.start, mapping.length);
        if (fd >= 0) {
            v4l2_requestbuffers none{};
            none.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            none.memory = V4L2_MEMORY_MMAP;
            xioctl(fd, VIDIOC_REQBUFS, &none);
            ::close(fd);
        }
        if (wake >= 0) ::close(wake);
    }

    // Reads buffers until woken or the camera fails; a failure other than being stopped is reported once.
    void run(const Deliver& deliver, const Ended& ended)
    {
        CameraPicture picture;
        for (;;) {
            // There is no timeout: the thread sleeps until a buffer is ready, the device fails or
            // the destructor writes to wake.
            pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return ended(errorOf(errno));
            }
            // Looked at before the device, so a stream being stopped ends without calling ended,
            // even if the device has failed too.
            if (fds[1].revents) return;
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (xioctl(fd, VIDIOC_DQBUF, &buffer) < 0) {
                if (errno == EAGAIN) {
                    // Readable without a buffer and with an error flag: the device went away.
                    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return ended(CameraError(CameraError::Reason::gone));
                    continue;
                }
                return ended(errorOf(errno));
            }
            // The driver's time is used only if it is marked as monotonic and is not zero.
            // Otherwise the moment of taking the buffer stands in, which is somewhat later than
            // the capture.
            const bool monotonic =
                (buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC &&
                (buffer.timestamp.tv_sec != 0 || buffer.timestamp.tv_usec != 0);
            const double time = monotonic ? double(buffer.timestamp.tv_sec) + double(buffer.timestamp.tv_usec) / 1e6
                                          : hostTime();
            MediaKit::Frame frame;
            // A buffer flagged as damaged gives no frame but is still queued again. The byte count
            // is capped at the mapping's length, so that convert is not told of bytes beyond it.
            if (!(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < buffers.size())
                frame = picture.convert(static_cast<const uint8_t*>(buffers[buffer.index].start),
                                        std::min<std::size_t>(buffer.bytesused, buffers[buffer.index].length), layout);
            // Given back only after the conversion, since the driver may then overwrite it, and
            // before the delivery, so a slow receiver does not keep a buffer from the driver.
            if (xioctl(fd, VIDIOC_QBUF, &buffer) < 0) return ended(errorOf(errno));
            if (!frame.isNull()) deliver(CameraFrame{std::move(frame), time});
        }
    }
};

// A missing device folder gives an empty list. A node that cannot be opened or queried is passed
// over, so one bad device does not hide the others.
std::vector<std::shared_ptr<V4L2Camera>> V4L2Camera::list(const fs::path& devFolder, const fs::path& sysfs)
{
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(devFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.compare(0, 5, "video") == 0 &&
            std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            nodes.emplace_back(std::stoi(name.substr(5)), name);
    }
    // Sorted by number, so video2 comes before video10; sorting by name would turn them round.
    std::sort(nodes.begin(), nodes.end());

    std::vector<std::shared_ptr<V4L2Camera>> cameras;
    for (const auto& [number, name] : nodes) {
        const fs::path node = devFolder / name;
        int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability capability{};
        const bool known = xioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
        ::close(fd);
        // One device can have several nodes, for instance one for metadata; those that do not
        // capture are dropped here.
        if (!known || !capturesVideo(capability.capabilities, capability.device_caps)) continue;
        const std::string card = text(capability.card, sizeof capability.card);
        const std::string bus = text(capability.bus_info, sizeof capability.bus_info);
        cameras.push_back(std::make_shared<V4L2Camera>(node, idFor(devFolder / "v4l" / "by-id", name, bus, card), card,
                                                       portOf(sysfs, name)));
    }
    return cameras;
}

// Looks for links in the by-id folder that lead to this node, since a node number can change when
// devices are plugged in again. Without one, the bus and the card name form the id, and the bus
// part may change with the port.
std::string V4L2Camera::idFor(const fs::path& byIdFolder, const std::string& nodeName, const std::string& busInfo,
                              const std::string& card)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(byIdFolder, error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        // Only the last part is compared, because the links are usually relative, such as
        // ../../video0.
        if (!linkError && target.filename() == nodeName) names.push_back(entry.path().filename().string());
    }
    // Directory order is not fixed, so the smallest name is taken; the same set of links then
    // gives the same id.
    if (!names.empty()) return *std::min_element(names.begin(), names.end());
    return busInfo + " " + card;
}

CameraPort V4L2Camera::portOf(const fs::path& sysfs, const std::string& nodeName)
{
    std::error_code error;
    // Resolves the symbolic links to the real device folder, so that going up through the parents
    // follows the hardware tree. If that fails, a default port is returned.
    fs::path device = fs::canonical(sysfs / "class" / "video4linux" / nodeName / "device", error);
    if (error) return {};
    const fs::path root = fs::canonical(sysfs, error);
    CameraPort port;
    // Up from the node's device: the first USB device (the one with a "removable" attribute) tells the port.
    for (fs::path folder = device; !folder.empty() && folder != root && folder != folder.parent_path();
         folder = folder.parent_path()) {
        std::error_code linkError;
        const fs::path subsystem = fs::read_symlink(folder / "subsystem", linkError);
        if (linkError || subsystem.filename() != "usb") continue;
        port.usb = true;
        // A USB interface such as 1-2:1.0 usually lacks this attribute, so the walk goes on to its
        // parent device 1-2. If no folder has it, the port still counts as USB, with removable
        // left as it was.
        if (fs::exists(folder / "removable", linkError)) {
            port.removable = firstLine(folder / "removable");
            break;
        }
    }
    return port;
}

bool V4L2Camera::capturesVideo(uint32_t capabilities, uint32_t deviceCaps)
{
    // capabilities covers the whole device and device_caps just this node. A metadata node may
    // thus show video capture in the first but not in the second, and the second decides when the
    // driver fills it in.
    const uint32_t caps = (capabilities & V4L2_CAP_DEVICE_CAPS) ? deviceCaps : capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// Defaults are resolved with the kernel's own macros, the encoding first because the range macro
// takes it. With both left at default, Rec. 709 gives bt709 and limited range, and the JPEG colour
// space gives bt601 and full range.
ColorTags V4L2Camera::coloursOf(uint32_t colorspace, uint32_t ycbcrEncoding, uint32_t quantization)
{
    const uint32_t encoding =
        ycbcrEncoding == V4L2_YCBCR_ENC_DEFAULT ? uint32_t(V4L2_MAP_YCBCR_ENC_DEFAULT(colorspace)) : ycbcrEncoding;
    const uint32_t range = quantization == V4L2_QUANTIZATION_DEFAULT
                               ? uint32_t(V4L2_MAP_QUANTIZATION_DEFAULT(false, colorspace, encoding))
                               : quantization;
    ColorTags tags;
    switch (encoding) {
    case V4L2_YCBCR_ENC_709:
    case V4L2_YCBCR_ENC_XV709: tags.matrix = ColorTags::Matrix::bt709; break;
    case V4L2_YCBCR_ENC_BT2020:
    case V4L2_YCBCR_ENC_BT2020_CONST_LUM: tags.matrix = ColorTags::Matrix::bt2020; break;
    default: tags.matrix = ColorTags::Matrix::bt601; break;
    }
    tags.range = range == V4L2_QUANTIZATION_FULL_RANGE ? ColorTags::Range::full : ColorTags::Range::limited;
    return tags;
}

std::optional<CameraPixelFormat> V4L2Camera::formatOf(uint32_t fourcc)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return CameraPixelFormat::yuyv;
    case V4L2_PIX_FMT_NV12: return CameraPixelFormat::nv12;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG: return CameraPixelFormat::mjpeg;
    default: return std::nullopt;
    }
}

// Not a full inverse of formatOf: both JPEG codes become mjpeg there, and mjpeg always turns into
// the MJPEG code here.
uint32_t V4L2Camera::fourccOf(CameraPixelFormat format)
{
    switch (format) {
    case CameraPixelFormat::yuyv: return V4L2_PIX_FMT_YUYV;
    case CameraPixelFormat::nv12: return V4L2_PIX_FMT_NV12;
    case CameraPixelFormat::mjpeg: return V4L2_PIX_FMT_MJPEG;
    }
    return V4L2_PIX_FMT_YUYV;
}

std::optional<CameraRateRange> V4L2Camera::ratesOf(const v4l2_frmivalenum& interval)
{
    if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
        const double rate = rateOf(interval.discrete);
        if (rate <= 0) return std::nullopt;
        return CameraRateRange{rate, rate};
    }
    // A longer interval is a slower rate.
    const double slowest = rateOf(interval.stepwise.max);
    // The shortest interval is the fastest rate: intervals from 1/30 to 1/5 give a range of 5 to
    // 30. If either end has no usable rate, the whole range is dropped.
    const double fastest = rateOf(interval.stepwise.min);
    if (slowest <= 0 || fastest <= 0) return std::nullopt;
    return CameraRateRange{std::min(slowest, fastest), std::max(slowest, fastest)};
}

// A range can hold thousands of sizes, so only a few common ones that fit its steps are offered,
// plus the largest. From 160×120 to 1600×1200 in steps of 16×8, the four up to 1280×720 fit,
// 1920×1080 is too wide, and 1600×1200 is added.
std::vector<std::pair<int, int>> V4L2Camera::sizesOf(const v4l2_frmsizeenum& size)
{
    if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) return {{int(size.discrete.width), int(size.discrete.height)}};
    const auto& range = size.stepwise;
    // A step of 0 counts as 1, as the remainders below would otherwise divide by zero.
    const uint32_t stepWidth = std::max<uint32_t>(range.step_width, 1), stepHeight = std::max<uint32_t>(range.step_height, 1);
    auto holds = [&](uint32_t w, uint32_t h) {
        return w >= range.min_width && w <= range.max_width && h >= range.min_height && h <= range.max_height &&
               (w - range.min_width) % stepWidth == 0 && (h - range.min_height) % stepHeight == 0;
    };
    std::vector<std::pair<int, int>> sizes;
    for (auto [w, h] : {std::pair{320u, 240u}, {640u, 360u}, {640u, 480u}, {1280u, 720u}, {1920u, 1080u}})
        if (holds(w, h)) sizes.emplace_back(int(w), int(h));
    // Added only if the list does not have it yet, so a maximum of 1920×1080 appears once.
    if (range.max_width > 0 && range.max_height > 0 &&
        std::find(sizes.begin(), sizes.end(), std::pair{int(range.max_width), int(range.max_height)}) == sizes.end())
        sizes.emplace_back(int(range.max_width), int(range.max_height));
    return sizes;
}

V4L2Camera::V4L2Camera(fs::path node, std::string id, std::string name, CameraPort port)
    : node_(std::move(node)), id_(std::move(id)), name_(std::move(name)), port_(std::move(port))
{
}

V4L2Camera::~V4L2Camera() { stop(); }

std::vector<CameraOffer> V4L2Camera::offers()
{
    // Opened just for this query, apart from the descriptor a running stream holds.
    const int fd = openNode(node_);
    auto offers = queryOffers(fd);
    ::close(fd);
    return offers;
}

// The old stream ends first, so a failed start leaves the camera stopped. Until the last line the
// new stream is local, and a throw on the way destroys it with all it has acquired.
void V4L2Camera::start(const CameraMode& mode, Deliver deliver, Ended ended)
{
    stop();
    auto stream = std::make_unique<Stream>();
    stream->fd = openNode(node_);

    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = uint32_t(mode.width);
    format.fmt.pix.height = uint32_t(mode.height);
    format.fmt.pix.pixelformat = fourccOf(mode.format);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // Must come before the buffers are requested, as their size depends on the format. The driver
    // may change the size or pixel format and writes back what it chose, so the layout below is
    // filled from its answer and not from mode.
    if (xioctl(stream->fd, VIDIOC_S_FMT, &format) < 0) throw errorOf(errno);
    const auto granted = formatOf(format.fmt.pix.pixelformat);
    if (!granted) throw CameraError(CameraError::Reason::other, "its picture cannot be read");
    auto& layout = stream->layout;
    layout.format = *granted;
    layout.width = int(format.fmt.pix.width);
    layout.height = int(format.fmt.pix.height);
    layout.bytesPerLine = int(format.fmt.pix.bytesperline);
    layout.colours = coloursOf(format.fmt.pix.colorspace, format.fmt.pix.ycbcr_enc, format.fmt.pix.quantization);

    // The rate is a wish: a camera that cannot take it keeps its own.
    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(stream->fd, VIDIOC_G_PARM, &parameters) == 0 &&
        (parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME) && mode.rate > 0) {
        // The interval in thousandths keeps fractional rates: 29.97 becomes 1000/29970.
        parameters.parm.capture.timeperframe = {1000, uint32_t(std::lround(mode.rate * 1000))};
        xioctl(stream->fd, VIDIOC_S_PARM, &parameters);
    }

    v4l2_requestbuffers request{};
    request.count = 4;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (xioctl(stream->fd, VIDIOC_REQBUFS, &request) < 0) throw errorOf(errno);
    // The driver may grant another number than asked for. With a single buffer it would have
    // nothing to fill while the thread reads.
    if (request.count < 2) throw CameraError(CameraError::Reason::other, "too few buffers");
    stream->buffers.resize(request.count);
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (xioctl(stream->fd, VIDIOC_QUERYBUF, &buffer) < 0) throw errorOf(errno);
        void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, stream->fd, buffer.m.offset);
        if (start == MAP_FAILED) throw errorOf(errno);
        // Noted at once, so the destructor unmaps it if a later step throws.
        stream->buffers[i] = {start, buffer.length};
        // Every buffer is handed to the driver before streaming is turned on, so it has somewhere
        // to put the first pictures.
        if (xioctl(stream->fd, VIDIOC_QBUF, &buffer) < 0) throw errorOf(errno);
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(stream->fd, VIDIOC_STREAMON, &type) < 0) throw errorOf(errno);
    // Made before the thread, which polls it from its first round.
    stream->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stream->wake < 0) throw errorOf(errno);

    // The plain pointer stays valid when the unique_ptr moves into stream_, because the Stream
    // itself does not move and its destructor joins the thread.
    Stream* running = stream.get();
    running->thread = std::thread([running, deliver = std::move(deliver), ended = std::move(ended)] {
        running->run(deliver, ended);
    });
    stream_ = std::move(stream);
}

// When this returns, the callbacks have ended. It must not be called from deliver or ended,
// because they run on the thread that is joined here.
void V4L2Camera::stop()
{
    // The stream's destructor wakes and joins its thread, stops streaming and frees the buffers.
    stream_.reset();
}

} // namespace CaptureKit
