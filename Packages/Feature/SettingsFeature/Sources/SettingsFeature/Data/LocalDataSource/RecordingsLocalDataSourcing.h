#pragma once

#include <SettingsFeatureInterface/SettingsRecording.h>
#include <SettingsFeatureInterface/SettingsRecordingsChange.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <vector>

namespace SettingsFeature {

// The program's recordings as the copy keeper sees them.
class RecordingsLocalDataSourcing {
public:
    virtual ~RecordingsLocalDataSourcing() = default;
    virtual AsyncKit::Task<std::vector<SettingsFeatureInterface::SettingsRecording>> recordings() const = 0;
    // Notes the copy's file name on the recording (none: it has no copy).
    virtual AsyncKit::Task<void> noteCloudCopy(std::optional<std::string> name, FoundationKit::Uuid recording) const = 0;
    virtual AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsRecordingsChange> recordingsChanged() const = 0;
};

} // namespace SettingsFeature
