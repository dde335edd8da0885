// The export sheet offscreen, on its own store: the real export repository over a small synthetic take, and
// stand-in standings for the pictures a person judges (written to snapshots/export beside the test program).
#include "EditsRepositoryFixture.h"

#include <EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/ExportsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h>
#include <EditorFeature/Data/Repository/ExportRepository.h>
#include <EditorFeature/Domain/UseCase/CancelExportUseCase.h>
#include <EditorFeature/Domain/UseCase/ChooseExportDestinationUseCase.h>
#include <EditorFeature/Domain/UseCase/GetExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/KeepExportSettingsUseCase.h>
#include <EditorFeature/Domain/UseCase/RevealInFinderUseCase.h>
#include <EditorFeature/Domain/UseCase/StartExportUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h>
#include <EditorFeature/Domain/UseCase/StreamExportStandingUseCase.h>
#include <EditorFeature/UI/Export/ExportFormView.h>
#include <EditorFeature/UI/Export/ExportView.h>

#include <DesignKit/DotProgressView.h>
#include <DesignKit/WrappedText.h>
#include <FoundationKit/AtomicFile.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace export_sheet_view_tests {

using namespace EditorFeature;
using namespace EditsFixture;
using Standing = ExportStandingViewModel;

// False covers a tool that is missing, takes more than five minutes, crashes or reports an error.
// Output is left untouched in those cases.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output) *output = process.readAllStandardOutput();
    return true;
}

// Creating the folder is no error when it is already there, so each picture can ask for it anew.
fs::path snapshotFolder()
{
    const fs::path folder = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "snapshots" / "export";
    fs::create_directories(folder);
    return folder;
}

// The view keeps the size given here after the picture is taken. Pending events are handled before
// the grab, so that layout changes caused by the resize are in the picture.
void snapshot(QWidget& view, const std::string& name)
{
    view.resize(view.sizeHint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.grab().save(QString::fromStdString((snapshotFolder() / (name + ".png")).string()))) << name;
}

