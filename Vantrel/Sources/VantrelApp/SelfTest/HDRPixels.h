#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace VantrelApp::SelfTest {

// The middle pixel of a drawn picture; none when the picture or the draw failed.
using Drawn = std::optional<std::array<int, 3>>;

struct Line {
    bool ok = false;
    std::string detail;
};

// "r/g/b", or "nothing".
std::string said(const Drawn& value);

// An HDR line: the worst channel difference (255 for nothing drawn) at most `tolerance`.
Line hdrLine(const std::vector<Drawn>& drawn, const std::vector<std::array<int, 3>>& curve, int tolerance);

// The usual-colours line: usual within 1 of 128/64/191, nothing exactly black, small within 2 of big.
Line usualLine(const Drawn& usual, const Drawn& nothing, const Drawn& small, const Drawn& big);

// Draws hand-made HLG and PQ colours, a usual colour, nothing and a smaller picture through the usual look and
// reports three lines. Needs no file; never throws.
void checkHDRPixels();

} // namespace VantrelApp::SelfTest
