#include "TakeRunSupport.h"
#include <TestTools.h>

#include <DesignKit/SegmentedPill.h>
#include <EditorFeature/UI/Looks/LookTileButton.h>
#include <EditorFeature/UI/Stage/StageView.h>
#include <EditorFeature/UI/TrackViews/TrackNameView.h>
#include <FoundationKit/Date.h>
#include <MediaKit/Frame.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/PreviewSurface.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/VideoReader.h>
#include <RodeDid/Angle.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>
#include <RecordingFeature/UI/Sources/KindTileView.h>

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <cmath>
#include <functional>

using namespace TakeRun;

namespace inspector_fit_run {

const std::string pictures = "inspector-fit-run";

void writeMovie(const fs::path& file, QColor colour, int seconds)
{
    const int width = 640, height = 360, fps = 30;
    MediaKit::MediaWriter::Settings settings;
    MediaKit::MediaWriter::Video video;
    video.width = width;
    video.height = height;
    video.bitRate = 1'000'000;
    video.expectedFrameRate = fps;
    settings.video = video;
    MediaKit::MediaWriter writer(file, settings);
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    const auto frame = MediaKit::Frame::fromImage(picture);
    writer.startSession(0.0);
    for (int n = 0; n < seconds * fps; ++n) EXPECT_TRUE(writer.appendVideo(frame, double(n) / fps));
    writer.endSession(double(seconds));
    writer.finish();
}

// A 3 s take with a pointer and one angle: a second video shown from 1 s to 2 s.
fs::path takeWithAnAngle(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const int seconds = 3;
    writeMovie(made.url / "screen.mov", QColor(240, 130, 20), seconds);
    for (int n = 0; n < 4; ++n) writeMovie(made.url / ("angle" + std::to_string(n) + ".mov"), QColor(20, 150, 170), seconds);

    RodeDid::CursorTrack track;
    for (int i = 0; i <= seconds * 30; ++i) {
        const double t = i / 30.0;
        track.t.push_back(t);
        track.x.push_back(0.3 + 0.1 * t);
        track.y.push_back(0.4 + 0.1 * std::sin(3 * t));
    }
    track.clicks.push_back({1.0, 1.1, 0, 0.5, 0.45});
    track.looks.push_back({0, RodeDid::CursorKind::arrow, std::nullopt});
    track.write(made.url / "cursor.json");

    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = seconds;
    take.fps = 30;
    take.source.width = 640;
    take.source.height = 360;
    take.source.pixelWidth = 640;
    take.source.pixelHeight = 360;
    std::vector<RodeDid::Angle> angles;
    for (int n = 0; n < 4; ++n) {
        RodeDid::Angle angle("angle" + std::to_string(n) + ".mov", "Camera " + std::to_string(n), seconds, 640, 360, 0,
                             false, false, std::nullopt);
        RodeDid::Angle::Piece piece;
        piece.start = 0.5 * n;
        piece.end = 0.5 * n + 0.4;
        angle.pieces.push_back(piece);
        angles.push_back(angle);
    }
    take.angles = angles;
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// Every label of the inspector's tiles and pills and of the track names that is not drawn whole, as
// "what: drawn text".
QStringList cutLabels(QWidget* window)
{
    QStringList cut;
    for (auto* tile : window->findChildren<EditorFeature::LookTileButton*>()) {
        if (!tile->isVisible()) continue;
        const QString drawn = tile->shownTitle().lines.join(' ');
        if (drawn != tile->text()) cut << "tile " + tile->text() + ": " + drawn;
    }
    for (auto* pill : window->findChildren<DesignKit::SegmentedPillBase*>()) {
        if (!pill->isVisible()) continue;
        for (int i = 0; i < pill->segmentCount(); ++i) {
            if (!pill->shownTitle(i).isWhole())
                cut << "segment " + pill->segment(i)->text() + ": " + pill->shownTitle(i).text;
        }
    }
    for (auto* name : window->findChildren<EditorFeature::TrackNameView*>()) {
        if (!name->isVisible()) continue;
        const auto fitted = EditorFeature::TrackNameView::fitted(name->title(), name->titleRect().width());
        if (fitted.text != name->title()) cut << "track name " + name->title() + ": " + fitted.text;
    }
    return cut;
}

// The stage's picture surface, once there is one.
MediaKit::PreviewSurface* stageSurface()
{
    auto* stage = qobject_cast<EditorFeature::StageView*>(shownNamed("stage"));
    return stage ? stage->surface() : nullptr;
}

// Waits until the stage's surface has drawn a picture of the take at a time `shown` accepts, has none under way,
// and still shows it a moment later (keys sent before are handled): what a person then sees stays. Answers
// whether it did; the picture is judged by the caller all the same.
bool stageDraws(const std::function<bool(double)>& shown)
{
    const auto drawn = [&] {
        auto* surface = stageSurface();
        return surface && !surface->drawing() && surface->drawn() && shown(surface->drawn()->time);
    };
    return TestSupport::waitUntil([&] {
        if (!drawn()) return false;
        pause(300);
        return drawn();
    }, 20000);
}

// The same at the take's time `end` (the last piece's end in the take's video), within a picture at `fps`.
bool stageDrawsTheEnd(double end, double fps)
{
    return stageDraws([&](double time) { return std::abs(time - end) <= 1.5 / fps; });
}

bool stageDrawsAnything()
{
    return stageDraws([](double) { return true; });
}

// At the window's first size, 1280 × 820, with four angles on the tracks: every tab of the inspector, and the
// angle rows' names, read whole; the sections scroll in the column's whole height.
TEST(X11_InspectorFitRun, AtTheWindowsOwnSizeEveryInspectorLabelAndAngleNameReadsWhole)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    const auto library = freshUser();
    takeWithAnAngle(library);
    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    runAlong("xdotool", {"windowsize", "--sync", QString::number(window->winId()), "1280", "820"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(1280, 820); }, 10000))
        << window->width() << "x" << window->height();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000)) << log();
    stageDrawsAnything();
    for (const char* tab : {"cursor", "zoom", "backdrop", "audio", "camera"}) {
        click(shownNamed(QString("railButton.") + tab));
        // The tab's section shown and laid out: its labels and the sections' height read the same a moment apart.
        const auto laidOut = [&] {
            QWidget* column = shownNamed("panelColumn");
            QWidget* sections = shownNamed("panelSections");
            if (!shownNamed(QString("section.") + tab) || !column || !sections) return QString();
            return cutLabels(window).join('\n') + QString(" %1 %2").arg(sections->mapTo(column, QPoint(0, sections->height())).y()).arg(column->height());
        };
        TestSupport::waitUntil([&] {
            const QString before = laidOut();
            if (before.isEmpty()) return false;
            pause(300);
            return laidOut() == before;
        }, 20000);
        grabScreen(pictures, tab);
        EXPECT_EQ(cutLabels(window).join('\n').toStdString(), "") << tab;
        // The sections scroll in all the height the column has below its header and preview.
        QWidget* column = shownNamed("panelColumn");
        QWidget* sections = shownNamed("panelSections");
        ASSERT_TRUE(column && sections);
        EXPECT_EQ(sections->mapTo(column, QPoint(0, sections->height())).y(), column->height()) << tab;
        movePointer(window->mapToGlobal(QPoint(window->width() - 100, 300)));
        runAlong("xdotool", {"click", "--repeat", "15", "--delay", "20", "5"});
        pause(300);
        grabScreen(pictures, std::string(tab) + "-end");
    }
    stopKeepingLog();
}

