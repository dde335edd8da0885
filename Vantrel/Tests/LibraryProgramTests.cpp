#include <TestSupport.h>

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Date.h>
#include <RodeDid/Take.h>
#include <RodeDid/TakeLibrary.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString runLibraryProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::string takeName(const fs::path& folder)
{
    try {
        const auto take = RodeDid::TakeLibrary::read(folder);
        return take ? take->name : std::string();
    } catch (...) {
        return {};
    }
}

// A one-second video made by the ffmpeg command, shared by hard links.
fs::path oneSecondVideo()
{
    static const fs::path made = [] {
        const fs::path video = TestSupport::makeTempFolder("video") / "screen.mov";
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=30", "-t", "1", "-c:v",
                                "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(video.string())});
        ffmpeg.waitForFinished(60000);
        return video;
    }();
    return made;
}

// Three takes made minutes apart, so the list shows them newest first: Evening, Noon, Morning.
void makeTakes(const fs::path& library)
{
    const auto now = FoundationKit::Date::now();
    const fs::path video = oneSecondVideo();
    int age = 1;
    for (const char* name : {"Evening", "Noon", "Morning"}) {
        RodeDid::Take take;
        take.name = name;
        take.created = FoundationKit::Date{now.secondsSince1970 - 60.0 * age++};
        take.duration = 5;
        take.folder = library / (std::string(name) + " take");
        fs::create_directories(take.folder);
        fs::create_hard_link(video, take.videoURL());
        RodeDid::TakeLibrary::save(take);
    }
}

// The program under test on the test's display, driven by xdotool alone; the screen is read to find rows.
class Program {
public:
    Program(const QProcessEnvironment& environment, const char* pictures) : pictures_(pictures)
    {
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        process_.setProcessEnvironment(environment);
        process_.start(VANTREL_PROGRAM, {});
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool hasXdotool() const { return !xdotool_.isEmpty(); }

    bool findWindow()
    {
        if (!process_.waitForStarted(20000)) return false;
        const QString pid = QString::number(process_.processId());
        if (!TestSupport::waitUntil([&] {
                window_ = runLibraryProgram(xdotool_, {"search", "--onlyvisible", "--pid", pid, "--name", "^Vantrel$"}).section('\n', 0, 0);
                return !window_.isEmpty();
            }, 60000))
            return false;
        activate();
        QMap<QString, int> geometry;
        for (const QString& line : runLibraryProgram(xdotool_, {"getwindowgeometry", "--shell", window_}).split('\n'))
            geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        inside_ = QRect(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]);
        return true;
    }

    QImage screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    void save(const QString& name) const
    {
        const QString folder = QString(VANTREL_SNAPSHOTS) + "/" + pictures_;
        QDir().mkpath(folder);
        screen().save(folder + "/" + name + ".png");
    }

    // Other tests share the display and may take the focus: every act activates the window first.
    void activate() { runLibraryProgram(xdotool_, {"windowactivate", "--sync", window_}); }
    void click(QPoint at, int repeat = 1, int button = 1)
    {
        activate();
        runLibraryProgram(xdotool_, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        runLibraryProgram(xdotool_, {"click", "--repeat", QString::number(repeat), "--delay", "80", QString::number(button)});
    }
    void key(const QString& keys) { runLibraryProgram(xdotool_, {"key", "--clearmodifiers", keys}); }
    void type(const QString& text) { runLibraryProgram(xdotool_, {"type", "--delay", "40", text}); }

    // The panel's left column, on the screen.
    int left() const { return inside_.x(); }
    const QRect& inside() const { return inside_; }

    // Runs down the middle of the picture column where it differs from the ground beside the list, as
    // (top, length).
    std::vector<std::pair<int, int>> runs() const
    {
        const QImage now = screen();
        std::vector<std::pair<int, int>> found;
        const int x = left() + 44;
        const int ground = left() + 4;
        int run = 0;
        for (int y = inside_.y(); y < inside_.bottom() - 10; ++y) {
            if (now.pixel(x, y) != now.pixel(ground, y)) {
                ++run;
            } else {
                if (run > 0) found.emplace_back(y - run, run);
                run = 0;
            }
        }
        return found;
    }
    // The tops of the rows' pictures (36 points, 46 with the highlight of the open row); the search field is 30.
    std::vector<int> rowTops() const
    {
        std::vector<int> tops;
        for (const auto& [top, length] : runs()) {
            if (length >= 34 && length <= 50) tops.push_back(top);
        }
        return tops;
    }
    bool waitForRows(std::size_t count, int timeoutMs = 15000) const
    {
        return TestSupport::waitUntil([&] { return rowTops().size() == count; }, timeoutMs);
    }
    // The middle of the trash notice's raised bar at the panel's foot (about 44 points of one colour that is
    // not the list's ground), or -1.
    int noticeMiddle() const
    {
        const QImage now = screen();
        const int x = left() + 4;
        const int top = pillTop();
        if (top < 0) return -1;
        const QRgb ground = now.pixel(x, top + 200);
        int run = 0;
        for (int y = inside_.bottom(); y > top + 200; --y) {
            const QRgb here = now.pixel(x, y);
            if (here != ground && here == now.pixel(x, y + 1)) {
                ++run;
            } else {
                if (run >= 30 && run <= 70) return y + 1 + run / 2;
                run = 0;
            }
        }
        return -1;
    }
    int waitForNotice() const
    {
        int middle = -1;
        TestSupport::waitUntil([&] { return (middle = noticeMiddle()) > 0; }, 10000);
        return middle;
    }
    // The top of the scope button (26 points), the first thing of the panel.
    int pillTop() const
    {
        for (const auto& [top, length] : runs()) {
            if (length >= 24 && length <= 28) return top;
        }
        return -1;
    }

    QProcess& process() { return process_; }

    bool quit()
    {
        bool ended = false;
        for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
            activate();
            key("ctrl+q");
            ended = process_.waitForFinished(3000);
        }
        return ended;
    }

private:
    const char* pictures_;
    QString xdotool_;
    QProcess process_;
    QString window_;
    QRect inside_;
};

