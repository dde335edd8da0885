#pragma once

#include <MediaKit/ColorTags.h>
#include <MediaKit/Frame.h>
#include <MediaKit/HDRCurve.h>
#include <MediaKit/Upright.h>

#include <FoundationKit/Geometry.h>

#include <optional>
#include <vector>

namespace MediaKit {

// Brings every picture read out of a video into the usual look (BT.709 primaries, standard range, pure 2.4
// gamma), stands it upright and fits it into a render size: the frame transform that the reader, the player
// and the exporter share. HDR (HLG, PQ) is tone-mapped through the colour cube of HDRCurve; wide-gamut
// pictures are converted to BT.709. Pictures already in the usual look are only turned and fitted.
//
// Pictures come in as decoded by the reader: 8-bit BGRA when they are already in the usual look, 16-bit RGBA
// holding the source's signal (code values after its YCbCr matrix) otherwise, tagged with its colours.
class UsualLook {
public:
    struct Kind {
        HDRCurve::Transfer transfer = HDRCurve::Transfer::sdr;
        HDRCurve::Gamut gamut = HDRCurve::Gamut::bt709;
        bool operator==(const Kind&) const = default;
    };

    // No kind for SDR BT.709 (the usual look); every other transfer/gamut pair is a kind.
    static std::optional<Kind> kind(ColorTags::Transfer transfer, ColorTags::Primaries primaries);
    static std::optional<Kind> kind(const ColorTags& tags) { return kind(tags.transfer, tags.primaries); }
    // Whether any of the descriptions has a kind.
    static bool isNeeded(const std::vector<ColorTags>& descriptions);

    // The render size: scaled down to fit (never up), whole, even, at least 2 × 2.
    static FoundationKit::Size size(FoundationKit::Size size, std::optional<FoundationKit::Size> fitting);

    // The plan of a picture brought in through the usual look whatever its colours: the given turns, the render
    // size of the upright size fitted. Frame timing stays the caller's.
    static Upright::Plan composition(FoundationKit::Size upright, int turns, std::optional<FoundationKit::Size> fitting);

    // The kind's 64³ cube of tone-mapped light, computed once per process and kept.
    static const std::vector<uint8_t>& cube(Kind kind);

    // A 16-bit signal picture in the usual look: cube, BT.709 matrix, clamp, 1/2.4 power; 8-bit BGRA.
    static Frame shown(const Frame& signal, Kind kind);
    // The picture in the usual look (colours by its own tags), turned by quarter turns clockwise.
    static Frame upright(const Frame& picture, int turns);
    // Shrinks (each pixel the mean of what it covers) and centres, to the fraction of a pixel, a picture that
    // needs a scale below 0.99 to fit, over black; otherwise unchanged.
    static Frame fitted(const Frame& picture, FoundationKit::Size target);
    // The composed frame of width × height: the upright, fitted picture over opaque black (anchored at the
    // bottom left when it was not scaled), or plain black without a source; tagged BT.709.
    static Frame draw(const Frame* source, int turns, int width, int height);

    // 10-bit 4:2:0 narrow-range YCbCr, as the decoder gives HDR video: rows of `width` luma samples, chroma
    // rows of half the width under two rows each; its colours in `tags`.
    struct Planes {
        int width = 0, height = 0;
        std::vector<uint16_t> luma, cb, cr;
        ColorTags tags;
    };
    // Draws planes in the usual look straight into `out`, turned by quarter turns clockwise: `out` must be BGRA
    // of the turned size. Planes in the usual colours, or an `out` of another size or format, are refused (false).
    static bool draw(const Planes& planes, int turns, Frame& out);
    // The flat colour of handMade as the decoder gives it.
    static Planes handMadePlanes(const HDRCurve::Triple& signal, ColorTags::Transfer transfer,
                                 ColorTags::Primaries primaries, int width, int height);
    // Test pictures: a flat 10-bit narrow-range YCbCr colour (BT.709 weights for BT.709 primaries, BT.2020
    // otherwise) decoded the way the reader decodes video, as a signal picture tagged with the colours.
    static Frame handMade(const HDRCurve::Triple& signal, ColorTags::Transfer transfer, ColorTags::Primaries primaries,
                          int width, int height);
    // The (red, green, blue) of the middle pixel of an 8-bit picture; (0, 0, 0) for a null one.
    static std::array<int, 3> middle(const Frame& frame);
};

} // namespace MediaKit
