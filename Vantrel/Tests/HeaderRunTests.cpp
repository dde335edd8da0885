// The editor's header bar as a person uses it, in the program's own start-up: a whole look chosen, undone and
// redone, then exported through the sheet and the save dialog, and the written video read back with ffprobe.
#include "TakeRunSupport.h"
#include <TestTools.h>

#include <DesignKit/ChipRow.h>
#include <FoundationKit/Date.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace TakeRun;

namespace header_run_tests {

const std::string pictures = "header-run";
// The recording's one colour, which no ground of the backdrops has.
const QColor recordingColour(240, 130, 20);

// A 640 × 360, 4 s take at 60 fps of one colour, with the computer's sound and the microphone.
fs::path soundTake(const fs::path& library)
{
    const auto made = RodeDid::TakeLibrary::newFolder(FoundationKit::Date::now(), library);
    const QString movie = QString::fromStdString((made.url / "screen.mov").string());
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "color=c=0xF08214:size=640x360:rate=60:duration=4",
                   "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=4", "-f", "lavfi", "-i",
                   "sine=frequency=660:sample_rate=48000:duration=4", "-map", "0:v", "-map", "1:a", "-map", "2:a",
                   "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", movie});
    RodeDid::Take take;
    take.name = made.name;
    take.folder = made.url;
    take.duration = 4;
    take.fps = 60;
    take.source.width = take.source.pixelWidth = 640;
    take.source.height = take.source.pixelHeight = 360;
    take.sound = RodeDid::Sound{true, true};
    RodeDid::TakeLibrary::save(take);
    return made.url;
}

// The backdrop take.json holds now: on and tall, or not.
bool tallBackdropSaved(const fs::path& folder)
{
    const auto backdrop = readTake(folder)["backdrop"].toObject();
    return backdrop["isOn"].toBool() && backdrop["shape"].toString() == "tall";
}

bool savesTall(const fs::path& folder, bool tall)
{
    return TestSupport::waitUntil([&] { return tallBackdropSaved(folder) == tall; }, 10000);
}

// A chip of the backdrop's "Aspect Ratio" row (a chip row), not the frame preset of the same title below it.
QAbstractButton* aspectChip(const QString& title)
{
    return findShown<QAbstractButton>([&](QAbstractButton* chip) {
        QWidget* section = shownNamed("section.backdrop");
        return chip->text() == title && qobject_cast<DesignKit::ChipRowBase*>(chip->parentWidget()) && section &&
               section->isAncestorOf(chip);
    });
}

// The movie's sound mixed to mono at 48 kHz.
std::vector<double> decodedSound(const fs::path& movie)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", QString::fromStdString(movie.string()), "-vn", "-ac", "1",
                            "-ar", "48000", "-f", "s16le", "-"});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<double> samples(std::size_t(bytes.size()) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = std::uint8_t(bytes[int(2 * i)]), high = std::uint8_t(bytes[int(2 * i + 1)]);
        samples[i] = std::int16_t(std::uint16_t(low | (high << 8))) / 32768.0;
    }
    return samples;
}

// The strength of one frequency over a stretch of samples (Goertzel), as a mean power.
double toneStrength(const std::vector<double>& samples, std::size_t from, std::size_t count, double frequency)
{
    const double k = 2 * std::cos(2 * M_PI * frequency / 48000);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i) {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / double(count * count);
}

bool close(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) < 60;
}

// The middle value of each channel over a square of the picture: a dot of the ground counts for little.
QColor middleOf(const QImage& picture, QRect square)
{
    std::vector<int> channels[3];
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            channels[0].push_back(qRed(pixel));
            channels[1].push_back(qGreen(pixel));
            channels[2].push_back(qBlue(pixel));
        }
    int middle[3];
    for (int i = 0; i < 3; ++i) {
        std::nth_element(channels[i].begin(), channels[i].begin() + channels[i].size() / 2, channels[i].end());
        middle[i] = channels[i][channels[i].size() / 2];
    }
    return QColor(middle[0], middle[1], middle[2]);
}

} // namespace header_run_tests

using namespace header_run_tests;

