#pragma once

#include <RodeDid/CursorTrack.h>
#include <RodeDid/Take.h>
#include <TakeKeeperKit/TakeKeeperHold.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace RecordingFeature {

// Where a new take goes: its folder, the hold on the keeper while it is written, its pointer file, and the
// keeper that lists it. GUI thread.
class NewTakesLocalDataSourcing {
public:
    struct Folder {
        std::filesystem::path url;
        std::string name;
        bool operator==(const Folder&) const = default;
    };

    virtual ~NewTakesLocalDataSourcing() = default;

    // A new folder of its own in the library, named after the present moment, with its "cursors" folder.
    // Throws the file system's error.
    virtual Folder makeFolder() = 0;
    // While the hold lives the keeper leaves the library folder alone.
    virtual std::shared_ptr<TakeKeeperKit::TakeKeeperHold> hold() = 0;
    // A failure is logged, never thrown.
    virtual void writePointer(RodeDid::CursorTrack track, std::filesystem::path to) = 0;
    // Lists the take as recorded (not brought in) and writes its file.
    virtual void add(RodeDid::Take take) = 0;
    // A failure is logged, never thrown.
    virtual void removeFolder(std::filesystem::path folder) = 0;
    // Seconds of video a movie holds; none when no video track can be read from it.
    virtual std::optional<double> videoLength(std::filesystem::path movie) = 0;
    // Notes the take as it will be when it ends in its folder (with the camera file written beside it), so a
    // program that ends before the take does finds it at its next start. A failure is logged, never thrown.
    virtual void noteUnderWay(const RodeDid::Take& /*take*/, std::optional<std::filesystem::path> /*cameraFile*/) {}
    // The take in the folder is finished, or gone: its note goes.
    virtual void forgetUnderWay(const std::filesystem::path& /*folder*/) {}
};

} // namespace RecordingFeature
