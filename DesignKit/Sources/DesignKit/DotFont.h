#pragma once

#include <QString>

#include <vector>

namespace DesignKit {

// The dot-matrix lettering: capitals, digits and a few marks, nine rows tall (two accent rows above a
// seven-row body). Main thread only: its glyph cache takes no locks.
namespace DotFont {

struct Glyph {
    int width = 0;                       // dot columns
    std::vector<std::vector<bool>> rows; // nine rows, top first, each `width` long

    bool operator==(const Glyph&) const = default;
};

inline constexpr int rowCount = 9;

// The glyphs to draw for a text, in reading order: upper-cased, characters without a glyph left out.
std::vector<Glyph> glyphs(const QString& text);

// Dot columns the glyphs take, with one blank column between neighbours.
int columns(const std::vector<Glyph>& glyphs);

} // namespace DotFont

} // namespace DesignKit
