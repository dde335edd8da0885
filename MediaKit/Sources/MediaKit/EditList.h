#pragma once

#include <RodeDid/ClosedRange.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace MediaKit::EditList {

// The stretches of a track's presentation time (seconds) that hold media, in the file's order, read from the
// track's edit list (moov/trak/edts/elst, the track found by its tkhd id). An empty edit is a gap. None when
// the file has no edit list for the track, or its boxes cannot be read: every size and count is checked
// against the box that holds it, so a damaged file never makes the reader look past its end.
std::optional<std::vector<RodeDid::ClosedRange>> segments(const std::filesystem::path& file, int trackId);

// The take times at which a track of `length` seconds placed at `offset` shows pictures: its segments moved by
// the offset, or the whole track from the offset when it has no readable edit list.
std::vector<RodeDid::ClosedRange> spans(const std::filesystem::path& file, int trackId, double length, double offset);

// Where FFmpeg's demuxer shows a track early: it skips an empty edit that follows media, so everything after
// such a gap comes earlier by the empty edits before it. From demuxer time `from` on, a time is `by` seconds
// later on the track's own time line. Empty when the demuxer shows every edit where it stands.
struct Shift {
    double from = 0;
    double by = 0;
    bool operator==(const Shift&) const = default;
};
std::vector<Shift> demuxerShifts(const std::filesystem::path& file, int trackId);

// A demuxer time on the track's own time line, and back (a time inside a gap goes to the media after it).
double ownTime(const std::vector<Shift>& shifts, double demuxed);
double demuxerTime(const std::vector<Shift>& shifts, double own);

} // namespace MediaKit::EditList
