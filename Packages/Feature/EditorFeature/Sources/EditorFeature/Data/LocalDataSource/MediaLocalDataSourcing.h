#pragma once

#include "EditorFeature/Data/Model/SoundMatchDataModel.h"

#include <AsyncKit/Task.h>
#include <RodeDid/Take.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace EditorFeature {

// The media work of the edit engine: bringing a file in, splicing, matching sound, copying videos.
// Progress functions may be called from any thread.
class MediaLocalDataSourcing {
public:
    virtual ~MediaLocalDataSourcing() = default;

    // A new take in a new folder of the library, not yet listed. Runs on the pool; cancelled with its waiter.
    virtual AsyncKit::Task<RodeDid::Take> makeRecording(std::filesystem::path file,
                                                        std::function<void(double)> progress) = 0;
    // The host with the whole guest put in at `at`, its new media written. Runs on the pool; cancelled with
    // its waiter.
    virtual AsyncKit::Task<RodeDid::Take> splice(RodeDid::Take guest, RodeDid::Take host, double at,
                                                 std::function<void(double)> progress) = 0;
    // Where the sound of `of` lies in `in`; none when nothing matched. Not stopped by its waiter's cancel.
    virtual AsyncKit::Task<std::optional<SoundMatchDataModel>> matchSound(std::filesystem::path of,
                                                                          std::filesystem::path in) = 0;
    // Copies the take's screen video. Never replaces a file; throws the file system's error.
    virtual void copyVideo(const RodeDid::Take& take, const std::filesystem::path& to) = 0;
    virtual void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Main thread, after a put-in replaced `before` by `after`: each movie the first names and the second does
    // not is kept, on the pool, as stretches of the movie that took its place, wherever that holds most of it;
    // undo brings it back. Nothing by default.
    virtual void keepReplaced(const RodeDid::Take& /*before*/, const RodeDid::Take& /*after*/) {}
    // Main thread, before a take comes back: every movie it names is there, whole, a kept one written out again.
    // False when one is missing still. True by default.
    virtual bool bringBack(const RodeDid::Take& /*take*/) { return true; }
};

} // namespace EditorFeature
