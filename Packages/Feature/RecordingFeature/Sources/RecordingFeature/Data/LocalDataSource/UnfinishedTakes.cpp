/*
 * Keeps a recording recoverable through a locked JSON note in its folder, and turns notes left
 * behind into takes. write() creates the note and returns a Note whose open descriptor carries the
 * lock; destroying it releases the lock but leaves the file, which forget() removes. recover()
 * walks the library, and readBack() rebuilds a take where it can get the lock, read the note and
 * measure the screen movie. The lock is how a recording still going is told from an abandoned one.
 */
#include "RecordingFeature/Data/LocalDataSource/UnfinishedTakes.h"

#include "RecordingFeature/Data/LocalDataSource/CaptureLocalDataSource.h"

#include <CaptureKit/PointerJournal.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>
#include <FoundationKit/Log.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace RecordingFeature {

namespace fs = std::filesystem;
namespace Json = FoundationKit::Json;

namespace {

const QLoggingCategory& unfinishedLog() { return FoundationKit::logCategory("recording"); }

// Accepts a single path component, so a camera name read from a note cannot lead out of the camera
// folder.
bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Closing the descriptor also drops its flock, so readBack() holds the note until it returns, on
// each of its exits.
struct ClosedOnExit {
    int fd;
    ~ClosedOnExit() { if (fd >= 0) ::close(fd); }
};

std::optional<UnfinishedTakes::Recovered> readBack(const fs::path& folder, const fs::path& cameraFolder,
                                                   const UnfinishedTakes::VideoLength& videoLength)
{
    const fs::path note = folder / UnfinishedTakes::noteName;
    // O_NOFOLLOW makes the open fail when the note is a symbolic link, and the folder is then
    // skipped.
    const ClosedOnExit held{::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (held.fd < 0) return std::nullopt;
    // The recording that holds it is still going, in another instance of the program.
    if (::flock(held.fd, LOCK_EX | LOCK_NB) != 0) return std::nullopt;

    RodeDid::Take take;
    std::optional<std::string> camera;
    try {
        const auto document = Json::parse(FoundationKit::readFile(note));
        const auto* noted = Json::member(document, "take");
        if (!noted) throw Json::Error(Json::Error::Kind::missing, "missing \"take\"");
        take = RodeDid::Take::fromJson(*noted);
        camera = Json::optional<std::string>(document, "camera");
    } catch (const std::exception& error) {
        qCWarning(unfinishedLog(), "The unfinished recording in %s cannot be read back: its note is damaged (%s)",
                  folder.c_str(), error.what());
        return std::nullopt;
    }
    take.folder = folder;
    const auto length = videoLength(take.videoURL());
    if (!length) {
        qCWarning(unfinishedLog(), "The unfinished recording in %s cannot be read back: its screen movie holds no video",
                  folder.c_str());
        return std::nullopt;
    }
    // The note was written while the take was still being recorded, so the length is measured from
    // the movie instead.
    take.duration = *length;
    // The name says that the take was cut off; the folder keeps its own.
    take.name += UnfinishedTakes::endedEarly;
    take.trimEnd.reset();
    // The room kept for the camera file and the notes is theirs now.
    std::error_code freed;
    fs::remove(folder / UnfinishedTakes::roomName, freed);

    if (take.webcam) {
        std::error_code error;
        // A camera.mov already in the folder wins; otherwise the noted file is placed there from
        // the camera folder. The order lets a folder whose camera file was moved in earlier be
        // read back again.
        const bool placed = fs::exists(folder / "camera.mov", error)
            || (camera && isPlainName(*camera) && fs::exists(cameraFolder / *camera, error)
                && CaptureLocalDataSource::place(cameraFolder / *camera, folder));
        if (!placed) {
            qCWarning(unfinishedLog(), "The camera file of the unfinished recording in %s is gone; it is read back without it",
                      folder.c_str());
            // The look goes with the camera, so the take does not keep a placement for a webcam it
            // lacks.
            take.webcam.reset();
            take.webcamLook.reset();
        } else {
            take.webcam = RodeDid::Webcam{"camera.mov", 0};
        }
    }

    UnfinishedTakes::Recovered recovered{std::move(take), {}};
    // The track stays empty when the journal cannot be read or has no start; the take is still
    // recovered.
    if (const auto journal = CaptureKit::PointerJournal::read(folder / UnfinishedTakes::journalName);
        journal && journal->start) {
        recovered.track = journal->record.track(*journal->start, *length);
    }
    return recovered;
}

} // namespace

// Releases the lock along with the descriptor. The file stays, so a note not removed by forget()
// is picked up by a later recover().
UnfinishedTakes::Note::~Note()
{
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<UnfinishedTakes::Note> UnfinishedTakes::write(const RodeDid::Take& take,
                                                              std::optional<std::string> cameraFileName)
{
    Json::Value document = Json::Value::object();
    document["take"] = take.toJson();
    if (cameraFileName) document["camera"] = *cameraFileName;
    const std::string text = Json::write(document, Json::Style::pretty);

    const fs::path note = take.folder / noteName;
    // Locked before anything is in it, so no reader takes a half-written note for one left behind.
    const int fd = ::open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), note.string());
    // Owns the descriptor before anything below can throw, so a failed lock or write still closes
    // it.
    std::unique_ptr<Note> made(new Note(fd));
    if (::flock(fd, LOCK_EX) != 0) throw std::system_error(errno, std::generic_category(), note.string());
    // write() may take fewer bytes than asked: if it takes 60 of 100, the next pass sends the 40
    // from offset 60. An interrupted call is repeated; another error, or no progress, throws.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) throw std::system_error(errno, std::generic_category(), note.string());
        done += std::size_t(wrote);
    }
    return made;
}

// Errors are ignored, so files already gone do no harm and one failed removal does not stop the
// others.
void UnfinishedTakes::forget(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove(folder / noteName, ignored);
    fs::remove(folder / journalName, ignored);
    fs::remove(folder / roomName, ignored);
}

std::vector<UnfinishedTakes::Recovered> UnfinishedTakes::recover(const fs::path& library, const fs::path& cameraFolder,
                                                                 const VideoLength& videoLength)
{
    std::vector<Recovered> found;
    std::error_code error;
    // Failing to open or advance through the library ends the walk without throwing; takes found
    // until then are still returned.
    for (fs::directory_iterator it(library, error), end; !error && it != end; it.increment(error)) {
        const fs::path folder = it->path();
        std::error_code status;
        // symlink_status does not follow links, so a link to a folder is skipped.
        if (!fs::is_directory(fs::symlink_status(folder, status))) continue;
        if (!fs::exists(fs::symlink_status(folder / noteName, status))) continue;
        // Finished after all: only the note was left.
        if (fs::exists(fs::symlink_status(folder / "take.json", status))) {
            forget(folder);
            continue;
        }
        if (auto recovered = readBack(folder, cameraFolder, videoLength)) found.push_back(std::move(*recovered));
    }
    return found;
}

} // namespace RecordingFeature
