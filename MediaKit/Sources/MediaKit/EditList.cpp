#include <MediaKit/EditList.h>

#include <MediaKit/MovieBoxes.h>

#include <FoundationKit/Log.h>

#include <cmath>

namespace MediaKit::EditList {

namespace {

const QLoggingCategory& editListLog() { return FoundationKit::logCategory("media"); }

} // namespace

std::optional<std::vector<RodeDid::ClosedRange>> segments(const std::filesystem::path& file, int wanted)
{
    const auto track = MovieBoxes::track(wanted, file);
    if (!track || !track->edits) return std::nullopt;
    const auto parts = track->segments();
    if (!parts) {
        qCWarning(editListLog(), "The edit list of %s is damaged; its track is taken whole", file.filename().c_str());
        return std::nullopt;
    }
    std::vector<RodeDid::ClosedRange> found;
    for (const auto& part : *parts) {
        const double end = part.targetStart + part.targetDuration;
        if (!part.empty && std::isfinite(end)) found.push_back({part.targetStart, end});
    }
    return found;
}

std::vector<RodeDid::ClosedRange> spans(const std::filesystem::path& file, int trackId, double length, double offset)
{
    std::vector<RodeDid::ClosedRange> result;
    if (const auto found = segments(file, trackId)) {
        for (const auto& segment : *found) result.push_back({offset + segment.lower, offset + segment.upper});
        return result;
    }
    if (length > 0) result.push_back({offset, offset + length});
    return result;
}

} // namespace MediaKit::EditList
