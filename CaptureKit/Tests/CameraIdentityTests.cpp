/*
 * Checks what CaptureKit concludes about a camera from the facts V4L2 and the file system give:
 * its kind, its id, whether a node is a camera at all, and its colour tags. Most tests pass
 * hand-made numbers or folder trees straight to static functions of V4L2Camera and WebcamRecorder,
 * so they need no hardware. makeSysfs() builds the tree that portOf() reads, and deviceKind() then
 * turns the resulting port into a kind. The last two tests steer the code through environment
 * variables, which belong to the whole process, so they clear them again before they end.
 */
#include <CaptureKit/CameraHub.h>
#include <CaptureKit/Permissions.h>
#include <CaptureKit/V4L2Camera.h>
#include <CaptureKit/WebcamRecorder.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <cstdlib>
#include <fstream>

using namespace CaptureKit;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read straight away.
    std::ofstream(file) << text;
}

void link(const fs::path& target, const fs::path& at)
{
    fs::create_directories(at.parent_path());
    fs::create_directory_symlink(target, at);
}

// A stand-in sysfs: video0 on a fixed USB port, video1 on a removable one, video2 on a port sysfs says
// nothing about, video3 on the platform bus, video4 missing.
fs::path makeSysfs()
{
    const fs::path root = TestSupport::makeTempFolder("sysfs");
    const fs::path usb = root / "devices/pci0000:00/0000:00:14.0/usb1";
    struct Node {
        const char* name;
        const char* port;
        const char* removable;
    };
    for (const Node& node : {Node{"video0", "1-1", "fixed"}, Node{"video1", "1-2", "removable\n"}, Node{"video2", "1-3", nullptr}}) {
        const fs::path device = usb / node.port;
        // The node's device link leads to this interface folder, for example 1-1/1-1:1.0, while
        // the removable file lies one level up in the port's folder. The lookup therefore has to
        // climb from the interface to its parent.
        const fs::path interface = device / (std::string(node.port) + ":1.0");
        fs::create_directories(interface / "video4linux" / node.name);
        // The target does not exist yet. A symlink may dangle, so it is enough that bus/usb is
        // created before the function returns.
        link(root / "bus/usb", device / "subsystem");
        link(root / "bus/usb", interface / "subsystem");
        // A null pointer means no file at all, which is how video2 differs from a port with an
        // answer. The text for video1 ends in a newline and the test expects plain "removable", so
        // the reader must trim it.
        if (node.removable) write(device / "removable", node.removable);
        // A relative target is resolved from the folder that holds the link, so the path is
        // computed from the node's own folder. For video0 it begins with ../../../devices, three
        // levels up to the root.
        link(fs::relative(interface, root / "class/video4linux" / node.name), root / "class/video4linux" / node.name / "device");
    }
    link(root / "bus/usb", usb / "subsystem");
    fs::create_directories(root / "bus/usb");
    const fs::path platform = root / "devices/platform/camera0";
    fs::create_directories(platform);
    link(root / "bus/platform", platform / "subsystem");
    fs::create_directories(root / "bus/platform");
    // This link is absolute where the USB ones are relative, so both forms have to resolve.
    link(platform, root / "class/video4linux/video3/device");
    return root;
}

} // namespace

TEST(CameraIdentity, KindComesFromTheUsbPortAsSysfsCallsIt)
{
    const fs::path sysfs = makeSysfs();
    struct Case {
        const char* node;
        CameraPort port;
        WebcamRecorder::Device::Kind kind;
    };
    using Kind = WebcamRecorder::Device::Kind;
    // On USB only "fixed" means built in, and a port without an answer counts as external. Off USB
    // the answer is built in, which also covers video4, whose sysfs entry is missing.
    for (const Case& c : {Case{"video0", {true, "fixed"}, Kind::builtIn}, Case{"video1", {true, "removable"}, Kind::external},
                          Case{"video2", {true, ""}, Kind::external}, Case{"video3", {false, ""}, Kind::builtIn},
                          Case{"video4", {false, ""}, Kind::builtIn}}) {
        EXPECT_EQ(V4L2Camera::portOf(sysfs, c.node), c.port) << c.node;
        EXPECT_EQ(WebcamRecorder::deviceKind(c.port), c.kind) << c.node;
    }
}

