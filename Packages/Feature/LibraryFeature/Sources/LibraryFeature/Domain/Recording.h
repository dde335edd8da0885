#pragma once

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LibraryFeature {

// What was recorded.
enum class RecordingKind {
    screen,  // a whole display
    window,  // one window
    area,    // a dragged-out region of a display
    camera,  // a camera alone
    video,   // a video brought in from elsewhere
    picture, // a picture brought in from elsewhere
};

// The video a row picture is taken from, and the moment into it.
struct VideoFile {
    std::string path;
    double moment = 0;

    bool operator==(const VideoFile&) const = default;
};

// One recording as the library sees it.
struct Recording {
    FoundationKit::Uuid id;
    std::string name;
    double seconds = 0;
    RecordingKind kind = RecordingKind::screen;
    std::string sourceTitle;
    // Decides which of several recordings made of the same one lists it: the newest.
    FoundationKit::Date created;
    std::string folderPath;
    VideoFile video;
    // Its own video counts one, every angle added one more.
    std::int64_t cameras = 1;
    // The recordings its angles were made of; may repeat, name itself or name recordings not present.
    std::vector<FoundationKit::Uuid> madeOf;
    // Its copy's file name in the folder of copies, where that differs from its own file's name.
    std::optional<std::string> copyName;

    bool operator==(const Recording&) const = default;
};

} // namespace LibraryFeature
