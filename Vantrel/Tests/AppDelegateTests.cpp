/*
 * Checks the quit sequence, the reads on activation and the menus against a delegate whose outside
 * effects are replaced by a journal. A probe supplies the quit steps: each writes a line when it
 * runs, and the two finish steps stop at gates that the test opens, so the order of the steps can
 * be read back exactly. The work runs on the main executor, which the tests must drain while they
 * wait. The menu tests put a real application object on top, once with no features behind it and
 * once with a full test world.
 */
#include "VantrelApp/AppDelegate.h"
#include "VantrelApp/VantrelApp.h"

#include "MainWindowWorld.h"

#include <AsyncKit/AsyncKit.h>
#include <AsyncKit/TestClock.h>

#include <TestSupport.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>

using namespace VantrelApp;

namespace {

// Journals every quit step; the finish steps end when the test lets them.
struct QuitProbe {
    // Shared rather than owned by the probe alone, because the finish steps and the relaunch
    // callbacks hold it too and may write to it on their own account.
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> unsaved;
    // Set once the failed save has been asked about; calling it with false cancels the quit.
    std::function<void(bool)> pendingAnswer;
    std::function<void()> quitAnyway;
    // Each finish step waits on its gate for one element. A yield lets it go on, and so does
    // finish, which ends the stream and makes next() return empty.
    std::shared_ptr<AsyncKit::AsyncStream<bool>> recordingGate;
    AsyncKit::AsyncStream<bool>::Continuation recordingOpen;
    std::shared_ptr<AsyncKit::AsyncStream<bool>> editorGate;
    AsyncKit::AsyncStream<bool>::Continuation editorOpen;

    QuitProbe()
    {
        // Unbounded buffering keeps an element yielded before the step has begun to wait, so a
        // test may open a gate early.
        auto recording = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        recordingGate = std::make_shared<AsyncKit::AsyncStream<bool>>(std::move(recording.first));
        recordingOpen = recording.second;
        auto editor = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
        editorGate = std::make_shared<AsyncKit::AsyncStream<bool>>(std::move(editor.first));
        editorOpen = editor.second;
    }

    // The steps hold a pointer to the probe, so the probe has to outlive the delegate; each test
    // declares it first. The default of 60000 ms lies beyond the 20000 that settled waits, so the
    // slow notice stays out of tests that don't ask for it.
    AppDelegate::Quitting quitting(int slowAfterMs = 60000)
    {
        AppDelegate::Quitting steps;
        steps.saveNow = [this] {
            journal->push_back("save");
            return unsaved;
        };
        // A coroutine lambda's captures live in the closure, not in the coroutine's frame, so the
        // closure must stay alive until its task has finished.
        steps.finishRecording = [journal = journal, gate = recordingGate]() -> AsyncKit::Task<void> {
            journal->push_back("recording begins");
            auto opened = co_await gate->next();
            (void)opened;
            journal->push_back("recording ends");
        };
        steps.finishEditor = [journal = journal, gate = editorGate]() -> AsyncKit::Task<void> {
            journal->push_back("editor begins");
            auto opened = co_await gate->next();
            (void)opened;
            journal->push_back("editor ends");
        };
        steps.askAfterFailedSave = [this](const std::vector<std::string>& names, std::function<void(bool)> answer) {
            // The list must hold at least one name; only the first is journaled.
            journal->push_back("asked about " + names.front());
            pendingAnswer = std::move(answer);
        };
        steps.tellSlow = [this](std::function<void()> anyway) {
            journal->push_back("told slow");
            quitAnyway = std::move(anyway);
        };
        // Only journaled, so the process lives on and a second end would show up as a second
        // entry.
        steps.end = [journal = journal] { journal->push_back("end"); };
        steps.slowAfterMs = slowAfterMs;
        return steps;
    }
};

// An empty library that drops any listener given to it, for tests in which no recording matters.
struct NoRecordings : IntegrationKit::RecordingsProviding {
    std::vector<FoundationKit::Uuid> listedRecordings() const override { return {}; }
    std::shared_ptr<IntegrationKit::RecordingsListening> listener() const override { return nullptr; }
    void setListener(std::weak_ptr<IntegrationKit::RecordingsListening>) override {}
};

// A coordinator tree with no features, hence no editor: an editor command ends in `refuse`, which
// lets a test count refusals.
std::shared_ptr<AppCoordinator> makeApp(std::function<void()> refuse = {})
{
    auto mainWindow = std::make_shared<MainWindowCoordinator>(
        MainWindowCoordinator::Features{}, std::make_shared<NoRecordings>(), nullptr,
        std::make_shared<IntegrationKit::NoticeRelay>(), nullptr, std::make_shared<AsyncKit::TestClock>(),
        std::move(refuse));
    return std::make_shared<AppCoordinator>(mainWindow);
}

// Drains the main executor before each look at the condition, since the quit steps make progress
// only when their queued work is run. False when the time runs out first.
bool settled(const std::function<bool()>& condition)
{
    return TestSupport::waitUntil([&] {
        AsyncKit::MainExecutor::shared().drain();
        return condition();
    }, 20000);
}

} // namespace

