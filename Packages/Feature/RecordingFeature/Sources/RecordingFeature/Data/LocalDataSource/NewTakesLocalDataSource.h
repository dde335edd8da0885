#pragma once

#include "RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSourcing.h"

#include <FoundationKit/Date.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <functional>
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

    const std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper;

private:
    std::function<FoundationKit::Date()> now_;
};

} // namespace RecordingFeature
