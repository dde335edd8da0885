#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/AddMenu/AddMenuPart.h"
#include "EditorFeature/UI/AddMenu/AddMenuViewModel.h"
#include "EditorFeature/UI/AddMenu/AddMenuViewModelMapper.h"
#include "EditorFeature/UI/AddMenu/AngleCandidatePart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

namespace EditorFeature {

enum class AddChoice { sound, zoom, media };

inline std::string_view toString(AddChoice choice)
{
    switch (choice) {
    case AddChoice::sound: return "sound";
    case AddChoice::zoom: return "zoom";
    case AddChoice::media: return "media";
    }
    return {};
}

// The bar's add menu: closed, showing its four items, or showing the angle picker. An angle it adds itself
// (another recording of the library, or a video file); a sound, a zoom or a video or picture it hands to the
// timeline. The candidates stream opens with the timeline, not with the popover, so the picker's rows and the
// stills of its first rows are ready when it opens; the other rows' stills are asked for as the picker shows
// them (a still is a video opened and decoded: a library of thousands would keep the processors busy for a
// minute for rows nobody looks at). Each candidate's still is asked for once in the menu's life. What a tap may
// do is read from `view`, which the mapper alone writes.
class AddMenuReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        AddMenuPart part;
        std::optional<AddMenuInput> input;
        // As the stream last gave them, in its order.
        std::vector<AngleCandidatePart> candidates;
        // Stills of candidates, kept when a candidate leaves the list.
        std::map<FoundationKit::Uuid, Picture> pictures;
        // Candidates whose still was asked for; it only grows.
        std::set<FoundationKit::Uuid> asked;
        bool showsAdd = false;
        bool isChoosing = false;
        AddMenuViewModel view = AddMenuViewModel::empty();
        bool isObserving = false;
        bool isFinished = false;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, input, candidates, pictures, asked, showsAdd, isChoosing, view, isObserving,
                        isFinished)
    };

    // The candidates whose stills are asked for as soon as they are listed: the picker's first two screenfuls.
    static constexpr std::size_t askedAhead = 12;

    struct CandidateTapped {
        FoundationKit::Uuid id;
        bool operator==(const CandidateTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    // Closed from outside.
    struct AddDismissed {
        bool operator==(const AddDismissed&) const = default;
    };
    struct AngleTapped {
        bool operator==(const AngleTapped&) const = default;
    };
    struct SoundTapped {
        bool operator==(const SoundTapped&) const = default;
    };
    struct ZoomTapped {
        bool operator==(const ZoomTapped&) const = default;
    };
    struct MediaTapped {
        bool operator==(const MediaTapped&) const = default;
    };
    struct FileTapped {
        bool operator==(const FileTapped&) const = default;
    };
    // The picker's rows in sight, and the next screenful, in the list's order.
    struct RowsShown {
        std::vector<FoundationKit::Uuid> ids;
        bool operator==(const RowsShown&) const = default;
        STOREKIT_FIELDS(ids)
    };
    using View = std::variant<CandidateTapped, OnAppear, AddTapped, AddDismissed, AngleTapped, SoundTapped, ZoomTapped,
                              MediaTapped, FileTapped, RowsShown>;

    struct Laid {
        AddMenuPart part;
        AddMenuInput input;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, input)
    };
    struct CandidatesUpdated {
        std::vector<AngleCandidatePart> candidates;
        bool operator==(const CandidatesUpdated&) const = default;
        STOREKIT_FIELDS(candidates)
    };
    // None when the recording is gone or no still could be made.
    struct CandidatePicture {
        FoundationKit::Uuid id;
        std::optional<Picture> picture;
        bool operator==(const CandidatePicture&) const = default;
        STOREKIT_FIELDS(id, picture)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, CandidatesUpdated, CandidatePicture, SceneFinished>;

    struct Chosen {
        AddChoice choice = AddChoice::sound;
        bool operator==(const Chosen&) const = default;
        STOREKIT_FIELDS(choice)
    };
    using Delegate = std::variant<Chosen>;

    using Action = std::variant<View, Internal, Delegate>;

    enum class CancelID { candidates };
    // The tap that adds an angle: a later one replaces it while it still waits on the open panel.
    enum class TapID { add };

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    // The only writer of `view`.
    void relaid(State& state) const;
    // Closes the popover.
    void closed(State& state) const;

    Effect on(State& state, const CandidateTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const AddTapped& action) const;
    Effect on(State& state, const AddDismissed& action) const;
    Effect on(State& state, const AngleTapped& action) const;
    Effect on(State& state, const SoundTapped& action) const;
    Effect on(State& state, const ZoomTapped& action) const;
    Effect on(State& state, const MediaTapped& action) const;
    Effect on(State& state, const FileTapped& action) const;
    Effect on(State& state, const RowsShown& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const CandidatesUpdated& action) const;
    Effect on(State& state, const CandidatePicture& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    Effect chosen(State& state, AddChoice choice) const;
    // The still requests of those of `ids` not asked for yet, which `asked` gains.
    static Effect asking(State& state, const std::vector<FoundationKit::Uuid>& ids);

    AddMenuViewModelMapper mapper;
    AngleCandidatePartMapper candidateMapper;
};

} // namespace EditorFeature
