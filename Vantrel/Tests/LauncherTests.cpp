/*
 * Checks how a launch is chosen and put together, and what the frame log writes about a click. The
 * first test hands environment maps straight to the mode choice. The two set-up tests go through
 * the process-wide ModuleRegistry: bootstrap lets each feature register itself, and only then can
 * makeAppCoordinator build a main window from what is registered. The last test puts a real window
 * under X11, clicks it with xdotool and reads the log file back as text.
 */
#include "VantrelApp/Launcher.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <AsyncKit/AsyncKit.h>
#include <FeatureFakes/FakeEditorFeature.h>
#include <FeatureFakes/FakeImportFeature.h>
#include <FeatureFakes/FakeLibraryFeature.h>
#include <FeatureFakes/FakeRecordingFeature.h>
#include <FeatureFakes/FakeSettingsFeature.h>
#include <IntegrationKit/ModuleRegistry.h>

#include <TestSupport.h>
#include <TestTools.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace VantrelApp;
using Mode = Launcher::Mode;

TEST(Launcher, TheEnvironmentChoosesAToolAModeOrTheApplication)
{
    struct Case {
        Launcher::Environment environment;
        Mode mode;
    };
    // Where several variables are set, the icon export wins over both the self-test and the match,
    // and an empty value counts as not set. A match needs exactly two names once empty ones are
    // dropped: "a,,b" and ",a,b," both give two, while one name or three fall back to the
    // application. Two angle files count only together with a library, and VANTREL_RECORD turns a
    // snapshot back into the application.
    const std::vector<Case> cases = {
        {{}, Mode::application},
        {{{"VANTREL_EXPORT_ICON", "/x/icon.png"}, {"VANTREL_SELFTEST", "/x"}}, Mode::exportIcon},
        {{{"VANTREL_EXPORT_ICON", ""}}, Mode::application},
        {{{"VANTREL_MATCH", "a.mov,b.mov"}}, Mode::match},
        {{{"VANTREL_MATCH", "a.mov,b.mov"}, {"VANTREL_EXPORT_ICON", "/x/icon.png"}}, Mode::exportIcon},
        {{{"VANTREL_MATCH", "a.mov"}}, Mode::application},
        {{{"VANTREL_MATCH", "a.mov,b.mov,c.mov"}}, Mode::application},
        {{{"VANTREL_MATCH", "a,,b"}}, Mode::match},
        {{{"VANTREL_MATCH", ",a,b,"}}, Mode::match},
        {{{"VANTREL_ANGLES", "/a.mov,,/b.mov"}, {"VANTREL_LIBRARY", "/lib"}}, Mode::angles},
        {{{"VANTREL_ANGLES", "/a.mov"}, {"VANTREL_LIBRARY", "/lib"}}, Mode::application},
        {{{"VANTREL_ANGLES", "/a.mov,/b.mov"}}, Mode::application},
        {{{"VANTREL_ANGLES", "/a.mov"}, {"VANTREL_SELFTEST", "/x"}}, Mode::selfTest},
        {{{"VANTREL_SNAPSHOT", "/x.png"}}, Mode::snapshot},
        {{{"VANTREL_SNAPSHOT", "/x.png"}, {"VANTREL_RECORD", "1"}}, Mode::application},
    };
    // The index is printed because many cases expect the same mode. It counts from 0, so "case 9"
    // is the first one with VANTREL_ANGLES.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Launcher::chooseMode(cases[i].environment), cases[i].mode) << "case " << i;
    }
    // Splitting at the commas gives four parts, two of them empty: one between the double comma
    // and one after the last. Neither may come back as a file.
    EXPECT_EQ(Launcher::angleFiles("/a.mov,,/b.mov,"), (std::vector<std::string>{"/a.mov", "/b.mov"}));
}