// The sheet of one recording on its own store, over the real repository or over standings the test feeds.
class ExportSheet : public EditsTest {
protected:
    // The take is what the keeper knows, the recording is what the sheet is shown. Their ids must
    // match for an export through the real repository, which looks the take up by id.
    Take take;
    EditedRecording recording;
    std::shared_ptr<ExportRepository> repository;
    // The object's address is part of the name, so two fixtures alive at the same time do not
    // share stored settings.
    std::shared_ptr<EditorDefaultsLocalDataSource> defaults = std::make_shared<EditorDefaultsLocalDataSource>(
        "app.vantrel.Vantrel.tests.export" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // The answer to the question where to save. It must be set before open(), which hands it on;
    // left empty, the real dialog appears.
    std::optional<fs::path> scripted;
    // Both feeds are filled only when the sheet asks for its streams, so they are of use only
    // after open(). The one for standings stays unset when there is a repository.
    AsyncKit::AsyncStream<std::optional<EditedRecording>>::Continuation recordingFeed;
    AsyncKit::AsyncStream<ExportStanding>::Continuation standingFeed;
    // Every destination that reaches the start use case, noted before the repository is asked, so
    // refused starts are listed too.
    std::vector<fs::path> started;
    std::unique_ptr<StoreKit::Store<ExportReducer>> store;
    std::unique_ptr<ExportView> view;

    void TearDown() override
    {
        // The view goes before the store it was built on, and both go before the export is
        // stopped, so no sheet is left listening while the repository winds down.
        view.reset();
        store.reset();
        if (repository && repository->isExporting()) {
            repository->cancel();
            TestSupport::waitUntil([&] { return !repository->isExporting(); }, 120000);
        }
        EditsTest::TearDown();
    }

    // A listed take of `seconds` with a real screen video, exported through the real repository.
    void makeTake(double seconds)
    {
        // The keeper gets the changed take before the repository is made, and the video is written
        // to the very path that take gives, so an export by id finds both.
        take = add("Screen take", seconds);
        take.fps = 30;
        take.source.width = take.source.pixelWidth = 320;
        take.source.height = take.source.pixelHeight = 240;
        recordings->change(take.id, take);
        ASSERT_TRUE(runTool("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                                       QString("testsrc=size=320x240:rate=30:duration=%1").arg(seconds), "-c:v",
                                       "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                       QString::fromStdString(take.videoURL().string())}));
        repository = ExportRepository::make(recordings, std::make_shared<ExportsLocalDataSource>());
        // The sheet reads this copy and not the take; the canvas of 320 by 240 is what its line
        // about the video's size is made from.
        recording.id = take.id;
        recording.name = take.name;
        recording.canvas = {320, 240};
    }

    void open()
    {
        // The use cases capture the fixture and look at its members when they run, not when they
        // are set here. The repository, recording and scripted answer should still be in place
        // before open(), as the sheet's first questions come at once.
        store = std::make_unique<StoreKit::Store<ExportReducer>>(
            ExportReducer::State(recording.id, false), ExportReducer{}, [this](StoreKit::DependencyValues& values) {
                // The dialog's parent is asked for through a function because the view does not
                // exist yet; it is made further down, after the store.
                auto picked = std::make_shared<PickedFilesLocalDataSource>(defaults, nullptr, scripted,
                                                                           [this] { return view.get(); });
                values.set(GetExportSettingsUseCase{[this]() -> AsyncKit::Task<ExportSettings> {
                    co_return repository ? repository->kept() : ExportSettings{};
                }});
                values.set(KeepExportSettingsUseCase{[this](ExportSettings settings) -> AsyncKit::Task<void> {
                    if (repository) repository->keep(settings);
                    co_return;
                }});
                // The recording is sent as soon as the sheet asks, so a change to the member
                // afterwards would reach it only through recordingFeed.
                values.set(StreamEditedRecordingUseCase{
                    [this](FoundationKit::Uuid) -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<EditedRecording>>> {
                        auto [stream, feed] = AsyncKit::AsyncStream<std::optional<EditedRecording>>::makeStream(
                            AsyncKit::BufferingPolicy::newest(1));
                        feed.yield(recording);
                        recordingFeed = feed;
                        co_return std::move(stream);
                    }});
                values.set(StreamExportStandingUseCase{[this]() -> AsyncKit::Task<AsyncKit::AsyncStream<ExportStanding>> {
                    if (repository) co_return repository->standing();
                    auto [stream, feed] =
                        AsyncKit::AsyncStream<ExportStanding>::makeStream(AsyncKit::BufferingPolicy::newest(1));
                    feed.yield(ExportStanding::idle());
                    standingFeed = feed;
                    co_return std::move(stream);
                }});
                // Captures the shared pointer by value, so the picker lives as long as the use
                // case and not just until this function returns.
                values.set(ChooseExportDestinationUseCase{
                    [picked](std::string name) { return picked->chooseExportDestination(std::move(name)); }});
                values.set(StartExportUseCase{[this](FoundationKit::Uuid id, ExportSettings settings,
                                                     fs::path url) -> AsyncKit::Task<bool> {
                    started.push_back(url);
                    co_return repository && repository->start(id, settings, url);
                }});
                values.set(CancelExportUseCase{[this]() -> AsyncKit::Task<void> {
                    if (repository) repository->cancel();
                    co_return;
                }});
                // Does nothing, so no test opens a file manager.
                values.set(RevealInFinderUseCase{[](std::string) -> AsyncKit::Task<void> { co_return; }});
            });
        view = std::make_unique<ExportView>(store->view());
        view->show();
        // The recording arrives through a stream, after the view is shown. The tests reach into
        // the form right after open(), so the wait belongs here.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return store->state().recording.has_value(); }));
    }

    ExportFormView& form() const { return *view->form(); }
    // Taken from what the form was last given to show and not from the store, so the checks cover
    // the way from state to view as well.
    const Standing& shown() const { return form().shown().standing; }
    template <class Case>
    bool shows() const
    {
        return std::holds_alternative<Case>(shown().value);
    }
    // Hidden labels are passed over, so text left in a part no longer shown does not count. The
    // saved line is asked for separately, through the form.
    bool anyTextSays(const QString& words) const
    {
        for (auto* label : view->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(words)) return true;
        for (auto* text : view->findChildren<DesignKit::WrappedText*>())
            if (text->isVisible() && text->text().contains(words)) return true;
        return form().savedLine().contains(words);
    }
};

TEST_F(ExportSheet, SavesThroughTheRepositoryAndTellsTheFileOnlyOnceItIsWritten)
{
    makeTake(6);
    const fs::path out = TestSupport::makeTempFolder("sheet") / "x.mp4";
    scripted = out;
    open();
    // Begins with the present case because the observer adds only changes. The many fractions of
    // Running share one index and add a single 1, which gives 0, 1, 2.
    std::vector<std::size_t> cases{shown().value.index()};
    store->observe(view.get(), [](const ExportReducer::State& state) { return state.view.standing.value.index(); },
                   [&](std::size_t index) { cases.push_back(index); });
    ASSERT_TRUE(shows<Standing::Idle>());
    ASSERT_NE(form().saveButton(), nullptr);
    EXPECT_TRUE(form().saveButton()->isEnabled());
    EXPECT_EQ(form().saveButton()->toolTip(), "Choose where to save the video (MP4)");
    EXPECT_EQ(form().shown().goesOut, "The video will be 320 × 240.");

    // With a scripted destination no dialog comes up; the click leads straight to the start.
    form().saveButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shows<Standing::Done>(); }, 120000));
    EXPECT_EQ(cases, (std::vector<std::size_t>{0, 1, 2})) << "idle, running, done";
    EXPECT_EQ(started, std::vector<fs::path>{out});
    EXPECT_EQ(form().savedLine(), "Saved x.mp4");
    ASSERT_NE(form().revealButton(), nullptr);
    EXPECT_EQ(form().revealButton()->text(), "Show in Files");
    EXPECT_EQ(form().saveButton()->text(), "Save again…");
    QByteArray probed;
    // All streams are listed, each on a line of its own, so this one line shows codec and size and
    // that there is no sound stream.
    ASSERT_TRUE(runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0",
                                    QString::fromStdString(out.string())}, &probed));
    EXPECT_EQ(probed.trimmed().toStdString(), "h264,320,240");
}