TEST(QuitSequence, SavesThenWaitsForTheRecordingThenTheEditorThenEndsOnce)
{
    QuitProbe probe;
    AppDelegate delegate(makeApp(), probe.quitting());
    EXPECT_EQ(delegate.app()->children().size(), 1u); // the main window started with the delegate
    delegate.requestQuit();
    delegate.requestQuit(); // ignored while the first runs
    // Three entries mean the save is done and both finish steps are under way, though neither gate
    // is open: they start together and only the awaiting is in order.
    ASSERT_TRUE(settled([&] { return probe.journal->size() >= 3; }));
    EXPECT_EQ(*probe.journal, (std::vector<std::string>{"save", "recording begins", "editor begins"}));
    probe.editorOpen.yield(true); // the editor ends first, but the recording is awaited first
    ASSERT_TRUE(settled([&] { return probe.journal->size() >= 4; }));
    probe.recordingOpen.yield(true);
    ASSERT_TRUE(settled([&] { return probe.journal->back() == "end"; }));
    // One "save" and one "end" also show that the second request did not start a sequence of its
    // own.
    EXPECT_EQ(*probe.journal, (std::vector<std::string>{"save", "recording begins", "editor begins", "editor ends",
                                                        "recording ends", "end"}));
}

// Each activation reads the permissions again; the library folder only from the second on: the keeper read it
// moments before the window first showed.
TEST(Activation, TheFirstReadsThePermissionsAndEveryLaterOneTheFolderToo)
{
    QuitProbe probe;
    AppDelegate delegate(makeApp(), probe.quitting());
    int permissions = 0, rereads = 0;
    const auto activate = [&] { delegate.becameActive([&] { ++permissions; }, [&] { ++rereads; }); };
    activate();
    EXPECT_EQ(permissions, 1);
    EXPECT_EQ(rereads, 0);
    activate();
    activate();
    // Three activations give three permission reads but 3 - 1 = 2 folder reads.
    EXPECT_EQ(permissions, 3);
    EXPECT_EQ(rereads, 2);
}

TEST(QuitSequence, TakesThatCouldNotBeSavedAreNamedAndTheQuitCanBeCancelled)
{
    QuitProbe probe;
    probe.unsaved = {"Recording 3"};
    AppDelegate delegate(makeApp(), probe.quitting());
    delegate.requestQuit();
    // Checked without draining: the save and the question both happen inside requestQuit itself.
    EXPECT_EQ(*probe.journal, (std::vector<std::string>{"save", "asked about Recording 3"}));
    probe.pendingAnswer(false);
    EXPECT_FALSE(delegate.isQuitting());
    // With nothing left unsaved the second request passes the save without a question and reaches
    // the finish steps.
    probe.unsaved.clear();
    delegate.requestQuit(); // a new request after the cancel runs the sequence again
    probe.recordingOpen.finish();
    probe.editorOpen.finish();
    ASSERT_TRUE(settled([&] { return probe.journal->back() == "end"; }));
}

TEST(QuitSequence, ARelaunchStartsTheNewInstanceOnlyOnceTheQuitHasEnded)
{
    // Finished: started once, after the recording and the editor, just before the end.
    {
        QuitProbe probe;
        AppDelegate delegate(makeApp(), probe.quitting());
        // Journaled like the quit steps, so its place among them can be compared.
        delegate.requestRelaunch([journal = probe.journal] { journal->push_back("started again"); });
        ASSERT_TRUE(settled([&] { return probe.journal->size() >= 3; }));
        EXPECT_EQ(std::count(probe.journal->begin(), probe.journal->end(), "started again"), 0);
        // The recording's gate is opened first here, so its end comes before the editor's, the
        // reverse of the first test.
        probe.recordingOpen.finish();
        probe.editorOpen.finish();
        ASSERT_TRUE(settled([&] { return probe.journal->back() == "end"; }));
        EXPECT_EQ(*probe.journal, (std::vector<std::string>{"save", "recording begins", "editor begins", "recording ends",
                                                            "editor ends", "started again", "end"}));
    }
    // Stopped by the person: nothing starts, then or at a later plain quit.
    {
        QuitProbe probe;
        probe.unsaved = {"Recording 3"};
        AppDelegate delegate(makeApp(), probe.quitting());
        delegate.requestRelaunch([journal = probe.journal] { journal->push_back("started again"); });
        probe.pendingAnswer(false);
        EXPECT_FALSE(delegate.isQuitting());
        probe.unsaved.clear();
        // A cancelled relaunch must also forget its callback, or this plain quit would run it.
        delegate.requestQuit();
        probe.recordingOpen.finish();
        probe.editorOpen.finish();
        ASSERT_TRUE(settled([&] { return probe.journal->back() == "end"; }));
        EXPECT_EQ(std::count(probe.journal->begin(), probe.journal->end(), "started again"), 0);
    }
}

