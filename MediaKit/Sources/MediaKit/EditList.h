#pragma once

#include <RodeDid/ClosedRange.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace MediaKit::EditList {

// The stretches of a track's presentation time (seconds) that hold media, in the file's order, read from the
// track's edit list (moov/trak/edts/elst, the track found by its tkhd id). An empty edit is a gap. None when
// the file has no edit list for the track, or its boxes cannot be read: every size and count is checked
// against the box that holds it, so a damaged file never makes the reader look past its end. A movie written
// in fragments ends its list with an edit lasting 0, up to the end of its samples: it ends at `length` (the
// track's end on the file's clock), and without one the list is not read (none).
std::optional<std::vector<RodeDid::ClosedRange>> segments(const std::filesystem::path& file, int trackId,
                                                          std::optional<double> length = std::nullopt);

// The take times at which a track of `length` seconds placed at `offset` shows pictures: its segments moved by
// the offset, or the whole track from the offset when it has no readable edit list.
std::vector<RodeDid::ClosedRange> spans(const std::filesystem::path& file, int trackId, double length, double offset);

} // namespace MediaKit::EditList
