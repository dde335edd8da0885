#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// One row of the timeline, each kind with its fixed height.
struct TrackRow {
    struct Ruler {
        bool operator==(const Ruler&) const = default;
    };
    struct Screen {
        bool operator==(const Screen&) const = default;
    };
    struct Zoom {
        bool operator==(const Zoom&) const = default;
    };
    struct Sound {
        OwnSoundKind kind = OwnSoundKind::system;
        bool operator==(const Sound&) const = default;
    };
    // One lane of added sound clips.
    struct Clip {
        FoundationKit::Uuid lane;
        bool operator==(const Clip&) const = default;
    };
    // One angle's video, by the angle's file name.
    struct Angle {
        std::string file;
        bool operator==(const Angle&) const = default;
    };
    // The band offered for adding an angle while one can be dropped.
    struct AddAngle {
        bool operator==(const AddAngle&) const = default;
    };

    // Alternatives in the order of the height table.
    std::variant<Ruler, Screen, Zoom, Sound, Clip, Angle, AddAngle> value;

    static TrackRow ruler() { return {Ruler{}}; }
    static TrackRow screen() { return {Screen{}}; }
    static TrackRow zoom() { return {Zoom{}}; }
    static TrackRow sound(OwnSoundKind kind) { return {Sound{kind}}; }
    static TrackRow clip(FoundationKit::Uuid lane) { return {Clip{lane}}; }
    static TrackRow angle(std::string file) { return {Angle{std::move(file)}}; }
    static TrackRow addAngle() { return {AddAngle{}}; }

    double height() const;

    // The last angle is drawn nearest the top.
    static std::vector<TrackRow> rows(const std::vector<std::string>& angles, bool bandStands,
                                      const std::vector<OwnSoundKind>& sounds,
                                      const std::vector<FoundationKit::Uuid>& lanes);
    static double height(const std::vector<TrackRow>& rows);
    // The ruler's height when there is no screen row.
    static double screenTop(const std::vector<TrackRow>& rows);
    // A held band is never counted, whether or not its row is in the list.
    static double needed(const std::vector<TrackRow>& rows, bool bandIsHeld);

    bool operator==(const TrackRow&) const = default;
};

} // namespace EditorFeature

template <>
struct std::hash<EditorFeature::TrackRow> {
    std::size_t operator()(const EditorFeature::TrackRow& row) const noexcept;
};
