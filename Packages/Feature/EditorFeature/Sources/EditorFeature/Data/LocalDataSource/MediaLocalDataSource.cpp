#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <MediaKit/Importer.h>
#include <MediaKit/SoundMatch.h>
#include <MediaKit/Splicer.h>

namespace EditorFeature {

namespace fs = std::filesystem;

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

} // namespace EditorFeature
