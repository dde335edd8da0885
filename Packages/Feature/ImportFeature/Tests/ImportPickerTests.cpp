/*
 * Runs the picker against a real QFileDialog and plays the user by typing, accepting or rejecting
 * in code. ask() starts the wait and drains the main executor so that the dialog is up, dialog()
 * finds it among the window's children, and settle() drains again and takes the result. A test
 * that goes on to call settle() has to answer the dialog or cancel the wait first. The picker
 * keeps the place of the last choice between two asks.
 */
#include <ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSource.h>

#include <AsyncKit/AsyncKit.h>
#include <FoundationKit/AtomicFile.h>

#include <TestSupport.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ImportFeature;

namespace import_picker_tests {

namespace fs = std::filesystem;
using Chosen = std::vector<fs::path>;

const char* const message = "Choose videos or pictures to add to your recordings.";

// An offscreen dialog over a window of the test's own, answered by hand.
class ImportPicker : public ::testing::Test {
protected:
    QWidget window;
    fs::path folder = TestSupport::makeTempFolder("import-picker");
    // Declared after the window, so it is destroyed first and the closure does not outlive the
    // window it points to.
    PickedFilesLocalDataSource picker{message, [this] { return &window; }};

    void SetUp() override { window.show(); }
    // Runs what is still queued while the window and the picker exist, as the fixture's members go
    // only after this.
    void TearDown() override { AsyncKit::MainExecutor::shared().drain(); }

    AsyncKit::TaskHandle<Chosen> ask()
    {
        // The closure uses the fixture's own picker, so a second ask() in one test meets what the
        // first one left in it.
        auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(), [this] { return picker.pick(); });
        AsyncKit::MainExecutor::shared().drain();
        return handle;
    }
    QFileDialog* dialog() const
    {
        // An answered dialog stays a child of the window until its deferred deletion, so hidden
        // ones are passed over.
        for (auto* shown : window.findChildren<QFileDialog*>()) {
            if (shown->isVisible()) return shown;
        }
        return nullptr;
    }
    Chosen settle(const AsyncKit::TaskHandle<Chosen>& handle)
    {
        AsyncKit::MainExecutor::shared().drain();
        EXPECT_TRUE(handle.isFinished());
        // An unfinished wait is reported above and gives an empty list, so result() is read from a
        // finished handle only.
        return handle.isFinished() ? handle.result() : Chosen{};
    }
    fs::path file(const std::string& name)
    {
        // The dialog accepts existing files only, so a name has to be on disk before it can be
        // chosen.
        FoundationKit::writeFileAtomically(folder / name, "x");
        return folder / name;
    }
};

} // namespace import_picker_tests

using namespace import_picker_tests;

TEST_F(ImportPicker, TheDialogIsWindowModalTitledWithTheMessageAndOffersVideosAndPictures)
{
    auto handle = ask();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->parentWidget(), &window);
    EXPECT_EQ(dialog()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog()->windowTitle().toStdString(), message);
    EXPECT_EQ(dialog()->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog()->acceptMode(), QFileDialog::AcceptOpen);
    ASSERT_EQ(dialog()->nameFilters().size(), 1);
    const auto filter = PickedFilesLocalDataSource::filter();
    EXPECT_EQ(dialog()->nameFilters().first(), filter);
    // Takes the patterns out of a filter of the form "Name (*.x *.y)": what follows the first
    // bracket, less the closing one, split at the spaces. QDir::match ignores case, which is why
    // TALK.MP4 is expected to fit.
    const auto patterns = QStringList(filter.section('(', 1).chopped(1).split(' '));
    for (const char* name : {"talk.mov", "TALK.MP4", "clip.mkv", "still.png", "still.JPG"})
        EXPECT_TRUE(QDir::match(patterns, name)) << name;
    for (const char* name : {"song.mp3", "notes.txt", "take.json"}) EXPECT_FALSE(QDir::match(patterns, name)) << name;
    dialog()->reject();
    EXPECT_EQ(settle(handle), Chosen{});
}

TEST_F(ImportPicker, ThreeChosenFilesComeBackInTheDialogsOrder)
{
    // Chosen as c, a, b, which is not alphabetical, so a sorted result would fail.
    const auto c = file("c.mov"), a = file("a.mov"), b = file("b.png");
    auto handle = ask();
    ASSERT_NE(dialog(), nullptr);
    // The names typed below are bare and are looked up in the dialog's directory.
    dialog()->setDirectory(QString::fromStdString(folder.string()));
    // This is the object name that Qt's own widget dialog gives its name field; a native dialog
    // would have no such child.
    auto* name = dialog()->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("\"c.mov\" \"a.mov\" \"b.png\"");
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog())->accept();
    EXPECT_EQ(settle(handle), (Chosen{c, a, b}));
    // deleteLater takes effect when its event is delivered, so the event is sent here by hand
    // before looking for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QFileDialog*>().isEmpty()) << "an answered dialog is deleted";
}

TEST_F(ImportPicker, ACancelledWaitClosesTheDialogAndChoosesNothing)
{
    auto handle = ask();
    ASSERT_NE(dialog(), nullptr);
    handle.cancel();
    EXPECT_EQ(settle(handle), Chosen{});
    EXPECT_EQ(dialog(), nullptr);
}

// Not the program's working folder: home, then wherever the last files were chosen.
TEST_F(ImportPicker, TheDialogOpensAtHomeThenWhereTheLastFilesWereChosen)
{
    const auto a = file("a.mov");
    auto handle = ask();
    ASSERT_NE(dialog(), nullptr);
    // Both sides go through QDir so that they are written the same way before they are compared.
    EXPECT_EQ(dialog()->directory().absolutePath().toStdString(), QDir(QDir::homePath()).absolutePath().toStdString());
    dialog()->selectFile(QString::fromStdString(a.string()));
    static_cast<QDialog*>(dialog())->accept();
    EXPECT_EQ(settle(handle), Chosen{a});

    // Asked of the same picker, which has to open where a.mov was chosen and no longer at home.
    handle = ask();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(fs::path(dialog()->directory().absolutePath().toStdString()), folder);
    dialog()->reject();
    EXPECT_EQ(settle(handle), Chosen{});
}
