#pragma once

// What the end-to-end recording runs share: a new user's folders, acting through xdotool as a person does,
// pictures of the whole screen, the takes left in the library and what ffprobe reads of them.

#include "VantrelApp/Launcher.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <DesignKit/Chip.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace TakeRun {

namespace fs = std::filesystem;
using RecordingFeatureInterface::RecordingStanding;

// Every line the program logs in this process, for the test to read.
inline QStringList& logged()
{
    static QStringList lines;
    return lines;
}

inline QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The program's threads log too: lines are kept and read under this lock.
inline std::mutex& logLock()
{
    static std::mutex lock;
    return lock;
}

inline void keepLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        const std::lock_guard<std::mutex> held(logLock());
        logged().push_back(text);
    }
    if (previousHandler()) previousHandler()(type, context, text);
}

// The lines kept from line `from` on.
inline QStringList loggedFrom(qsizetype from)
{
    const std::lock_guard<std::mutex> held(logLock());
    return logged().mid(from);
}

inline std::string log() { return loggedFrom(0).join('\n').toStdString(); }

// Keeps the program's log lines from here on.
inline void keepLog()
{
    QLoggingCategory::setFilterRules("app.vantrel.Vantrel.*=true");
    previousHandler() = qInstallMessageHandler(keepLine);
}

inline void stopKeepingLog() { qInstallMessageHandler(previousHandler()); }

// A new user: fresh home and XDG folders, an empty library, the drawn camera. Answers the library.
inline fs::path freshUser()
{
    const auto home = TestSupport::makeTempFolder("home");
    const auto library = TestSupport::makeTempFolder("library");
    for (const auto& [name, folder] : std::vector<std::pair<const char*, fs::path>>{
             {"HOME", home}, {"XDG_CONFIG_HOME", home / ".config"}, {"XDG_DATA_HOME", home / ".local/share"},
             {"XDG_CACHE_HOME", home / ".cache"}, {"XDG_STATE_HOME", home / ".local/state"}, {"VANTREL_LIBRARY", library}}) {
        fs::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("VANTREL_SYNTHETIC_CAMERA", "1", 1);
    return library;
}

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A tool making a file the test then uses (ffmpeg, ffprobe): waited for to its end however busy the machine, and
// a failure or a tool that never ends said, never a half-made file used without a word.
inline QString runToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(-1);
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << (ended ? process.readAllStandardError().toStdString() : "did not end");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs a program while our event loop keeps turning, so our windows see what it does.
inline void runAlong(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
}

inline void pause(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

inline fs::path snapshots(const std::string& run)
{
    const fs::path folder = fs::path(VANTREL_SNAPSHOTS) / run;
    fs::create_directories(folder);
    return folder;
}

// The whole screen as a person sees it, kept as `run`/`name`.png.
inline void grabScreen(const std::string& run, const std::string& name)
{
    QApplication::processEvents();
    const auto picture = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(picture.save(QString::fromStdString((snapshots(run) / (name + ".png")).string()))) << name;
}

// `--sync` waits for the pointer to leave where it is: sent to where it already is (a second click on the
// same button), it waits some 15 s before giving up, and the click lands that late.
inline void movePointer(QPoint to)
{
    if (QCursor::pos() == to) return;
    runAlong("xdotool", {"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
}

// Clicks the middle of the control with the pointer, as a person does.
inline void click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    movePointer(control->mapToGlobal(control->rect().center()));
    runAlong("xdotool", {"click", "1"});
}

inline void press(const QString& keys) { runAlong("xdotool", {"key", "--clearmodifiers", keys}); }

// The first shown control of type T that `accept` takes, in any of our shown windows.
template <class T, class Accept>
T* findShown(Accept accept)
{
    for (auto* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* itself = qobject_cast<T*>(top); itself && accept(itself)) return itself;
        for (auto* found : top->findChildren<T*>()) {
            if (found->isVisible() && !found->visibleRegion().isEmpty() && accept(found)) return found;
        }
    }
    return nullptr;
}

inline QWidget* shownNamed(const QString& name)
{
    return findShown<QWidget>([&](QWidget* widget) { return widget->objectName() == name; });
}

inline QAbstractButton* buttonTitled(const QString& title)
{
    return findShown<QAbstractButton>([&](QAbstractButton* button) { return button->text() == title; });
}

inline DesignKit::Chip* chip(const QString& title)
{
    return findShown<DesignKit::Chip>([&](DesignKit::Chip* chip) { return chip->text() == title; });
}

// Clicks a chip and waits until it reads as chosen.
inline void choose(const QString& title)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip(title) != nullptr; }, 20000)) << title.toStdString();
    click(chip(title));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip(title) && chip(title)->isChosen(); }, 10000)) << title.toStdString();
}

