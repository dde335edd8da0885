/*
 * Assembles a new take from what the recording measured and the looks remembered for it. Measured
 * pixel sizes come before those of the planned shape, and optional parts such as sound and the
 * webcam look are set only when the recording has them.
 */
#include "RecordingFeature/Data/Mapper/NewTakeMapper.h"

namespace RecordingFeature {

namespace {

RodeDid::Take::Source::Kind newTakeMapperKindOf(SourceKind kind)
{
    switch (kind) {
    case SourceKind::display: return RodeDid::Take::Source::Kind::display;
    case SourceKind::window: return RodeDid::Take::Source::Kind::window;
    case SourceKind::region: return RodeDid::Take::Source::Kind::region;
    case SourceKind::camera: return RodeDid::Take::Source::Kind::camera;
    }
    // Reached only by a value outside the enumerators.
    return RodeDid::Take::Source::Kind::display;
}

// A press at 5.0 s gives an end of 4.88 s. One at 0.3 s would give 0.18 s, which is not above
// shortestEnd, so no trim is set and the take keeps its full length.
std::optional<double> endAtPress(const CapturedTakeDataModel& captured)
{
    if (!captured.stoppedFromBar || !captured.pointer || !captured.pointer->ownPress) return std::nullopt;
    const double end = *captured.pointer->ownPress - NewTakeMapper::pressLead;
    if (end > NewTakeMapper::shortestEnd) return end;
    return std::nullopt;
}

} // namespace

RodeDid::Take NewTakeMapper::map(const CapturedTakeDataModel& captured)
{
    const auto& screen = captured.screen;
    RodeDid::Take take;
    take.id = captured.id;
    take.name = captured.name;
    take.created = captured.created;
    take.duration = screen.duration;
    take.source.kind = newTakeMapperKindOf(captured.kind);
    take.source.title = captured.title;
    // A camera-only recording reports its pixels, which are its points too; a screen one keeps its points.
    take.source.width = screen.pixelWidth ? double(*screen.pixelWidth) : captured.shape.pointSize.width;
    take.source.height = screen.pixelHeight ? double(*screen.pixelHeight) : captured.shape.pointSize.height;
    take.source.pixelWidth = screen.pixelWidth.value_or(captured.shape.pixelWidth);
    take.source.pixelHeight = screen.pixelHeight.value_or(captured.shape.pixelHeight);
    take.source.origin = std::nullopt;
    take.fps = captured.fps;
    take.style = captured.looks.cursor;
    take.trimEnd = endAtPress(captured);
    take.zoom = captured.looks.zoom;
    if (screen.sound.isAny()) take.sound = screen.sound;
    take.backdrop = captured.looks.backdrop;
    take.webcam = captured.webcam;
    // A look placed during this recording comes before the remembered one; without a webcam
    // neither is set.
    if (captured.webcam) take.webcamLook = captured.placedLook ? *captured.placedLook : captured.looks.webcamLook;
    take.folder = captured.folder;
    return take;
}

} // namespace RecordingFeature
