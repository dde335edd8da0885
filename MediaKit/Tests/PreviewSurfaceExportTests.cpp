/*
 * Exports a short take to a movie, shows the same take on a stage widget of the movie's size, and
 * compares the two pictures at three moments. The take has a backdrop, a moving pointer, a click
 * that zooms and a cut with a dissolve. A test clock drives the player, so time stands still while
 * a picture is awaited. Both pictures of each moment are saved next to the test program for
 * inspection.
 */
#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <AsyncKit/TestClock.h>
#include <RodeDid/CursorTrack.h>

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace MediaKit;

namespace {

// The mean difference of two pictures of one size, per colour channel, 0 ... 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // One format for both, without alpha, so that just the colours are compared. The loops run
    // over the first picture's size, so the caller must make sure that the sizes agree.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Three channels a pixel: pictures that differ by 12 in red alone, everywhere, give a mean of
    // 4.
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

// The stage and the export draw the same take alike: backdrop, rounding and shadow, zoom and pointer, a dissolve.
TEST(X11_PreviewSurface, StagePicturesMatchTheExportsFrames)
{
    const auto folder = TestSupport::makeTempFolder("stage");
    // Encoded without loss and with a key frame at least every 15 frames, so the source adds no
    // noise of its own and seeks have short runs to decode.
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=3", "-c:v",
                                       "libx264", "-preset", "ultrafast", "-qp", "0", "-g", "15", "-pix_fmt",
                                       "yuv420p", QString::fromStdString((folder / "screen.mov").string())}));
    RodeDid::CursorTrack track;
    // 61 samples 0.05 s apart cover the 3 s, while x moves from 0.3 to 0.6.
    for (int i = 0; i <= 60; ++i) {
        track.t.push_back(i * 0.05);
        track.x.push_back(0.3 + 0.005 * i);
        track.y.push_back(0.4);
    }
    track.clicks.push_back({0.9, 1.0, 0, 0.5, 0.4});
    // Goes into the take's folder before the exporter and the player are started on that folder.
    track.write(folder / "cursor.json");

    RodeDid::Take take;
    take.folder = folder;
    take.duration = 3;
    take.fps = 30;
    // As many pixels as points, so the source brings in no scale of its own.
    take.source.width = 640;
    take.source.height = 360;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 360;
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.shape = RodeDid::Backdrop::Shape::wide;
    take.backdrop = backdrop;
    RodeDid::Cut cut;
    // The dissolve runs for 0.4 s from the cut's end, 2.2 to 2.6 s, which puts its middle at 2.4
    // s.
    cut.start = 2.0;
    cut.end = 2.2;
    RodeDid::Transition dissolve;
    dissolve.duration = 0.4;
    dissolve.curve = RodeDid::Transition::Curve::linear;
    cut.transition = dissolve;
    take.cuts = std::vector<RodeDid::Cut>{cut};
    take.zoom = RodeDid::ZoomStyle{};

    Exporter::Settings settings;
    settings.fps = 30;
    settings.sound = false;
    const auto exported = folder / "out.mp4";
    Exporter().exportTake(take, take.style, settings, exported, {});

    AsyncKit::TestClock clock;
    auto player = TakePlayer::make(
        take, std::nullopt,
        {&clock, [&clock] { return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>()); }});
    // Until the picture before the cut is held, a crossing is shown as a plain cut, and the
    // mid-dissolve moment would not match the export.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !player->holds().empty(); }, 20000));
    VideoReader out(exported);
    const int width = int(out.track().naturalSize.width), height = int(out.track().naturalSize.height);
    PreviewSurface surface(player, take, {}, {}, {}, false, {}, {});
    // The widget takes the movie's size, so pixels can be compared one to one without scaling.
    surface.resize(width, height);
    surface.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return surface.finished() > 0; }, 20000));
    // At another ratio the grabbed picture would have more pixels than the movie's frame.
    ASSERT_EQ(surface.devicePixelRatioF(), 1);

    // Mid-zoom: the time on the frame grid whose zoom lies nearest halfway to the largest.
    double largest = 1;
    // 60 frames reach 1.97 s, just short of the cut, so neither the cut nor the dissolve touches
    // the moment chosen.
    for (int i = 0; i < 60; ++i) largest = std::max(largest, player->camera().view(i / 30.0).scale);
    ASSERT_GT(largest, 1.2) << "the click zooms";
    double zoomAt = 0, nearest = 1e9;
    // With a largest zoom of 2 this looks for 1.5. Keeping to the frame grid gives the export a
    // frame at that very time.
    for (int i = 0; i < 60; ++i)
        if (const double d = std::abs(player->camera().view(i / 30.0).scale - (1 + largest) / 2); d < nearest) {
            nearest = d;
            zoomAt = i / 30.0;
        }

    const QString written = QDir(QCoreApplication::applicationDirPath()).filePath("stage-and-export");
    QDir().mkpath(written);
    std::cout << "Stage and export pictures: " << written.toStdString() << std::endl;
    struct Moment {
        const char* name;
        double source;
    };
    for (const Moment& m : {Moment{"half-second", 0.5}, Moment{"mid-dissolve", 2.4}, Moment{"mid-zoom", zoomAt}}) {
        SCOPED_TRACE(m.name);
        player->scrub(m.source);
        clock.advance(0.1);  // the exact seek after scrubbing
        const auto main = player->player();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                // Waits for three things: the player shows a frame within half a frame (about
                // 0.017 s) of the moment, the stage has no drawing under way, and its last drawing
                // was made for this time. Comparing the data pointers proves that the drawing used
                // this very frame and not the one before the seek.
                const auto shown = main->frameAt(clock.now());
                if (!shown || std::abs(shown->time - m.source) > 0.5 / 30) return false;
                const auto& drawn = surface.drawn();
                return !surface.drawing() && drawn && drawn->time == m.source && drawn->live &&
                       drawn->live->data() == shown->frame.data();
            },
            20000));
        // The condition never holds, so this just lets events run for 50 ms before the widget is
        // grabbed.
        TestSupport::waitUntil([] { return false; }, 50);
        const QImage stage = surface.grab().toImage();
        // The movie lacks the cut, so the time is converted first: 2.4 s in the take is 2.2 s in
        // the movie. The copy owns its pixels and outlives the decoded frame, which is gone after
        // this statement.
        const QImage frame = out.frame(take.reel().output(m.source))->frame.image().copy();
        ASSERT_EQ(stage.size(), frame.size());
        stage.save(QDir(written).filePath(QString("stage-%1.png").arg(m.name)));
        frame.save(QDir(written).filePath(QString("export-%1.png").arg(m.name)));
        const double difference = meanDifference(stage, frame);
        std::cout << m.name << " at " << m.source << " s: mean difference " << difference << " of 255" << std::endl;
        // Leaves room for what encoding changes in the exported movie.
        EXPECT_LT(difference, 4.0);
    }
    player->close();
}
