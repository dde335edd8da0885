/*
 * Checks the file dialogs, the folders they remember and the copies kept of chosen pictures. The
 * fixture starts a request as a task on the main executor, drains the executor so that the dialog
 * appears, answers the dialog by hand and drains again to collect the answer. The order matters:
 * the dialog exists only after the first drain and the answer only after the second. Picture
 * copies need no dialog and are tested on temporary folders.
 */
#include <EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSource.h>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/DefaultsSuite.h>

#include <TestSupport.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace EditorFeature;
namespace fs = std::filesystem;

namespace {

using Answer = std::optional<fs::path>;

// Offscreen dialogs over a window of the test's own, answered by hand.
class PickedFiles : public ::testing::Test {
protected:
    QWidget window;
    // The suite's name includes this fixture's address, which keeps its remembered folders apart
    // from those of other fixtures alive at the same time.
    std::shared_ptr<EditorDefaultsLocalDataSource> defaults = std::make_shared<EditorDefaultsLocalDataSource>(
        "app.vantrel.Vantrel.tests.picked" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::path folder = TestSupport::makeTempFolder("picked");

    void SetUp() override { window.show(); }
    // Runs what is still queued while the window and the defaults exist; the members are destroyed
    // only after this.
    void TearDown() override { AsyncKit::MainExecutor::shared().drain(); }

    PickedFilesLocalDataSource source(std::optional<fs::path> scripted = std::nullopt)
    {
        // The last argument hands out a pointer to the fixture's window, so a source must not be
        // used after its fixture is gone.
        return PickedFilesLocalDataSource(defaults, nullptr, std::move(scripted), [this] { return &window; });
    }

    template <class MakeTask>
    AsyncKit::TaskHandle<Answer> ask(MakeTask make)
    {
        // Spawning only queues the task. The drain runs it up to the point where it waits for an
        // answer, so the dialog can be looked up as soon as this returns. The tests' lambdas refer
        // to a local source, which must therefore live until the task has finished.
        auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), std::move(make));
        AsyncKit::MainExecutor::shared().drain();
        return handle;
    }

    // The dialog shown now; answered ones wait for the event loop to delete them.
    QFileDialog* dialog() const
    {
        // Answered dialogs stay children of the window for a while, so taking the first child
        // could return an old one. Visibility tells them apart.
        for (auto* shown : window.findChildren<QFileDialog*>()) {
            if (shown->isVisible()) return shown;
        }
        return nullptr;
    }
    // As the dialog's own button does (QFileDialog's accept() is not public).
    void accept() const { static_cast<QDialog*>(dialog())->accept(); }

    Answer settle(const AsyncKit::TaskHandle<Answer>& handle)
    {
        AsyncKit::MainExecutor::shared().drain();
        // This check does not end the test, so the next line looks again and returns an empty
        // answer instead of asking an unfinished task for its result.
        EXPECT_TRUE(handle.isFinished());
        return handle.isFinished() ? handle.result() : Answer{};
    }

    fs::path file(const std::string& name)
    {
        // The file has to be really there, because the dialog accepts existing files only.
        FoundationKit::writeFileAtomically(folder / name, "x");
        return folder / name;
    }
};

bool offers(PickedFileKind kind, const char* name)
{
    // QDir's matching ignores case, so one lowercase pattern covers "VOICE.WAV" as well as
    // "voice.wav".
    return QDir::match(PickedFilesLocalDataSource::patterns(kind), name);
}

} // namespace