// The save dialog shown now, if any.
inline QFileDialog* saveDialog()
{
    return findShown<QFileDialog>([](QFileDialog* dialog) { return dialog->acceptMode() == QFileDialog::AcceptSave; });
}

// What the save dialog's name line reads now.
inline QString typedName()
{
    QFileDialog* dialog = saveDialog();
    auto* line = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    return line ? line->text() : QString();
}

// Types `path` over the name the save dialog suggests, as a person does: the name line's text chosen whole
// first. Waits until the line reads it.
inline bool typeInSaveDialog(const QString& path)
{
    QFileDialog* dialog = saveDialog();
    auto* line = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!line) return false;
    click(line);
    // Keys that reach the dialog before the program takes it for the active window still land in the line,
    // but the dialog then reads the typed path of an existing file as a pick from its list and leaves only the
    // file's name: a person types once the line shows it has the keyboard.
    if (!TestSupport::waitUntil([&] { return line->hasFocus(); }, 10000)) return false;
    press("ctrl+a");
    runAlong("xdotool", {"type", "--delay", "20", path});
    return TestSupport::waitUntil([&] { return typedName() == path; }, 10000);
}

// The sheet's "Saved …" line, or nothing while it shows none.
inline QString exportSavedLine()
{
    QWidget* saved = shownNamed("exportSaved");
    return saved ? saved->accessibleName() : QString();
}

// The export sheet saved through the program's own save dialog, as a person does it: `saveButton` clicked, the
// dialog's name line overtyped with `path`, Return, then the sheet's progress and its "Saved" line, each kept
// as a picture of the run (`step`-named, -progress, -saved).
inline void saveThroughDialog(const std::string& run, const std::string& step, const QString& saveButton,
                              const fs::path& path)
{
    ASSERT_NE(shownNamed(saveButton), nullptr) << saveButton.toStdString();
    click(shownNamed(saveButton));
    ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() != nullptr; }, 10000)) << "no save dialog opened";
    const QString typed = QString::fromStdString(path.string());
    ASSERT_TRUE(typeInSaveDialog(typed)) << typedName().toStdString();
    grabScreen(run, step + "-named");
    press("Return");
    ASSERT_TRUE(TestSupport::waitUntil([] { return saveDialog() == nullptr; }, 10000)) << "the save dialog stayed";
    bool progressed = false;
    const bool saved = TestSupport::waitUntil([&] {
        if (!progressed && shownNamed("exportProgress")) {
            progressed = true;
            grabScreen(run, step + "-progress");
        }
        return exportSavedLine() == "Saved " + QString::fromStdString(path.filename().string());
    }, 180000);
    EXPECT_TRUE(progressed) << "the sheet never showed the export's progress";
    ASSERT_TRUE(saved) << "the sheet never said the video was saved: " << exportSavedLine().toStdString();
    EXPECT_TRUE(fs::exists(path)) << path;
    grabScreen(run, step + "-saved");
}

// The program started in this process as it starts itself. It ends as the program does: the features' modules
// go first, while the application and its threads still exist, never among the static objects after it.
struct Launched {
    std::unique_ptr<VantrelApp::Launcher::Running> running;
    QWidget* window = nullptr;

    ~Launched() { IntegrationKit::ModuleRegistry::reset(); }
};

// Launched, its window sized and in front.
inline std::unique_ptr<Launched> launchShown()
{
    auto launched = std::make_unique<Launched>();
    launched->running = VantrelApp::Launcher::launch();
    QWidget* window = launched->window = launched->running->window;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 20000));
    const QString windowId = QString::number(window->winId());
    runAlong("xdotool", {"windowsize", "--sync", windowId, "1500", "1000"});
    runAlong("xdotool", {"windowactivate", "--sync", windowId});
    pause(800);
    return launched;
}

// Waits until the X server shows the window again (Qt calls it visible as soon as it asks for that), then
// brings it in front, as a person's click would find it.
inline bool backOnScreen(QWidget* window)
{
    const QString id = QString::number(window->winId());
    const bool viewable = TestSupport::waitUntil([&] { return run("xwininfo", {"-id", id}).contains("IsViewable"); }, 10000);
    runAlong("xdotool", {"windowactivate", "--sync", id});
    pause(300);
    return viewable;
}

