#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/PoolExecutor.h>
#include <FoundationKit/Log.h>
#include <MediaKit/KeptVersions.h>
#include <MediaKit/Importer.h>
#include <MediaKit/SoundMatch.h>
#include <MediaKit/Splicer.h>

#include <set>
#include <system_error>
#include <vector>

namespace EditorFeature {

namespace fs = std::filesystem;

namespace {

// The take's movies, each with the one that has its place in `other` (the same role): the screen, the camera and
// each angle. Only plain names, as the take should store them; anything else is left alone.
std::vector<std::pair<fs::path, std::optional<fs::path>>> moviesOf(const RodeDid::Take& take, const RodeDid::Take* other)
{
    const auto plain = [](const RodeDid::Take& of, const std::string& name) -> std::optional<fs::path> {
        if (name.empty() || name == "." || name == ".." || fs::path(name).filename() != fs::path(name)) return std::nullopt;
        return of.folder / name;
    };
    std::vector<std::pair<fs::path, std::optional<fs::path>>> movies;
    const auto add = [&](std::optional<fs::path> movie, std::optional<fs::path> now) {
        if (movie) movies.emplace_back(*movie, now);
    };
    const auto screen = [&](const RodeDid::Take& of) { return plain(of, of.media.value_or("screen.mov")); };
    const auto camera = [&](const RodeDid::Take& of) {
        return of.webcam ? plain(of, of.webcam->file) : std::nullopt;
    };
    add(screen(take), other ? screen(*other) : std::nullopt);
    add(camera(take), other ? camera(*other) : std::nullopt);
    const auto angles = take.angleList();
    const auto others = other ? other->angleList() : std::vector<RodeDid::Angle>{};
    for (std::size_t i = 0; i < angles.size(); ++i)
        add(plain(take, angles[i].file), i < others.size() ? plain(*other, others[i].file) : std::nullopt);
    return movies;
}

} // namespace

MediaLocalDataSource::MediaLocalDataSource(fs::path library) : library_(std::move(library)) {}

AsyncKit::Task<RodeDid::Take> MediaLocalDataSource::makeRecording(fs::path file, std::function<void(double)> progress)
{
    // Decoding and encoding take a while: never on the GUI thread.
    co_await AsyncKit::onPool();
    co_return MediaKit::Importer::take(file, progress, {}, library_);
}

AsyncKit::Task<RodeDid::Take> MediaLocalDataSource::splice(RodeDid::Take guest, RodeDid::Take host, double at,
                                                           std::function<void(double)> progress)
{
    // Copying, mixing and maybe writing pictures again: never on the GUI thread. A cancelled task stops it
    // between samples, leaving the host's folder as it was.
    co_await AsyncKit::onPool();
    co_return MediaKit::Splicer::splice(guest, host, at, progress);
}

AsyncKit::Task<std::optional<SoundMatchDataModel>> MediaLocalDataSource::matchSound(fs::path of, fs::path in)
{
    // Reading and correlating both sounds takes a while: never on the GUI thread.
    co_await AsyncKit::onPool();
    const std::optional<MediaKit::SoundMatch::Found> found = MediaKit::SoundMatch::offset(of, in);
    if (!found) co_return std::nullopt;
    co_return SoundMatchDataModel{found->offset, found->sureness};
}

void MediaLocalDataSource::copyVideo(const RodeDid::Take& take, const fs::path& to)
{
    copyFile(take.videoURL(), to);
}

void MediaLocalDataSource::copyFile(const fs::path& from, const fs::path& to)
{
    // Without overwrite options copy_file refuses an existing destination.
    fs::copy_file(from, to, fs::copy_options::none);
}

void MediaLocalDataSource::keepReplaced(const RodeDid::Take& before, const RodeDid::Take& after)
{
    std::set<fs::path> named;
    for (const auto& [movie, none] : moviesOf(after, nullptr)) named.insert(movie);
    std::vector<std::pair<fs::path, fs::path>> replaced;
    for (const auto& [movie, now] : moviesOf(before, &after)) {
        if (named.count(movie) || !now || !named.count(*now)) continue;
        // Before any undo can ask for it again.
        MediaKit::KeptVersions::release(movie);
        replaced.emplace_back(movie, *now);
    }
    if (replaced.empty()) return;
    // Reads both movies through: never on the GUI thread. Left to run to its end, as the recording has changed.
    AsyncKit::spawn(AsyncKit::PoolExecutor::shared(), [replaced]() -> AsyncKit::Task<void> {
        for (const auto& [movie, now] : replaced) {
            const bool kept = MediaKit::KeptVersions::keep(movie, now);
            qCInfo(FoundationKit::logCategory("drag")).noquote()
                << QString::fromStdString((kept ? "kept for undo as stretches of " + now.filename().string() + ": "
                                                : "kept for undo whole: ") +
                                          movie.filename().string());
        }
        co_return;
    });
}

bool MediaLocalDataSource::bringBack(const RodeDid::Take& take)
{
    bool whole = true;
    for (const auto& [movie, none] : moviesOf(take, nullptr)) {
        std::error_code error;
        // A take without a camera or an angle file names no movie there.
        if (!fs::exists(movie, error) && !fs::exists(MediaKit::KeptVersions::listOf(movie), error)) continue;
        whole = MediaKit::KeptVersions::bringBack(movie) && whole;
    }
    return whole;
}

} // namespace EditorFeature
