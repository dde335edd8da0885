/*
 * Probes and copies sound files on the pool, so slow disks don't hold up the caller's thread. Both
 * coroutines take their arguments by value and move them into the pool's work, then await it, so
 * nothing refers back to the caller's variables.
 */
#include "EditorFeature/Data/LocalDataSource/SoundFilesLocalDataSource.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <MediaKit/MediaReader.h>

#include <cmath>

namespace EditorFeature {

namespace fs = std::filesystem;

std::optional<SoundFileDataModel> SoundFilesLocalDataSource::facts(const fs::path& file)
{
    try {
        const MediaKit::MediaReader reader(file);
        // A NaN, infinite or negative length counts as unknown. Zero passes: a file of length 0
        // without sound tracks gives {0, false}, not none.
        if (!std::isfinite(reader.duration()) || reader.duration() < 0) return std::nullopt;
        return SoundFileDataModel{reader.duration(), !reader.soundTracks().empty()};
    } catch (const MediaKit::ReaderError&) {
        return std::nullopt;
    }
}

AsyncKit::Task<std::optional<SoundFileDataModel>> SoundFilesLocalDataSource::read(fs::path file)
{
    // Opening a file probes its content, which can take a while on a slow disk: never on the GUI thread.
    auto reading = AsyncKit::spawn(AsyncKit::poolExecutor(),
                                   [file = std::move(file)]() -> AsyncKit::Task<std::optional<SoundFileDataModel>> {
                                       co_return facts(file);
                                   });
    co_return co_await reading;
}

AsyncKit::Task<void> SoundFilesLocalDataSource::copy(fs::path file, fs::path folder, std::string name)
{
    auto copying = AsyncKit::spawn(AsyncKit::poolExecutor(), [file = std::move(file), folder = std::move(folder),
                                                             name = std::move(name)]() -> AsyncKit::Task<void> {
        // Must come first, since copy_file makes no directories. An existing folder is no error,
        // and a folder made here stays if the copy then fails.
        fs::create_directories(folder);
        // Without overwrite options copy_file refuses an existing destination.
        fs::copy_file(file, folder / name, fs::copy_options::none);
        co_return;
    });
    co_await copying;
}

} // namespace EditorFeature
