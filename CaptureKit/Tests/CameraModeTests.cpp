/*
 * Checks how a capture mode is chosen and how the V4L2 enumeration structs become the offers that
 * the choice works on. CameraMode::choose() gets lists of format, size and rate ranges with a
 * preset and an optional rate, and returns one mode or none. ratesOf() and sizesOf() are fed
 * hand-filled kernel structs, so no camera is opened.
 */
#include <CaptureKit/CameraSource.h>
#include <CaptureKit/V4L2Camera.h>

#include <gtest/gtest.h>

#include <linux/videodev2.h>

using namespace CaptureKit;

namespace {

constexpr auto yuyv = CameraPixelFormat::yuyv;
constexpr auto nv12 = CameraPixelFormat::nv12;
constexpr auto mjpeg = CameraPixelFormat::mjpeg;

CameraOffer offer(CameraPixelFormat format, int w, int h, std::vector<CameraRateRange> rates)
{
    return {format, w, h, std::move(rates)};
}

// A usual webcam: YUYV is slow at the large sizes, MJPEG keeps up.
const std::vector<CameraOffer> webcam = {
    offer(yuyv, 640, 480, {{30, 30}, {15, 15}}),  offer(yuyv, 1280, 720, {{10, 10}}),
    offer(yuyv, 1920, 1080, {{5, 5}}),            offer(mjpeg, 640, 480, {{30, 30}}),
    offer(mjpeg, 1280, 720, {{30, 30}}),          offer(mjpeg, 1920, 1080, {{30, 30}, {15, 15}}),
    offer(mjpeg, 3840, 2160, {{30, 30}}),
};

} // namespace

