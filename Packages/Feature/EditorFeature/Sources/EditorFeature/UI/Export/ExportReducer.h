#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The export sheet of one recording: the four choices it starts with and whether it saves by itself. The sheet
// runs nothing once its scene finished.
class ExportReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        // Pixels of the shorter side; none keeps the recording's own size.
        std::optional<int> height;
        int fps = 60;
        ExportCodec codec = ExportCodec::h264;
        bool sound = true;
        bool isObserving = false;
        bool isFinished = false;
        bool isSaving = false;
        // Saves as soon as the recording is known, without a tap (a self-check run that names an export file).
        bool savesAtOnce = false;

        static State make(FoundationKit::Uuid id, bool savesAtOnce);
        // The choices as they stand.
        ExportSettings settings() const { return {height, fps, codec, sound}; }

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, height, fps, codec, sound, isObserving, isFinished, isSaving, savesAtOnce)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    using View = std::variant<OnAppear>;

    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
