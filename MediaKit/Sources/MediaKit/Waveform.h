#pragma once

#include <filesystem>
#include <vector>

namespace MediaKit {

// The shape drawn under a sound track: the span from 0 to `duration` seconds is cut into `count` equal slots,
// each holding the largest absolute sample level found in it (1 is full scale, capped there; no scaling to the
// loudest slot, no decibels). A slot without a sample stays 0.
namespace Waveform {

// Peaks of the `track`-th sound track of the file (counted among its sound tracks), read at 8 kHz mono
// (stereo as the mean of its two sides): exactly `count` values, or none when the file cannot be read at all
// or duration or count is not positive. A track that ends early, or fails part-way, leaves later slots at 0.
// Blocks until the whole track is read; memory stays flat however long it is. Never throws.
std::vector<float> peaks(const std::filesystem::path& file, int track, double duration, int count);

} // namespace Waveform

} // namespace MediaKit
