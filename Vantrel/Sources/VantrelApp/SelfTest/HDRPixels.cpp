/*
 * Draws small hand-made pictures through the usual look and compares the middle pixel of each with
 * a level worked out apart from the drawing. For HLG and PQ the same signal goes two ways: through
 * drawn() as a tagged picture, and through HDRCurve and level() as plain numbers. A draw that
 * fails travels on as an empty Drawn, so the judging functions report it as a failed line and the
 * run goes on.
 */
#include "VantrelApp/SelfTest/HDRPixels.h"

#include "VantrelApp/SelfTest/Runner.h"

#include <MediaKit/UsualLook.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VantrelApp::SelfTest {

namespace {

using MediaKit::ColorTags;
using MediaKit::HDRCurve::Triple;

// Takes each channel from 0...1 to 0...255: 0.5 is 127.5 and becomes 128, 0.25 is 63.75 and
// becomes 64.
std::array<int, 3> level(const Triple& value)
{
    // std::lround rounds halves away from zero.
    return {int(std::lround(value[0] * 255)), int(std::lround(value[1] * 255)), int(std::lround(value[2] * 255))};
}

std::string joined(const std::array<int, 3>& value)
{
    return std::to_string(value[0]) + "/" + std::to_string(value[1]) + "/" + std::to_string(value[2]);
}

std::string list(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", \"" : "\"") + items[i] + "\"";
    return text + "]";
}

// The largest difference of the three channels, not their sum: 128/64/191 against 127/66/191 is 2.
int apart(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Makes a picture of one signal, draws it at the wanted size and reads its middle; a null frame at
// either step gives an empty Drawn.
Drawn drawn(const Triple& signal, ColorTags::Transfer transfer, ColorTags::Primaries primaries, int width, int height,
            int toWidth, int toHeight)
{
    const MediaKit::Frame picture = MediaKit::UsualLook::handMade(signal, transfer, primaries, width, height);
    if (picture.isNull()) return std::nullopt;
    const MediaKit::Frame out = MediaKit::UsualLook::draw(&picture, 0, toWidth, toHeight);
    if (out.isNull()) return std::nullopt;
    return MediaKit::UsualLook::middle(out);
}

} // namespace

std::string said(const Drawn& value)
{
    return value ? joined(*value) : "nothing";
}

Line hdrLine(const std::vector<Drawn>& drawn, const std::vector<std::array<int, 3>>& curve, int tolerance)
{
    int worst = 0;
    std::vector<std::string> drawnTexts, curveTexts;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        // The curve sets the length, so a drawn list that is too short counts as nothing drawn for
        // the rest.
        const Drawn value = i < drawn.size() ? drawn[i] : std::nullopt;
        // 255 is the furthest two levels can be apart, so a single missing picture fails any
        // tolerance below that.
        worst = std::max(worst, value ? apart(*value, curve[i]) : 255);
        drawnTexts.push_back(said(value));
        curveTexts.push_back(joined(curve[i]));
    }
    return {worst <= tolerance, "drawn " + list(drawnTexts) + ", the curve " + list(curveTexts)};
}

Line usualLine(const Drawn& usual, const Drawn& nothing, const Drawn& small, const Drawn& big)
{
    // These are 0.5, 0.25 and 0.75 times 255, rounded; they must change together with the usual
    // signal in checkHDRPixels().
    const std::array<int, 3> expected{128, 64, 191};
    // Each value is tested for being there before it is read, since reading an empty optional is
    // undefined. An empty `nothing` fails too: black has to be drawn, not merely absent.
    const bool ok = small && big && apart(*small, *big) < 3 && usual && apart(*usual, expected) <= 1 && nothing &&
                    *nothing == std::array<int, 3>{0, 0, 0};
    return {ok, "the usual " + said(usual) + " against " + joined(expected) + "; nothing " + said(nothing) +
                    "; a quarter the size " + said(small) + " against " + said(big)};
}

void checkHDRPixels()
{
    using MediaKit::HDRCurve::Gamut;
    using MediaKit::HDRCurve::Transfer;
    // Greys stay grey when primaries with the same white are converted, so only the last, reddish
    // signal can show a mistake in the gamut step.
    const std::vector<Triple> testSignals{{0.25, 0.25, 0.25}, {0.5, 0.5, 0.5}, {0.75, 0.75, 0.75}, {1, 1, 1},
                                      {0.75, 0.2, 0.2}};
    // Pairs the tag put on the picture with the curve used for the expected level; both must name
    // the same transfer or the comparison means nothing.
    struct Kind {
        ColorTags::Transfer transfer;
        const char* label;
        Transfer curve;
        int tolerance;
    };
    for (const Kind& kind : {Kind{ColorTags::Transfer::hlg, "HLG", Transfer::hlg, 3},
                             Kind{ColorTags::Transfer::pq, "PQ", Transfer::pq, 6}}) {
        std::vector<Drawn> values;
        std::vector<std::array<int, 3>> curve;
        for (const Triple& signal : testSignals) {
            values.push_back(drawn(signal, kind.transfer, ColorTags::Primaries::bt2020, 16, 16, 16, 16));
            curve.push_back(level(MediaKit::HDRCurve::display(
                MediaKit::HDRCurve::lit(signal, kind.curve, Gamut::bt2020), Gamut::bt2020)));
        }
        const Line line = hdrLine(values, curve, kind.tolerance);
        check(std::string("look: ") + kind.label + " made by hand is drawn in the usual colours as the curve has it",
              line.ok, line.detail);
    }
    const Drawn usual =
        drawn({0.5, 0.25, 0.75}, ColorTags::Transfer::bt709, ColorTags::Primaries::bt709, 16, 16, 16, 16);
    const Drawn big = drawn({0.75, 0.75, 0.75}, ColorTags::Transfer::hlg, ColorTags::Primaries::bt2020, 64, 32, 64, 32);
    // The same 64 by 32 source as `big`, drawn at a quarter of the width and height; being one
    // flat colour, it should keep its level when made smaller.
    const Drawn small =
        drawn({0.75, 0.75, 0.75}, ColorTags::Transfer::hlg, ColorTags::Primaries::bt2020, 64, 32, 16, 8);
    const MediaKit::Frame black = MediaKit::UsualLook::draw(nullptr, 0, 16, 16);
    // A null frame must stay empty here, or a failed draw could pass for black.
    const Drawn nothing = black.isNull() ? Drawn{} : Drawn{MediaKit::UsualLook::middle(black)};
    const Line line = usualLine(usual, nothing, small, big);
    check("look: the usual colours are drawn as they are, nothing is black, and smaller is drawn on the CPU alike",
          line.ok, line.detail);
}

} // namespace VantrelApp::SelfTest
