/*
 * Turns a track's edit list into the time ranges where it holds media, and lays those ranges at an
 * offset. segments() does the reading and answers none when there is no usable list; spans() takes
 * that answer as the sign to treat the track as one whole piece.
 */
#include <MediaKit/EditList.h>

#include <MediaKit/MovieBoxes.h>

#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>

namespace MediaKit::EditList {

namespace {

const QLoggingCategory& editListLog() { return FoundationKit::logCategory("media"); }

} // namespace

std::optional<std::vector<RodeDid::ClosedRange>> segments(const std::filesystem::path& file, int wanted,
                                                          std::optional<double> length)
{
    const auto track = MovieBoxes::track(wanted, file);
    if (!track || !track->edits) return std::nullopt;
    const auto parts = track->segments();
    if (!parts) {
        qCWarning(editListLog(), "The edit list of %s is damaged; its track is taken whole", file.filename().c_str());
        return std::nullopt;
    }
    std::vector<RodeDid::ClosedRange> found;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const auto& part = (*parts)[i];
        double end = part.targetStart + part.targetDuration;
        // A movie recorded in fragments cannot know its length when it writes its edit list: its last edit
        // lasts 0, which there means "to the end of the samples".
        if (track->fragmented && i + 1 == parts->size() && part.targetDuration == 0 && !part.empty) {
            if (!length) return std::nullopt;
            // With a last edit starting at 2 and a length of 10 the range is 2 to 10; a length of
            // 1.5 leaves it 2 to 2, so it does not end before it starts.
            end = std::max(end, *length);
        }
        if (!part.empty && std::isfinite(end)) found.push_back({part.targetStart, end});
    }
    return found;
}

std::vector<RodeDid::ClosedRange> spans(const std::filesystem::path& file, int trackId, double length, double offset)
{
    std::vector<RodeDid::ClosedRange> result;
    // A list that was read but holds only gaps gives an empty result here, not the whole track.
    if (const auto found = segments(file, trackId, length)) {
        for (const auto& segment : *found) result.push_back({offset + segment.lower, offset + segment.upper});
        return result;
    }
    if (length > 0) result.push_back({offset, offset + length});
    return result;
}

} // namespace MediaKit::EditList