// At 1280 × 820 the presets popover and the record page read whole: every kind tile's title and detail at
// their width (each one's text width within its room), and the presets' descriptions on as many lines as they
// need; the pictures show the popover and the page with the camera's preview.
TEST(X11_InspectorFitRun, AtTheWindowsOwnSizeThePresetsAndTheRecordPageReadWhole)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");

    const auto library = freshUser();
    takeWithAnAngle(library);
    auto running = launchShown();
    QWidget* window = running->window;
    runAlong("xdotool", {"windowsize", "--sync", QString::number(window->winId()), "1280", "820"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(1280, 820); }, 10000));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000));
    pause(800);

    click(shownNamed("headerPresets"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("presetChoice") != nullptr; }, 10000));
    pause(400);
    grabScreen(pictures, "presets");
    for (auto* row : findShown<QWidget>([](QWidget* w) { return w->objectName() == "presetChoice"; })
                         ->parentWidget()
                         ->findChildren<QWidget*>("presetChoice"))
        EXPECT_EQ(row->property("shownDetail").toString(), row->accessibleDescription()) << "a preset's description";
    press("Escape");
    pause(300);

    click(shownNamed("recordButton"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return findShown<RecordingFeature::KindTileView>([](auto*) { return true; }) != nullptr; }, 20000));
    pause(1500);
    grabScreen(pictures, "record-page");
    QStringList cut;
    for (auto* tile : window->findChildren<RecordingFeature::KindTileView*>()) {
        if (!tile->isVisible()) continue;
        const QString title = QString::fromStdString(tile->tile().title).toUpper();
        const QString detail = QString::fromStdString(tile->tile().detail);
        if (tile->shownTitle() != title) cut << "title " + title + ": " + tile->shownTitle();
        if (tile->shownDetail() != detail) cut << "detail " + detail + ": " + tile->shownDetail();
    }
    EXPECT_EQ(cut.join('\n').toStdString(), "");
    // The camera tile chosen: the preview, filled and cropped to its frame, shows the drawn camera's top band
    // whole: the picture's first row inside the border is the band's dark ground (the time's digits and blocks
    // are not cut at the edge), the digits show below it, and nothing bright touches either side.
    for (auto* tile : window->findChildren<RecordingFeature::KindTileView*>())
        if (tile->isVisible() && tile->tile().title == "Camera") click(tile);
    QWidget* preview = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (preview = shownNamed("cameraPreview")) != nullptr; }, 10000));
    // The preview's band as the screen shows it: how many rows it takes, what is bright at its edges, and how
    // much of it is lit (the time's digits).
    struct Band {
        int rows = 0;
        QStringList cut;
        int lit = 0;
    };
    const int edge = 2;
    const auto seen = [&] {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect at(preview->mapToGlobal(QPoint(0, 0)), preview->size());
        const auto bright = [&](int x, int y) { return qGray(screen.pixel(at.left() + x, at.top() + y)) > 160; };
        const int w = at.width();
        Band band;
        // The band's rows: the white bar (at the right, mirrored) starts below them; its last few columns are
        // clear of the band's mirror mark.
        band.rows = edge;
        while (band.rows < at.height() && !bright(w - 4, band.rows)) ++band.rows;
        for (int x = 12; x < w - 12; ++x)
            if (bright(x, edge)) band.cut << QString("bright at the top edge, x %1").arg(x);
        for (int y = edge; y < band.rows; ++y) {
            for (int x : {edge, edge + 1, w - 1 - edge, w - 2 - edge})
                if (bright(x, y)) band.cut << QString("bright at a side, y %1").arg(y);
            for (int x = 12; x < w - 12; ++x) band.lit += bright(x, y) ? 1 : 0;
        }
        return band;
    };
    // The camera's first pictures take a moment to come: judged a moment after its white bar and its time show.
    TestSupport::waitUntil([&] {
        const Band band = seen();
        return band.rows < preview->height() && band.lit > 100;
    }, 20000);
    pause(300);
    grabScreen(pictures, "record-page-camera");
    const Band band = seen();
    ASSERT_GT(band.rows, edge + 4) << "no dark band at the preview's top";
    EXPECT_EQ(band.cut.mid(0, 5).join('\n').toStdString(), "") << band.cut.size() << " pixels";
    EXPECT_GT(band.lit, 100) << "the band shows no time";
}