TEST_F(PickedFiles, EachKindOffersItsOwnFiles)
{
    using K = PickedFileKind;
    struct Case {
        K kind;
        const char* name;
        bool offered;
    };
    // Each kind is tried with names it takes and, mostly, with names it must refuse. The picture
    // kinds differ from each other: a GIF is offered as a cursor but not as a backdrop.
    const Case cases[] = {
        {K::sound, "song.mp3", true},         {K::sound, "VOICE.WAV", true},       {K::sound, "take.mov", false},
        {K::sound, "still.png", false},       {K::sound, "notes.txt", false},      {K::sound, "voice.oga", true},
        {K::sound, "VOICE.OGA", true},      {K::angleVideo, "take.mov", true},
        {K::angleVideo, "clip.MP4", true},    {K::angleVideo, "still.png", false}, {K::angleVideo, "song.mp3", false},
        {K::videoOrPicture, "take.mkv", true}, {K::videoOrPicture, "still.jpg", true},
        {K::videoOrPicture, "song.m4a", false}, {K::cursorPicture, "arrow.gif", true},
        {K::cursorPicture, "arrow.PNG", true}, {K::cursorPicture, "arrow.mov", false},
        {K::backdropPicture, "ground.gif", false}, {K::backdropPicture, "ground.jpeg", true},
        {K::backdropPicture, "ground.bmp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(offers(c.kind, c.name), c.offered) << c.name;
}

TEST_F(PickedFiles, APickedFileIsAnsweredAndACancelledDialogAnswersNone)
{
    auto picked = source();
    const auto song = file("song.wav");
    auto handle = ask([&picked] { return picked.pick(PickedFileKind::sound); });
    // Fatal on purpose, since the lines below dereference the dialog.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->windowTitle().toStdString(), PickedFilesLocalDataSource::prompt(PickedFileKind::sound));
    EXPECT_EQ(dialog()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog()->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialog()->nameFilters().first().startsWith("Sounds ("));
    dialog()->selectFile(QString::fromStdString(song.string()));
    accept();
    EXPECT_EQ(settle(handle), song);

    // The same source serves a second request after the first is answered, and each request gets a
    // dialog of its own.
    handle = ask([&picked] { return picked.pick(PickedFileKind::backdropPicture); });
    ASSERT_NE(dialog(), nullptr);
    dialog()->reject();
    EXPECT_EQ(settle(handle), std::nullopt);
    // Picking a file to open must not touch the export folder, which is remembered separately.
    EXPECT_EQ(defaults->exportFolder(), std::nullopt);
}

// Not the program's working folder: home, then wherever the last file was picked, whatever its kind.
TEST_F(PickedFiles, AFileDialogOpensAtHomeThenWhereTheLastFileWasPicked)
{
    auto picked = source();
    const auto song = file("song.wav");
    auto handle = ask([&picked] { return picked.pick(PickedFileKind::sound); });
    ASSERT_NE(dialog(), nullptr);
    // Both sides go through QDir so that they are compared in the same normalised form.
    EXPECT_EQ(dialog()->directory().absolutePath().toStdString(), QDir(QDir::homePath()).absolutePath().toStdString());
    dialog()->selectFile(QString::fromStdString(song.string()));
    accept();
    EXPECT_EQ(settle(handle), song);

    handle = ask([&picked] { return picked.pick(PickedFileKind::angleVideo); });
    ASSERT_NE(dialog(), nullptr);
    // The previous pick was a sound and this one asks for a video, which shows that the remembered
    // folder is shared between the kinds.
    EXPECT_EQ(fs::path(dialog()->directory().absolutePath().toStdString()), folder);
    dialog()->reject();
    EXPECT_EQ(settle(handle), std::nullopt);
}

// The first time at home (the desktop's own default, never the program's working folder).
TEST_F(PickedFiles, TheExportDialogOpensWhereTheLastExportWent)
{
    auto picked = source();
    // Two different folders, so that the later dialogs can show that the latest export replaces
    // the earlier one.
    const auto first = TestSupport::makeTempFolder("first");
    const auto second = TestSupport::makeTempFolder("second");

    auto handle = ask([&picked] { return picked.chooseExportDestination("Demo"); });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog()->directory().absolutePath().toStdString(), QDir(QDir::homePath()).absolutePath().toStdString());
    EXPECT_EQ(dialog()->nameFilters(), QStringList{"MPEG-4 Video (*.mp4)"});
    // The suggested name was given without an ending; the dialog already shows it with one.
    EXPECT_EQ(QFileInfo(dialog()->selectedFiles().value(0)).fileName(), "Demo.mp4");
    dialog()->selectFile(QString::fromStdString((first / "Demo.mp4").string()));
    accept();
    EXPECT_EQ(settle(handle), first / "Demo.mp4");
    // What is remembered is the folder of the chosen file, not the file's path.
    EXPECT_EQ(defaults->exportFolder(), first);

    handle = ask([&picked] { return picked.chooseExportDestination("Demo"); });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(fs::path(dialog()->directory().absolutePath().toStdString()), first);
    // A name left without its ending gets it.
    dialog()->selectFile(QString::fromStdString((second / "Other").string()));
    accept();
    EXPECT_EQ(settle(handle), second / "Other.mp4");
    // Accepting the second destination moves the remembered folder on from the first.
    EXPECT_EQ(defaults->exportFolder(), second);

    handle = ask([&picked] { return picked.chooseExportDestination("Demo"); });
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(fs::path(dialog()->directory().absolutePath().toStdString()), second);
    dialog()->reject();
    EXPECT_EQ(settle(handle), std::nullopt);
    // A cancelled dialog leaves the remembered folder as the last accepted export set it.
    EXPECT_EQ(defaults->exportFolder(), second);
}

TEST_F(PickedFiles, AScriptedExportPathAnswersWithoutADialog)
{
    const auto scripted = folder / "scripted.mp4";
    auto picked = source(scripted);
    auto handle = ask([&picked] { return picked.chooseExportDestination("Demo"); });
    // The request has already run by now, so a dialog would be visible if one had been opened.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(settle(handle), scripted);
    // The scripted path is answered as it stands, and its folder is not remembered for later
    // dialogs.
    EXPECT_EQ(defaults->exportFolder(), std::nullopt);
}

TEST_F(PickedFiles, ACancelledWaitClosesItsDialog)
{
    auto picked = source();
    auto handle = ask([&picked] { return picked.pick(PickedFileKind::angleVideo); });
    ASSERT_NE(dialog(), nullptr);
    // Cancels the waiting task and not the dialog, so closing the dialog is left to the source;
    // the task still finishes, with no answer.
    handle.cancel();
    EXPECT_EQ(settle(handle), std::nullopt);
    EXPECT_EQ(dialog(), nullptr);
    // Draining the executor does not carry out Qt's deferred deletions, so they are delivered here
    // by hand before the window's children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QFileDialog*>().isEmpty()) << "an answered dialog is deleted";
}

TEST(LookPictures, EveryKeepIsANewCopyInTheKindsFolder)
{
    const auto root = TestSupport::makeTempFolder("support");
    const auto picked = TestSupport::makeTempFolder("chosen");
    FoundationKit::writeFileAtomically(picked / "arrow.png", "png bytes");
    FoundationKit::writeFileAtomically(picked / "plain", "bytes");
    LookPicturesLocalDataSource pictures(root);

    // The same picture is kept three times, twice for one kind and once for another, to show that
    // neither an earlier copy nor the same name elsewhere is reused.
    const auto once = pictures.keep(picked / "arrow.png", LookPictureKind::cursor);
    const auto twice = pictures.keep(picked / "arrow.png", LookPictureKind::cursor);
    const auto ground = pictures.keep(picked / "arrow.png", LookPictureKind::backdrop);
    // All three must hold a path before any is dereferenced below.
    ASSERT_TRUE(once && twice && ground);
    EXPECT_NE(*once, *twice);
    for (const auto& copy : {*once, *twice}) {
        EXPECT_EQ(fs::path(copy).parent_path(), root / "Cursors");
        EXPECT_EQ(fs::path(copy).extension(), ".png");
        EXPECT_EQ(FoundationKit::readFile(copy), "png bytes");
    }
    EXPECT_EQ(fs::path(*ground).parent_path(), root / "Backdrops");
    // Named by a new identifier and the picture's own ending.
    EXPECT_EQ(fs::path(*once).stem().string().size(), 36u);

    const auto bare = pictures.keep(picked / "plain", LookPictureKind::backdrop);
    ASSERT_TRUE(bare);
    // The dot is written even when the picture has no ending, so the name of such a copy ends with
    // it.
    EXPECT_EQ(bare->back(), '.');
    // A source that cannot be read gives no path instead of an error. The line after it shows that
    // keeping copies the picture and leaves the chosen one in place.
    EXPECT_EQ(pictures.keep(picked / "missing.png", LookPictureKind::cursor), std::nullopt);
    EXPECT_TRUE(fs::exists(picked / "arrow.png"));

    // The expected folder is built from the environment at run time, so the test follows whatever
    // data folder it is run with.
    EXPECT_EQ(LookPicturesLocalDataSource::applicationSupport(),
              fs::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "Vantrel");
}
