#pragma once

#include <QImage>

#include <memory>

namespace LibraryFeature {

// A row picture. Its image is shared and never changed, so two thumbnails are equal only when they hold the
// very same image object; that keeps comparing two shelves cheap.
struct Thumbnail {
    std::shared_ptr<const QImage> image;

    bool operator==(const Thumbnail& other) const { return image.get() == other.image.get(); }
};

} // namespace LibraryFeature
