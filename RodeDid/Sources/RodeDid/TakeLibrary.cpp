/*
 * Turns take folders on disk into Take values and back, and moves whole folders between the
 * library and the Trash. Loading lists a folder's entries, runs each through readFolder, sorts the
 * resulting takes newest first and then links their angles across the complete list. No state is
 * kept between calls apart from the process's root path, so the disk holds the truth. Reading
 * repairs older documents in memory only, and such changes reach take.json when the take is next
 * saved.
 */
#include "RodeDid/TakeLibrary.h"

#include "RodeDid/ZoomStyleEditing.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/DefaultsSuite.h>
#include <FoundationKit/Json.h>
#include <FoundationKit/Log.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <tuple>
#include <utility>

namespace RodeDid {

namespace fs = std::filesystem;
namespace Json = FoundationKit::Json;
using FoundationKit::Date;
using FoundationKit::Uuid;

namespace {

const QLoggingCategory& libraryLog()
{
    return FoundationKit::logCategory("library");
}

QString text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Takes a POSIX error number, hence the generic category. Callers must pass errno before another
// call can change it.
fs::filesystem_error systemError(const std::string& what, const fs::path& path, int error)
{
    return fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// "2024-05-01 at 09.30.00" in the machine's time zone.
std::string folderDate(Date date)
{
    // Rounds down rather than toward zero, so a time before 1970 also falls in the second that
    // contains it: -0.5 becomes -1, not 0.
    const auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d at %H.%M.%S", &local);
    return std::string(buffer, length);
}

// One of three outcomes: a take with an empty reason, no take with a reason, or neither when the
// folder holds no take.json. Callers tell the last two apart by the reason, so every failure worth
// reporting must fill it.
struct Reading {
    std::optional<Take> take;
    // Why the folder gives no take; empty when it holds no take.json at all.
    std::string reason;
};

Reading readFolder(const fs::path& folder)
{
    const fs::path document = folder / "take.json";
    std::error_code error;
    // Looks at the entry itself without following links, so a take.json that is a broken link
    // still goes on to be read and reported instead of passing for an ordinary folder.
    if (!fs::exists(fs::symlink_status(document, error))) return {};

    Take take;
    try {
        take = Take::fromJson(Json::parse(FoundationKit::readFile(document)));
    } catch (const Json::Error& e) {
        return {std::nullopt, "take.json cannot be read: " + e.message()};
    } catch (const FoundationKit::FileError& e) {
        return {std::nullopt, e.message()};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("take.json cannot be read: ") + e.what()};
    }
    // Has to come before videoURL() is asked for, because fromJson leaves the folder at "/".
    take.folder = folder;
    // Placed zooms copied by older versions may share an id; the first holder keeps it.
    if (take.zoom) tellApart(*take.zoom);
    // Puts the single older angle ahead of those already in the list and clears the old field, so
    // the rest of the program finds angles in one place. With former angle A and a list of B and
    // C, the result is A, B, C.
    if (take.formerAngle) {
        std::vector<Angle> angles{std::move(*take.formerAngle)};
        if (take.angles) angles.insert(angles.end(), take.angles->begin(), take.angles->end());
        take.angles = std::move(angles);
        take.formerAngle.reset();
    }
    const fs::path video = take.videoURL();
    if (!fs::exists(fs::symlink_status(video, error))) {
        return {std::nullopt, "its screen video \"" + video.filename().string() + "\" is missing"};
    }
    return {std::move(take), {}};
}

} // namespace

// The message is built from the member name_, as the parameter has already been moved from. It is
// stored because what() hands out a pointer into it, which must outlive the call.
TakeLibrary::Failure::Failure(Kind kind, std::string name) : kind_(kind), name_(std::move(name))
{
    message_ = kind_ == Kind::placeTaken ? "there is something else called " + name_ + " where it was"
                                         : name_ + " is back where it was, but cannot be read";
}

const fs::path& TakeLibrary::root()
{
    // A function-local static is set on first use, even with several threads calling. Changes to
    // the environment after that have no effect on the root.
    static const fs::path made = root(FoundationKit::DefaultsSuite::processEnvironment());
    return made;
}

fs::path TakeLibrary::root(const std::map<std::string, std::string>& environment)
{
    // An empty value would make the working folder the library.
    for (const char* name : {"VANTREL_LIBRARY", "VANTREL_SELFTEST"}) {
        auto it = environment.find(name);
        if (it != environment.end() && !it->second.empty()) return fs::path(it->second);
    }
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty()) videos = QDir::homePath() + "/Movies";
    return fs::path(videos.toStdString()) / "Vantrel";
}

