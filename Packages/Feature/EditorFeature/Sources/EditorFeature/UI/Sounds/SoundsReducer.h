#pragma once

#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Sounds/SoundsPart.h"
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

// The name cell of one recorded sound.
struct SoundNameViewModel {
    OwnSoundKind kind = OwnSoundKind::system;
    std::string symbol;
    std::string title;
    bool isDimmed = false;
    std::string muteSymbol;
    bool muteIsWarning = false;
    std::string muteHelp;
    std::string help;

    bool operator==(const SoundNameViewModel&) const = default;
    STOREKIT_FIELDS(kind, symbol, title, isDimmed, muteSymbol, muteIsWarning, muteHelp, help)
};

// The recorded sounds' lanes as drawn; they come with the sounds.
struct SoundsTrackViewModel {
    static SoundsTrackViewModel empty() { return {}; }
    bool operator==(const SoundsTrackViewModel&) const = default;
};

// The inspector's sound section; it comes with the sounds.
struct SoundSectionViewModel {
    static SoundSectionViewModel empty() { return {}; }
    bool operator==(const SoundSectionViewModel&) const = default;
};

// The recorded sounds' lanes. For now what they are laid with and their waveforms; muting, cutting and
// picking parts come with the sounds.
class SoundsReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        SoundsPart part = SoundsPart::empty();
        std::optional<TrackFrame> frame;
        std::map<OwnSoundKind, std::vector<float>> waveforms;
        SoundsTrackViewModel tracks = SoundsTrackViewModel::empty();
        std::vector<SoundNameViewModel> names;
        SoundSectionViewModel section = SoundSectionViewModel::empty();
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, waveforms, tracks, names, section, gesture, lastSent)
    };

    // Turns that sound's muting over.
    struct TrackMuteTapped {
        OwnSoundKind kind = OwnSoundKind::system;
        bool operator==(const TrackMuteTapped&) const = default;
        STOREKIT_FIELDS(kind)
    };
    using View = std::variant<TrackMuteTapped>;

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
    using Internal = std::variant<Laid, Pictured>;

    struct Picked {
        TimelinePick pick;
        bool operator==(const Picked&) const = default;
        STOREKIT_FIELDS(pick)
    };
    using Delegate = std::variant<Picked>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
