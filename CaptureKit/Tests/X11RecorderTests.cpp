/*
 * Records the first listed display for three seconds at 30 frames a second, then reads the movie
 * back and checks its size, colour tags and length against fixed values and the recorder's own
 * summary.
 */
#include "MovieProbe.h"

#include <CaptureKit/Recorder.h>
#include <CaptureKit/SourceCatalog.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <thread>

using namespace CaptureKit;

namespace {

SourceCatalog& listedCatalog()
{
    // Listed once, on the first call, waiting until refresh reports back or 20 seconds pass; later
    // calls get the same catalog, which is never deleted.
    static SourceCatalog* catalog = [] {
        auto* made = new SourceCatalog(nullptr, {false, std::nullopt});
        bool done = false;
        made->refresh([&] { done = true; });
        TestSupport::waitUntil([&] { return done; }, 20000);
        return made;
    }();
    return *catalog;
}

// Records for the given time while the event loop runs, and returns the summary.
Recorder::Summary recordFor(Recorder& recorder, double seconds)
{
    // The wait is allowed a second more than the deadline, so that normally the deadline ends it
    // and not the wait's own time limit.
    QDeadlineTimer deadline(int(seconds * 1000));
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, int(seconds * 1000) + 1000);
    return recorder.stop();
}

} // namespace

TEST(X11_Recorder, DisplayMovieHasTheDisplaysSizeAndBt709Tags)
{
    auto& catalog = listedCatalog();
    ASSERT_FALSE(catalog.displays().empty()) << catalog.error().value_or("");
    auto capture = catalog.capture(CaptureSource::display(catalog.displays().front()));
    auto file = TestSupport::makeTempFolder("display") / "screen.mov";
    Recorder recorder;
    auto shape = recorder.start(capture.filter, capture.crop, 30, {}, file);
    EXPECT_EQ(shape.pixelWidth, 1920);
    EXPECT_EQ(shape.pixelHeight, 1080);
    auto summary = recordFor(recorder, 3);
    EXPECT_GT(summary.frames, 0);
    EXPECT_NEAR(summary.duration, 3, 0.3);
    auto probe = MovieProbe::read(file);
    ASSERT_TRUE(probe.ok);
    ASSERT_EQ(probe.streams.size(), 1u);
    EXPECT_EQ(probe.streams[0].width, 1920);
    EXPECT_EQ(probe.streams[0].height, 1080);
    EXPECT_EQ(probe.streams[0].primaries, "bt709");
    EXPECT_EQ(probe.streams[0].transfer, "bt709");
    EXPECT_EQ(probe.streams[0].matrix, "bt709");
    EXPECT_NEAR(probe.duration, summary.duration, 1.0 / 30);
}
