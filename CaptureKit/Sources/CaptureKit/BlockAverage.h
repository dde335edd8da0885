#pragma once

#include <MediaKit/Frame.h>

#include <cstddef>
#include <cstdint>

namespace CaptureKit {

// Each pixel of the answer the mean of a factor × factor block of four-byte pixels read from `first` (rows
// `stride` bytes apart): a camera picture shrunk cheaply before it is filtered into a small view. The answer
// is width × height; factor is 1 to 16.
MediaKit::Frame averagedBlocks(const std::uint8_t* first, std::ptrdiff_t stride, int width, int height, int factor);

} // namespace CaptureKit
