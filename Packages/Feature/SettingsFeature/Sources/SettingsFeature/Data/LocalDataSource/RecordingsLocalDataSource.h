/*
 * Declares the source through which the copy keeper reads recordings and notes copies on them,
 * built from three closures that are handed in once and kept for the object's life.
 */
#pragma once

#include "SettingsFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h"

#include <functional>

namespace SettingsFeature {

// Forwards to the program's closures, which run where the program sends them (its recordings live on the GUI
// thread).
class RecordingsLocalDataSource final : public RecordingsLocalDataSourcing {
public:
    using Recordings = std::function<AsyncKit::Task<std::vector<SettingsFeatureInterface::SettingsRecording>>()>;
    using NoteCloudCopy = std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::optional<std::string>)>;
    using RecordingsChanged = std::function<AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsRecordingsChange>()>;

    // Any of the three may be empty; the matching method then gives an empty answer or does
    // nothing.
    RecordingsLocalDataSource(Recordings recordings, NoteCloudCopy noteCloudCopy, RecordingsChanged recordingsChanged);

    AsyncKit::Task<std::vector<SettingsFeatureInterface::SettingsRecording>> recordings() const override;
    AsyncKit::Task<void> noteCloudCopy(std::optional<std::string> name, FoundationKit::Uuid recording) const override;
    AsyncKit::AsyncStream<SettingsFeatureInterface::SettingsRecordingsChange> recordingsChanged() const override;

private:
    // Constant after construction, so the const methods can call them without guarding against
    // reassignment.
    const Recordings recordingsClosure_;
    const NoteCloudCopy noteCloudCopy_;
    const RecordingsChanged recordingsChanged_;
};

} // namespace SettingsFeature
