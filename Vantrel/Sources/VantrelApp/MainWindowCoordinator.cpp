#include "VantrelApp/MainWindowCoordinator.h"

#include <AsyncKit/ContinuousClock.h>
#include <CoordinatorsKit/CoordinatorError.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Log.h>

namespace VantrelApp {

MainWindowCoordinator::MainWindowCoordinator(Features features,
                                             std::shared_ptr<IntegrationKit::RecordingsProviding> recordings,
                                             std::shared_ptr<IntegrationKit::NoticeRelay> notices,
                                             FoundationKit::DefaultsSuite* defaults, std::function<void()> refuse)
    : features_(std::move(features)), recordings_(std::move(recordings)), notices_(std::move(notices)),
      defaults_(defaults), refuse_(std::move(refuse)),
      mainPlace_(std::make_shared<CoordinatorsKit::ScenePlace>("main")),
      sidePlace_(std::make_shared<CoordinatorsKit::ScenePlace>("side")),
      settingsSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("settings")),
      importSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("import")),
      exportSlot_(std::make_shared<CoordinatorsKit::PresentationSlot>("export")),
      state_(std::make_unique<MainWindowState>(defaults_ ? defaults_->boolValue("showsSidebar").value_or(true) : true)),
      cornerNotices_(std::make_unique<MainWindowNotices>(std::make_shared<AsyncKit::ContinuousClock>()))
{
    if (features_.recording) isRecording_ = features_.recording->getIsRecordingUseCase();
}

CoordinatorsKit::StartStrategy MainWindowCoordinator::build()
{
    // The window's screens are placed by start(); it shows no scene of its own.
    throw CoordinatorsKit::CoordinatorError();
}

void MainWindowCoordinator::start()
{
    if (hasStarted_ || !isActive()) return;
    hasStarted_ = true;
    if (recordings_) {
        recordings_->setListener(std::dynamic_pointer_cast<IntegrationKit::RecordingsListening>(shared_from_this()));
    }
    if (notices_) {
        notices_->hear([](const IntegrationKit::NoticeRelay::Said& said) {
            const auto& text = std::visit([](const auto& value) -> const std::string& { return value.text; }, said.value);
            qCInfo(FoundationKit::logCategory("window"), "notice: %s", text.c_str());
        });
    }
}

void MainWindowCoordinator::willFinish()
{
    if (notices_) notices_->letGo();
    if (recordings_ && recordings_->listener().get() == static_cast<IntegrationKit::RecordingsListening*>(this)) {
        recordings_->setListener({});
    }
}

void MainWindowCoordinator::recordingsDidChange(const IntegrationKit::RecordingsChange&) {}

void MainWindowCoordinator::newRecording() {}

void MainWindowCoordinator::chooseFilesToBringIn() {}

void MainWindowCoordinator::showSettings()
{
    if (!isActive() || !settingsSlot_->isEmpty()) return;
}

void MainWindowCoordinator::perform(EditorFeatureInterface::EditorCommand)
{
    if (!isActive()) return;
    // No editor screen exists yet, so there is never an editor in place.
    if (refuse_) refuse_();
}

void MainWindowCoordinator::handle(const MainWindowSceneOutput& output)
{
    if (!isActive()) return;
    if (std::holds_alternative<MainWindowSceneOutput::NewRecording>(output.value)) {
        if (state_->recordingStanding() != RecordingFeatureInterface::RecordingStanding::idle() || isRecording()) return;
        state_->setNewRecordingShown(true);
    } else if (std::holds_alternative<MainWindowSceneOutput::Editor>(output.value)) {
        state_->setNewRecordingShown(false);
    }
}

void MainWindowCoordinator::showSettings(SettingsFeatureInterface::SettingsSection)
{
    if (!isActive()) return;
}

void MainWindowCoordinator::toggleList()
{
    if (!isActive()) return;
    state_->toggleListShown();
    if (defaults_) defaults_->set("showsSidebar", state_->isListShown());
}

void MainWindowCoordinator::dismissProblem() { cornerNotices_->setProblem(std::nullopt); }

void MainWindowCoordinator::dismissSaved() { cornerNotices_->dismissSaved(); }

} // namespace VantrelApp
