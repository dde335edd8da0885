#pragma once

#include <MediaKit/Frame.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace MediaKit {

// Picture processing on the CPU, each kernel split by rows across the cores. Drawing and composition are
// QPainter's job (Frame::image()); these cover what QPainter does not do well or fast.
namespace ImageKernels {

// Runs work(firstRow, endRow) over 0 ... rows in bands shared out among the cores (inline for small jobs). An
// exception from a band reaches the caller once every band has finished.
void parallelRows(int rows, int64_t workPerRow, const std::function<void(int, int)>& work);

// The picture stood upright by quarter turns clockwise (turns taken modulo 4; -1 acts as 3).
Frame turned(const Frame& frame, int turns);

// The picture mirrored left to right (any format).
Frame mirrored(const Frame& frame);

// Scaled to exactly width × height: Lanczos when shrinking, bilinear when enlarging.
Frame scaled(const Frame& frame, int width, int height);

// The picture shrunk by `scale` (above 0, at most 1) with its top-left corner at (x, y), fractions of a pixel
// allowed, over opaque black of width × height. Each pixel is the mean of the part of the picture it covers,
// mixed with black by the part it does not, so a picture placed between whole pixels is neither moved nor
// squeezed to them. 8-bit only (others give black).
Frame shrunkOnto(const Frame& picture, int width, int height, double x, double y, double scale);

// Half the size each way (rounded down), each pixel the mean of a 2 × 2 block; on the calling thread alone.
// 8-bit only (others come back as they are). A cheap first step of a large shrink, whose Lanczos filter grows
// with the factor.
Frame halved(const Frame& frame);

// A Gaussian-like blur (three box passes each way) of about the given standard deviation in pixels.
Frame blurred(const Frame& frame, double sigma);
// The part of the frame inside `within` blurred alike, as a picture of its own: the part's edges repeat outwards.
Frame blurred(const Frame& frame, double sigma, const QRect& within);
// The same of the frame mixed with `over` (which holds the part too) at the weight 0 ... 1 before the blur, each
// value frame × (1 − weight) + over × weight (in 256ths): mixing is linear, so the same as blurring each, then mixing.
Frame blurredMix(const Frame& frame, const Frame& over, double weight, double sigma, const QRect& within);
// The same mix of two pictures that are both opaque within the part, written into `into` at `at` (which must
// hold the part's size there); false, with `into` untouched, when either is not opaque there or either picture
// does not hold the part. Both are looked at as they are read, not in a pass of their own.
bool blurredOpaqueMix(const Frame& frame, const Frame& over, double weight, double sigma, const QRect& within,
                      Frame& into, QPoint at);

// Each pixel's premultiplied (r, g, b, a) in 0 ... 1 becomes rows × (r, g, b, a, 1), clamped; 8-bit only.
using ColourMatrix = std::array<std::array<float, 5>, 4>;
void applyColourMatrix(Frame& frame, const ColourMatrix& matrix);

// A 3D lookup table of dimension d (d³ entries of r, g, b floats, red fastest) applied to every pixel's
// colour, trilinear; 8-bit opaque pictures.
void applyLookupTable(Frame& frame, const std::vector<float>& table, int dimension);

// Multiplies every pixel by the mask's alpha (same size; premultiplied, so colour and alpha both scale).
void applyMask(Frame& frame, const Frame& mask);

} // namespace ImageKernels
} // namespace MediaKit
