#include "VantrelApp/Launcher.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <CaptureKit/StopButton.h>
#include <DesignKit/Chip.h>
#include <FoundationKit/Date.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <RecordingFeature/UI/Sources/SourceCardView.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <TestSupport.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using RecordingFeatureInterface::RecordingStanding;

namespace {

// Every line the program logs, for the test to read.
QStringList& logged()
{
    static QStringList lines;
    return lines;
}
QtMessageHandler previousHandler = nullptr;
void keepLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    logged().push_back(text);
    if (previousHandler) previousHandler(type, context, text);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Runs a program while our event loop keeps turning, so our windows see what it does.
void runAlong(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
}

void pause(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    TestSupport::waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

fs::path snapshots()
{
    const fs::path folder = fs::path(VANTREL_SNAPSHOTS) / "first-take";
    fs::create_directories(folder);
    return folder;
}

// The whole screen as a person sees it.
void grabScreen(const std::string& name)
{
    QApplication::processEvents();
    const auto picture = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(picture.save(QString::fromStdString((snapshots() / (name + ".png")).string()))) << name;
}

// Clicks the middle of the control with the pointer, as a person does.
void click(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    const QPoint middle = control->mapToGlobal(control->rect().center());
    runAlong("xdotool", {"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    runAlong("xdotool", {"click", "1"});
}

template <class T, class Accept>
T* findShown(Accept accept)
{
    for (auto* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (auto* found : top->findChildren<T*>()) {
            if (found->isVisible() && !found->visibleRegion().isEmpty() && accept(found)) return found;
        }
    }
    return nullptr;
}

QAbstractButton* chip(const QString& title)
{
    return findShown<DesignKit::Chip>([&](DesignKit::Chip* chip) { return chip->text() == title; });
}

QJsonObject probe(const fs::path& movie, const std::string& keepAs)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-of", "json",
                              QString::fromStdString(movie.string())});
    EXPECT_TRUE(ffprobe.waitForFinished(30000));
    const auto output = ffprobe.readAllStandardOutput();
    QFile kept(QString::fromStdString((snapshots() / keepAs).string()));
    if (kept.open(QIODevice::WriteOnly)) kept.write(output);
    return QJsonDocument::fromJson(output).object();
}

std::vector<QJsonObject> streamsOf(const QJsonObject& probed, const QString& type)
{
    std::vector<QJsonObject> streams;
    for (const auto& stream : probed["streams"].toArray()) {
        if (stream.toObject()["codec_type"].toString() == type) streams.push_back(stream.toObject());
    }
    return streams;
}

double durationOf(const QJsonObject& probed)
{
    return probed["format"].toObject()["duration"].toString().toDouble();
}

} // namespace

