/*
 * Checks where the settings scene sends the user: the anchor of each system pane, the equality of
 * outputs, and what the workspace does with a folder or an anchor. The outside world is replaced
 * by lambdas that record URLs and program launches, so nothing is opened on the desktop. The
 * workspace is built directly from such lambdas in one test, and from a Permissions object with a
 * recording environment in the other.
 */
#include "SettingsTestSupport.h"

#include <SettingsFeature/UI/SceneOutput/SettingsSceneOutput.h>
#include <SettingsFeature/UI/SceneOutput/SettingsWorkspace.h>

#include <CaptureKit/Permissions.h>
#include <FoundationKit/DefaultsSuite.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace SettingsFeature;

TEST(SettingsPanes, EachPaneHasItsOwnAnchorAndTheTwoPlacesDiffer)
{
    const std::vector<std::pair<SystemSettingsPane, std::string>> cases = {
        {SystemSettingsPane::screenRecording, "Privacy_ScreenCapture"},
        {SystemSettingsPane::microphone, "Privacy_Microphone"},
        {SystemSettingsPane::camera, "Privacy_Camera"},
        {SystemSettingsPane::filesAndFolders, "Privacy_FilesAndFolders"},
        {SystemSettingsPane::iCloud, "Cloud"},
    };
    // Ties the table to the enum: a pane added there fails here until it gets a row with its
    // anchor.
    ASSERT_EQ(cases.size(), allCases(FoundationKit::EnumTag<SystemSettingsPane>{}).size());
    for (const auto& [pane, anchor] : cases) EXPECT_EQ(address(pane), anchor);

    // Both places hold the same path, so the difference can come only from selecting against
    // opening.
    EXPECT_NE(SettingsSceneOutput::finder(FinderPlace::selecting("/a")), SettingsSceneOutput::finder(FinderPlace::opening("/a")));
    EXPECT_EQ(SettingsSceneOutput::finder(FinderPlace::opening("/a")), SettingsSceneOutput::finder(FinderPlace::opening("/a")));
    EXPECT_NE(SettingsSceneOutput::systemSettings(SystemSettingsPane::camera),
              SettingsSceneOutput::systemSettings(SystemSettingsPane::microphone));
}

TEST(SettingsWorkspaceHands, OpenFolderOpensOnlyAFolder)
{
    const auto home = TestSupport::makeTempFolder("workspace");
    std::filesystem::create_directory(home / "copies");
    std::ofstream(home / "run-me.sh") << "#!/bin/sh\n";
    std::vector<QUrl> opened;
    int reveals = 0;
    auto workspace = SettingsWorkspace::over([&](const QUrl& url) { opened.push_back(url); return true; },
                                             [&](const std::filesystem::path&) { ++reveals; }, [](const QString&) {});
    // An existing file opens nothing, not even the folder it lies in.
    workspace.openFolder(home / "run-me.sh");
    // Here the parent is missing as well. The search for a folder goes up one level only, so home
    // is not opened although it exists.
    workspace.openFolder(home / "missing" / "too");
    EXPECT_TRUE(opened.empty());
    workspace.openFolder(home / "copies");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((home / "copies").string())));
    // A folder not made yet: the one it will be made in.
    workspace.openFolder(home / "copies" / "Vantrel");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QString::fromStdString((home / "copies").string())));
    EXPECT_EQ(reveals, 0);
}

TEST(SettingsWorkspaceHands, OpenSettingsStartsTheDesktopsSettingsAtTheNearestPanel)
{
    struct Case {
        const char* anchor;
        std::optional<QString> program;
        // An empty list is not the same as none: the program starts, but without a panel argument.
        std::optional<QStringList> started; // none: nothing starts
    };
    // Only the camera and microphone anchors give gnome-control-center a panel. The other anchors
    // start it with no argument, and systemsettings gets none even for the camera.
    const std::vector<Case> cases = {
        {"Privacy_Camera", "/usr/bin/gnome-control-center", QStringList{"camera"}},
        {"Privacy_Microphone", "/usr/bin/gnome-control-center", QStringList{"microphone"}},
        {"Privacy_ScreenCapture", "/usr/bin/gnome-control-center", QStringList{}},
        {"Cloud", "/usr/bin/gnome-control-center", QStringList{}},
        {"Privacy_FilesAndFolders", "/usr/bin/gnome-control-center", QStringList{}},
        {"Privacy_Camera", "/usr/bin/systemsettings", QStringList{}},
        {"Privacy_Camera", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The environment keeps a pointer to these defaults, so they are declared before the
        // Permissions object and outlive it.
        FoundationKit::DefaultsSuite defaults{"permissions", TestSupport::makeTempFolder("defaults")};
        std::vector<std::pair<QString, QStringList>> launched;
        CaptureKit::Permissions::Environment environment;
        // Every permission reads as allowed in all cases, which leaves the anchor and the found
        // program as the only things that vary.
        environment.screenAllowed = [] { return true; };
        environment.microphoneStatus = [] { return CaptureKit::Permissions::Microphone::allowed; };
        environment.cameraStatus = [] { return CaptureKit::Permissions::Microphone::allowed; };
        environment.pretendDenied = false;
        environment.launch = [&](const QString& program, const QStringList& arguments) {
            launched.emplace_back(program, arguments);
            return true;
        };
        environment.settingsProgram = [&] { return c.program; };
        environment.quit = [] {};
        environment.defaults = &defaults;
        CaptureKit::Permissions permissions(environment);
        SettingsWorkspace::live(permissions).openSettings(c.anchor);
        // Both optionals are empty in this case, so the loop must move on before they are
        // dereferenced below.
        if (!c.started) {
            EXPECT_TRUE(launched.empty()) << c.anchor;
            continue;
        }
        ASSERT_EQ(launched.size(), 1u) << c.anchor;
        EXPECT_EQ(launched[0].first, *c.program);
        EXPECT_EQ(launched[0].second, *c.started) << c.anchor;
    }
}