// Every standing the application hears, from now on.
class Standings {
public:
    Standings()
    {
        auto recording = IntegrationKit::ModuleRegistry::resolve<RecordingFeatureInterface::RecordingFeatureProtocol>();
        following_ = AsyncKit::spawn(AsyncKit::mainExecutor(), [read = recording->getStreamRecordingStandingUseCase(),
                                                                 heard = heard_]() -> AsyncKit::Task<> {
            auto stream = co_await read();
            while (auto standing = co_await stream.next()) heard->push_back(*standing);
        });
    }
    ~Standings() { following_.cancel(); }

    template <class Kind>
    bool at() const
    {
        return !heard_->empty() && std::holds_alternative<Kind>(heard_->back().value);
    }
    template <class Kind>
    bool waitFor(int milliseconds) const
    {
        return TestSupport::waitUntil([&] { return at<Kind>(); }, milliseconds);
    }
    const RecordingStanding& last() const { return heard_->back(); }

private:
    std::shared_ptr<std::vector<RecordingStanding>> heard_ = std::make_shared<std::vector<RecordingStanding>>();
    AsyncKit::TaskHandle<> following_;
};

// The take folders ("Recording …") in the library, oldest name first.
inline std::vector<fs::path> takesIn(const fs::path& library)
{
    std::vector<fs::path> takes;
    for (const auto& entry : fs::directory_iterator(library)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("Recording ", 0) == 0) takes.push_back(entry.path());
    }
    std::sort(takes.begin(), takes.end());
    return takes;
}

inline QJsonObject readTake(const fs::path& folder)
{
    QFile file(QString::fromStdString((folder / "take.json").string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << folder;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// What ffprobe reads of a movie; its output is kept beside the run's pictures.
inline QJsonObject probe(const fs::path& movie, const std::string& run, const std::string& keepAs)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-of", "json",
                              QString::fromStdString(movie.string())});
    EXPECT_TRUE(ffprobe.waitForFinished(30000));
    const auto output = ffprobe.readAllStandardOutput();
    QFile kept(QString::fromStdString((snapshots(run) / keepAs).string()));
    if (kept.open(QIODevice::WriteOnly)) kept.write(output);
    return QJsonDocument::fromJson(output).object();
}

inline std::vector<QJsonObject> streamsOf(const QJsonObject& probed, const QString& type)
{
    std::vector<QJsonObject> streams;
    for (const auto& stream : probed["streams"].toArray()) {
        if (stream.toObject()["codec_type"].toString() == type) streams.push_back(stream.toObject());
    }
    return streams;
}

inline double durationOf(const QJsonObject& probed)
{
    return probed["format"].toObject()["duration"].toString().toDouble();
}

// The size of a movie's one video stream; (0, 0) when it has none.
inline QSize videoSize(const QJsonObject& probed)
{
    const auto video = streamsOf(probed, "video");
    if (video.size() != 1) return {};
    return {video[0]["width"].toInt(), video[0]["height"].toInt()};
}

inline QRegularExpressionMatch firstMatch(const QString& pattern, const QString& text)
{
    return QRegularExpression(pattern).match(text);
}

// Our window's frame as the X server has it: the outermost window under the root that holds it, which is the
// window manager's frame (or the window itself, with no manager).
inline QRect frameOnScreen(const QString& id)
{
    QString window = id;
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = run("xwininfo", {"-tree", "-id", window});
        const QString root = firstMatch("Root window id: (0x[0-9a-f]+)", tree).captured(1);
        const QString parent = firstMatch("Parent window id: (0x[0-9a-f]+)", tree).captured(1);
        if (parent.isEmpty() || parent == root) break;
        window = parent;
    }
    const QString info = run("xwininfo", {"-id", window});
    const auto number = [&](const QString& label) { return firstMatch(label + ": +(-?\\d+)", info).captured(1).toInt(); };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

inline std::string rectText(const QRect& rect)
{
    return QString("%1×%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y()).toStdString();
}

// Waits until the frame of the window `id` lies wholly inside the screen's free area; answers it as last seen.
inline bool lastSeenInside(const QString& id, QRect& frame)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    return TestSupport::waitUntil([&] {
        frame = frameOnScreen(id);
        return !frame.isEmpty() && free.contains(frame);
    }, 5000);
}

} // namespace TakeRun
