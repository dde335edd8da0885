/*
 * Turns the application's recordings streams into the library's values and forwards rename, trash
 * and put-back requests to closures. Lists reach a reader in two forms, plain or with a flag that
 * tells whether they are still being read. The flagged form has its own closure when one was
 * given; otherwise it is built on the plain one by the interface's default, which is also defined
 * here. Both forms convert their items through the same static function.
 */
#include "LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSource.h"

#include <MappingKit/StreamMapping.h>

namespace LibraryFeature {

using LibraryFeatureInterface::LibraryRecording;

namespace {

RecordingKind kindOf(LibraryRecording::Kind kind)
{
    switch (kind) {
    case LibraryRecording::Kind::screen: return RecordingKind::screen;
    case LibraryRecording::Kind::window: return RecordingKind::window;
    case LibraryRecording::Kind::area: return RecordingKind::area;
    case LibraryRecording::Kind::camera: return RecordingKind::camera;
    case LibraryRecording::Kind::video: return RecordingKind::video;
    case LibraryRecording::Kind::picture: return RecordingKind::picture;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new kind is left out.
    return RecordingKind::screen;
}

} // namespace

RecordingsLocalDataSource::RecordingsLocalDataSource(RecordingsClosure recordings, RenameClosure rename,
                                                     IdClosure trash, IdClosure putBack, TrashedClosure trashed,
                                                     ListingClosure listing)
    : recordingsClosure_(std::move(recordings)), renameClosure_(std::move(rename)), trashClosure_(std::move(trash)),
      putBackClosure_(std::move(putBack)), trashedClosure_(std::move(trashed)), listingClosure_(std::move(listing))
{
}

// The default for sources that cannot tell whether they are still reading. recordings() is
// virtual, so the lists come from the derived source, and each is marked as whole.
AsyncKit::AsyncStream<RecordingsLocalDataSourcing::Listing> RecordingsLocalDataSourcing::listing() const
{
    return MappingKit::mapped(recordings(), AsyncKit::BufferingPolicy::newest(1),
                              [](const std::vector<Recording>& list) { return Listing{list, false}; });
}

AsyncKit::AsyncStream<RecordingsLocalDataSourcing::Listing> RecordingsLocalDataSource::listing() const
{
    // The qualified name calls the base version directly; a plain listing() would call this
    // override again without end. The base then comes back through recordings(), so lists are
    // still converted, and a list of three recordings arrives as those three with reading false.
    if (!listingClosure_) return RecordingsLocalDataSourcing::listing();
    return MappingKit::mapped(listingClosure_(), AsyncKit::BufferingPolicy::newest(1),
                              [](const LibraryFeatureInterface::LibraryListing& listing) {
                                  // The flag is carried over with its own list, so a reader never
                                  // sees one list's items with another's flag.
                                  Listing converted{{}, listing.reading};
                                  converted.recordings.reserve(listing.recordings.size());
                                  for (const auto& item : listing.recordings) converted.recordings.push_back(recording(item));
                                  return converted;
                              });
}

Recording RecordingsLocalDataSource::recording(const LibraryRecording& recording)
{
    // Values are matched by position, so their order must follow Recording's own. The video's path
    // and its picture moment are two separate fields in the source and become one VideoFile here.
    return Recording{recording.id,
                     recording.name,
                     recording.seconds,
                     kindOf(recording.kind),
                     recording.sourceTitle,
                     recording.created,
                     recording.folderPath,
                     VideoFile{recording.videoPath, recording.pictureMoment},
                     recording.cameras,
                     recording.madeOf,
                     recording.copyName};
}

// Each value is a whole current list, so a reader that lags needs only the newest.
AsyncKit::AsyncStream<std::vector<Recording>> RecordingsLocalDataSource::recordings() const
{
    return MappingKit::mapped(recordingsClosure_(), AsyncKit::BufferingPolicy::newest(1),
                              [](const std::vector<LibraryRecording>& list) {
                                  std::vector<Recording> converted;
                                  converted.reserve(list.size());
                                  for (const auto& item : list) converted.push_back(recording(item));
                                  return converted;
                              });
}

AsyncKit::Task<void> RecordingsLocalDataSource::rename(FoundationKit::Uuid id, std::string name) const
{
    return renameClosure_(id, std::move(name));
}

AsyncKit::Task<void> RecordingsLocalDataSource::trash(FoundationKit::Uuid id) const
{
    return trashClosure_(id);
}

AsyncKit::Task<void> RecordingsLocalDataSource::putBack(FoundationKit::Uuid id) const
{
    return putBackClosure_(id);
}

AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed> RecordingsLocalDataSource::trashed() const
{
    // Passed on unmapped and with no newest-only buffer added: each value stands for a different
    // recording, so dropping an older one would lose it, unlike with the lists.
    return trashedClosure_();
}

} // namespace LibraryFeature
