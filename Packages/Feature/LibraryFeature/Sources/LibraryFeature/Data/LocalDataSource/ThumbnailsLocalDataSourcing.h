#pragma once

#include <AsyncKit/Task.h>

#include <QImage>

#include <memory>
#include <string>

namespace LibraryFeature {

// Row pictures of videos. Never on the GUI thread: it may decode a video.
class ThumbnailsLocalDataSourcing {
public:
    virtual ~ThumbnailsLocalDataSourcing() = default;

    // A picture of the video at about the moment (seconds), or none when none can be made. Never fails
    // otherwise; may take long.
    virtual AsyncKit::Task<std::shared_ptr<const QImage>> picture(std::string videoPath, double moment) const = 0;
};

} // namespace LibraryFeature
