#pragma once

#include <StoreKit/Fields.h>

#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// The first file being brought in: the line naming it (and how many follow), how far it has come, 0 to 1,
// and that as whole percent.
struct EmptyEditorBringingIn {
    std::string name;
    double fraction = 0;
    std::string percentText;

    bool operator==(const EmptyEditorBringingIn&) const = default;
    STOREKIT_FIELDS(name, fraction, percentText)
};

// Nothing is being brought in: the stage invites to record or to add videos.
struct EmptyEditorStart {
    bool operator==(const EmptyEditorStart&) const = default;
};

using EmptyEditorStageViewModel = std::variant<EmptyEditorBringingIn, EmptyEditorStart>;

struct EmptyEditorStepViewModel {
    int number = 0;
    std::string numberText;
    std::string title;
    std::string detail;
    std::string accessibilityLabel;

    bool operator==(const EmptyEditorStepViewModel&) const = default;
    STOREKIT_FIELDS(number, numberText, title, detail, accessibilityLabel)
};

// A placeholder row standing for a track the editor will have.
struct EmptyEditorTrackViewModel {
    std::string symbol;
    std::string title;
    // Points.
    double height = 0;
    std::string hint;
    bool holdsVideo = false;

    bool operator==(const EmptyEditorTrackViewModel&) const = default;
    STOREKIT_FIELDS(symbol, title, height, hint, holdsVideo)
};

// One tick of the placeholder ruler, in points from its leading edge.
struct EmptyEditorTickViewModel {
    double offset = 0;
    double height = 0;

    bool operator==(const EmptyEditorTickViewModel&) const = default;
    STOREKIT_FIELDS(offset, height)
};

// Everything the empty editor draws, decided by EmptyEditorViewModelMapper.
struct EmptyEditorViewModel {
    EmptyEditorStageViewModel stage = EmptyEditorStart{};
    bool isTargeted = false;
    std::string targetedText;
    std::vector<std::string> tabTitles;
    std::vector<EmptyEditorStepViewModel> steps;
    std::vector<EmptyEditorTrackViewModel> tracks;
    std::vector<EmptyEditorTickViewModel> ticks;

    // The mapper's result for no files, not targeted and width 0, made once: the screen's first view model.
    static const EmptyEditorViewModel& empty();

    bool operator==(const EmptyEditorViewModel&) const = default;
    STOREKIT_FIELDS(stage, isTargeted, targetedText, tabTitles, steps, tracks, ticks)
};

} // namespace EditorFeature
