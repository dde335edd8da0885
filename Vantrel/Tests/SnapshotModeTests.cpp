// The snapshot mode: its readings of the variables as tables, and the real program picturing its window.
#include "TakeRunSupport.h"
#include <TestTools.h>

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Snapshot.h"

#include <QImage>
#include <QProcess>

#include <cmath>

namespace SelfTest = VantrelApp::SelfTest;
namespace fs = std::filesystem;

namespace snapshot_mode_tests {

// Each table pairs one text, as it would stand in the environment, with the reading expected of
// it. The functions are called directly, so no program or window is needed here.
TEST(SnapshotMode, SizesSheetPathsShowKindAndWaits)
{
    // Only a lower-case x separates the two numbers, so "1440X900" falls back to 1280 by 820. A
    // doubled separator counts as one, and a fraction is rounded: 1440.5 gives 1441. Zero,
    // negative, infinite and missing sides take the fallback as well.
    const std::vector<std::pair<std::optional<std::string>, QSize>> sizes{
        {"1440x900", {1440, 900}},  {"1440X900", {1280, 820}}, {"1440x", {1280, 820}},  {"x900", {1280, 820}},
        {"800x600x2", {1280, 820}}, {"big", {1280, 820}},       {"1440xx900", {1440, 900}}, {"1440.5x900", {1441, 900}},
        {"nanx900", {1280, 820}},   {"infx900", {1280, 820}},   {"-1440x900", {1280, 820}}, {"0x900", {1280, 820}},
        {std::nullopt, {1280, 820}}, {"", {1280, 820}},
    };
    for (const auto& [text, size] : sizes) EXPECT_EQ(SelfTest::snapshotSize(text), size) << text.value_or("(none)");

    // The sheet lands beside the picture, and its name comes out the same whether or not the
    // picture's name has an extension.
    for (const char* path : {"shot.png", "shot"}) EXPECT_EQ(SelfTest::sheetPath(path), fs::path("shot-sheet.png"));
    // The dot in the folder a.b must not be taken for the start of an extension; only the file
    // name changes.
    EXPECT_EQ(SelfTest::sheetPath("/pictures/a.b/shot.png"), fs::path("/pictures/a.b/shot-sheet.png"));

    // Names are matched with their case: "Export" is unknown and reads as empty, just like a
    // variable that is absent.
    EXPECT_EQ(SelfTest::shownContent({{"VANTREL_SHOW", "Export"}}), "");
    EXPECT_EQ(SelfTest::shownContent({{"VANTREL_SHOW", "export"}}), "export");
    EXPECT_EQ(SelfTest::shownContent({}), "");
    // An unknown kind such as "screen" and an absent one both give "display", so a wrong kind is
    // read quietly here, unlike a wrong size or content below.
    EXPECT_EQ(SelfTest::outlineKind({{"VANTREL_KIND", "screen"}}), "display");
    EXPECT_EQ(SelfTest::outlineKind({{"VANTREL_KIND", "camera"}}), "camera");
    EXPECT_EQ(SelfTest::outlineKind({}), "display");

    // What is refused says which variable and what it held; absent and empty take the defaults.
    const std::vector<std::pair<VantrelApp::ScriptedVariables::Variables, std::string>> refusals{
        {{}, ""},
        {{{"VANTREL_SIZE", ""}, {"VANTREL_SHOW", ""}}, ""},
        {{{"VANTREL_SIZE", "1440xx900"}, {"VANTREL_SHOW", "settings-permissions"}}, ""},
        {{{"VANTREL_SIZE", "1060x660"}}, ""},
        {{{"VANTREL_SIZE", "1440X900"}}, "VANTREL_SIZE is \"1440X900\": give the width and the height"},
        {{{"VANTREL_SIZE", "big"}}, "VANTREL_SIZE is \"big\": give"},
        {{{"VANTREL_SIZE", "0x900"}}, "VANTREL_SIZE is \"0x900\": give"},
        {{{"VANTREL_SIZE", "800x600"}}, "VANTREL_SIZE is \"800x600\": the window is at least 1060x660."},
        {{{"VANTREL_SHOW", "Export"}}, "VANTREL_SHOW is \"Export\", which shows nothing: give one of countdown, "},
        {{{"VANTREL_SHOW", "setings"}, {"VANTREL_SIZE", "1440x900"}}, "VANTREL_SHOW is \"setings\""},
    };
    // An empty expected text means that the run may go ahead. A misspelt content is still refused
    // when the size beside it is good, as the last row shows.
    for (const auto& [environment, refused] : refusals) {
        const auto said = SelfTest::snapshotRefusal(environment);
        if (refused.empty()) {
            EXPECT_EQ(said, std::nullopt) << said.value_or("");
        } else {
            // An assertion, because the next line reads through the optional.
            ASSERT_TRUE(said) << refused;
            // Searching backwards from position 0 can match only at the very start, so this checks
            // a prefix and leaves the rest of the message free to change.
            EXPECT_EQ(said->rfind(refused, 0), 0u) << *said;
        }
    }

    // Text that is no number gives nothing, and a leading space is enough for that. Negative,
    // infinite and not-a-number values are read but become 0, so a wait made from them cannot be
    // endless.
    const std::vector<std::pair<std::optional<std::string>, std::optional<double>>> waits{
        {"-3", 0}, {"abc", std::nullopt}, {"inf", 0}, {"nan", 0}, {"1.5", 1.5}, {" 1", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [text, seconds] : waits) EXPECT_EQ(SelfTest::secondsFrom(text), seconds) << text.value_or("(none)");
}

TEST(SnapshotMode, WarmthOfARow)
{
    // Builds a black image 10 wide and 3 high and colours only its middle row, five pixels left
    // and five right. A reading of the wrong row therefore gives 0 and fails.
    const auto row = [](QColor left, QColor right) {
        QImage image(10, 3, QImage::Format_ARGB32);
        image.fill(Qt::black);
        for (int x = 0; x < 10; ++x) image.setPixelColor(x, 1, x < 5 ? left : right);
        return image;
    };
    const QColor orange(255, 128, 0);
    // The rows sit on the edges of what counts as warm: red 171 counts and 170 does not, green 51
    // counts while 50 and 180 do not. The last row has 5 warm pixels of 10, hence 0.5.
    const std::vector<std::tuple<QColor, QColor, double>> rows{
        {orange, orange, 1},
        {QColor(171, 51, 100), QColor(171, 51, 100), 1},
        {QColor(170, 51, 0), QColor(170, 51, 0), 0},
        {QColor(255, 50, 0), QColor(255, 50, 0), 0},
        {QColor(255, 180, 0), QColor(255, 180, 0), 0},
        {orange, Qt::black, 0.5},
    };
    for (const auto& [left, right, share] : rows)
        EXPECT_DOUBLE_EQ(SelfTest::warmth(1, row(left, right)), share) << left.name().toStdString();
    // Rows -1 and 3 lie just outside an image of height 3 and must give 0 instead of being read.
    // Row 0 exists but is black, so it gives 0 too.
    const QImage image = row(orange, orange);
    EXPECT_EQ(SelfTest::warmth(-1, image), 0);
    EXPECT_EQ(SelfTest::warmth(3, image), 0);
    EXPECT_EQ(SelfTest::warmth(0, image), 0);
}

// What a finished program left behind. The status stays -1 unless the program ended normally, so a
// crash or a timeout can never pass for the 0, 1 or 2 that the tests expect.
struct Run {
    int status = -1;
    std::string out, err;
};

using Variables = std::vector<std::pair<QString, QString>>;

// The real program in snapshot mode over `library` (none: unset), with these variables more; started at once.
std::unique_ptr<QProcess> startSnapshot(const std::optional<fs::path>& library, const fs::path& picture,
                                        const Variables& more = {})
{
    // The child starts from this process's environment, because it still needs things such as the
    // display to connect to.
    auto environment = QProcessEnvironment::systemEnvironment();
    // Values left in the shell of whoever runs the tests would change the picture or the refusal,
    // so these are taken out before the test's own are set.
    for (const char* name : {"VANTREL_LIBRARY", "VANTREL_RECORD", "VANTREL_SELFTEST", "VANTREL_SHOW", "VANTREL_SIZE"})
        environment.remove(name);
    if (library) environment.insert("VANTREL_LIBRARY", QString::fromStdString(library->string()));
    environment.insert("VANTREL_SNAPSHOT", QString::fromStdString(picture.string()));
    // Inserted last, so a caller's value wins over an inherited one. The offscreen run relies on
    // this to replace QT_QPA_PLATFORM.
    for (const auto& [name, value] : more) environment.insert(name, value);
    auto vantrel = std::make_unique<QProcess>();
    vantrel->setProcessEnvironment(environment);
    // Returns without waiting for the end, which lets callers run several programs side by side.
    // The caller must keep the returned pointer until then, since destroying a QProcess kills its
    // program.
    vantrel->start(VANTREL_PROGRAM, {});
    return vantrel;
}

// Waits for one started program and collects its output. After a timeout both texts stay empty, so
// a failure message without any error text can mean that the program hung.
Run ended(QProcess& vantrel)
{
    Run run;
    if (!vantrel.waitForFinished(90000)) {
        vantrel.kill();
        // The second wait lets the killed process be collected before its QProcess is destroyed.
        vantrel.waitForFinished();
        return run;
    }
    // An exit code means nothing after a crash, so a crash is reported as -1.
    run.status = vantrel.exitStatus() == QProcess::NormalExit ? vantrel.exitCode() : -1;
    run.out = vantrel.readAllStandardOutput().toStdString();
    run.err = vantrel.readAllStandardError().toStdString();
    return run;
}

Run snapshotRun(const std::optional<fs::path>& library, const fs::path& picture, const Variables& more = {})
{
    // The temporary pointer lives until the whole expression is done, so the program is not killed
    // while it is being waited for.
    return ended(*startSnapshot(library, picture, more));
}

// Draws two takes that differ only in their names into a new user's library, so the window has
// something to list.
fs::path libraryOfTwo()
{
    const auto library = TakeRun::freshUser();
    for (const char* name : {"First drawn", "Second drawn"})
        SelfTest::drawnTake(library, name, QSize(320, 200), 1, {{0, 1}}, {}, MediaKit::MediaWriter::Codec::h264, 48000);
    return library;
}

// An image that is missing or cannot be read loads as null with size 0 by 0, so a size check also
// proves that the picture was written.
QSize sizeOf(const fs::path& picture)
{
    return QImage(QString::fromStdString(picture.string())).size();
}

TEST(X11_SnapshotMode, ThePictureOfTheWindowAtItsSizeAndTheRefusals)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = libraryOfTwo();
    const fs::path pictures = TakeRun::snapshots("snapshot-mode");

    // Each program runs on its own; they run side by side.
    const fs::path nowhere = pictures / "no-such-folder" / "shot.png";
    // The four programs share one library but each has its own picture path, so none overwrites
    // another's result.
    auto started = startSnapshot(library, pictures / "window.png", {{"VANTREL_FILM", "sidebar"}, {"VANTREL_MEASURE", "0.5"}});
    auto startedLarge = startSnapshot(library, pictures / "large.png", {{"VANTREL_SIZE", "1440x900"}});
    auto startedOffscreen = startSnapshot(library, pictures / "offscreen.png", {{"QT_QPA_PLATFORM", "offscreen"}});
    // Nothing creates the folder in this path, so the window can be drawn but the picture cannot
    // be saved.
    auto startedNowhere = startSnapshot(library, nowhere);
    // Waiting in turn costs little, as the other programs keep running meanwhile.
    const auto plain = ended(*started);
    EXPECT_EQ(plain.status, 0) << plain.err;
    // Filmed and measured before the picture, which shows the list panel gone.
    EXPECT_NE(plain.out.find("film sidebar hidden: moved in "), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("; the window visible\n"), std::string::npos) << plain.out;
    EXPECT_EQ(sizeOf(pictures / "window.png"), QSize(1280, 820));

    const auto large = ended(*startedLarge);
    EXPECT_EQ(large.status, 0) << large.err;
    EXPECT_EQ(sizeOf(pictures / "large.png"), QSize(1440, 900));

    const auto offscreen = ended(*startedOffscreen);
    EXPECT_EQ(offscreen.status, 0) << offscreen.err;
    EXPECT_EQ(sizeOf(pictures / "offscreen.png"), QSize(1280, 820));

    // Status 1 tells that the picture failed to be written; the refusals further down end with 2.
    const auto unwritable = ended(*startedNowhere);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("vantrel: no picture was written to " + nowhere.string()), std::string::npos)
        << unwritable.err;

