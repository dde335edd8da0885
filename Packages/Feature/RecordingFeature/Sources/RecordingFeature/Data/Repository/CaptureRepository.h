#pragma once

#include "RecordingFeature/Data/LocalDataSource/CaptureLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/RememberedLooksLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/SourcesLocalDataSourcing.h"
#include "RecordingFeature/Data/Model/PointerDataModel.h"
#include "RecordingFeature/Data/Model/ScreenRecordingDataModel.h"
#include "RecordingFeature/Data/Repository/CaptureRepositoring.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"

#include <AsyncKit/Clock.h>
#include <AsyncKit/Fanout.h>
#include <AsyncKit/TaskHandle.h>
#include <FoundationKit/Date.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// The one object that runs a take, from the start request through the countdown and the recording to the
// take added to the keeper. It owns the standing (idle, starting, counting down, recording, finishing) and
// decides when each data source acts; every ending goes back to idle in one place, which turns the stop hot
// key off, shows our windows again, hides every overlay, drops a camera still running and releases the
// keeper. What was recorded is never thrown away: a finish that fails keeps the movie and, when it can be
// read, still makes the take.
//
// GUI thread only; the tasks it hands out hop there first. Made through make(), which also starts listening
// for the stop hot key, the panel's buttons and interruptions; the listeners hold the repository weakly.
class CaptureRepository final : public CaptureRepositoring, public std::enable_shared_from_this<CaptureRepository> {
public:
    using Now = std::function<FoundationKit::Date()>;

    // One countdown step, and the pause before a screen take begins when there is no countdown.
    static constexpr double countStep = 1.0;
    static constexpr double leavingTime = 0.3;

    static std::shared_ptr<CaptureRepository> make(std::shared_ptr<CaptureLocalDataSourcing> capture,
                                                   std::shared_ptr<CaptureOverlaysLocalDataSourcing> overlays,
                                                   std::shared_ptr<SourcesLocalDataSourcing> sources,
                                                   std::shared_ptr<PermissionsLocalDataSourcing> permissions,
                                                   std::shared_ptr<NewTakesLocalDataSourcing> takes,
                                                   std::shared_ptr<RememberedLooksLocalDataSourcing> remembered,
                                                   std::shared_ptr<AsyncKit::Clock> clock,
                                                   Now now = &FoundationKit::Date::now);
    ~CaptureRepository() override;
    CaptureRepository(const CaptureRepository&) = delete;
    CaptureRepository& operator=(const CaptureRepository&) = delete;

    bool isRecording() const override;
    AsyncKit::Task<void> start(CaptureRequest request) override;
    AsyncKit::Task<void> stop(bool fromBar) override;
    AsyncKit::Task<AsyncKit::AsyncStream<CaptureStanding>> standing() override;
    AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>> made() override;
    AsyncKit::Task<AsyncKit::AsyncStream<CaptureNotice>> notices() override;
    AsyncKit::Task<void> finishBeforeQuitting() override;
    AsyncKit::Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t display,
                                                                  std::optional<FoundationKit::Rect> current) override;
    AsyncKit::Task<SourceChoice> sourceChoice() override;
    AsyncKit::Task<void> keepSourceChoice(SourceChoice choice) override;

    // The standing now; GUI thread.
    const CaptureStanding& currentStanding() const { return standing_; }

    // The notices of a finish that failed: the writer's message and what became of the recording.
    static std::string keptTakeNotice(const std::string& message);
    static std::string keptFilesNotice(const std::string& message, const std::filesystem::path& folder);

private:
    struct Steps;
    friend struct Steps;

    // The take being recorded, from the writer's start to the return to idle.
    struct UnderWay {
        std::filesystem::path folder;
        std::string name;
        SourceKind kind = SourceKind::display;
        std::string title;
        ScreenShapeDataModel shape;
        int fps = 0;
    };

    CaptureRepository(std::shared_ptr<CaptureLocalDataSourcing> capture,
                      std::shared_ptr<CaptureOverlaysLocalDataSourcing> overlays,
                      std::shared_ptr<SourcesLocalDataSourcing> sources,
                      std::shared_ptr<PermissionsLocalDataSourcing> permissions,
                      std::shared_ptr<NewTakesLocalDataSourcing> takes,
                      std::shared_ptr<RememberedLooksLocalDataSourcing> remembered, std::shared_ptr<AsyncKit::Clock> clock,
                      Now now);

    void listen();
    void setStanding(CaptureStanding standing);
    // Which of the chosen sounds the writer records: the microphone only when allowed.
    RodeDid::Sound soundToRecord(SoundChoice choice) const;
    // Writes the pointer file, adds the take, remembers a placed camera look and announces the take.
    void complete(const UnderWay& under, const ScreenRecordingDataModel& screen, std::optional<PointerDataModel> pointer,
                  std::optional<RodeDid::Webcam> webcam, std::optional<RodeDid::WebcamLook> placed, bool fromBar);
    void backToIdle();
    // Notes the take under way as it would be made now, for a program that ends before it finishes.
    void noteUnderWay(const UnderWay& under, RodeDid::Sound sound);
    void tell(CaptureNotice notice);

    const std::shared_ptr<CaptureLocalDataSourcing> capture_;
    const std::shared_ptr<CaptureOverlaysLocalDataSourcing> overlays_;
    const std::shared_ptr<SourcesLocalDataSourcing> sources_;
    const std::shared_ptr<PermissionsLocalDataSourcing> permissions_;
    const std::shared_ptr<NewTakesLocalDataSourcing> takes_;
    const std::shared_ptr<RememberedLooksLocalDataSourcing> remembered_;
    const std::shared_ptr<AsyncKit::Clock> clock_;
    const Now now_;

    CaptureStanding standing_ = CaptureStanding::idle();
    std::optional<UnderWay> underWay_;
    // The take under way stopped by itself and said so: its ending is the notice that stays.
    bool toldEndedEarly_ = false;
    // Why the take under way is being stopped when the user did not stop it; the bar says it while finishing.
    std::string stopReason_;
    std::optional<AsyncKit::TaskHandle<void>> starting_;
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold_;
    SourceChoice keptSource_;

    AsyncKit::Fanout<CaptureStanding> standingReaders_;
    AsyncKit::Fanout<FoundationKit::Uuid> madeReaders_;
    AsyncKit::Fanout<CaptureNotice> noticeReaders_;
    std::vector<AsyncKit::TaskHandle<void>> listeners_;
};

} // namespace RecordingFeature
