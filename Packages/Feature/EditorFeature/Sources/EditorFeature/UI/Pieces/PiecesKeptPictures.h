#pragma once

#include "EditorFeature/UI/Pieces/PiecesCover.h"

#include <DesignKit/KeptPictures.h>

#include <QImage>
#include <QPixmap>
#include <QSizeF>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace EditorFeature {

// A kept picture with what a paint reads of it for each of thousands of places: its pixels and its shape.
struct PiecesKeptPicture {
    QPixmap picture;
    QImage image;
    PiecesShape shape;
};

// Pictures painted once for a look and kept, the latest first, as DesignKit::keptPicture paints them; each one's
// image and shape are taken once when it is made (looking them up, converting and copying them for every grip,
// mark and dot was a good part of a paint drawn afresh). None makes way while a paint still holds it: the oldest
// beyond `most` go at `trim`, between paints.
template <typename Look>
class PiecesKeptPictures {
public:
    template <typename Paint>
    const PiecesKeptPicture& of(const Look& look, QSizeF size, double ratio, Paint&& paint)
    {
        const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const auto& entry) { return entry.first == look; });
        if (found != kept_.end()) return found->second;
        QPixmap picture = DesignKit::paintedPicture(size, ratio, paint);
        PiecesKeptPicture kept{picture, picture.toImage(), {}};
        kept.shape = PiecesShape::of(kept.image);
        // A deque keeps its other entries in place as one is put in front.
        kept_.emplace_front(look, std::move(kept));
        return kept_.front().second;
    }

    void trim(std::size_t most)
    {
        while (kept_.size() > most) kept_.pop_back();
    }

private:
    std::deque<std::pair<Look, PiecesKeptPicture>> kept_;
};

} // namespace EditorFeature