    // With no library given the variable is removed, so this refusal is met even where the shell
    // has one set.
    const auto unlibraried = snapshotRun(std::nullopt, pictures / "never.png");
    EXPECT_EQ(unlibraried.status, 2);
    EXPECT_NE(unlibraried.err.find("vantrel: VANTREL_SNAPSHOT needs VANTREL_LIBRARY: a scripted run never writes into "
                                   "your library."),
              std::string::npos)
        << unlibraried.err;
    EXPECT_FALSE(fs::exists(pictures / "never.png"));

    // A size or a content that cannot be had is said and pictures nothing, where it was once changed silently.
    for (const auto& [name, text] : std::vector<std::pair<QString, QString>>{
             {"VANTREL_SHOW", "Settings"}, {"VANTREL_SIZE", "1440X900"}, {"VANTREL_SIZE", "800x600"}}) {
        // These run one after another because they share one picture path, which is checked after
        // each.
        const auto refused = snapshotRun(library, pictures / "refused.png", {{name, text}});
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_EQ(refused.err.rfind(("vantrel: " + name + " is \"" + text + "\"").toStdString(), 0), 0u) << refused.err;
        // Exactly one line break: the refusal is the whole of what is said, with nothing following
        // it.
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        EXPECT_FALSE(fs::exists(pictures / "refused.png")) << text.toStdString();
    }
}