TEST(CameraIdentity, IdIsTheByIdNameElseBusAndCard)
{
    const fs::path dev = TestSupport::makeTempFolder("dev");
    const fs::path byId = dev / "v4l/by-id";
    fs::create_directories(byId);
    // Empty regular files are enough as nodes, because the id is found from names and link targets
    // and no device is opened.
    for (const char* node : {"video0", "video1", "video2"}) write(dev / node, "");
    // A camera's two nodes: the capture node and its metadata node.
    fs::create_symlink("../../video0", byId / "usb-Maker_Cam_123-video-index0");
    fs::create_symlink("../../video1", byId / "usb-Maker_Cam_123-video-index1");
    // Two names for one node: the first in name order wins, whatever the folder's order.
    fs::create_symlink("../../video2", byId / "usb-Other_B-video-index0");
    fs::create_symlink("../../video2", byId / "usb-Other_A-video-index0");
    // A plain file among the links has no target to follow, and the lookup must get past it.
    write(byId / "not-a-link", "");

    EXPECT_EQ(V4L2Camera::idFor(byId, "video0", "usb-0000:00:14.0-1", "Cam"), "usb-Maker_Cam_123-video-index0");
    EXPECT_EQ(V4L2Camera::idFor(byId, "video2", "usb-0000:00:14.0-2", "Other"), "usb-Other_A-video-index0");
    // No link leads to video10, so the id falls back to bus and card joined by a space. Comparing
    // only the start of the names would wrongly pick the link to video1.
    EXPECT_EQ(V4L2Camera::idFor(byId, "video10", "platform:vivid-000", "vivid"), "platform:vivid-000 vivid")
        << "video10 is not video1";
    // A missing by-id folder must lead to the same fallback and not to an exception.
    EXPECT_EQ(V4L2Camera::idFor(dev / "no-such-folder", "video0", "usb-1", "Cam"), "usb-1 Cam");
}

TEST(CameraIdentity, OnlyStreamingCaptureNodesAreCameras)
{
    struct Case {
        uint32_t capabilities, deviceCaps;
        bool camera;
    };
    const uint32_t capture = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    // With V4L2_CAP_DEVICE_CAPS set, the first number describes the whole device and the second
    // this one node, so the second decides. That is why the metadata node in the second case is
    // rejected although its device can capture. Without the flag the second number is ignored, as
    // in the third case, where it is 0.
    for (const Case& c : {Case{V4L2_CAP_DEVICE_CAPS | capture | V4L2_CAP_META_CAPTURE, capture, true},
                          Case{V4L2_CAP_DEVICE_CAPS | capture | V4L2_CAP_META_CAPTURE, V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING, false},
                          Case{capture, 0, true}, Case{V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE, 0, false},
                          Case{V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING, 0, false}})
        EXPECT_EQ(V4L2Camera::capturesVideo(c.capabilities, c.deviceCaps), c.camera) << std::hex << c.capabilities;
}