TEST(Sound_FirstTake, ANewUserRecordsTheDisplayWithBothSoundsAndTheCameraAndFindsTheTakeOpen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";

    // A new user: fresh home and folders, an empty library, the drawn camera.
    const auto home = TestSupport::makeTempFolder("home");
    const auto library = TestSupport::makeTempFolder("library");
    for (const auto& [name, folder] : std::vector<std::pair<const char*, fs::path>>{
             {"HOME", home}, {"XDG_CONFIG_HOME", home / ".config"}, {"XDG_DATA_HOME", home / ".local/share"},
             {"XDG_CACHE_HOME", home / ".cache"}, {"XDG_STATE_HOME", home / ".local/state"}, {"VANTREL_LIBRARY", library}}) {
        fs::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("VANTREL_SYNTHETIC_CAMERA", "1", 1);
    QLoggingCategory::setFilterRules("app.vantrel.Vantrel.*=true");
    previousHandler = qInstallMessageHandler(keepLine);

    auto running = VantrelApp::Launcher::launch();
    QWidget* window = running->window;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 20000));
    const QString windowId = QString::number(window->winId());
    runAlong("xdotool", {"windowsize", "--sync", windowId, "1500", "1000"});
    runAlong("xdotool", {"windowactivate", "--sync", windowId});
    pause(800);
    grabScreen("1-first-window");

    // What stands, as the application hears it.
    auto recording = IntegrationKit::ModuleRegistry::resolve<RecordingFeatureInterface::RecordingFeatureProtocol>();
    auto standings = std::make_shared<std::vector<RecordingStanding>>();
    auto following = AsyncKit::spawn(AsyncKit::mainExecutor(), [read = recording->getStreamRecordingStandingUseCase(),
                                                                 standings]() -> AsyncKit::Task<> {
        auto stream = co_await read();
        while (auto standing = co_await stream.next()) standings->push_back(*standing);
    });
    const auto standsAt = [&](auto kind) {
        return !standings->empty() && std::holds_alternative<decltype(kind)>(standings->back().value);
    };

    click(window->findChild<QWidget*>("recordButton"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return findShown<RecordingFeature::SourceCardView>([](auto* card) { return card->isEnabled(); }) != nullptr;
    }, 20000)) << logged().join('\n').toStdString();
    click(findShown<RecordingFeature::SourceCardView>([](auto* card) { return card->isEnabled(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip("Both") && chip("Synthetic camera"); }, 20000));
    click(chip("Both"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip("Both") && static_cast<DesignKit::Chip*>(chip("Both"))->isChosen(); }, 10000));
    click(chip("Synthetic camera"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return chip("Synthetic camera") && static_cast<DesignKit::Chip*>(chip("Synthetic camera"))->isChosen();
    }, 10000));
    pause(800);
    grabScreen("2-new-recording-choices");

    auto* start = findShown<QWidget>([](QWidget* widget) { return widget->objectName() == "startRecording"; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return start && start->isEnabled(); }, 10000));
    click(start);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standsAt(RecordingStanding::CountingDown{}); }, 20000));
    pause(300);
    grabScreen("3-countdown");
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(TestSupport::waitUntil([&] { return standsAt(RecordingStanding::Recording{}); }, 20000));
    const double since = std::get<RecordingStanding::Recording>(standings->back().value).since.secondsSince1970;
    EXPECT_FALSE(window->isVisible());
    pause(1500);
    grabScreen("4-bar-and-camera-bubble");

    // Five seconds after the countdown, with the pointer already on the bar's Stop.
    auto* stop = findShown<CaptureKit::StopButton>([](auto* button) { return button->isEnabled(); });
    ASSERT_NE(stop, nullptr);
    const QPoint middle = stop->mapToGlobal(stop->rect().center());
    runAlong("xdotool", {"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    TestSupport::waitUntil([&] { return FoundationKit::Date::now().secondsSince1970 >= since + 5.0; }, 10000);
    runAlong("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return standsAt(RecordingStanding::Idle{}); }, 30000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return logged().join('\n').contains("main: editor"); }, 20000))
        << logged().join('\n').toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->isVisible(); }, 10000));
    pause(1000);
    grabScreen("5-the-take-open");
    following.cancel();

    // One "Recording …" folder with the take's files.
    std::vector<fs::path> takes;
    for (const auto& entry : fs::directory_iterator(library)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("Recording ", 0) == 0) takes.push_back(entry.path());
    }
    ASSERT_EQ(takes.size(), 1u);
    const auto folder = takes.front();
    QFile takeFile(QString::fromStdString((folder / "take.json").string()));
    ASSERT_TRUE(takeFile.open(QIODevice::ReadOnly));
    const auto take = QJsonDocument::fromJson(takeFile.readAll()).object();
    EXPECT_EQ(take["source"].toObject()["kind"].toString(), "display");
    EXPECT_TRUE(take["sound"].toObject()["system"].toBool());
    EXPECT_TRUE(take["sound"].toObject()["microphone"].toBool());
    EXPECT_EQ(take["webcam"].toObject()["file"].toString(), "camera.mov");
    EXPECT_TRUE(fs::exists(folder / "cursor.json"));
    const auto id = take["id"].toString().left(8);
    EXPECT_TRUE(logged().join('\n').contains("opens " + id, Qt::CaseInsensitive)) << logged().join('\n').toStdString();

    const auto screen = probe(folder / "screen.mov", "screen.json");
    const auto video = streamsOf(screen, "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0]["width"].toInt() % 2, 0);
    EXPECT_EQ(video[0]["height"].toInt() % 2, 0);
    EXPECT_EQ(video[0]["color_primaries"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_transfer"].toString(), "bt709");
    EXPECT_EQ(video[0]["color_space"].toString(), "bt709");
    EXPECT_NEAR(durationOf(screen), 5.0, 0.5);
    const auto sounds = streamsOf(screen, "audio");
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& sound : sounds) {
        EXPECT_EQ(sound["codec_name"].toString(), "aac");
        EXPECT_EQ(sound["sample_rate"].toString(), "48000");
    }

    const auto camera = probe(folder / "camera.mov", "camera.json");
    const auto cameraVideo = streamsOf(camera, "video");
    ASSERT_EQ(cameraVideo.size(), 1u);
    EXPECT_TRUE(streamsOf(camera, "audio").empty());
    const auto rate = cameraVideo[0]["avg_frame_rate"].toString().split('/');
    const double frame = rate.size() == 2 && rate[0].toDouble() > 0 ? rate[1].toDouble() / rate[0].toDouble() : 1.0 / 30;
    EXPECT_LE(std::abs(durationOf(camera) - durationOf(screen)), frame + 1e-3);

    qInstallMessageHandler(previousHandler);
}
