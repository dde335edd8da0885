#include "Probe.h"

#include <MediaKit/MediaWriter.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

using namespace MediaKit;
using namespace MediaKitTests;

namespace {

MediaWriter::Settings fragmented(double interval)
{
    MediaWriter::Settings settings;
    settings.container = MediaWriter::Container::mov;
    MediaWriter::Video video;
    video.width = 64;
    video.height = 48;
    video.bitRate = 500'000;
    video.expectedFrameRate = 10;
    video.allowFrameReordering = false;
    settings.video = video;
    settings.fragmentInterval = interval;
    return settings;
}

// Ten pictures a second for `seconds`; the writer waits for room, so every one is written.
void write(MediaWriter& writer, double seconds)
{
    writer.startSession(0.0);
    for (int i = 0; i * 0.1 < seconds; ++i) ASSERT_TRUE(writer.appendVideo(Frame(64, 48), i * 0.1));
}

} // namespace

TEST(MediaWriter, KeepingAsWrittenKeepsOnlyWholeFragments)
{
    struct Case {
        const char* name;
        double interval;  // 0: not in fragments
        double seconds;
        bool kept;
    };
    const Case cases[] = {
        {"fragments on disk", 0.5, 3, true},
        {"nothing written", 0.5, 0, false},
        {"not in fragments", 0, 3, false},
    };
    for (const auto& c : cases) {
        const auto file = TestSupport::makeTempFolder("keep") / "movie.mov";
        MediaWriter writer(file, fragmented(c.interval));
        write(writer, c.seconds);
        // Let the encoder catch up, as a failure usually comes while it writes.
        // Fragments are cut by the wall clock: wait for the first to reach the disk.
        if (c.interval > 0 && c.seconds > 0)
            EXPECT_TRUE(TestSupport::waitUntil([&] { return MediaWriter::holdsWholeFragment(file); }, 20000)) << c.name;
        EXPECT_EQ(writer.keepAsWritten(), c.kept) << c.name;
        EXPECT_EQ(std::filesystem::exists(file), c.kept) << c.name;
        if (c.kept) {
            const auto probed = probe(file);
            ASSERT_FALSE(probed.is_null()) << c.name;
            const auto* video = streamOf(probed, "video");
            ASSERT_TRUE(video) << c.name;
            EXPECT_GE(number((*video)["duration"]), 0.4) << c.name;
        }
        // A writer that kept its file leaves it when it goes, and cancelling afterwards takes nothing away.
        writer.cancel();
        EXPECT_EQ(std::filesystem::exists(file), c.kept) << c.name;
    }
}