// A recording of one piece with two added sounds brought in from melody.wav and melody.mp3: the lanes read
// apart by their endings, and Delete on the uncut recording says why its only piece stays.
TEST(X11_InspectorFitRun, TwoMelodiesReadApartAndTheOnlyPieceStaysSayingWhy)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg");

    const auto library = freshUser();
    const auto folder = takeWithAnAngle(library);
    auto take = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(take);
    take->angles.reset();
    fs::create_directories(take->soundsURL());
    RodeDid::Mix mix;
    for (const char* ending : {"wav", "mp3"}) {
        const std::string file = FoundationKit::Uuid::random().toString() + "." + ending;
        runToEnd("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                       QString::fromStdString((take->soundsURL() / file).string())});
        RodeDid::Mix::Clip clip;
        clip.file = file;
        clip.name = "melody";
        clip.duration = 2;
        mix.clips.push_back(clip);
    }
    take->mix = mix;
    RodeDid::TakeLibrary::save(*take);

    keepLog();
    auto running = launchShown();
    QWidget* window = running->window;
    runAlong("xdotool", {"windowsize", "--sync", QString::number(window->winId()), "1280", "820"});
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000)) << log();
    pause(1000);
    QStringList names;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        names.clear();
        for (auto* name : window->findChildren<EditorFeature::TrackNameView*>())
            if (name->isVisible()) names << name->title();
        return names.contains("melody.wav");
    }, 10000)) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("melody.mp3")) << names.join(", ").toStdString();
    grabScreen(pictures, "two-melodies");

    // The screen's piece pressed (an uncut recording's piece is not picked), then Delete.
    QWidget* pieces = shownNamed("piecesTrack");
    ASSERT_NE(pieces, nullptr);
    click(pieces);
    pause(300);
    press("Delete");
    QLabel* told = nullptr;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        told = findShown<QLabel>([](QLabel* label) { return label->objectName() == "problemText"; });
        return told != nullptr;
    }, 10000));
    if (told) EXPECT_TRUE(told->text().startsWith("The only piece was not left out")) << told->text().toStdString();
    grabScreen(pictures, "only-piece-stays");
    EXPECT_EQ(RodeDid::TakeLibrary::read(folder)->reel().pieces().size(), 1u);
    stopKeepingLog();
}

