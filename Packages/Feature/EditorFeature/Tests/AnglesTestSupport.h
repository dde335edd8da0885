/*
 * Builds the small values the angles tests share: ids, lanes, a recording, a track frame and a
 * plain picture. The lanes go into a recording, which a mapper turns into the part the reducer
 * works on, while the frame supplies the scale for positions.
 */
#pragma once

#include <EditorFeature/Domain/Model/EditedRecording.h>
#include <EditorFeature/Domain/Model/PanelValues.h>
#include <EditorFeature/UI/Angles/AnglesPart.h>
#include <EditorFeature/UI/TrackViews/TrackFrame.h>

#include <FoundationKit/Uuid.h>

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AnglesTests {

using namespace EditorFeature;

// Different n give different ids, and the leading 0xA0 keeps them apart from ids that begin
// otherwise.
inline FoundationKit::Uuid anglesId(std::uint8_t n)
{
    FoundationKit::Uuid id;
    id.bytes[0] = 0xA0;
    id.bytes[15] = n;
    return id;
}

// An angle lined up 1 s after the recording's start, covering 1...9 s of a 10 s recording.
inline AngleLane angleLane(std::string file, std::string name, std::vector<AnglePiece> pieces = {})
{
    AngleLane lane;
    lane.file = std::move(file);
    lane.name = std::move(name);
    lane.matched = true;
    lane.spans = {{1, 9, 0}};
    lane.offset = 1;
    lane.reaches = {{1, 9}};
    lane.pieces = std::move(pieces);
    return lane;
}

inline EditedRecording anglesRecording(std::vector<AngleLane> angles, int fps = 30)
{
    EditedRecording recording;
    recording.fps = fps;
    recording.duration = 10;
    recording.angles = std::move(angles);
    return recording;
}

// 10 s on tracks 628 points wide: x = 14 + 60 t.
inline TrackFrame anglesFrame(std::optional<EditorSelection> selection = std::nullopt, TimeScale drawn = TimeScale(10, 628))
{
    TrackFrame frame;
    frame.duration = drawn.duration();
    frame.width = drawn.width();
    // Moved only after its duration and width were read; plain is then copied from the frame, not
    // from the emptied parameter.
    frame.drawn = std::move(drawn);
    frame.plain = frame.drawn;
    frame.selection = std::move(selection);
    return frame;
}

inline Picture anglesPicture(int width, int height, QColor color = Qt::red)
{
    auto image = std::make_shared<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels until it is filled.
    image->fill(color);
    return Picture{std::move(image)};
}

} // namespace AnglesTests
