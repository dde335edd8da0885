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

std::vector<Shift> demuxerShifts(const std::filesystem::path& file, int trackId)
{
    const auto track = MovieBoxes::track(trackId, file);
    if (!track || !track->edits) return {};
    const auto parts = track->segments();
    if (!parts) return {};
    std::vector<Shift> shifts;
    bool media = false;
    double by = 0;
    for (const auto& part : *parts) {
        if (part.empty) {
            // A leading empty edit is honoured; later ones are skipped.
            if (media && std::isfinite(part.targetDuration) && part.targetDuration > 0) by += part.targetDuration;
            continue;
        }
        media = true;
        if (by > 0 && (shifts.empty() || shifts.back().by != by)) shifts.push_back({part.targetStart - by, by});
    }
    return shifts;
}

double ownTime(const std::vector<Shift>& shifts, double demuxed)
{
    double by = 0;
    for (const auto& shift : shifts) {
        if (shift.from > demuxed + 1e-9) break;
        by = shift.by;
    }
    return demuxed + by;
}

double demuxerTime(const std::vector<Shift>& shifts, double own)
{
    double by = 0;
    for (const auto& shift : shifts) {
        if (shift.from + shift.by > own + 1e-9) {
            // Inside the gap before this media: its first picture.
            if (own - by > shift.from) return shift.from;
            break;
        }
        by = shift.by;
    }
    return own - by;
}

} // namespace MediaKit::EditList
