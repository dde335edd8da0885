#pragma once

#include "SettingsFeature/Data/CopyMaker.h"
#include "SettingsFeature/Data/LocalDataSource/CloudCopiesPreferenceLocalDataSourcing.h"
#include "SettingsFeature/Data/LocalDataSource/CloudDriveLocalDataSourcing.h"
#include "SettingsFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"
#include "SettingsFeature/Data/Repository/CloudCopiesRepositoring.h"
#include "SettingsFeature/Domain/CopyRecording.h"

#include <SettingsFeatureInterface/SettingsDependencies.h>

#include <AsyncKit/Clock.h>
#include <AsyncKit/Fanout.h>
#include <AsyncKit/SerialExecutor.h>
#include <AsyncKit/TaskHandle.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stop_token>
#include <vector>

namespace SettingsFeature {

// The copy keeper: while the switch is on, keeps a copy in the folder of copies of every brought-in recording,
// follows each copy until it is held, publishes the standing and tells of copies that found no room.
//
// Its work is done in passes that never overlap: requests during a pass fold into one more. Every member is
// touched only in its own serial context (a serial queue on the pool); each await of a source leaves it and
// comes back, so the switch is looked at again after each. The look-ahead runs on the pool and holds the
// keeper weakly. It never deletes or renames a copy once made.
class CloudCopiesRepository final : public CloudCopiesRepositoring,
                                    public std::enable_shared_from_this<CloudCopiesRepository> {
public:
    struct Parts {
        std::shared_ptr<const CloudDriveLocalDataSourcing> drive;
        std::shared_ptr<const RecordingsLocalDataSourcing> recordings;
        std::shared_ptr<const CloudCopiesPreferenceLocalDataSourcing> preference;
        // The drive the copy maker copies through; the same as `drive` when not given.
        std::shared_ptr<const CloudDriveLocalDataSourcing> makerDrive;
        std::optional<bool> switchedAtLaunch;
        std::shared_ptr<AsyncKit::Clock> clock; // times the look-ahead
        std::function<double()> now;            // seconds since 1970, stamps room questions
    };

    // The program's one keeper over the settings' dependencies, on the steady clock and the system date.
    static std::shared_ptr<CloudCopiesRepository> buildDefault(const SettingsFeatureInterface::SettingsDependencies& dependencies);
    // Reads the stored switch and starts nothing.
    static std::shared_ptr<CloudCopiesRepository> make(Parts parts);
    ~CloudCopiesRepository() override;
    CloudCopiesRepository(const CloudCopiesRepository&) = delete;
    CloudCopiesRepository& operator=(const CloudCopiesRepository&) = delete;

    AsyncKit::Task<void> run() override;
    AsyncKit::Task<AsyncKit::AsyncStream<CloudCopies>> updates() override;
    AsyncKit::Task<AsyncKit::AsyncStream<NoRoomNotice>> notices() override;
    AsyncKit::Task<void> setOn(bool on) override;
    AsyncKit::Task<void> measure() override;
    AsyncKit::Task<void> stop() override;
    // Answers once no pass runs (for callers that must see a pass's end, such as tests).
    AsyncKit::Task<void> passDone();
    // How many readers the standing has now (any thread).
    std::size_t readerCount() const { return updates_.readerCount(); }

    // A room answer this many seconds old is still good.
    static constexpr double roomKeptFor = 30;
    static constexpr double soonAgain = 5;
    static constexpr double laterAgain = 60;

private:
    explicit CloudCopiesRepository(Parts parts);

    bool running() const { return isOn_ && !stopped_; }
    void switchTo(bool on);
    void tend(bool quietly);
    AsyncKit::Task<void> rounds();
    AsyncKit::Task<bool> askRoomIfOld();
    AsyncKit::Task<std::optional<std::set<FoundationKit::Uuid>>> lookAtCopies(std::filesystem::path folder, bool renew);
    AsyncKit::Task<bool> copyWhatIsMissing(std::filesystem::path folder, std::set<FoundationKit::Uuid> renewed);
    AsyncKit::Task<void> noteIfStillThere(CopyRecording recording, std::string copy, CloudDriveKit::Seen seen);
    void tell();
    void scheduleLookAhead();
    AsyncKit::Task<void> readRecordings();
    AsyncKit::Task<void> askRoomWhileOff();
    void publish();
    CloudCopies current() const;
    void cancelLookAhead();

    const std::shared_ptr<AsyncKit::SerialExecutor> context_;
    const std::shared_ptr<const CloudDriveLocalDataSourcing> drive_;
    const std::shared_ptr<const RecordingsLocalDataSourcing> recordings_;
    const std::shared_ptr<const CloudCopiesPreferenceLocalDataSourcing> preference_;
    const CopyMaker maker_;
    const std::optional<bool> switchedAtLaunch_;
    const std::shared_ptr<AsyncKit::Clock> clock_;
    const std::function<double()> now_;

    bool isOn_ = false;
    std::optional<std::int64_t> roomLeft_;
    double roomAskedAt_;
    std::optional<CopiesTrouble> trouble_;
    std::map<FoundationKit::Uuid, CopyState> states_;
    // Bytes of each copy in the folder not yet held: they will take their room.
    std::map<FoundationKit::Uuid, std::int64_t> sizes_;
    std::set<FoundationKit::Uuid> told_;
    std::optional<std::int64_t> weight_;
    std::vector<CopyRecording> brought_;
    bool folderIsThere_ = false;
    AsyncKit::TaskHandle<void> round_;
    bool again_ = false;
    bool aloud_ = false;
    bool renewing_ = false;
    AsyncKit::TaskHandle<void> lookAhead_;
    // Stops the copy in flight when the switch goes off or the keeper stops.
    std::stop_source copyStop_;
    bool stopped_ = false;
    AsyncKit::Fanout<CloudCopies> updates_;
    AsyncKit::Fanout<NoRoomNotice> notices_;
    std::optional<CloudCopies> lastSent_;
};

} // namespace SettingsFeature