TEST(X11_SnapshotMode, TheBarTheOutlineTheAreaAndTheSettingsArePictured)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = libraryOfTwo();
    const fs::path pictures = TakeRun::snapshots("snapshot-mode");
    // The first text names the picture file and the failure messages. "dots-on" is pictured with
    // the camera kind and with the default one.
    const std::vector<std::pair<std::string, Variables>> shows{
        {"bar", {{"VANTREL_SHOW", "bar"}}},
        {"dots-on-camera", {{"VANTREL_SHOW", "dots-on"}, {"VANTREL_KIND", "camera"}}},
        {"dots-on", {{"VANTREL_SHOW", "dots-on"}}},
        {"area", {{"VANTREL_SHOW", "area"}}},
        {"settings", {{"VANTREL_SHOW", "settings"}}},
        {"export", {{"VANTREL_SHOW", "export"}, {"VANTREL_OPEN", "first"}}},
    };
    // Holding the processes here keeps them alive, and their order matches the table, so index i
    // means the same run in both.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const auto& [name, more] : shows) runs.push_back(startSnapshot(library, pictures / (name + ".png"), more));
    for (std::size_t i = 0; i < shows.size(); ++i) {
        const auto run = ended(*runs[i]);
        EXPECT_EQ(run.status, 0) << shows[i].first << ": " << run.err;
        // Whatever is shown, large or small, the picture keeps the default window size.
        EXPECT_EQ(sizeOf(pictures / (shows[i].first + ".png")), QSize(1280, 820)) << shows[i].first;
    }

    // The settings keep their own size, in the middle of the canvas: never stretched to the window's edges.
    for (const char* name : {"settings", "settings-permissions"}) {
        const fs::path file = pictures / (std::string(name) + ".png");
        // "settings" is pictured a second time over the same file. That is possible only because
        // all the runs above have ended.
        const auto run = snapshotRun(library, file, {{"VANTREL_SHOW", name}});
        ASSERT_EQ(run.status, 0) << run.err;
        // One pixel format without transparency makes the colours below comparable. A null image
        // stays null through the conversion, so the check after it still works.
        const QImage picture = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << name;
        // The top left corner stands for the canvas, which holds as long as the content keeps
        // clear of that corner.
        const QRgb canvas = picture.pixel(0, 0);
        // Adds up the differences of the three channels. A pixel off by 8 in each makes 24 and
        // still counts as canvas; 9, 8 and 8 make 25 and count as content.
        const auto differs = [&](QRgb pixel) {
            return std::abs(qRed(pixel) - qRed(canvas)) + std::abs(qGreen(pixel) - qGreen(canvas)) +
                       std::abs(qBlue(pixel) - qBlue(canvas)) > 24;
        };
        // Starts null and grows by union with each differing pixel, ending as the smallest
        // rectangle around the content.
        QRect content;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (differs(picture.pixel(x, y))) content |= QRect(x, y, 1, 1);
        ASSERT_FALSE(content.isEmpty()) << name;
        // QRect's right and bottom are the last column and row inside it, hence the extra 1.
        // Content in columns 200 to 1079 of 1280 leaves 200 on the left and 1280 - 1 - 1079 = 200
        // on the right.
        const int left = content.left(), right = picture.width() - 1 - content.right();
        const int top = content.top(), bottom = picture.height() - 1 - content.bottom();
        EXPECT_GT(std::min(left, right), 100) << name << ": " << left << " and " << right << " to the sides";
        EXPECT_GT(std::min(top, bottom), 60) << name << ": " << top << " and " << bottom << " above and below";
        // Wide margins alone would allow content pushed to one side, so the opposite margins are
        // compared too, more loosely for the height than for the width.
        EXPECT_LE(std::abs(left - right), 24) << name << ": " << left << " and " << right;
        EXPECT_LE(std::abs(top - bottom), 60) << name << ": " << top << " and " << bottom;
    }
}