TEST(CameraIdentity, TheDriversColourFieldsGiveMatrixAndRange)
{
    using M = MediaKit::ColorTags::Matrix;
    using R = MediaKit::ColorTags::Range;
    struct Case {
        uint32_t colorspace, encoding, quantization;
        M matrix;
        R range;
    };
    // A default encoding leaves the matrix to the colour space, while an explicit one overrides
    // it: SMPTE170M with ENC_709 gives bt709. A default quantization means limited range, except
    // for JPEG, which is full range.
    for (const Case& c : {Case{V4L2_COLORSPACE_SRGB, V4L2_YCBCR_ENC_DEFAULT, V4L2_QUANTIZATION_DEFAULT, M::bt601, R::limited},
                          Case{V4L2_COLORSPACE_REC709, V4L2_YCBCR_ENC_DEFAULT, V4L2_QUANTIZATION_DEFAULT, M::bt709, R::limited},
                          Case{V4L2_COLORSPACE_JPEG, V4L2_YCBCR_ENC_DEFAULT, V4L2_QUANTIZATION_DEFAULT, M::bt601, R::full},
                          Case{V4L2_COLORSPACE_SMPTE170M, V4L2_YCBCR_ENC_709, V4L2_QUANTIZATION_FULL_RANGE, M::bt709, R::full},
                          Case{V4L2_COLORSPACE_BT2020, V4L2_YCBCR_ENC_DEFAULT, V4L2_QUANTIZATION_LIM_RANGE, M::bt2020, R::limited},
                          Case{V4L2_COLORSPACE_DEFAULT, V4L2_YCBCR_ENC_DEFAULT, V4L2_QUANTIZATION_DEFAULT, M::bt601, R::limited}}) {
        const auto tags = V4L2Camera::coloursOf(c.colorspace, c.encoding, c.quantization);
        EXPECT_EQ(tags.matrix, c.matrix) << c.colorspace << "/" << c.encoding;
        EXPECT_EQ(tags.range, c.range) << c.colorspace << "/" << c.quantization;
    }
}

TEST(CameraIdentity, KindsAreStoredByCaseName)
{
    using Kind = WebcamRecorder::Device::Kind;
    for (Kind kind : allDeviceKinds) EXPECT_EQ(FoundationKit::enumFromString<Kind>(toString(kind)), kind);
    EXPECT_EQ(toString(Kind::builtIn), "builtIn");
    // Matching is case-sensitive, and text that names no kind gives no value instead of some
    // default kind.
    EXPECT_FALSE(FoundationKit::enumFromString<Kind>("BuiltIn"));
    EXPECT_FALSE(FoundationKit::enumFromString<Kind>(""));
}

TEST(CameraIdentity, TheSyntheticCameraIsListedOnlyWhenAskedFor)
{
    // Either variable alone makes the synthetic camera appear, so both must be gone, including
    // values inherited from the shell.
    unsetenv("VANTREL_SYNTHETIC_CAMERA");
    unsetenv("VANTREL_SELFTEST");
    // No camera exists on the machines the tests run on.
    for (const auto& device : WebcamRecorder::devices()) EXPECT_NE(device.id, "synthetic-camera");

    setenv("VANTREL_SYNTHETIC_CAMERA", "1", 1);
    const auto devices = WebcamRecorder::devices();
    // Cleared before the ASSERT below, which would leave the test on failure and let the variable
    // leak into later tests.
    unsetenv("VANTREL_SYNTHETIC_CAMERA");
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front(),
              (WebcamRecorder::Device{"synthetic-camera", "Synthetic camera", WebcamRecorder::Device::Kind::external}));

    setenv("VANTREL_SELFTEST", "1", 1);
    EXPECT_EQ(WebcamRecorder::devices().front().id, "synthetic-camera");
    unsetenv("VANTREL_SELFTEST");
}

TEST(CameraIdentity, WhileTheSyntheticCameraIsListedTheCameraIsAllowed)
{
    // The environment keeps a pointer to this suite, so it is declared before the Permissions
    // object and outlives it.
    FoundationKit::DefaultsSuite defaults{"camera-permission", TestSupport::makeTempFolder("defaults")};
    Permissions::Environment environment;
    environment.screenAllowed = [] { return true; };
    environment.microphoneStatus = [] { return Permissions::Microphone::allowed; };
    environment.pretendDenied = false;
    environment.launch = [](const QString&, const QStringList&) { return true; };
    environment.settingsProgram = [] { return std::optional<QString>(); };
    environment.quit = [] {};
    environment.defaults = &defaults;
    setenv("VANTREL_SYNTHETIC_CAMERA", "1", 1);
    Permissions permissions(environment);
    permissions.refresh();
    // The variable is gone before camera() is asked, so the answer has to be one that was already
    // settled by the time refresh() returned.
    unsetenv("VANTREL_SYNTHETIC_CAMERA");
    EXPECT_EQ(permissions.camera(), Permissions::Microphone::allowed);
}