std::vector<Take> TakeLibrary::load()
{
    return load(root());
}

// A folder that cannot be listed gives an empty list, not an error. Loose files are collected too
// and drop out in readFolder, since they have no take.json inside. Linking comes last because it
// looks for matches among all the takes read.
std::vector<Take> TakeLibrary::load(const fs::path& folder, std::vector<LeftOut>* leftOut)
{
    std::vector<fs::path> folders;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        folders.push_back(it->path());
    }
    return linkingAngles(read(folders, leftOut));
}

// Reads no documents, only their modification times, so a caller can pick which folders to read
// first. A folder listed here may still give no take.
std::vector<fs::path> TakeLibrary::foldersByLastWrite(const fs::path& folder)
{
    std::vector<std::pair<std::timespec, fs::path>> found;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        struct stat status {};
        const fs::path document = it->path() / "take.json";
        if (::lstat(document.c_str(), &status) != 0) {
            // No take.json: no take. Any other failure is for the reading to name.
            if (errno == ENOENT || errno == ENOTDIR) continue;
            // The zero time keeps the folder in the list but sorts it after those written since
            // 1970.
            status.st_mtim = {};
        }
        found.emplace_back(status.st_mtim, it->path());
    }
    // Compares whole seconds first and nanoseconds only on a tie, the larger being first. Folders
    // with identical times keep the order of the directory listing.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec : a.first.tv_nsec > b.first.tv_nsec;
    });
    std::vector<fs::path> folders;
    folders.reserve(found.size());
    for (auto& entry : found) folders.push_back(std::move(entry.second));
    return folders;
}

// Appends to leftOut without clearing it, so a caller can gather several reads in one list.
// Entries without a take.json are skipped with neither a log line nor an entry there. Takes
// created at the same moment keep the order of the given folders.
std::vector<Take> TakeLibrary::read(const std::vector<fs::path>& folders, std::vector<LeftOut>* leftOut)
{
    std::vector<Take> takes;
    for (const fs::path& entry : folders) {
        Reading reading = readFolder(entry);
        if (reading.take) {
            takes.push_back(std::move(*reading.take));
        } else if (!reading.reason.empty()) {
            qCWarning(libraryLog()).noquote() << "Left out" << text(entry) << "because"
                                              << QString::fromStdString(reading.reason);
            if (leftOut) leftOut->push_back({entry, reading.reason});
        }
    }
    std::stable_sort(takes.begin(), takes.end(),
                     [](const Take& a, const Take& b) { return a.created > b.created; });
    return takes;
}

std::optional<Take> TakeLibrary::read(const fs::path& folder)
{
    return readFolder(folder).take;
}

TakeLibrary::NewFolder TakeLibrary::newFolder(Date date)
{
    return newFolder(date, root());
}

TakeLibrary::NewFolder TakeLibrary::newFolder(Date date, const fs::path& root)
{
    fs::create_directories(root);
    const std::string base = "Recording " + folderDate(date);
    // mkdir is the claim: two takes of one second never share a folder.
    for (int number = 1; number < 10000; ++number) {
        std::string name = number == 1 ? base : base + " " + std::to_string(number);
        const fs::path folder = root / name;
        if (::mkdir(folder.c_str(), 0777) != 0) {
            // Only a name already in use leads to the next number; any other failure would repeat
            // for each name, so it is thrown at once. If "Recording 2024-05-01 at 09.30.00"
            // exists, the next try ends in "09.30.00 2".
            if (errno == EEXIST) continue;
            throw systemError("The recording's folder could not be created", folder, errno);
        }
        fs::create_directory(folder / "cursors");
        return {folder, std::move(name)};
    }
    throw systemError("The recording's folder could not be created", root / base, EEXIST);
}

std::string TakeLibrary::encoded(const Take& take)
{
    return Json::write(take.toJson(), Json::Style::pretty);
}

// Encodes the whole take before touching the disk, so a take that cannot be encoded leaves the old
// document alone. The JSON error is rethrown as a FileError, which gives callers one error type
// for both failures.
void TakeLibrary::save(const Take& take)
{
    const fs::path document = take.folder / "take.json";
    std::string bytes;
    try {
        bytes = encoded(take);
    } catch (const Json::Error& e) {
        throw FoundationKit::FileError(FoundationKit::FileError::Kind::cannotWrite, document, e.message());
    }
    FoundationKit::writeFileAtomically(document, bytes);
}

