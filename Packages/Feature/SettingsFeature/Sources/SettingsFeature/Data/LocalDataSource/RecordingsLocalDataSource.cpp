/*
 * Passes each call on to the closure given for it, and answers in its place when that closure is
 * empty: no recordings, nothing noted, or a stream that has already ended.
 */
#include "SettingsFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"

namespace SettingsFeature {

using SettingsFeatureInterface::SettingsRecording;
using SettingsFeatureInterface::SettingsRecordingsChange;

RecordingsLocalDataSource::RecordingsLocalDataSource(Recordings recordings, NoteCloudCopy noteCloudCopy,
                                                     RecordingsChanged recordingsChanged)
    : recordingsClosure_(std::move(recordings)), noteCloudCopy_(std::move(noteCloudCopy)),
      recordingsChanged_(std::move(recordingsChanged))
{
}

AsyncKit::Task<std::vector<SettingsRecording>> RecordingsLocalDataSource::recordings() const
{
    if (!recordingsClosure_) co_return std::vector<SettingsRecording>{};
    co_return co_await recordingsClosure_();
}

// The closure takes the recording first and the name second, the reverse of this method.
AsyncKit::Task<void> RecordingsLocalDataSource::noteCloudCopy(std::optional<std::string> name, FoundationKit::Uuid recording) const
{
    if (noteCloudCopy_) co_await noteCloudCopy_(recording, std::move(name));
}

AsyncKit::AsyncStream<SettingsRecordingsChange> RecordingsLocalDataSource::recordingsChanged() const
{
    if (recordingsChanged_) return recordingsChanged_();
    // Finished before it is handed out, so a reader's first next() gives nothing and its loop ends
    // instead of waiting for good.
    auto [stream, continuation] = AsyncKit::AsyncStream<SettingsRecordingsChange>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    continuation.finish();
    return std::move(stream);
}

} // namespace SettingsFeature
