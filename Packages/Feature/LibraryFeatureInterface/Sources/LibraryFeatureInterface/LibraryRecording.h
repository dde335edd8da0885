#pragma once

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LibraryFeatureInterface {

// One recording as the application hands it to the library.
struct LibraryRecording {
    // What was recorded.
    enum class Kind {
        screen,  // a whole display
        window,  // one window
        area,    // a dragged-out region of a display
        camera,  // a camera alone
        video,   // a video brought in from elsewhere
        picture, // a picture brought in from elsewhere
    };

    FoundationKit::Uuid id;
    std::string name;
    double seconds = 0;
    Kind kind = Kind::screen;
    std::string sourceTitle; // the display, window or camera recorded
    FoundationKit::Date created;
    std::string folderPath;  // the recording's folder in the library folder
    std::string videoPath;   // its main video file
    double pictureMoment = 0; // seconds into that video at which its row picture is taken
    std::int64_t cameras = 1; // its camera angles, its own video counting as one
    std::vector<FoundationKit::Uuid> madeOf; // the recordings its angles were made of, in angle order
    // The file name its copy in the folder of copies was given, when that is not its own file's name (a file of
    // that name was there already); none otherwise.
    std::optional<std::string> copyName;

    bool operator==(const LibraryRecording&) const = default;
};

// The whole list as it stands, and whether the application is still reading it (the list not yet whole).
struct LibraryListing {
    std::vector<LibraryRecording> recordings;
    bool reading = false;
};

} // namespace LibraryFeatureInterface