TEST(Sound_HeaderRun, AnAspectChosenInThePanelIsUndoneRedoneAndExportedWithBothSounds)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool", "ffmpeg", "ffprobe");

    const auto library = freshUser();
    const auto folder = soundTake(library);
    ASSERT_TRUE(fs::exists(folder / "screen.mov"));
    const fs::path out = TestSupport::makeTempFolder("header-run-export") / "out.mp4";
    setenv("VANTREL_PANEL", "backdrop", 1);
    keepLog();
    auto running = launchShown();

    // 1. The take opens; "9:16" under "Aspect Ratio" writes the tall backdrop; undo and redo follow.
    ASSERT_TRUE(TestSupport::waitUntil([] { return aspectChip("9:16") && shownNamed("stage"); }, 30000)) << log();
    grabScreen(pictures, "1-opened");
    EXPECT_FALSE(tallBackdropSaved(folder));
    click(aspectChip("9:16"));
    EXPECT_TRUE(savesTall(folder, true)) << log();
    movePointer(running->window->mapToGlobal(QPoint(20, running->window->height() - 20)));
    pause(500);
    grabScreen(pictures, "3-tall");
    press("ctrl+z");
    EXPECT_TRUE(savesTall(folder, false)) << log();
    grabScreen(pictures, "4-undone");
    press("ctrl+shift+z");
    EXPECT_TRUE(savesTall(folder, true)) << log();
    grabScreen(pictures, "5-redone");

    // 2. Export opens the sheet; HEVC is chosen and the video saved through the save dialog under a typed
    // name. Export again closes the sheet, and once more opens it showing what was saved.
    click(shownNamed("headerExport"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSheet") != nullptr; }, 10000)) << log();
    choose("HEVC");
    choose("60 fps");
    grabScreen(pictures, "6-sheet");
    saveThroughDialog(pictures, "7", "exportSave", out);
    if (HasFatalFailure()) return;
    click(shownNamed("headerExport"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSheet") == nullptr; }, 10000));
    grabScreen(pictures, "8-closed");
    click(shownNamed("headerExport"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownNamed("exportSheet") != nullptr; }, 10000)) << log();
    EXPECT_TRUE(TestSupport::waitUntil([] { return exportSavedLine() == "Saved out.mp4"; }, 10000)) << log();
    grabScreen(pictures, "9-shown-again");
    stopKeepingLog();
    running.reset();
    unsetenv("VANTREL_PANEL");

    // 3. The video as another reader sees it: HEVC upright at an even size, 240 frames at 60 fps, its sound
    // AAC stereo at 48 kHz.
    const auto probed = probe(out, pictures, "out.json");
    const auto video = streamsOf(probed, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["codec_name"].toString(), "hevc");
    const QSize size = videoSize(probed);
    EXPECT_LT(size.width(), size.height());
    EXPECT_EQ(size.width() % 2, 0);
    EXPECT_EQ(size.height() % 2, 0);
    EXPECT_EQ(video[0]["r_frame_rate"].toString(), "60/1");
    EXPECT_EQ(video[0]["nb_frames"].toString(), "240");
    const auto audio = streamsOf(probed, "audio");
    ASSERT_FALSE(audio.empty());
    for (const auto& sound : audio) {
        EXPECT_EQ(sound["codec_name"].toString(), "aac");
        EXPECT_EQ(sound["sample_rate"].toString(), "48000");
        EXPECT_EQ(sound["channels"].toInt(), 2);
    }

    // Both recorded sounds are in it: their two tones, and little else.
    const auto sound = decodedSound(out);
    ASSERT_GE(sound.size(), std::size_t(3 * 48000));
    const double quiet = toneStrength(sound, 48000, 48000, 1000);
    EXPECT_GT(toneStrength(sound, 48000, 48000, 440), 100 * quiet);
    EXPECT_GT(toneStrength(sound, 48000, 48000, 660), 100 * quiet);

    // The first frame's corner is the backdrop's ground around the recording; its middle is the recording.
    const fs::path first = snapshots(pictures) / "first-frame.png";
    runToEnd("ffmpeg", {"-v", "error", "-y", "-nostdin", "-i", QString::fromStdString(out.string()), "-frames:v", "1",
                   QString::fromStdString(first.string())});
    const QImage frame(QString::fromStdString(first.string()));
    ASSERT_EQ(frame.size(), size);
    // The dot ground is grey 12 of 255 under faint white dots; the encoder moves a flat grey by a step or two.
    const QColor corner = middleOf(frame, QRect(2, 2, 12, 12));
    const int apart = std::max({std::abs(corner.red() - 12), std::abs(corner.green() - 12), std::abs(corner.blue() - 12)});
    EXPECT_LE(apart, 5) << "the corner shows " << corner.name().toStdString() << ", not the dot ground (#0c0c0c)";
    EXPECT_TRUE(close(frame.pixel(frame.width() / 2, frame.height() / 2), recordingColour));
}
