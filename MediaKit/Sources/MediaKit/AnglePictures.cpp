#include <MediaKit/AnglePictures.h>

#include <MediaKit/ExportDrawing.h>

#include <algorithm>

namespace MediaKit {

std::optional<AnglePictures::Reading> AnglePictures::reading(const RodeDid::Angle& angle, double at,
                                                             const RodeDid::Reel::Piece& piece, std::size_t index,
                                                             double ends)
{
    const auto anglePiece = angle.piece(at);
    const auto a = angle.time(at);
    if (!anglePiece || !a) return std::nullopt;
    const double g = std::min(piece.to, anglePiece->end);
    const double e = angle.time(g).value_or(g + *a - at);
    Reading reading;
    reading.key = anglePiece->id.toString() + " " + std::to_string(index);
    reading.from = std::max(std::min(ends - 0.002, *a), 0.0);
    // A little past the piece's end, so its last frame is there; never past the movie.
    reading.to = std::min(ends, std::max({e, *a, reading.from}) + 0.2);
    reading.at = *a;
    return reading;
}

std::optional<Frame> AnglePictures::shown(const Frame& picture, int renderWidth, int renderHeight)
{
    if (picture.isNull()) return std::nullopt;
    if (picture.width() == renderWidth && picture.height() == renderHeight) return picture;
    if (fittedFrom_.isNull() || fittedFrom_.data() != picture.data()) {
        // A new frame for each new picture, never the last one overwritten: frames drawn from it may still be
        // in the making on other threads. Fitting fills every pixel.
        Frame fitted = Frame::unfilled(renderWidth, renderHeight);
        if (fitted.isNull()) return std::nullopt;
        ExportDrawing::fit(picture, fitted);
        scratch_ = fitted;
        fittedFrom_ = picture;
        ++fits_;
    }
    return scratch_;
}

} // namespace MediaKit
