#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// What is said over the picture while something is carried over it.
struct PictureToldViewModel {
    std::string words;
    // Shown with a warning dot.
    bool refuses = false;

    bool operator==(const PictureToldViewModel&) const = default;
    STOREKIT_FIELDS(words, refuses)
};

// Things carried over the picture are sent on to the tracks: nothing is ever added by a drop on the picture.
// For now it clears what it told when the carried thing leaves or is let go; working out what the tracks could
// take, and telling it, come with carrying.
class PictureDropReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        std::optional<PictureToldViewModel> told;
        // The last line logged while over the picture, so a line is written only when it changes.
        std::optional<std::string> loggedLine;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, told, loggedLine)
    };

    // Files or the carried recording over the picture.
    struct OverPicture {
        std::vector<std::filesystem::path> urls;
        int fileCount = 0;
        bool operator==(const OverPicture&) const = default;
        STOREKIT_FIELDS(urls, fileCount)
    };
    struct LeftPicture {
        bool operator==(const LeftPicture&) const = default;
    };
    struct DroppedOnPicture {
        bool operator==(const DroppedOnPicture&) const = default;
    };
    using View = std::variant<OverPicture, LeftPicture, DroppedOnPicture>;

    using Action = std::variant<View>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const OverPicture& action) const;
    Effect on(State& state, const LeftPicture& action) const;
    Effect on(State& state, const DroppedOnPicture& action) const;
};

} // namespace EditorFeature
