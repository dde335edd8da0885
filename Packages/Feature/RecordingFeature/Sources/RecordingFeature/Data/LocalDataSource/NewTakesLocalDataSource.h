#pragma once

#include "RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/UnfinishedTakes.h"

#include <FoundationKit/Date.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <functional>
#include <map>
#include <memory>

namespace RecordingFeature {

// New takes in the keeper's library folder.
class NewTakesLocalDataSource : public NewTakesLocalDataSourcing {
public:
    explicit NewTakesLocalDataSource(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                     std::function<FoundationKit::Date()> now = &FoundationKit::Date::now)
        : keeper(std::move(keeper)), now_(std::move(now))
    {
    }

    Folder makeFolder() override;
    std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() override;
    void writePointer(RodeDid::CursorTrack track, std::filesystem::path to) override;
    void add(RodeDid::Take take) override;
    void removeFolder(std::filesystem::path folder) override;
    std::optional<double> videoLength(std::filesystem::path movie) override;
    void noteUnderWay(const RodeDid::Take& take, std::optional<std::filesystem::path> cameraFile) override;
    void forgetUnderWay(const std::filesystem::path& folder) override;

    // Lists the takes an earlier run of the program left unfinished in the library (UnfinishedTakes), each with
    // its pointer file; answers how many.
    int recoverUnfinished(const std::filesystem::path& cameraFolder);

    const std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;

private:
    std::function<FoundationKit::Date()> now_;
    std::map<std::filesystem::path, std::unique_ptr<UnfinishedTakes::Note>> underWay_;
};

} // namespace RecordingFeature
