#pragma once

#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModel.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeViewModelMapper.h>

#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace LibraryFeature {

// The notice at the panel's foot after any recording went to the Trash, from whichever screen: it names the
// recording, offers Undo and goes away 6 s after the latest notice came. It follows the library's trashed
// recordings from the panel's first appearance until the panel's scene finishes.
class TrashNoticeReducer {
public:
    // On the effect clock: monotonic, so it does not run on while the machine is suspended.
    static constexpr double shown = 6;

    struct State {
        std::optional<TrashNoticeViewModel> notice;
        bool isObserving = false;
        bool isFinished = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(notice, isObserving, isFinished)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct UndoTapped {
        bool operator==(const UndoTapped&) const = default;
    };
    using View = std::variant<OnAppear, UndoTapped>;

    struct Trashed {
        TrashNoticeViewModel notice;
        bool operator==(const Trashed&) const = default;
        STOREKIT_FIELDS(notice)
    };
    struct TimedOut {
        bool operator==(const TimedOut&) const = default;
    };
    // From the panel when its scene finishes.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Trashed, TimedOut, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { trashed, clock };
    enum class TapID { undo };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const UndoTapped& action) const;
    Effect on(State& state, const Trashed& action) const;
    Effect on(State& state, const TimedOut& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    TrashNoticeViewModelMapper mapper_;
};

} // namespace LibraryFeature