// A video of `seconds` whose sound is one seeded noise from `soundFrom` on.
bool makeVideo(const fs::path& file, double seconds, double soundFrom, const char* picture)
{
    QProcess ffmpeg;
    // The fixed seed gives the same noise every time. Trimming drops its first part, and resetting
    // the timestamps makes the remainder start at 0, as in a second camera switched on later.
    const QString noise = QString("anoisesrc=seed=7:sample_rate=48000:amplitude=0.6:color=pink,atrim=start=%1,"
                                  "asetpts=PTS-STARTPTS")
                              .arg(soundFrom);
    // The generated picture and sound have no end of their own, so -t sets the length of the file.
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", QString(picture) + "=size=320x240:rate=30",
                            "-f", "lavfi", "-i", noise, "-t", QString::number(seconds), "-c:v", "libx264", "-pix_fmt",
                            "yuv420p", "-c:a", "aac", "-ac", "1", QString::fromStdString(file.string())});
    // False when ffmpeg cannot be started, takes over two minutes or reports an error.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

TEST(X11_SnapshotMode, TwoVideosOfOneMomentBroughtInPictureTheQuestionSheet)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = TakeRun::freshUser();
    const auto sources = TestSupport::makeTempFolder("sources");
    // Talk holds the noise from 0 to 8 seconds and Camera from 1.5 to 7.5, so Camera's sound lies
    // wholly inside Talk's. The pictures differ, leaving the sound as what the two have in common.
    ASSERT_TRUE(makeVideo(sources / "Talk.mov", 8, 0, "testsrc"));
    ASSERT_TRUE(makeVideo(sources / "Camera.mov", 6, 1.5, "testsrc2"));
    const fs::path pictures = TakeRun::snapshots("snapshot-mode");
    // A sheet left by an earlier run would satisfy the last check even if this run pictured none.
    fs::remove(pictures / "import-sheet.png");
    // Both files go into one variable, separated by a comma.
    const auto run = snapshotRun(library, pictures / "import.png",
                                 {{"VANTREL_IMPORT", QString::fromStdString((sources / "Talk.mov").string() + "," +
                                                                            (sources / "Camera.mov").string())},
                                  {"VANTREL_WAIT", "5"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sizeOf(pictures / "import.png"), QSize(1280, 820));
    // The sheet's size is not fixed; it is enough that a readable picture exists under the name
    // derived from import.png.
    EXPECT_FALSE(sizeOf(pictures / "import-sheet.png").isEmpty());
}

} // namespace snapshot_mode_tests