TEST(ModulesConfigurator, ConfiguresTheFeaturesInOrderAndMakesTheTreeFromTheRegistry)
{
    // The registry outlives a single test, so features left by another one in the same process
    // could otherwise be resolved here.
    IntegrationKit::ModuleRegistry::reset();
    const auto library = TestSupport::makeTempFolder("library");
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    std::vector<std::string> order;
    std::vector<ModulesConfigurator::FeatureSetup> setups;
    // The editor and the importer are kept in variables because the test later reads the editor's
    // hosts and feeds the importer's stream. The other three fakes only have to be registered.
    auto editor = std::make_shared<FeatureFakes::FakeEditorFeature>();
    auto importer = std::make_shared<FeatureFakes::FakeImportFeature>();
    for (const char* name : {"settings", "editor", "import", "recording", "library"}) {
        // The name is captured by copy, since the loop variable is gone by the time bootstrap
        // calls the set-up. The rest is captured by reference, which holds because bootstrap runs
        // while these locals are alive.
        setups.push_back({name, [&, name](const auto& givenKeeper, const auto& givenNotices, const auto& environment) {
                              EXPECT_EQ(givenKeeper, keeper);
                              EXPECT_EQ(givenNotices, notices);
                              EXPECT_FALSE(environment.empty());
                              order.push_back(name);
                              const std::string feature = name;
                              using IntegrationKit::ModuleRegistry;
                              // Registered under the protocol's type, not the fake's, as that is
                              // the type a feature is resolved by.
                              if (feature == "editor") ModuleRegistry::registerModule<EditorFeatureInterface::EditorFeatureProtocol>(editor);
                              if (feature == "settings")
                                  ModuleRegistry::registerModule<SettingsFeatureInterface::SettingsFeatureProtocol>(
                                      std::make_shared<FeatureFakes::FakeSettingsFeature>());
                              if (feature == "import")
                                  ModuleRegistry::registerModule<ImportFeatureInterface::ImportFeatureProtocol>(importer);
                              if (feature == "recording")
                                  ModuleRegistry::registerModule<RecordingFeatureInterface::RecordingFeatureProtocol>(
                                      std::make_shared<FeatureFakes::FakeRecordingFeature>());
                              if (feature == "library")
                                  ModuleRegistry::registerModule<LibraryFeatureInterface::LibraryFeatureProtocol>(
                                      std::make_shared<FeatureFakes::FakeLibraryFeature>());
                          }});
    }
    ModulesConfigurator::bootstrap(keeper, notices, setups);
    // The order is noted inside the set-ups, so this shows that each ran once and in the sequence
    // of the list.
    EXPECT_EQ(order, (std::vector<std::string>{"settings", "editor", "import", "recording", "library"}));

    auto app = ModulesConfigurator::makeAppCoordinator(keeper, notices, nullptr);
    EXPECT_EQ(app->mainWindow()->features().editor, editor);
    EXPECT_EQ(keeper->listener() != nullptr, true);
    // Starting twice must act like starting once: the main window stays the only child.
    app->start();
    app->start();
    ASSERT_EQ(app->children().size(), 1u);
    EXPECT_EQ(app->children()[0], app->mainWindow());

    // The editor hears of the imports under way, each list mapped, for as long as it reads.
    ASSERT_EQ(editor->hosts.size(), 1u);
    using Files = std::vector<EditorFeatureInterface::EditorFilesUnderWay>;
    auto seen = std::make_shared<std::vector<Files>>();
    // The reader runs on the main executor and goes on until the stream ends or it is cancelled.
    // The list it fills is shared, so the test can look at it while the reader waits.
    auto reading = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                   [maker = editor->hosts[0].filesUnderWay, seen]() -> AsyncKit::Task<void> {
        auto stream = maker();
        while (auto files = co_await stream.next()) seen->push_back(*files);
    });
    // One list arrives before anything is fed, and it is empty. Waiting for it first keeps it
    // apart from the fed one, so the count goes from 1 to 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return seen->size() == 1; }));
    using ImportFeatureInterface::ImportUnderWay;
    ImportUnderWay talk;
    talk.name = "Talk";
    talk.stage = ImportUnderWay::Stage::bringingIn(0.25);
    ImportUnderWay demo;
    demo.name = "Demo";
    demo.stage = ImportUnderWay::Stage::waiting();
    importer->filesUnderWay.feed({talk, demo});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return seen->size() == 2; }));
    // The stage becomes an optional share: bringing in at 0.25 gives 0.25, and waiting gives no
    // value rather than 0.
    EXPECT_EQ(*seen, (std::vector<Files>{Files{}, Files{{"Talk", 0.25}, {"Demo", std::nullopt}}}));
    EXPECT_FALSE(reading.isFinished());
    // The stream is still open, so the reader would wait for a next list; the cancel is what has
    // to end it.
    reading.cancel();
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // Work queued on the main executor is run here, so the cancelled reader gets its turn to
        // finish.
        AsyncKit::MainExecutor::shared().drain();
        return reading.isFinished();
    }));

    // The main window hears the relay once started, and lets it go when it finishes.
    app->finish(false);
    bool heard = false;
    notices->hear([&](const auto&) { heard = true; });
    notices->showNotice(IntegrationKit::NoticeRelay::Source::editor)("x");
    EXPECT_FALSE(heard);
    // A coordinator invalidated before its start stays without children when start is called
    // afterwards.
    auto again = ModulesConfigurator::makeAppCoordinator(keeper, notices, nullptr);
    again->invalidate();
    again->start();
    EXPECT_TRUE(again->children().empty());
    IntegrationKit::ModuleRegistry::reset();
}

