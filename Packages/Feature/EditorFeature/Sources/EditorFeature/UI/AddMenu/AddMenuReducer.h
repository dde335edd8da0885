#pragma once

#include "EditorFeature/UI/AddMenu/AddMenuPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string_view>
#include <variant>

namespace EditorFeature {

// What the add menu offers; its rows come with the add menu.
struct AddMenuViewModel {
    static AddMenuViewModel empty() { return {}; }
    bool operator==(const AddMenuViewModel&) const = default;
};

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

// The bar's add menu. For now what it is laid with and its choice reported to the timeline; the camera
// capture and the candidates come with the add menu.
class AddMenuReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        AddMenuPart part;
        std::optional<AddMenuInput> input;
        bool showsAdd = false;
        bool isChoosing = false;
        AddMenuViewModel view = AddMenuViewModel::empty();
        bool isObserving = false;
        bool isFinished = false;

        static State make(FoundationKit::Uuid id);

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, input, showsAdd, isChoosing, view, isObserving, isFinished)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    // A row of the menu chosen.
    struct ChoiceTapped {
        AddChoice choice = AddChoice::sound;
        bool operator==(const ChoiceTapped&) const = default;
        STOREKIT_FIELDS(choice)
    };
    using View = std::variant<OnAppear, ChoiceTapped>;

    struct Laid {
        AddMenuPart part;
        AddMenuInput input;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, input)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Laid, SceneFinished>;

    struct Chosen {
        AddChoice choice = AddChoice::sound;
        bool operator==(const Chosen&) const = default;
        STOREKIT_FIELDS(choice)
    };
    using Delegate = std::variant<Chosen>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace EditorFeature