TEST(CameraModeChoice, PresetsPickSizeThenFormatThenRate)
{
    struct Case {
        const char* name;
        std::vector<CameraOffer> offers;
        CameraPreset preset;
        std::optional<double> rate;
        // Empty only when there is nothing to choose from; a poor offer still has to give a mode.
        std::optional<CameraMode> expected;
    };
    // The webcam list shows the order of the decisions. For high, 3840×2160 is too large, and at
    // 1920×1080 YUYV reaches only 5 fps, so MJPEG at 30 wins before a smaller YUYV size is
    // considered. For medium, both formats reach 30 at 640×480 and YUYV is preferred. Asked for
    // 24, the choice is between 30 and 15, and 30 is nearer (6 away against 9).
    const std::vector<Case> cases = {
        {"1080p YUYV at 5 fps but MJPEG at 30: high takes MJPEG 1080p", webcam, CameraPreset::high, std::nullopt,
         CameraMode{mjpeg, 1920, 1080, 30}},
        {"4K is above the high limit", webcam, CameraPreset::high, 15.0, CameraMode{mjpeg, 1920, 1080, 15}},
        {"medium takes 640×480, uncompressed when it keeps up", webcam, CameraPreset::medium, std::nullopt,
         CameraMode{yuyv, 640, 480, 30}},
        {"medium at a discrete rate the camera has", webcam, CameraPreset::medium, 15.0,
         CameraMode{yuyv, 640, 480, 15}},
        {"an unoffered rate becomes the nearest offered", webcam, CameraPreset::medium, 24.0,
         CameraMode{yuyv, 640, 480, 30}},
        {"only 640×360: high", {offer(yuyv, 640, 360, {{30, 30}})}, CameraPreset::high, std::nullopt,
         CameraMode{yuyv, 640, 360, 30}},
        {"only 640×360: medium", {offer(yuyv, 640, 360, {{30, 30}})}, CameraPreset::medium, std::nullopt,
         CameraMode{yuyv, 640, 360, 30}},
        {"a stepwise range holds the asked rate", {offer(nv12, 1280, 720, {{1, 60}})}, CameraPreset::high, 50.0,
         CameraMode{nv12, 1280, 720, 50}},
        {"nothing fast enough: the largest size that fits, at its best rate",
         {offer(yuyv, 1280, 720, {{10, 10}}), offer(yuyv, 640, 480, {{15, 15}})}, CameraPreset::high, std::nullopt,
         CameraMode{yuyv, 1280, 720, 10}},
        {"nothing fits under 1080p: the smallest", {offer(mjpeg, 3840, 2160, {{30, 30}}), offer(mjpeg, 2560, 1440, {{30, 30}})},
         CameraPreset::high, std::nullopt, CameraMode{mjpeg, 2560, 1440, 30}},
        {"medium: nearest to 640×480 is 800×600 over 1280×720",
         {offer(yuyv, 1280, 720, {{30, 30}}), offer(yuyv, 800, 600, {{30, 30}})}, CameraPreset::medium, std::nullopt,
         CameraMode{yuyv, 800, 600, 30}},
        {"sizes without rates are not offered", {offer(yuyv, 1920, 1080, {}), offer(yuyv, 320, 240, {{30, 30}})},
         CameraPreset::high, std::nullopt, CameraMode{yuyv, 320, 240, 30}},
        {"no offers", {}, CameraPreset::high, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CameraMode::choose(c.offers, c.preset, c.rate), c.expected) << c.name;
}

TEST(CameraModeChoice, FrameIntervalsBecomeRateRanges)
{
    v4l2_frmivalenum discrete{};
    discrete.type = V4L2_FRMIVAL_TYPE_DISCRETE;
    // V4L2 gives the time per frame as a fraction of a second, so the rate is the fraction turned
    // over: 1/30 s is 30 fps. A discrete interval has one rate, hence equal ends of the range.
    discrete.discrete = {1, 30};
    EXPECT_EQ(V4L2Camera::ratesOf(discrete), (CameraRateRange{30, 30}));

    discrete.discrete = {1001, 30000};
    auto ntsc = V4L2Camera::ratesOf(discrete);
    ASSERT_TRUE(ntsc);
    // 30000 / 1001 is about 29.97003, which is not exact in binary, hence the tolerance.
    EXPECT_NEAR(ntsc->minimum, 29.97, 0.001);

    // Turning this fraction over would divide by zero, so the result must be empty.
    discrete.discrete = {0, 30};
    EXPECT_FALSE(V4L2Camera::ratesOf(discrete)) << "a zero interval says nothing";

    // Stepwise and continuous intervals: the shortest interval is the fastest rate.
    for (uint32_t type : {uint32_t(V4L2_FRMIVAL_TYPE_STEPWISE), uint32_t(V4L2_FRMIVAL_TYPE_CONTINUOUS)}) {
        v4l2_frmivalenum stepwise{};
        stepwise.type = type;
        // Turning intervals into rates swaps the ends: the minimum of 1/60 s becomes the maximum
        // of 60 fps, and the maximum of 1 s becomes the minimum of 1 fps.
        stepwise.stepwise.min = {1, 60};
        stepwise.stepwise.max = {1, 1};
        stepwise.stepwise.step = {1, 60};
        EXPECT_EQ(V4L2Camera::ratesOf(stepwise), (CameraRateRange{1, 60}));
    }
}

TEST(CameraModeChoice, StepwiseSizesOfferTheUsualSizesTheyHoldAndTheirLargest)
{
    v4l2_frmsizeenum discrete{};
    discrete.type = V4L2_FRMSIZE_TYPE_DISCRETE;
    discrete.discrete = {1280, 720};
    EXPECT_EQ(V4L2Camera::sizesOf(discrete), (std::vector<std::pair<int, int>>{{1280, 720}}));

    v4l2_frmsizeenum stepwise{};
    stepwise.type = V4L2_FRMSIZE_TYPE_STEPWISE;
    // The fields are minimum, maximum and step, first for the width and then for the height. So
    // 640×360 is held, as 640 = 16 + 39 × 16 and 360 = 16 + 43 × 8, while 1920 is wider than 1600.
    stepwise.stepwise = {16, 1600, 16, 16, 1200, 8};
    EXPECT_EQ(V4L2Camera::sizesOf(stepwise),
              (std::vector<std::pair<int, int>>{{320, 240}, {640, 360}, {640, 480}, {1280, 720}, {1600, 1200}}))
        << "1920×1080 is outside; the largest is offered";

    // Widths and heights here are multiples of 100. A size such as 640×480 lies inside the limits
    // but off the steps, which leaves only the maximum.
    stepwise.stepwise = {100, 2000, 100, 100, 2000, 100};
    EXPECT_EQ(V4L2Camera::sizesOf(stepwise), (std::vector<std::pair<int, int>>{{2000, 2000}}))
        << "only sizes on the steps";
}
