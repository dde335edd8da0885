#pragma once

#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/MainWindowState.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Clock.h>
#include <AsyncKit/TaskHandle.h>
#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <EditorFeatureInterface/EditorCommanding.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <EditorFeatureInterface/EditorHost.h>
#include <ImportFeatureInterface/ImportFeatureProtocol.h>
#include <IntegrationKit/NoticeRelay.h>
#include <IntegrationKit/RecordingsProviding.h>
#include <LibraryFeatureInterface/LibraryFeatureProtocol.h>
#include <LibraryFeatureInterface/LibraryHost.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>
#include <RecordingFeatureInterface/RecordingHost.h>
#include <SettingsFeatureInterface/SettingsCommanding.h>
#include <SettingsFeatureInterface/SettingsFeatureProtocol.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FoundationKit {
class DefaultsSuite;
}

namespace VantrelApp {

// The coordinator of the one main window and the one place where the five features meet it. It owns the
// places ("main", "side") and slots ("settings", "import", "export"), the window's state and corner notices;
// it turns the features' streams into state, decides which recording is open and what the main place shows,
// and carries out what the menus, the window's views and the features' hosts ask of it. Every closure and
// task it hands out holds it weakly. GUI thread only; made with std::make_shared.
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

    // Handed on to every editor as its stream of files under way.
    using FilesUnderWayInEditor =
        std::function<AsyncKit::AsyncStream<std::vector<EditorFeatureInterface::EditorFilesUnderWay>>()>;

    // `defaults` holds "openTake" and "showsSidebar" (none keeps nothing); the clock measures the saved
    // notice; `refuse` answers a command with nothing to act on (the system beep by default).
    MainWindowCoordinator(Features features, std::shared_ptr<IntegrationKit::RecordingsProviding> recordings,
                          FilesUnderWayInEditor filesUnderWayInEditor,
                          std::shared_ptr<IntegrationKit::NoticeRelay> noticeRelay,
                          FoundationKit::DefaultsSuite* defaults, std::shared_ptr<AsyncKit::Clock> clock,
                          std::function<void()> refuse = beep);
    ~MainWindowCoordinator() override;

    static void beep();

    const Features& features() const { return features_; }
    const std::shared_ptr<CoordinatorsKit::ScenePlace>& mainPlace() const { return mainPlace_; }
    const std::shared_ptr<CoordinatorsKit::ScenePlace>& sidePlace() const { return sidePlace_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& settingsSlot() const { return settingsSlot_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& importSlot() const { return importSlot_; }
    const std::shared_ptr<CoordinatorsKit::PresentationSlot>& exportSlot() const { return exportSlot_; }

    // What the window's views read.
    MainWindowState& state() { return *state_; }
    MainWindowNotices& notices() { return *notices_; }
    FoundationKit::DefaultsSuite* defaults() const { return defaults_; }
    bool isRecording() const { return isRecording_ && isRecording_(); }

    CoordinatorsKit::StartStrategy build() override;
    // Once, while active: hears the relay, places the list panel, reopens the last recording and listens to
    // the features' eight streams.
    void start() override;
    // Stops listening: the streams, the relay, the saved notice's clearing and the keeper's changes.
    void willFinish() override;

    // The recording to open at start: the last one while it is listed, else the first listed, else none.
    static std::optional<FoundationKit::Uuid> opening(const std::vector<FoundationKit::Uuid>& among,
                                                      const std::optional<FoundationKit::Uuid>& last);

    void recordingsDidChange(const IntegrationKit::RecordingsChange& change) override;
    void importBroughtIn(const ImportFeatureInterface::ImportBroughtIn& broughtIn);
    // For the self-check mode's arranging of the window.
    void openForCapture(std::optional<FoundationKit::Uuid> id);

    // What the window's scenes, header, menus and the features' hosts ask.
    void handle(const MainWindowSceneOutput& output);
    // Brings the section of a settings screen already up forward, or presents one at it.
    void showSettings(SettingsFeatureInterface::SettingsSection section);
    // With no editor in place the command is refused.
    void perform(EditorFeatureInterface::EditorCommand command);
    // Flips the list panel and remembers it under "showsSidebar".
    void toggleList();
    void dismissProblem();
    void dismissSaved();

private:
    struct Reopening {
        FoundationKit::Uuid trashed;
        std::optional<FoundationKit::Uuid> replacedBy;
    };
    // The brought-in stream, made once before any bring-in can begin.
    struct BroughtInStream {
        AsyncKit::TaskHandle<void> making;
        std::optional<AsyncKit::AsyncStream<ImportFeatureInterface::ImportBroughtIn>> stream;
    };

    std::weak_ptr<MainWindowCoordinator> weakSelf();
    void hear(const IntegrationKit::NoticeRelay::Said& said);
    void showUnlessAnotherIs(const std::string& text);
    void revise(const IntegrationKit::NoticeRelay::Said::Revised& revised);
    void startListening();
    template <class T, class Apply>
    AsyncKit::TaskHandle<void> listen(std::function<AsyncKit::Task<AsyncKit::AsyncStream<T>>()> maker,
                                      const char* endText, Apply apply);
    void heardTheLast(const char* what);

    // The listed recordings, read afresh.
    std::vector<FoundationKit::Uuid> listed() const;
    void setOpen(std::optional<FoundationKit::Uuid> id);
    void showMain();
    std::shared_ptr<CoordinatorsKit::Coordinator> coordinator(const MainWindowState::Main& main);
    void pictureAloneChanged(bool alone);

    void bringIn(ImportFeatureInterface::ImportFiles files);
    void presentImportQuestionIfWaiting();
    LibraryFeatureInterface::LibraryHost libraryHost();
    EditorFeatureInterface::EditorHost editorHost();
    RecordingFeatureInterface::RecordingHost recordingHost();

    std::shared_ptr<CoordinatorsKit::ScenePlace> mainPlace_;
    std::shared_ptr<CoordinatorsKit::ScenePlace> sidePlace_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> settingsSlot_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> importSlot_;
    std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot_;
    // Shared with the list panel's marked-recording streams, which may outlive the window.
    std::shared_ptr<MainWindowState> state_;
    std::unique_ptr<MainWindowNotices> notices_;
    Features features_;
    std::function<bool()> isRecording_;
    std::shared_ptr<IntegrationKit::RecordingsProviding> recordings_;
    FilesUnderWayInEditor filesUnderWayInEditor_;
    bool isImportQuestionWaiting_ = false;
    std::shared_ptr<BroughtInStream> broughtIn_;
    FoundationKit::DefaultsSuite* defaults_;
    std::optional<MainWindowState::Main> placed_;
    std::optional<Reopening> reopening_;
    std::weak_ptr<SettingsFeatureInterface::SettingsCommandingCoordinator> settingsOut_;
    std::vector<AsyncKit::TaskHandle<void>> listening_;
    bool hasStarted_ = false;
    std::weak_ptr<EditorFeatureInterface::EditorCommandingCoordinator> editorInPlace_;
    std::shared_ptr<IntegrationKit::NoticeRelay> noticeRelay_;
    // Notices that may not replace the one shown, in the order said: each is shown once the corner is free.
    std::deque<std::string> noticesWaiting_;
    std::function<void()> refuse_;
};

} // namespace VantrelApp