TEST_F(ExportSheet, ACancelHalfwayGoesBackToIdleAndLeavesTheFileThereAsItWas)
{
    makeTake(20);
    const fs::path out = TestSupport::makeTempFolder("sheet") / "kept.mp4";
    // Gives the cancel something to spoil: the bytes compared at the end are these and not an
    // earlier export's.
    FoundationKit::writeFileAtomically(out, "an earlier video");
    scripted = out;
    open();
    form().saveButton()->click();
    // Waits for a fraction above 0, as the first Running has 0 and could be seen before any
    // progress was made.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto* running = std::get_if<Standing::Running>(&shown().value);
        return running && running->fraction > 0;
    }, 120000));
    ASSERT_NE(form().progress(), nullptr);
    EXPECT_EQ(form().progress()->accessibleName(), "Export progress");
    ASSERT_NE(form().cancelButton(), nullptr);
    form().cancelButton()->click();
    // Both conditions are needed. The repository stops on its own account, and the idle standing
    // reaches the sheet through a stream, possibly a little later.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !repository->isExporting() && shows<Standing::Idle>(); }, 120000));
    // A default standing is idle, so the comparison also rules out anything left over from the
    // cancelled run.
    EXPECT_EQ(shown(), Standing{});
    EXPECT_EQ(FoundationKit::readFile(out), "an earlier video");
    ASSERT_NE(form().saveButton(), nullptr);
    EXPECT_TRUE(form().saveButton()->isEnabled());
    EXPECT_FALSE(anyTextSays("Saved"));
}

TEST_F(ExportSheet, AFolderThatCannotBeWrittenShowsTheReasonAndOffersSavingAgain)
{
    makeTake(2);
    // A plain file where the folder should be: unwritable even for the superuser.
    const fs::path notAFolder = TestSupport::makeTempFolder("sheet") / "not a folder";
    FoundationKit::writeFileAtomically(notAFolder, "x");
    // The parent of this path is a plain file, so nothing can be created under it, whatever rights
    // the test runs with.
    scripted = notAFolder / "out.mp4";
    open();
    form().saveButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shows<Standing::Failed>(); }, 120000));
    const auto reason = std::get<Standing::Failed>(shown().value).reason;
    EXPECT_FALSE(reason.empty());
    auto* label = view->findChild<QLabel*>("exportReason");
    ASSERT_NE(label, nullptr);
    // The label must carry the reason word for word. As plain text, characters such as < in a path
    // or message are shown and not read as markup.
    EXPECT_EQ(label->text().toStdString(), reason);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(anyTextSays("Saved"));
    ASSERT_NE(form().saveButton(), nullptr);
    // After a failure the button keeps its first wording; "Save again…" belongs to Done only.
    EXPECT_EQ(form().saveButton()->text(), "Save video…");
    EXPECT_TRUE(form().saveButton()->isEnabled());
    EXPECT_TRUE(form().saveButton()->toolTip().isEmpty());
}

