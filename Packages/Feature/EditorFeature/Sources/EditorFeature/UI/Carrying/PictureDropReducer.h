#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/TrackDrop.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"
#include "EditorFeature/UI/Carrying/PictureToldViewModel.h"
#include "EditorFeature/UI/Carrying/PictureToldViewModelMapper.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// Things carried over the picture are sent on to the tracks: the picture never takes anything. It tells, in one
// line, where on the tracks the carried thing can be let go, or why the tracks refuse it; a drop on the picture
// only clears that line. A recording carried out of the list is known from the carry stream alone (its drag
// holds nothing but text), and wins over files on the same drag. What is told is worked out only while the
// drag moves over the picture: a new `laid` or carried recording shows at the next move.
class PictureDropReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        Receiving receiving{0, 5, false, false};
        // Neither folded away nor behind the picture shown alone.
        bool tracksShown = true;
        // The recording carried out of the list over this recording.
        std::optional<CarriedFacts> carried;
        // What the tracks offer the thing over the picture now.
        std::optional<TrackDrop::Offers> offers;
        std::optional<PictureToldViewModel> told;
        // The carried thing logged last in this stay over the picture: one line per thing and stay.
        std::optional<std::string> logged;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, receiving, tracksShown, carried, offers, told, logged, isObserving, isFinished)
    };

    // File addresses on the drag and the number of items holding one; none and 0 for a recording's drag.
    struct OverPicture {
        std::vector<std::filesystem::path> urls;
        int fileCount = 0;
        bool operator==(const OverPicture&) const = default;
        STOREKIT_FIELDS(urls, fileCount)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct LeftPicture {
        bool operator==(const LeftPicture&) const = default;
    };
    struct DroppedOnPicture {
        bool operator==(const DroppedOnPicture&) const = default;
    };
    using View = std::variant<OverPicture, OnAppear, LeftPicture, DroppedOnPicture>;

    struct CarriedUpdated {
        std::optional<CarriedFacts> carried;
        bool operator==(const CarriedUpdated&) const = default;
        STOREKIT_FIELDS(carried)
    };
    struct Laid {
        Receiving receiving;
        bool tracksShown = true;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(receiving, tracksShown)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<CarriedUpdated, Laid, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { carried };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const OverPicture& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const LeftPicture& action) const;
    Effect on(State& state, const DroppedOnPicture& action) const;
    Effect on(State& state, const CarriedUpdated& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    void telling(State& state, const std::vector<std::filesystem::path>& urls, int fileCount) const;
    void remap(State& state) const;

    PictureToldViewModelMapper mapper_;
};

} // namespace EditorFeature