// A recording with a picture put into it: stepped on to the very end, and played on to it, the stage shows the
// last piece's last picture as the take's video holds it (the recording's orange), not the picture put in (grey).
TEST(X11_InspectorFitRun, AtTheVeryEndTheStageShowsTheLastPiecesLastPicture)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = freshUser();
    const auto folder = takeWithAnAngle(library);
    auto host = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(host);
    host->angles.reset();
    const fs::path png = TestSupport::makeTempFolder("picture") / "grey.png";
    QImage grey(320, 180, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(QString::fromStdString(png.string())));
    const auto elsewhere = TestSupport::makeTempFolder("brought");
    const RodeDid::Take picture = MediaKit::Importer::take(png, {}, {}, elsewhere, [](const RodeDid::Take&) {});
    RodeDid::Take joined = MediaKit::Splicer::splice(picture, *host, 1.5, {});
    RodeDid::TakeLibrary::save(joined);
    // The last piece's last picture, decoded from the take's own video.
    const double lastEnd = joined.reel().pieces().back().to;
    MediaKit::VideoReader reader(joined.videoURL());
    const auto last = reader.frame(lastEnd - 0.5 / joined.fps, 1.0, 0);
    ASSERT_TRUE(last);
    const QImage lastImage = last->frame.image();
    const QColor want = lastImage.pixelColor(lastImage.width() / 2, lastImage.height() / 2);
    const auto near = [&](const QColor& c) {
        return std::abs(c.red() - want.red()) <= 16 && std::abs(c.green() - want.green()) <= 16 &&
               std::abs(c.blue() - want.blue()) <= 16;
    };

    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000));
    stageDrawsAnything();
    click(shownNamed("piecesTrack"));
    for (int i = 0; i < 12; ++i) press("shift+Right");
    EXPECT_TRUE(stageDrawsTheEnd(lastEnd, joined.fps)) << "the stage never drew the end";
    grabScreen(pictures, "at-the-end");
    QWidget* stage = shownNamed("stage");
    const QImage shown = stage->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    std::printf("the stage's middle at the end: %d,%d,%d; the last picture's: %d,%d,%d\n", middle.red(),
                middle.green(), middle.blue(), want.red(), want.green(), want.blue());
    EXPECT_TRUE(near(middle)) << "not the last piece's last picture";

    // Played on to the end from a second before it: the same.
    press("shift+Left");
    stageDraws([&](double time) { return time < lastEnd - 0.5; });
    press("space");
    EXPECT_TRUE(stageDrawsTheEnd(lastEnd, joined.fps)) << "the stage never drew the end";
    grabScreen(pictures, "played-to-the-end");
    const QImage played = shownNamed("stage")->grab().toImage();
    const QColor end = played.pixelColor(played.width() / 2, played.height() / 2);
    std::printf("the stage's middle played to the end: %d,%d,%d\n", end.red(), end.green(), end.blue());
    EXPECT_TRUE(near(end)) << "not the last piece's last picture";
}