TEST(ModulesConfigurator, ConfiguresAllFiveFeaturesInStartUpOrderAndResolvesThem)
{
    IntegrationKit::ModuleRegistry::reset();
    // The application's own list this time, not the fakes; its order must be the one the test
    // above uses.
    const auto features = ModulesConfigurator::features();
    std::vector<std::string> names;
    for (const auto& feature : features) names.push_back(feature.name);
    EXPECT_EQ(names, (std::vector<std::string>{"settings", "editor", "import", "recording", "library"}));

    const auto library = TestSupport::makeTempFolder("library");
    auto keeper = std::make_shared<TakeKeeperKit::TakeKeeper>(
        TakeKeeperKit::TakeKeeper::Environment{{"VANTREL_LIBRARY", library.string()}}, &FoundationKit::Date::now, false);
    auto notices = std::make_shared<IntegrationKit::NoticeRelay>();
    ModulesConfigurator::bootstrap(keeper, notices, features);
    auto app = ModulesConfigurator::makeAppCoordinator(keeper, notices, nullptr);
    const auto& resolved = app->mainWindow()->features();
    EXPECT_TRUE(resolved.settings && resolved.editor && resolved.importer && resolved.recording && resolved.library);
    // The window must hold the very object in the registry, not a second editor.
    EXPECT_EQ(resolved.editor, IntegrationKit::ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>());
    app->invalidate();
    IntegrationKit::ModuleRegistry::reset();
}

namespace frame_log_tests {

// A window that counts its paints.
class PaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        // The colour changes with each paint, dark cyan for odd counts and dark magenta for even
        // ones, so a repaint really alters the window's pixels.
        QPainter(this).fillRect(rect(), paints % 2 ? Qt::darkCyan : Qt::darkMagenta);
    }
    // update() only asks for a repaint, which comes later from the event loop, after the press has
    // been handled.
    void mousePressEvent(QMouseEvent*) override { update(); }
};

QStringList linesOf(const std::filesystem::path& file)
{
    // A file that can't be opened reads as no lines, so callers can poll before the log exists.
    QFile read(QString::fromStdString(file.string()));
    if (!read.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(read.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A click by xdotool is logged with the X server's time, the repaint it asks for as a frame begun after it, and
// the window is painted as it would be without the log.
TEST(X11_FrameLog, AClickIsLoggedWithItsServerTimeAndTheRepaintItAsksForAsAFrameThatStillPaints)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    VANTREL_NEEDS_TOOLS("xdotool");
    const auto file = TestSupport::makeTempFolder("frames") / "frames.log";
    // The variable is set only around startIfAsked, so nothing started later in this process finds
    // it.
    qputenv("VANTREL_FRAME_LOG", QByteArray::fromStdString(file.string()));
    auto log = FrameLog::startIfAsked();
    qunsetenv("VANTREL_FRAME_LOG");
    ASSERT_NE(log, nullptr);

    PaintedWindow window;
    window.resize(200, 120);
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.paints > 0; }, 10000));
    const QString id = QString::number(window.winId());
    QProcess::execute("xdotool", {"windowactivate", "--sync", id});
    const QPoint middle = window.mapToGlobal(window.rect().center());
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    // Both counts are taken after the window is activated and the pointer moved, so paints and log
    // lines from those steps are not taken for the click's.
    const int paintsBefore = window.paints;
    const auto before = linesOf(file).size();
    QProcess::execute("xdotool", {"click", "1"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.paints > paintsBefore; }, 10000)) << "the click's repaint never painted";
    // A separate wait, because the paint is counted inside paintEvent and the frame's line may
    // reach the file only after that.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto lines = linesOf(file).mid(before);
        return std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("frame "); });
    }, 5000));

    const QStringList lines = linesOf(file).mid(before);
    const auto press = std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.endsWith(" press"); });
    ASSERT_NE(press, lines.end()) << lines.join('\n').toStdString();
    const QStringList pressWords = press->split(' ');
    // A press line has four words: the second is the server's time in ms, the third the delivery
    // in µs, which is why it is divided by 1000.
    ASSERT_EQ(pressWords.size(), 4);
    const auto delivered = pressWords[2].toLongLong();
    // The X server stamps in ms of the same clock, a moment before the program gets the event.
    const long long stampedMs = pressWords[1].toLongLong(), deliveredMs = delivered / 1000;
    // X server times are 32-bit milliseconds and start again from 0 after about 49.7 days, so the
    // delivery time is cut to 32 bits as well: 4294967396 becomes 100. The subtraction is done in
    // 64 bits so that it can go below zero.
    EXPECT_LE(std::abs(std::int64_t(std::uint32_t(deliveredMs)) - stampedMs), 1000) << press->toStdString();
    // The search starts at the press, so a frame logged between the baseline and the press can't
    // stand in for the one it asked for.
    const auto frame = std::find_if(press, lines.end(), [](const QString& line) { return line.startsWith("frame "); });
    ASSERT_NE(frame, lines.end()) << "no frame after the press:\n" << lines.join('\n').toStdString();
    const QStringList frameWords = frame->split(' ');
    ASSERT_EQ(frameWords.size(), 3);
    // The frame's first time must not lie before the press's delivery, nor its second before its
    // first; equal times pass.
    EXPECT_GE(frameWords[1].toLongLong(), delivered);
    EXPECT_GE(frameWords[2].toLongLong(), frameWords[1].toLongLong());
}

} // namespace frame_log_tests
