/*
 * Creates take folders in the keeper's library, writes what belongs to a take and hands it to the
 * keeper for listing. While a take records, a note object for its folder sits in a map shared by
 * noteUnderWay, forgetUnderWay and removeFolder. Notes that an earlier run left behind are read
 * back by recoverUnfinished, which sends them through the same pointer writing and listing as a
 * new take.
 */
#include "RecordingFeature/Data/LocalDataSource/NewTakesLocalDataSource.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>
#include <FoundationKit/Log.h>
#include <MediaKit/MediaReader.h>
#include <RodeDid/TakeLibrary.h>

#include <system_error>

namespace RecordingFeature {

namespace {

const QLoggingCategory& newTakesLocalDataSourceLog() { return FoundationKit::logCategory("recording"); }

} // namespace

NewTakesLocalDataSourcing::Folder NewTakesLocalDataSource::makeFolder()
{
    auto made = RodeDid::TakeLibrary::newFolder(now_(), keeper->root());
    return {made.url, made.name};
}

std::shared_ptr<TakeKeeperKit::TakeKeeperHold> NewTakesLocalDataSource::hold() { return keeper->hold(); }

void NewTakesLocalDataSource::writePointer(RodeDid::CursorTrack track, std::filesystem::path to)
{
    // The take is still made without its pointer file; the reason is kept for whoever looks.
    try {
        track.write(to);
    } catch (const FoundationKit::FileError& error) {
        qCCritical(newTakesLocalDataSourceLog(), "The pointer file of %s could not be written: %s", to.parent_path().c_str(),
                   error.message().c_str());
    } catch (const FoundationKit::Json::Error& error) {
        qCCritical(newTakesLocalDataSourceLog(), "The pointer file of %s could not be written: %s", to.parent_path().c_str(),
                   error.message().c_str());
    } catch (const std::exception& error) {
        qCCritical(newTakesLocalDataSourceLog(), "The pointer file of %s could not be written: %s", to.parent_path().c_str(), error.what());
    }
}

// False lists the take as recorded here, not brought in.
void NewTakesLocalDataSource::add(RodeDid::Take take) { keeper->add(std::move(take), false); }

void NewTakesLocalDataSource::removeFolder(std::filesystem::path folder)
{
    // The note object is let go before the folder it belongs to is deleted.
    underWay_.erase(folder);
    std::error_code error;
    // With an error code the removal reports a failure instead of throwing it.
    std::filesystem::remove_all(folder, error);
    if (error) qCWarning(newTakesLocalDataSourceLog(), "The folder %s could not be removed: %s", folder.c_str(), error.message().c_str());
}

std::optional<double> NewTakesLocalDataSource::videoLength(std::filesystem::path movie)
{
    try {
        MediaKit::MediaReader reader(movie);
        if (reader.videoTracks().empty()) return std::nullopt;
        const double seconds = reader.videoTracks().front().duration;
        // Written as a negation so that NaN is turned away together with zero and negative
        // lengths.
        if (!(seconds > 0)) return std::nullopt;
        return seconds;
    } catch (const std::exception& error) {
        qCWarning(newTakesLocalDataSourceLog(), "The movie %s cannot be read: %s", movie.c_str(), error.what());
        return std::nullopt;
    }
}

void NewTakesLocalDataSource::noteUnderWay(const RodeDid::Take& take, std::optional<std::filesystem::path> cameraFile)
{
    std::optional<std::string> camera;
    // Only the file name is noted; recoverUnfinished is given the camera folder separately.
    if (cameraFile) camera = cameraFile->filename().string();
    try {
        // The right side runs first, so when the write throws, no empty entry is added and a note
        // already held for this folder stays.
        underWay_[take.folder] = UnfinishedTakes::write(take, std::move(camera));
    } catch (const std::exception& error) {
        // The take still records; only a program that is killed would lose it.
        qCWarning(newTakesLocalDataSourceLog(), "The recording in %s cannot be noted as under way: %s", take.folder.c_str(),
                  error.what());
    }
}

void NewTakesLocalDataSource::forgetUnderWay(const std::filesystem::path& folder)
{
    // Clears the note in the folder as well as the object held for it; a folder without an entry
    // in the map is fine.
    UnfinishedTakes::forget(folder);
    underWay_.erase(folder);
}

int NewTakesLocalDataSource::recoverUnfinished(const std::filesystem::path& cameraFolder)
{
    // A module made without a library (as some tests make it) has nothing to read back.
    if (!keeper) return 0;
    // The length is measured from the movie itself through videoLength, which answers none for one
    // it cannot read.
    auto recovered = UnfinishedTakes::recover(keeper->root(), cameraFolder,
                                              [this](std::filesystem::path movie) { return videoLength(std::move(movie)); });
    int listed = 0;
    for (auto& [take, track] : recovered) {
        const auto folder = take.folder;
        // The pointer file is written before the keeper learns of the take; a failure there is
        // logged and the take is still listed.
        writePointer(track, take.trackURL());
        keeper->add(take, false);
        // Keeps the check below from throwing: a folder that cannot be examined counts as having
        // no take.json, so its note stays.
        std::error_code error;
        // Until its take.json is written the folder keeps its note, to be read back again.
        if (!std::filesystem::exists(folder / "take.json", error)) continue;
        UnfinishedTakes::forget(folder);
        ++listed;
        qCInfo(newTakesLocalDataSourceLog(), "The recording in %s did not finish; it is read back as %s", folder.c_str(),
               take.name.c_str());
    }
    // Counts the takes whose take.json was found: with three read back and one of them lacking the
    // file, the answer is 2.
    return listed;
}

} // namespace RecordingFeature
