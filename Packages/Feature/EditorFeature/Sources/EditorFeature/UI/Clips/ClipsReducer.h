#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Clips/ClipDragReducer.h"
#include "EditorFeature/UI/Clips/ClipSectionViewModel.h"
#include "EditorFeature/UI/Clips/ClipsPart.h"
#include "EditorFeature/UI/Clips/ClipsTrackViewModel.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace EditorFeature {

// The added sound clips: their lanes on the tracks and the audio section's "Added sounds". It never edits
// the recording: lane and clip mutes, volumes and removals from the section are single changes for the edit
// engine, and the drags on the lanes belong to its child `drag`, which runs first. Adding a sound runs one
// flow at a time: the file chooser, the playhead, then the sound added there.
class ClipsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ClipsPart part = ClipsPart::empty();
        std::optional<TrackFrame> frame;
        // By clip id.
        std::map<FoundationKit::Uuid, std::vector<float>> waveforms;
        ClipsTrackViewModel tracks = ClipsTrackViewModel::empty();
        ClipSectionViewModel section = ClipSectionViewModel::empty();
        // The clip whose volume line is being dragged.
        std::optional<FoundationKit::Uuid> volumeHeld;
        // From the add button (or the add menu) until the flow ends.
        bool isAdding = false;
        ClipDragReducer::State drag;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, waveforms, tracks, section, volumeHeld, isAdding, drag)
    };

    // Turns that lane's muting over.
    struct LaneMuteTapped {
        FoundationKit::Uuid lane;
        bool operator==(const LaneMuteTapped&) const = default;
        STOREKIT_FIELDS(lane)
    };
    // The audio section's controls of one clip.
    struct RowTapped {
        FoundationKit::Uuid id;
        bool operator==(const RowTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct PanelVolumeChanged {
        FoundationKit::Uuid id;
        double value = 1;
        bool operator==(const PanelVolumeChanged&) const = default;
        STOREKIT_FIELDS(id, value)
    };
    struct PanelMuteTapped {
        FoundationKit::Uuid id;
        bool operator==(const PanelMuteTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct RemoveTapped {
        FoundationKit::Uuid id;
        bool operator==(const RemoveTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    using View = std::variant<LaneMuteTapped, RowTapped, PanelVolumeChanged, PanelMuteTapped, RemoveTapped, AddTapped>;

    struct Laid {
        ClipsPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct Pictured {
        std::map<FoundationKit::Uuid, std::vector<float>> waveforms;
        bool operator==(const Pictured&) const = default;
        STOREKIT_FIELDS(waveforms)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct Removed {
        FoundationKit::Uuid clip;
        ChangeOutcome outcome;
        bool operator==(const Removed&) const = default;
        STOREKIT_FIELDS(clip, outcome)
    };
    // A sound file to add, asked from the add menu.
    struct SoundAsked {
        bool operator==(const SoundAsked&) const = default;
    };
    struct AddEnded {
        bool operator==(const AddEnded&) const = default;
    };
    using Internal = std::variant<Laid, Pictured, Answered, Removed, SoundAsked, AddEnded>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    struct PlacedReport {
        Placed placed;
        bool operator==(const PlacedReport&) const = default;
        STOREKIT_FIELDS(placed)
    };
    using Delegate = std::variant<Picked, PlacedReport>;

    using Action = std::variant<View, Internal, Delegate, ClipDragReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect reduceOwn(State& state, const Action& action) const;

    Effect on(State& state, const LaneMuteTapped& action) const;
    Effect on(State& state, const RowTapped& action) const;
    Effect on(State& state, const PanelVolumeChanged& action) const;
    Effect on(State& state, const PanelMuteTapped& action) const;
    Effect on(State& state, const RemoveTapped& action) const;
    Effect on(State& state, const AddTapped& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const Pictured& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const Removed& action) const;
    Effect on(State& state, const SoundAsked& action) const;
    Effect on(State& state, const AddEnded& action) const;

    void relaid(State& state) const;
    static Effect changing(RecordingChange change, const State& state);
    static Effect adding(State& state);
    static Effect answering(const ChangeOutcome& outcome);

    ClipDragReducer drag_;
    ClipsTrackViewModelMapper trackMapper_;
    ClipSectionViewModelMapper sectionMapper_;
};

} // namespace EditorFeature
