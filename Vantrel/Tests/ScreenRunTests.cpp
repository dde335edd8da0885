#include "TakeRunSupport.h"

#include <DesignKit/AppColor.h>
#include <FoundationKit/Date.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QToolTip>

#include <cmath>
#include <optional>

using namespace TakeRun;

namespace screen_run_tests {

const std::string screenRunPictures = "screen-run";
constexpr int seconds = 6;

// A take of one plain colour, so that nothing on the tracks but the playhead draws an upright light line.
fs::path plainTake(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    runToEnd("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                   QString("color=c=0x2a5d8f:size=640x360:rate=30:duration=%1").arg(seconds), "-c:v", "libx264",
                   "-pix_fmt", "yuv420p", "-f", "mov", QString::fromStdString((made.url / "screen.mov").string())});
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = seconds;
    take.fps = 30;
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

QImage picture(const std::string& name)
{
    return QImage(QString::fromStdString((snapshots(screenRunPictures) / (name + ".png")).string())).convertToFormat(QImage::Format_RGB32);
}

bool inkish(QRgb pixel)
{
    const QColor& ink = DesignKit::AppColor::ink();
    return std::abs(qRed(pixel) - ink.red()) + std::abs(qGreen(pixel) - ink.green()) + std::abs(qBlue(pixel) - ink.blue()) < 60;
}

// The x of an upright line of ink through nearly every pixel of `area` from top to bottom, in a picture of the
// screen; none when no column holds one.
std::optional<int> lineIn(const QImage& shown, const QRect& area)
{
    const QRect inside = area.intersected(shown.rect());
    std::optional<int> best;
    int most = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        int lit = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) lit += inkish(shown.pixel(x, y)) ? 1 : 0;
        if (lit > most) {
            most = lit;
            best = x;
        }
    }
    if (most < inside.height() * 9 / 10) return std::nullopt;
    return best;
}

// The rows of the tracks on the screen, below the ruler, as far as they show.
QRect rowsOnScreen()
{
    QWidget* content = shownNamed("trackContent");
    if (!content) return {};
    const QRect shown = content->visibleRegion().boundingRect().adjusted(0, 26, 0, -1);
    return {content->mapToGlobal(shown.topLeft()), shown.size()};
}

// Where `time` lies across the tracks on the screen: the whole take fits, 14 points in from each end.
int xOnScreen(double time)
{
    QWidget* content = shownNamed("trackContent");
    return content->mapToGlobal(QPoint(int(std::lround(14 + time * (content->width() - 28.0) / seconds)), 0)).x();
}

} // namespace screen_run_tests

// A new user's first minutes: the window opens inside the screen; the take plays with its playhead seen moving
// across the tracks, and a click on the ruler puts it there; after a click on the gear, Record still opens the
// new-recording screen. The program started on its own opens inside the screen too.
TEST(X11_ScreenRun, ANewUserSeesThePlayheadCrossTheTracksAndRecordStillOpensAfterTheGear)
{
    using namespace screen_run_tests;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = freshUser();
    plainTake(library);
    keepLog();

    // 1. Started: the window with its frame lies within the screen.
    auto running = std::make_unique<Launched>();
    running->running = VantrelApp::Launcher::launch();
    QWidget* window = running->window = running->running->window;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 20000));
    ASSERT_TRUE(backOnScreen(window));
    QRect frame;
    EXPECT_TRUE(lastSeenInside(QString::number(window->winId()), frame))
        << "the frame is " << rectText(frame) << ", the screen's free area "
        << rectText(QGuiApplication::primaryScreen()->availableGeometry());
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") && shownNamed("trackContent"); }, 30000)) << log();
    grabScreen(screenRunPictures, "1-opened");

    // 2. A click on the ruler at 2 s: the playhead stands there, across the rows.
    movePointer(QPoint(xOnScreen(2), shownNamed("trackContent")->mapToGlobal(QPoint(0, 6)).y()));
    runAlong("xdotool", {"click", "1"});
    std::optional<int> seen;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        grabScreen(screenRunPictures, "2-seeked");
        seen = lineIn(picture("2-seeked"), rowsOnScreen());
        return seen && std::abs(*seen - xOnScreen(2)) <= 2;
    }, 10000)) << "the playhead " << (seen ? std::to_string(*seen) : "is not seen") << ", 2 s at " << xOnScreen(2);

    // 3. Played: three pictures, each with the playhead further on.
    click(shownNamed("playButton"));
    std::optional<int> before = seen;
    for (const std::string name : {"3-playing", "4-playing", "5-playing"}) {
        std::optional<int> now;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            grabScreen(screenRunPictures, name);
            now = lineIn(picture(name), rowsOnScreen());
            return now && before && *now >= *before + 8;
        }, 5000)) << name << ": the playhead " << (now ? std::to_string(*now) : "is not seen") << ", before "
                  << (before ? std::to_string(*before) : "none");
        before = now;
    }

    // 4. The gear shows what settings are for now; Record, clicked once, opens the new-recording screen and
    // leaves no help text of the gear behind.
    click(shownNamed("settingsButton"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("settingsView") != nullptr; }, 5000));
    grabScreen(screenRunPictures, "6-settings");
    auto* recordButton = window->findChild<QAbstractButton*>("recordButton");
    click(recordButton);
    const auto card = [] { return findShown<RecordingFeature::SourceCardView>([](auto* each) { return each->isEnabled(); }); };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return card() != nullptr; }, 10000)) << log();
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == "Settings");
    grabScreen(screenRunPictures, "7-new-recording");
    stopKeepingLog();
    running.reset();

    // 5. The program itself: its window, framed, within the screen as well.
    QProcess vantrel;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    vantrel.setProcessEnvironment(environment);
    vantrel.start(VANTREL_PROGRAM, {});
    ASSERT_TRUE(vantrel.waitForStarted(20000));
    const QString pid = QString::number(vantrel.processId());
    QString shown;
    const bool appeared = TestSupport::waitUntil([&] {
        shown = run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
        return !shown.isEmpty();
    }, 60000);
    if (!appeared) vantrel.kill();
    ASSERT_TRUE(appeared) << vantrel.readAllStandardError().toStdString();
    EXPECT_TRUE(lastSeenInside(shown, frame)) << "the program's frame is " << rectText(frame);
    grabScreen(screenRunPictures, "8-program");
    run("xdotool", {"windowactivate", "--sync", shown});
    run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
    const bool ended = vantrel.waitForFinished(20000);
    if (!ended) vantrel.kill();
    EXPECT_TRUE(ended);
}
