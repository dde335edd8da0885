#pragma once

#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/MainWindowState.h"

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>
#include <IntegrationKit/NoticeRelay.h>
#include <IntegrationKit/RecordingsProviding.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <functional>
#include <memory>

namespace FoundationKit {
class DefaultsSuite;
}

namespace VantrelApp {

// The coordinator of the one main window: its places ("main", "side") and slots ("settings", "import",
// "export"), the features it drives, and the operations the menus call. The screens it places come with
// the features; until a feature is there, its operations do nothing (or refuse, where a command needs an
// editor in place).
class MainWindowCoordinator : public CoordinatorsKit::Coordinator,
                              public IntegrationKit::RecordingsListening {
public:
    struct Features {
        std::shared_ptr<ImportFeatureInterface::ImportFeatureProtocol> importer;
        std::shared_ptr<SettingsFeatureInterface::SettingsFeatureProtocol> settings;
        std::shared_ptr<LibraryFeatureInterface::LibraryFeatureProtocol> library;
        std::shared_ptr<EditorFeatureInterface::EditorFeatureProtocol> editor;
        std::shared_ptr<RecordingFeatureInterface::RecordingFeatureProtocol> recording;
    };

    MainWindowCoordinator(Features features, std::shared_ptr<IntegrationKit::RecordingsProviding> recordings,
                          std::shared_ptr<IntegrationKit::NoticeRelay> notices, FoundationKit::DefaultsSuite* defaults,
                          std::function<void()> refuse);

    const Features& features() const { return features_; }
    const std::shared_ptr<CoordinatorsKit::ScenePlace>& mainPlace() const { return mainPlace_; }
    const std::shared_ptr<CoordinatorsKit::ScenePlace>& sidePlace() const { return sidePlace_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& settingsSlot() const { return settingsSlot_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& importSlot() const { return importSlot_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& exportSlot() const { return exportSlot_; }

    CoordinatorsKit::StartStrategy build() override;
    void start() override;
    void willFinish() override;
    void recordingsDidChange(const IntegrationKit::RecordingsChange& change) override;

    // The menu commands.
    void newRecording();
    void chooseFilesToBringIn();
    void showSettings();
    // With no editor in place the command is refused.
    void perform(EditorFeatureInterface::EditorCommand command);

    // What the window's views read and call.
    MainWindowState& state() { return *state_; }
    MainWindowNotices& notices() { return *cornerNotices_; }
    FoundationKit::DefaultsSuite* defaults() const { return defaults_; }
    bool isRecording() const { return isRecording_ && isRecording_(); }
    void handle(const MainWindowSceneOutput& output);
    void showSettings(SettingsFeatureInterface::SettingsSection section);
    // Flips the list panel and remembers it under "showsSidebar".
    void toggleList();
    void dismissProblem();
    void dismissSaved();

private:
    Features features_;
    std::shared_ptr<IntegrationKit::RecordingsProviding> recordings_;
    std::shared_ptr<IntegrationKit::NoticeRelay> notices_;
    FoundationKit::DefaultsSuite* defaults_;
    std::function<void()> refuse_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> mainPlace_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> sidePlace_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> settingsSlot_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> importSlot_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot_;
    bool hasStarted_ = false;
    std::unique_ptr<MainWindowState> state_;
    std::unique_ptr<MainWindowNotices> cornerNotices_;
    std::function<bool()> isRecording_;
};

} // namespace VantrelApp
