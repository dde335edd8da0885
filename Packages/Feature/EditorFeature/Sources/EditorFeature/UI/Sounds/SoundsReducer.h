#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Sounds/SoundSectionViewModel.h"
#include "EditorFeature/UI/Sounds/SoundsPart.h"
#include "EditorFeature/UI/Sounds/SoundsTrackViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// The recorded sounds' lanes, their names column and the audio section. It never edits the recording: every
// press, drag and tap becomes an own-sound change for the edit engine, and the sounds' new state only comes
// back with the next `Laid`. Each drag is one gesture, so one undo step, and its let-go sends the drag's last
// change once more. x positions are points of the tracks' shared space, y points from a block's top.
class SoundsReducer {
public:
    // The part end under a handle drag.
    struct SoundGrip {
        OwnSoundKind kind = OwnSoundKind::system;
        FoundationKit::Uuid part;
        bool starts = false;
        // Where the press began minus the gripped edge's x then: the edge keeps this distance to the pointer.
        double hold = 0;

        bool operator==(const SoundGrip&) const = default;
        STOREKIT_FIELDS(kind, part, starts, hold)
    };

    struct State {
        FoundationKit::Uuid id;
        SoundsPart part = SoundsPart::empty();
        std::optional<TrackFrame> frame;
        std::map<OwnSoundKind, std::vector<float>> waveforms;
        SoundsTrackViewModel tracks = SoundsTrackViewModel::empty();
        std::vector<SoundNameViewModel> names;
        SoundSectionViewModel section = SoundSectionViewModel::empty();
        std::optional<SoundGrip> grip;
        std::optional<SoundPartKey> volumeHeld;
        std::optional<FoundationKit::Uuid> gesture;
        // The latest change sent while a gesture is open.
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, waveforms, tracks, names, section, grip, volumeHeld, gesture, lastSent)
    };

    // A block pressed, and every later move of that press; isPress only while the pointer has not moved.
    struct PartPressed {
        OwnSoundKind kind = OwnSoundKind::system;
        FoundationKit::Uuid part;
        double x = 0;
        bool isPress = false;
        bool operator==(const PartPressed&) const = default;
        STOREKIT_FIELDS(kind, part, x, isPress)
    };
    // A part's start or end grip pressed or dragged; startX where the press began.
    struct PartEndDragged {
        OwnSoundKind kind = OwnSoundKind::system;
        FoundationKit::Uuid part;
        bool starts = false;
        double startX = 0;
        double x = 0;
        bool operator==(const PartEndDragged&) const = default;
        STOREKIT_FIELDS(kind, part, starts, startX, x)
    };
    // A part's volume line pressed or dragged; dy the vertical distance since the press.
    struct PartVolumeDragged {
        OwnSoundKind kind = OwnSoundKind::system;
        FoundationKit::Uuid part;
        double y = 0;
        double dy = 0;
        bool operator==(const PartVolumeDragged&) const = default;
        STOREKIT_FIELDS(kind, part, y, dy)
    };
    // Turns that sound's muting over, from the names column.
    struct TrackMuteTapped {
        OwnSoundKind kind = OwnSoundKind::system;
        bool operator==(const TrackMuteTapped&) const = default;
        STOREKIT_FIELDS(kind)
    };
    // The same from the audio section.
    struct PanelMuteTapped {
        OwnSoundKind kind = OwnSoundKind::system;
        bool operator==(const PanelMuteTapped&) const = default;
        STOREKIT_FIELDS(kind)
    };
    struct PanelVolumeChanged {
        OwnSoundKind kind = OwnSoundKind::system;
        double value = 1;
        bool operator==(const PanelVolumeChanged&) const = default;
        STOREKIT_FIELDS(kind, value)
    };
    struct PartEndLetGo {
        bool operator==(const PartEndLetGo&) const = default;
    };
    struct PartVolumeLetGo {
        bool operator==(const PartVolumeLetGo&) const = default;
    };
    using View = std::variant<PartPressed, PartEndDragged, PartVolumeDragged, TrackMuteTapped, PanelMuteTapped,
                              PanelVolumeChanged, PartEndLetGo, PartVolumeLetGo>;

    struct Laid {
        SoundsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Pictured {
        std::map<OwnSoundKind, std::vector<float>> waveforms;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(waveforms)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    using Internal = std::variant<Laid, Pictured, Answered>;

    // Always a sound part, pressed.
    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    using Delegate = std::variant<Picked>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;
    Effect reduce(State&, const Delegate&) const { return {}; }

    Effect on(State& state, const PartPressed& action) const;
    Effect on(State& state, const PartEndDragged& action) const;
    Effect on(State& state, const PartVolumeDragged& action) const;
    Effect on(State& state, const TrackMuteTapped& action) const;
    Effect on(State& state, const PanelMuteTapped& action) const;
    Effect on(State& state, const PanelVolumeChanged& action) const;
    Effect on(State& state, const PartEndLetGo& action) const;
    Effect on(State& state, const PartVolumeLetGo& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Pictured& action) const;
    Effect on(State& state, const Answered& action) const;

    static Effect changing(RecordingChange change, State& state);
    static Effect lettingGo(State& state);
    static Effect muting(OwnSoundKind kind, State& state);
    void relaid(State& state) const;

    SoundsTrackViewModelMapper trackMapper_;
    SoundNameViewModelMapper nameMapper_;
    SoundSectionViewModelMapper sectionMapper_;
};

} // namespace EditorFeature