std::optional<fs::path> TakeLibrary::trash(const Take& take)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(take.folder, error))) {
        throw systemError("The recording could not be moved to the Trash", take.folder, ENOENT);
    }
    // Without the data folder the Trash would be made inside the working folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A failure here is ignored, as the move that follows reports its own.
    if (!data.isEmpty()) fs::create_directories(data.toStdString(), error);

    QString placeInTrash;
    if (!QFile::moveToTrash(text(take.folder), &placeInTrash)) {
        // moveToTrash only answers yes or no here, so a general input/output error stands in for
        // the cause.
        throw systemError("The recording could not be moved to the Trash", take.folder, EIO);
    }
    if (placeInTrash.isEmpty()) return std::nullopt;
    return fs::path(placeInTrash.toStdString());
}

Take TakeLibrary::putBack(const fs::path& from, const fs::path& to)
{
    const std::string name = to.filename().string();
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) throw Failure(Failure::Kind::placeTaken, name);

    // No replacing: something that appears at the old place meanwhile is never overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) throw Failure(Failure::Kind::placeTaken, name);
        throw systemError("The recording could not be put back", from, errno);
    }
    // The freedesktop Trash keeps a note beside each trashed item; it goes with the item.
    if (from.parent_path().filename() == "files") {
        // For a folder at Trash/files/X the note is Trash/info/X.trashinfo. Failing to remove it
        // is ignored, because the folder itself is already back.
        const fs::path note = from.parent_path().parent_path() / "info" / (from.filename().string() + ".trashinfo");
        fs::remove(note, error);
    }
    // The move is not undone when reading fails: the folder stays at its old place and the Failure
    // tells the caller so.
    if (auto take = read(to)) return *take;
    throw Failure(Failure::Kind::unreadable, name);
}

// Expects the list to be sorted newest first already. For dates 30, 20, 20, 10 and a take of 20
// the answer is 3, behind its equals; an empty list gives 0.
std::size_t TakeLibrary::place(const Take& take, const std::vector<Take>& among)
{
    for (std::size_t index = 0; index < among.size(); ++index) {
        if (among[index].created < take.created) return index;
    }
    return among.size();
}

std::vector<Take> TakeLibrary::linkingAngles(std::vector<Take> takes)
{
    const auto unlinked = [](const Take& take) {
        return take.angles && std::any_of(take.angles->begin(), take.angles->end(),
                                          [](const Angle& angle) { return !angle.recording; });
    };
    // Returns early when there is nothing to link, which saves building the groups.
    if (std::none_of(takes.begin(), takes.end(), unlinked)) return takes;

    // Names compare as text: canonically equivalent spellings are one name.
    using Key = std::tuple<std::string, std::int64_t, std::int64_t>;
    const auto key = [](const std::string& name, std::int64_t width, std::int64_t height) {
        return Key{QString::fromStdString(name).normalized(QString::NormalizationForm_C).toStdString(), width,
                   height};
    };
    // Groups hold indexes into takes, not copies. They stay valid during linking because takes are
    // neither added nor reordered and only an angle's recording changes, which is not part of the
    // key.
    std::map<Key, std::vector<std::size_t>> groups;
    for (std::size_t index = 0; index < takes.size(); ++index) {
        const Take& take = takes[index];
        groups[key(take.name, take.source.pixelWidth, take.source.pixelHeight)].push_back(index);
    }

    for (Take& take : takes) {
        if (!unlinked(take)) continue;
        for (Angle& angle : *take.angles) {
            if (angle.recording) continue;
            auto group = groups.find(key(angle.name, angle.pixelWidth, angle.pixelHeight));
            if (group == groups.end()) continue;
            std::optional<Uuid> found;
            int candidates = 0;
            for (std::size_t index : group->second) {
                const Take& other = takes[index];
                // A take never matches its own angle, and lengths may differ by up to 0.05
                // seconds: 12.00 fits 12.04 but not 12.10.
                if (other.id == take.id || std::abs(other.duration - angle.duration) > 0.05) continue;
                ++candidates;
                found = other.id;
            }
            // With two or more candidates the choice would be a guess, so the angle stays unlinked
            // and is tried again at the next load.
            if (candidates == 1) angle.recording = found;
        }
    }
    return takes;
}

} // namespace RodeDid
