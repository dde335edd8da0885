/*
 * Draws the whole main window in several states and saves each as a picture for a person to look
 * at; the checks cover only that a picture exists, has the right size and can be written. Each
 * case gets a fresh WindowShell with simple scenes in its side and main places, shown through a
 * MainWindowView in a real frame. The state is arranged after the frame is shown, and the picture
 * is taken once the list has stopped sliding.
 */
#include "VantrelApp/MainWindow.h"
#include "VantrelApp/MainWindowView.h"

#include "WindowShell.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/HostedScene.h>
#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/EmptyState.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/Stacks.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace VantrelApp;
using EditorFeatureInterface::EditorExportStanding;
using RecordingFeatureInterface::RecordingStanding;

namespace {

// Scenes standing in for the library's list and the empty editor, so the pictures show a whole window.
QWidget* standInList()
{
    auto* list = new QWidget;
    auto* column = DesignKit::vStack(DesignKit::AppSpacing::md, list);
    DesignKit::setPadding(column, DesignKit::AppSpacing::xl);
    column->addWidget(new DesignKit::KitLabel("Recordings", DesignKit::AppTextStyle::label, DesignKit::AppColor::secondary()));
    for (const char* name : {"Quarterly review walkthrough", "Bug 4411 repro", "Onboarding, take 3"}) {
        column->addWidget(new DesignKit::KitLabel(name, DesignKit::AppTextStyle::body, DesignKit::AppColor::ink()));
    }
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch(1);
    return list;
}

QWidget* standInEditor()
{
    return DesignKit::ContentUnavailableView::dots("No recording", "Record the screen or drop videos here.");
}

// Adds a scene to the shell as a child whose transition puts it into `where`. `make` is captured
// as a plain function pointer, so the widget is built when the scene asks for it.
void place(WindowShell& window, const std::shared_ptr<CoordinatorsKit::ScenePlace>& where, QWidget* (*make)())
{
    window.shell->addChild(std::make_shared<CoordinatorsKit::ContainerCoordinator>(
                               CoordinatorsKit::HostedScene([make] { return make(); }),
                               CoordinatorsKit::SceneTransitionStyle::place(where)),
                           true);
}

// The folder the pictures go to, beside the test program, for a person to look at.
QString picturesFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/window-pictures";
    // Succeeds as well when the folder already exists, so a later run writes over the pictures of
    // the same names.
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(MainWindowPictures, FourStatesOfTheWindowAreWrittenForAPersonToJudge)
{
    struct Case {
        const char* file;
        std::function<void(WindowShell&)> arrange;
    };
    const std::vector<Case> cases = {
        {"ready.png", [](WindowShell&) {}},
        {"counting-down-permissions.png",
         [](WindowShell& w) {
             w.state().setRecordingStanding(RecordingStanding::countingDown(3));
             w.state().setPermissionMissing(true);
         }},
        {"exporting-saved.png",
         [](WindowShell& w) {
             // An export that begins on the editor's stream takes the saved notice away. Here the
             // state is set directly and the notice comes after it, so one picture holds both.
             w.state().setExportStanding(EditorExportStanding::exporting(0.29));
             w.shell->notices().videoSaved("/home/someone/Videos/Quarterly review walkthrough, final cut for the "
                                           "board with captions.mp4");
         }},
        {"problem-list-hidden.png",
         [](WindowShell& w) {
             w.shell->toggleList();
             w.shell->notices().say("The recording could not be finished because the disk is full. Free some "
                                    "space on the disk that holds your Videos folder, then try again; what was "
                                    "recorded so far is kept.");
         }},
    };
    const QString folder = picturesFolder();
    for (const auto& c : cases) {
        WindowShell window;
        place(window, window.shell->sidePlace(), standInList);
        place(window, window.shell->mainPlace(), standInEditor);
        // Declared after `window`, so the frame and the view it owns are destroyed before the
        // shell they show.
        MainWindow frame;
        frame.setCentralWidget(new MainWindowView(window.shell, window.defaults.get(), {}));
        frame.resize(1280, 820);
        frame.show();
        c.arrange(window);
        auto* view = static_cast<MainWindowView*>(frame.centralWidget());
        // Toggling the list starts a slide, and a picture taken during it would show the list
        // halfway.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->isSliding(); }));
        QApplication::processEvents();
        const QImage picture = frame.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // The grab is in device pixels: at a ratio of 2 the picture is 2560 by 1640.
        EXPECT_EQ(picture.size(), QSize(1280, 820) * picture.devicePixelRatio());
        const QString path = folder + "/" + c.file;
        // The format follows from the ".png" ending of the file name.
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        std::printf("window picture: %s\n", qPrintable(path));
    }
}