// Typed without its ending, the name still meets the file already there, and the dialog asks first.
TEST_F(ExportSheet, TheDialogAsksBeforeReplacingAndNoExportsNothing)
{
    makeTake(2);
    const fs::path folder = TestSupport::makeTempFolder("sheet");
    FoundationKit::writeFileAtomically(folder / "Old.mp4", "an earlier video");
    // Makes the dialog open in the folder that holds Old.mp4, which the name typed below has to
    // meet. No scripted answer is set, so the dialog does appear.
    defaults->keepExportFolder(folder / "Old.mp4");
    open();
    form().saveButton()->click();
    QFileDialog* dialog = nullptr;
    // The dialog comes up some time after the click and is a child of the view, so it is searched
    // for until it is visible.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        dialog = view->findChild<QFileDialog*>();
        return dialog && dialog->isVisible();
    }));
    // The test finds the name field and the buttons as child widgets, which only Qt's own dialog
    // has.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    // The dialog gives a full path; the part after the last slash is the recording's name with
    // .mp4 added.
    EXPECT_EQ(dialog->selectedFiles().value(0).section('/', -1), "Screen take.mp4");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("Old");

    QString asked;
    QTimer answering;
    // The question about replacing runs its own event loop inside the click on Save, so code after
    // that click cannot answer it. The timer still fires within that loop, every 10 ms, keeps the
    // text and presses No.
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (auto* box : dialog->findChildren<QMessageBox*>()) {
            if (!box->isVisible()) continue;
            asked = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answering.start(10);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Save)->click();
    answering.stop();
    // Only "Old" was typed; finding Old.mp4 in the question shows that the ending was added before
    // the check for an existing file.
    EXPECT_TRUE(asked.contains("Old.mp4")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("replace")) << asked.toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "No keeps the dialog open";

    // Closing the dialog is what ends the save that the click began, so isSaving has to fall
    // before the absence of a start means anything.
    dialog->reject();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !store->state().isSaving; }));
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(repository->isExporting());
    EXPECT_EQ(FoundationKit::readFile(folder / "Old.mp4"), "an earlier video");
    EXPECT_TRUE(shows<Standing::Idle>());
}

TEST_F(ExportSheet, PicturesOfEachStanding)
{
    // makeTake is not called, so there is no repository and the standings come from standingFeed.
    // The recording is filled in by hand before open().
    recording.id = FoundationKit::Uuid{{0xE7, 0x01}};
    recording.name = "Notes";
    recording.canvas = {3024, 1964};
    recording.hasSound = true;
    open();
    snapshot(*view, "idle");
    // Holds because the snapshot has just given the view its preferred size.
    EXPECT_EQ(view->width(), 318);
    EXPECT_NE(view->findChild<QWidget*>("exportSounds"), nullptr);

    struct Row {
        const char* name;
        ExportStanding standing;
        // Tells when the fed standing has reached the view. The feed is a stream, so a picture
        // taken without waiting could still show the row before.
        std::function<bool()> shown;
    };
    // The first row's id differs from the open recording's, which is what makes the sheet show a
    // note about Demo in place of progress. In the second, the id matches and 0.42 is shown as
    // 42%. The long file name in the third has to be shortened with an ellipsis.
    const Row rows[] = {
        {"waiting", {ExportStanding::Running{FoundationKit::Uuid{{9}}, "Demo", 0.3}},
         [&] { return anyTextSays("Demo is being exported."); }},
        {"running", {ExportStanding::Running{recording.id, "Notes", 0.42}},
         [&] { return anyTextSays("Exporting 42%"); }},
        {"done", {ExportStanding::Done{recording.id,
                                       "/home/someone/Videos/A recording with a very long name indeed, made on a "
                                       "long afternoon of work.mp4"}},
         [&] { return form().savedLine().contains("…"); }},
        {"failed", {ExportStanding::Failed{recording.id, "The video could not be written: No space left on device."}},
         [&] { return anyTextSays("No space left"); }},
    };
    for (const Row& row : rows) {
        standingFeed.yield(row.standing);
        ASSERT_TRUE(TestSupport::waitUntil(row.shown)) << row.name;
        snapshot(*view, row.name);
    }
    // While another recording exports, only the save button under the note is disabled.
    standingFeed.yield({ExportStanding::Running{FoundationKit::Uuid{{9}}, "Demo", 0.5}});
    // The row before was a failure, so the note about Demo can only come from the standing just
    // fed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return anyTextSays("Demo is being exported."); }));
    ASSERT_NE(form().saveButton(), nullptr);
    EXPECT_FALSE(form().saveButton()->isEnabled());
    // Hidden buttons are left out, since they may belong to a standing that is not shown.
    for (auto* button : view->findChildren<QAbstractButton*>())
        if (button != form().saveButton() && button->isVisible()) EXPECT_TRUE(button->isEnabled());
}

} // namespace export_sheet_view_tests
