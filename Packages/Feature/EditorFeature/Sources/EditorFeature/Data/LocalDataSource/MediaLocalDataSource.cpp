#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <MediaKit/SoundMatch.h>

namespace EditorFeature {

namespace fs = std::filesystem;

MediaLocalDataSource::Failure::Failure(Kind kind)
    : kind_(kind)
    , message_(kind == Kind::importing ? "Bringing files in is not available yet."
                                       : "Putting one recording into another is not available yet.")
{
}

AsyncKit::Task<RodeDid::Take> MediaLocalDataSource::makeRecording(fs::path, std::function<void(double)>)
{
    throw Failure(Failure::Kind::importing);
    co_return RodeDid::Take{};
}

AsyncKit::Task<RodeDid::Take> MediaLocalDataSource::splice(RodeDid::Take, RodeDid::Take, double,
                                                           std::function<void(double)>)
{
    throw Failure(Failure::Kind::splicing);
    co_return RodeDid::Take{};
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
