/*
 * Turns a take's webcam record into a camera source whose spans are in take time, then answers
 * from those spans and the offset alone, without opening the file again.
 */
#include <MediaKit/FaceSource.h>

#include <MediaKit/EditList.h>
#include <MediaKit/MediaReader.h>

#include <FoundationKit/FileName.h>

#include <algorithm>
#include <system_error>

namespace MediaKit {

std::optional<FaceSource> FaceSource::of(const RodeDid::Take& take, FoundationKit::Size output)
{
    const RodeDid::WebcamLook look = take.webcamLook.value_or(RodeDid::WebcamLook());
    if (!look.isOn || !take.webcam || !FoundationKit::isPlainFileName(take.webcam->file)) return std::nullopt;
    const std::filesystem::path file = take.folder / take.webcam->file;
    std::error_code error;
    // With the error code passed in, a failed lookup counts as no camera instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const MediaReader reader(file);
    if (reader.videoTracks().empty()) return std::nullopt;
    FaceSource source;
    source.file = file;
    source.offset = take.webcam->offset;
    const auto& track = reader.videoTracks().front();
    // The offset goes in here, so shows compares take times with the spans directly, while
    // cameraRange must subtract it.
    source.spans = EditList::spans(file, track.id, track.duration, source.offset);
    const RodeDid::Placement place = look.place(output);
    source.spot = place.frame;
    source.radius = place.radius;
    return source;
}

bool FaceSource::shows(double at) const
{
    return std::any_of(spans.begin(), spans.end(),
                       [&](const RodeDid::ClosedRange& span) { return span.lower - 0.02 <= at && at <= span.upper + 0.02; });
}

std::optional<RodeDid::ClosedRange> FaceSource::cameraRange(double from, double to) const
{
    // With offset 2, a piece from 1 to 5 gives 0 to 3; one from 0 to 1.5 gives 0 to 0, so none.
    const double start = std::max(from - offset, 0.0);
    const double end = std::max(start, to - offset);
    if (!(start < end)) return std::nullopt;
    return RodeDid::ClosedRange{start, end};
}

} // namespace MediaKit
