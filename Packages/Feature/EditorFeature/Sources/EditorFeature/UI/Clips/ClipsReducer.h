#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/UI/Clips/ClipSectionViewModel.h"
#include "EditorFeature/UI/Clips/ClipsPart.h"
#include "EditorFeature/UI/Timeline/TimelinePick.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// The name cell of one clip lane.
struct ClipNameViewModel {
    FoundationKit::Uuid lane;
    std::string symbol;
    std::string title;
    bool isDimmed = false;
    std::string muteSymbol;
    bool muteIsWarning = false;
    std::string muteHelp;
    std::string help;

    bool operator==(const ClipNameViewModel&) const = default;
    STOREKIT_FIELDS(lane, symbol, title, isDimmed, muteSymbol, muteIsWarning, muteHelp, help)
};

// The clip lanes as drawn; they come with the clips.
struct ClipsTrackViewModel {
    bool operator==(const ClipsTrackViewModel&) const = default;
};

// The added sound clips' lanes. For now what they are laid with and their waveforms; adding, dragging and
// picking clips come with the clips.
class ClipsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        ClipsPart part;
        std::optional<TrackFrame> frame;
        // By clip id.
        std::map<FoundationKit::Uuid, std::vector<float>> waveforms;
        ClipsTrackViewModel tracks;
        std::vector<ClipNameViewModel> names;
        // Until the clips are built, empty with its words.
        ClipSectionViewModel section = ClipSectionViewModel::empty();

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, waveforms, tracks, names, section)
    };

    // Turns that lane's muting over.
    struct LaneMuteTapped {
        FoundationKit::Uuid lane;
        bool operator==(const LaneMuteTapped&) const = default;
        STOREKIT_FIELDS(lane)
    };
    // The audio section's controls of one clip; they change nothing until the clips are built.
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
    // A sound file to add, asked from the add menu.
    struct SoundAsked {
        bool operator==(const SoundAsked&) const = default;
    };
    using Internal = std::variant<Laid, Pictured, SoundAsked>;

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

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
