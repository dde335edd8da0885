#pragma once

#include "RecordingFeature/Domain/Model/SourceID.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"
#include "RecordingFeature/UI/Sources/SourceCardsViewModel.h"
#include "RecordingFeature/UI/Sources/SourceCardsViewModelMapper.h"
#include "RecordingFeature/UI/Sources/SourcesViewModel.h"
#include "RecordingFeature/UI/Sources/SourcesViewModelMapper.h"

#include <FoundationKit/Geometry.h>
#include <StoreKit/StoreKit.h>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace RecordingFeature {

// The source step: which kind of source, which source of that kind, what is on offer, and the cards.
// - The last choice is restored on the first appearance and every later change of it is kept (in memory,
//   through KeepSourceChoiceUseCase); a restored choice is not kept again.
// - Whenever the list changes the choice is repaired (settle), so what is chosen is listed or nothing: a
//   display or a camera falls back to the first listed, a window or an area is never chosen for the user.
// - The parent hears `didChange` after any change of the kind, the choice or the list on offer.
class SourcesReducer {
public:
    struct State {
        SourceKind kind = SourceKind::display;
        std::optional<SourceID> chosen;
        SourcesViewModel listing = SourcesViewModel::empty();
        SourceCardsViewModel cards = SourceCardsViewModel::initial();
        bool isObserving = false;
        bool hasReadKept = false;
        bool isPicking = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(kind, chosen, listing, cards, isObserving, hasReadKept, isPicking, isFinished)
    };

    struct KindChosen {
        SourceKind kind = SourceKind::display;
        bool operator==(const KindChosen&) const = default;
        STOREKIT_FIELDS(kind)
    };
    struct SourceChosen {
        SourceID source;
        bool operator==(const SourceChosen&) const = default;
        STOREKIT_FIELDS(source)
    };
    // An area card's display number.
    struct RegionAsked {
        std::uint32_t display = 0;
        bool operator==(const RegionAsked&) const = default;
        STOREKIT_FIELDS(display)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct RefreshTapped {
        bool operator==(const RefreshTapped&) const = default;
    };
    // From the view, once per activation of the application.
    struct AppBecameActive {
        bool operator==(const AppBecameActive&) const = default;
    };
    using View = std::variant<KindChosen, SourceChosen, RegionAsked, OnAppear, RefreshTapped, AppBecameActive>;

    struct SourceChoiceKept {
        SourceKind kind = SourceKind::display;
        std::optional<SourceID> source;
        bool operator==(const SourceChoiceKept&) const = default;
        STOREKIT_FIELDS(kind, source)
    };
    struct SourcesUpdated {
        SourcesViewModel listing;
        bool operator==(const SourcesUpdated&) const = default;
        STOREKIT_FIELDS(listing)
    };
    struct CamerasUpdated {
        std::vector<CameraViewModel> cameras;
        bool operator==(const CamerasUpdated&) const = default;
        STOREKIT_FIELDS(cameras)
    };
    // None when the user drew nothing.
    struct RegionPicked {
        std::uint32_t display = 0;
        std::optional<FoundationKit::Rect> area;
        bool operator==(const RegionPicked&) const = default;
        STOREKIT_FIELDS(display, area)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<SourceChoiceKept, SourcesUpdated, CamerasUpdated, RegionPicked, SceneFinished>;

    // The kind, the chosen source or the list on offer changed.
    struct DidChange {
        bool operator==(const DidChange&) const = default;
    };
    using Delegate = std::variant<DidChange>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { load, refresh, cameras, keepChoice, pick };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const KindChosen& action) const;
    Effect on(State& state, const SourceChosen& action) const;
    Effect on(State& state, const RegionAsked& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const RefreshTapped& action) const;
    Effect on(State& state, const AppBecameActive& action) const;
    Effect on(State& state, const SourceChoiceKept& action) const;
    Effect on(State& state, const SourcesUpdated& action) const;
    Effect on(State& state, const CamerasUpdated& action) const;
    Effect on(State& state, const RegionPicked& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    void settle(State& state) const;
    void refreshCards(State& state) const;
    Effect changed(const State& state) const;
    Effect keeping(const State& state) const;
    Effect loading() const;
    Effect refreshing() const;
    Effect observingCameras() const;

    SourcesViewModelMapper mapper_;
    SourceCardsViewModelMapper cardsMapper_;
};

} // namespace RecordingFeature