// Add, "Media", the file's path typed into the chooser: the file goes in at the playhead. Waits until the take
// has one piece more and the stage has had time to take the new video.
void putInFromAdd(const fs::path& folder, const fs::path& file, const std::string& picture)
{
    const std::size_t before = RodeDid::TakeLibrary::read(folder)->reel().pieces().size();
    const QPointer<MediaKit::PreviewSurface> surfaceBefore = stageSurface();
    QWidget* add = findShown<QWidget>([](QWidget* widget) {
        return widget->objectName() == "addButton" && widget->parentWidget() &&
               widget->parentWidget()->objectName() == "addMenu";
    });
    ASSERT_NE(add, nullptr);
    click(add);
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("addItem.media") != nullptr; }, 10000));
    click(shownNamed("addItem.media"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }, 20000));
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow());
    auto* nameLine = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(nameLine);
    click(nameLine);
    const QString typed = QString::fromStdString(file.string());
    runAlong("xdotool", {"type", "--delay", "20", typed});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return nameLine->text() == typed; }, 10000)) << nameLine->text().toStdString();
    press("Return");
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto now = RodeDid::TakeLibrary::read(folder);
        return now && now->reel().pieces().size() > before;
    }, 60000)) << log();
    // The stage takes the new video on a surface of its own.
    TestSupport::waitUntil([&] { return stageSurface() && stageSurface() != surfaceBefore.data(); }, 20000);
    stageDrawsAnything();
    grabScreen(pictures, picture);
}

// The stage's middle, shown at the very end after stepping there a second at a time, against the last piece's
// last picture decoded from the take's own video.
void expectTheLastPictureAtTheEnd(const fs::path& folder, const std::string& picture)
{
    const auto take = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(take);
    MediaKit::VideoReader reader(take->videoURL());
    const auto last = reader.frame(take->reel().pieces().back().to - 0.5 / take->fps, 1.0, 0);
    ASSERT_TRUE(last);
    const QImage lastImage = last->frame.image();
    const QColor want = lastImage.pixelColor(lastImage.width() / 2, lastImage.height() / 2);
    click(shownNamed("piecesTrack"));
    for (int i = 0; i < 20; ++i) press("shift+Right");
    EXPECT_TRUE(stageDrawsTheEnd(take->reel().pieces().back().to, take->fps)) << picture << ": the stage never drew the end";
    grabScreen(pictures, picture);
    const QImage shown = shownNamed("stage")->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    std::printf("%s: the stage's middle %d,%d,%d; the last picture's %d,%d,%d\n", picture.c_str(), middle.red(),
                middle.green(), middle.blue(), want.red(), want.green(), want.blue());
    EXPECT_TRUE(std::abs(middle.red() - want.red()) <= 16 && std::abs(middle.green() - want.green()) <= 16 &&
                std::abs(middle.blue() - want.blue()) <= 16)
        << picture << ": not the last piece's last picture";
}

// A grey picture put in from the Add menu at the recording's start, another at its end, then a blue video after
// that: each time, stepped on to the very end, the stage shows the last piece's last picture. A picture's piece is
// shorter than the stretch it brings into the file, so after the last two the file goes on past the last piece.
TEST(X11_InspectorFitRun, AfterAPicturePutInFromTheAddMenuTheEndShowsTheLastPiecesLastPicture)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto library = freshUser();
    const auto folder = takeWithAnAngle(library);
    auto host = RodeDid::TakeLibrary::read(folder);
    ASSERT_TRUE(host);
    host->angles.reset();
    RodeDid::TakeLibrary::save(*host);
    const auto sources = TestSupport::makeTempFolder("sources");
    QImage grey(320, 180, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(QString::fromStdString((sources / "grey.png").string())));
    writeMovie(sources / "blue.mov", QColor(30, 60, 220), 2);

    keepLog();
    auto running = launchShown();
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("stage") != nullptr; }, 30000));
    stageDrawsAnything();
    putInFromAdd(folder, sources / "grey.png", "grey-put-in");
    expectTheLastPictureAtTheEnd(folder, "grey-put-in-at-the-end");

    putInFromAdd(folder, sources / "grey.png", "grey-put-in-last");
    expectTheLastPictureAtTheEnd(folder, "grey-last-at-the-end");

    putInFromAdd(folder, sources / "blue.mov", "blue-after-grey");
    expectTheLastPictureAtTheEnd(folder, "blue-after-grey-at-the-end");
    stopKeepingLog();
}

} // namespace inspector_fit_run
