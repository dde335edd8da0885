#pragma once

#include <RodeDid/Take.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RecordingFeature {

// Takes the program did not finish (killed, or the machine went down while recording). While a take records,
// its folder holds a note of the take as it will be and the pointer's journal; the note stays locked by the
// recording process for as long as it lives. At the next start, every folder whose note nobody holds is
// read back into a take from what its writers left: the screen movie, the camera file, the pointer.
class UnfinishedTakes {
public:
    static constexpr const char* noteName = "unfinished.json";
    static constexpr const char* journalName = "pointer.journal";
    static constexpr const char* endedEarly = " (ended early)";
    // The room kept beside a take while it records (KeptRoom).
    static constexpr const char* roomName = ".room";

    // The note of one take under way, locked while this lives.
    class Note {
    public:
        ~Note();
        Note(const Note&) = delete;
        Note& operator=(const Note&) = delete;

    private:
        friend class UnfinishedTakes;
        explicit Note(int fd) : fd_(fd) {}
        int fd_;
    };

    // Writes the take's note into its folder. Throws std::system_error when it cannot be written.
    static std::unique_ptr<Note> write(const RodeDid::Take& take, std::optional<std::string> cameraFileName);
    // Removes the note and the journal of the folder.
    static void forget(const std::filesystem::path& folder);

    struct Recovered {
        RodeDid::Take take;
        RodeDid::CursorTrack track;
    };
    using VideoLength = std::function<std::optional<double>(std::filesystem::path)>;
    // The unfinished takes of a library, read back, their camera files moved in from the camera folder. Nothing
    // is written into the take folders but the camera file; a folder that cannot be read back is logged and
    // left as it is. Folders with a take.json only lose a note left over.
    static std::vector<Recovered> recover(const std::filesystem::path& library, const std::filesystem::path& cameraFolder,
                                          const VideoLength& videoLength);
};

} // namespace RecordingFeature
