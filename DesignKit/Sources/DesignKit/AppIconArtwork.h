#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace DesignKit {

// The application's icon, drawn in code: a dark rounded plate with a pointer arrow set in a grid of dots and a
// trail of growing dots leading to a glowing dot in the record colour. 1024 × 1024 pixels with alpha.
namespace AppIconArtwork {

// The icon, drawn once on first use (from any thread) and kept; null if it could not be drawn.
const QImage& image();
// A fresh drawing encoded as PNG; nothing when the picture or its encoding cannot be made.
std::optional<QByteArray> png();
// A fresh drawing.
QImage render();

inline constexpr int side = 1024;

} // namespace AppIconArtwork

} // namespace DesignKit