QProcessEnvironment environmentWith(const std::map<QString, fs::path>& folders)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("VANTREL_LIBRARY");
    for (const auto& [name, folder] : folders) environment.insert(name, QString::fromStdString(folder.string()));
    return environment;
}

} // namespace

TEST(X11_LibraryProgram, SearchRenameTrashAndUndoWithTheKeyboardAndPointerAlone)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const auto library = TestSupport::makeTempFolder("library");
    const auto data = TestSupport::makeTempFolder("data");
    const auto config = TestSupport::makeTempFolder("config");
    makeTakes(library);
    Program vantrel(environmentWith({{"VANTREL_LIBRARY", library}, {"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}}),
                    "library-program");
    if (!vantrel.hasXdotool()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(vantrel.findWindow()) << vantrel.process().readAllStandardError().toStdString();
    const bool three = vantrel.waitForRows(3);
    vantrel.save("1-three-takes");
    ASSERT_TRUE(three) << vantrel.rowTops().size();
    const int left = vantrel.left();
    const int pill = vantrel.pillTop();
    ASSERT_GT(pill, 0);

    // The search button, then the field under the header: one row is left.
    vantrel.click({left + 203, pill + 13});
    vantrel.click({left + 120, pill + 46});
    vantrel.type("noo");
    EXPECT_TRUE(vantrel.waitForRows(1));
    vantrel.save("2-searched");
    vantrel.key("ctrl+a");
    vantrel.key("BackSpace");
    ASSERT_TRUE(vantrel.waitForRows(3));

    // A double click on Noon's name, a new name and Return: take.json changes, the folder keeps its name.
    const fs::path noon = library / "Noon take";
    auto tops = vantrel.rowTops();
    vantrel.click({left + 88, tops[1] + 10}, 2);
    vantrel.key("ctrl+a");
    vantrel.type("High noon");
    vantrel.save("3-renaming");
    vantrel.key("Return");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return takeName(noon) == "High noon"; }, 10000)) << takeName(noon);
    EXPECT_TRUE(fs::exists(noon / "screen.mov"));
    EXPECT_FALSE(fs::exists(library / "High noon"));

    // "Move to Trash", the menu's last item: the folder goes to the Trash with its note.
    const fs::path morning = library / "Morning take";
    const fs::path trashed = data / "Trash" / "files" / "Morning take";
    const fs::path note = data / "Trash" / "info" / "Morning take.trashinfo";
    tops = vantrel.rowTops();
    ASSERT_EQ(tops.size(), 3u);
    vantrel.click({left + 44, tops[2] + 18}, 1, 3);
    QTest::qWait(400);
    vantrel.save("4-menu");
    vantrel.key("Up");
    vantrel.key("Return");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return fs::exists(trashed) && fs::exists(note); }, 10000));
    EXPECT_FALSE(fs::exists(morning));
    // The notice's bar at the foot, then the list without the row.
    const int notice = vantrel.waitForNotice();
    ASSERT_GT(notice, 0);
    EXPECT_TRUE(vantrel.waitForRows(2));
    vantrel.save("5-trashed");

    // Undo on the notice brings it back and takes the note away.
    vantrel.click({left + 248 - 14 - 28, notice});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return fs::exists(morning) && !fs::exists(note); }, 10000));
    EXPECT_FALSE(fs::exists(trashed));
    EXPECT_TRUE(vantrel.waitForRows(3));
    vantrel.save("6-put-back");

    ASSERT_TRUE(vantrel.quit());
    EXPECT_EQ(vantrel.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vantrel.process().exitCode(), 0);
}

TEST(X11_LibraryProgram, AFolderRemovedFromOutsideLeavesTheListAndARenameJustBeforeMakesNoFolder)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // A home of its own: the library is the one in its Videos folder, which the program watches.
    const auto home = TestSupport::makeTempFolder("home");
    const fs::path library = home / "Videos" / "Vantrel";
    makeTakes(library);
    auto environment = environmentWith({{"HOME", home}});
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR"}) environment.remove(name);
    Program vantrel(environment, "library-program-watched");
    if (!vantrel.hasXdotool()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(vantrel.findWindow()) << vantrel.process().readAllStandardError().toStdString();
    ASSERT_TRUE(vantrel.waitForRows(3)) << vantrel.rowTops().size();
    const int left = vantrel.left();

    // Noon's name is being edited when its folder goes; the new name is sent right after, before the
    // program has looked at the folder again.
    const fs::path noon = library / "Noon take";
    const auto tops = vantrel.rowTops();
    vantrel.click({left + 88, tops[1] + 10}, 2);
    vantrel.key("ctrl+a");
    vantrel.type("Gone");
    fs::remove_all(noon);
    vantrel.key("Return");

    EXPECT_TRUE(vantrel.waitForRows(2));
    vantrel.save("1-removed");
    QTest::qWait(1500);
    EXPECT_FALSE(fs::exists(noon));
    EXPECT_TRUE(fs::exists(library / "Evening take" / "take.json"));
    EXPECT_EQ(takeName(library / "Evening take"), "Evening");

    ASSERT_TRUE(vantrel.quit());
    EXPECT_EQ(vantrel.process().exitCode(), 0);
    EXPECT_FALSE(fs::exists(noon));
}