TEST(QuitSequence, AFinishThatNeverReturnsIsToldAndTheUserMayQuitAnyway)
{
    QuitProbe probe;
    // The slow notice is due after 50 ms, and both gates stay shut until after it.
    AppDelegate delegate(makeApp(), probe.quitting(50));
    delegate.requestQuit();
    ASSERT_TRUE(settled([&] { return bool(probe.quitAnyway); }));
    // Ends the sequence on the spot, with both finish steps still waiting.
    probe.quitAnyway();
    EXPECT_EQ(probe.journal->back(), "end");
    probe.recordingOpen.finish();
    probe.editorOpen.finish();
    // Seven entries: save, two begins, told slow, end, then the two late ends. The steps that
    // finish after the quit must not bring a second "end".
    ASSERT_TRUE(settled([&] { return probe.journal->size() >= 7; }));
    EXPECT_EQ(std::count(probe.journal->begin(), probe.journal->end(), "end"), 1);
}

TEST(Menus, EditorCommandsWithoutAnEditorRefuseButTextFieldsKeepTheirOwnUndo)
{
    int refusals = 0;
    QuitProbe probe;
    // Qualified because the class shares its namespace's name, and the plain name would be
    // ambiguous under the using directive.
    VantrelApp::VantrelApp app(std::make_unique<AppDelegate>(makeApp([&] { ++refusals; }), probe.quitting()));
    for (const char* title : {"New Recording", "Add Videos…", "Export…", "Settings…", "Undo", "Redo", "Quit"}) {
        EXPECT_NE(app.action(title), nullptr) << title;
    }
    EXPECT_EQ(app.action("Quit")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(app.action("Redo")->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    app.action("Export…")->trigger();
    app.action("Undo")->trigger();
    app.action("New Recording")->trigger();
    app.action("Settings…")->trigger();
    // Export and Undo each refuse for want of an editor; New Recording and Settings do not, which
    // makes 2.
    EXPECT_EQ(refusals, 2);

    auto* field = new QLineEdit(&app.window());
    // The window takes ownership of the field and lets go of its former central widget.
    app.window().setCentralWidget(field);
    app.window().show();
    QApplication::setActiveWindow(&app.window());
    field->setFocus();
    field->insert("typed");
    // Focus depends on the platform giving the window activation; without it the command would go
    // to the coordinator, so the checks are left out.
    if (QApplication::focusWidget() == field) {
        // The field undoes its own insertion, and the count staying at 2 shows that the command
        // never reached the main window.
        app.action("Undo")->trigger();
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(refusals, 2);
    }
    app.window().hide();
}

TEST(Menus, CommandsReachTheMainWindow)
{
    using SettingsFeatureInterface::SettingsSection;
    MainWindowWorld::World world({MainWindowWorld::id(1)});
    world.make();
    QuitProbe probe;
    // The application is built around the world's own coordinator, so what the menus cause can be
    // read from the world's fakes.
    VantrelApp::VantrelApp app(std::make_unique<AppDelegate>(std::make_shared<AppCoordinator>(world.window), probe.quitting()));
    MainWindowWorld::drain();
    ASSERT_EQ(world.main(), MainWindowWorld::World::editorOf(MainWindowWorld::id(1)));

    app.action("Undo")->trigger();
    app.action("Redo")->trigger();
    app.action("Export…")->trigger();
    EXPECT_EQ(world.editor.editors.back()->performed,
              std::vector<EditorFeatureInterface::EditorCommand>({EditorFeatureInterface::EditorCommand::undo,
                                                                  EditorFeatureInterface::EditorCommand::redo,
                                                                  EditorFeatureInterface::EditorCommand::exportVideo}));
    app.action("Add Videos…")->trigger();
    // The files are asked for in queued work, which has to run before the importer's list is read.
    MainWindowWorld::drain();
    EXPECT_EQ(world.importer.bringIns.all(), std::vector<ImportFeatureInterface::ImportFiles>{ImportFeatureInterface::ImportFiles::chosenByUser()});

    app.action("Settings…")->trigger();
    app.action("Settings…")->trigger(); // the settings are up: left as they are
    // Two triggers, yet one coordinator and one section: the second found the settings slot
    // filled.
    ASSERT_EQ(world.settings.coordinators.size(), 1u);
    EXPECT_EQ(world.settings.sections, std::vector<SettingsSection>{SettingsSection::cloudCopies});
    EXPECT_TRUE(world.settings.coordinators[0]->shown.empty());

    app.action("New Recording")->trigger();
    EXPECT_EQ(world.main(), "newRecording");
    EXPECT_EQ(world.refusals, 0);
}

TEST(Menus, ClosingTheWindowAsksToQuit)
{
    QuitProbe probe;
    VantrelApp::VantrelApp app(std::make_unique<AppDelegate>(makeApp(), probe.quitting()));
    app.window().show();
    app.window().close();
    EXPECT_TRUE(app.delegate().isQuitting());
    EXPECT_TRUE(app.window().isVisible()); // the window stays until the sequence ends the process
    // Opens both gates so that the sequence runs to its end before the application is destroyed.
    probe.recordingOpen.finish();
    probe.editorOpen.finish();
    ASSERT_TRUE(settled([&] { return probe.journal->back() == "end"; }));
}
