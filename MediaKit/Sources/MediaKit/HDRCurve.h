#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace MediaKit {

// The colour arithmetic that brings HDR (HLG, PQ) and wide-gamut (BT.2020, Display P3) video into the usual
// look: BT.709 primaries, standard range, a pure 2.4 gamma. Pure functions on RGB triples.
//
// signal (code values 0 ... 1) → light (linear, 1 = reference white of 203 nits) → lit (highlights pressed
// under 1 by a shoulder) → display (BT.709, clamped, 1/2.4 power).
namespace HDRCurve {

inline constexpr double referenceWhite = 203;
inline constexpr double peak = 1000;
inline constexpr double knee = 0.8;

enum class Transfer { hlg, pq, sdr };
enum class Gamut { bt2020, p3D65, bt709 };

using Triple = std::array<double, 3>;
using Matrix = std::array<Triple, 3>;

Triple light(const Triple& signal, Transfer transfer, Gamut gamut);
// The steps of `light` one at a time: a channel's code (0 ... 1) by the transfer alone (HLG: scene light), and
// HLG's gain of the scene luminance, by which every channel is multiplied.
double linear(double code, Transfer transfer);
double hlgGain(double sceneLuminance);
// The luminance weights of a gamut's primaries.
Triple weights(Gamut gamut);
Triple lit(const Triple& signal, Transfer transfer, Gamut gamut);
// Linear RGB of the gamut to linear BT.709, applied as matrix × column.
const Matrix& toBT709(Gamut gamut);
Triple display(const Triple& lit, Gamut gamut);
Triple display(const Triple& signal, Transfer transfer, Gamut gamut);
double brought(double light);
double encoded(double value);
double pqNits(double code);

// BT.709 linear light into BT.2020 primaries (BT.2087), as matrix × column.
const Matrix& bt709ToBT2020();
// The HDR signal of BT.2020 linear light (1 = 203 nits): the inverse of `light` (HLG for a 1000-nit display),
// each channel clamped to 0 ... 1. SDR gives the 1/2.4 power.
Triple signal(const Triple& light, Transfer transfer);

// dimension³ entries of four native floats (red, green, blue, alpha = 1), red varying fastest, holding `lit`
// of the lattice signals. dimension must be at least 2.
std::vector<uint8_t> cube(Transfer transfer, Gamut gamut, int dimension);

// The cube's light at a signal point, trilinear. A cube shorter than dimension³ entries reads as black.
Triple reading(const std::vector<uint8_t>& cube, int dimension, const Triple& signal);

} // namespace HDRCurve
} // namespace MediaKit
