#pragma once

#include "EditorFeature/Domain/Model/AngleShowing.h"
#include "EditorFeature/UI/Angles/AnglesPart.h"
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// The name cell of one angle track; identified by its file. Symbols are the system's names.
struct AngleNameViewModel {
    std::string file;
    std::string symbol;
    std::string title;
    // The number key that shows the angle.
    std::string keyLabel;
    bool isHidden = false;
    std::string visibilitySymbol;
    std::string visibilityHelp;
    // Its sound was not matched with the recording's.
    bool settingsSymbolIsWarning = false;
    std::string settingsHelp;
    std::string help;
    bool isShowingOptions = false;

    bool operator==(const AngleNameViewModel&) const = default;
    STOREKIT_FIELDS(file, symbol, title, keyLabel, isHidden, visibilitySymbol, visibilityHelp,
                    settingsSymbolIsWarning, settingsHelp, help, isShowingOptions)
};

// A button that slides the angle by one fixed step; identified by its title.
struct AngleSlideViewModel {
    std::string title;
    AngleSlide step = AngleSlide::secondBack;
    std::string help;

    bool operator==(const AngleSlideViewModel&) const = default;
    STOREKIT_FIELDS(title, step, help)
};

// The options of the one angle whose sheet is open.
struct AngleOptionsViewModel {
    std::string file;
    std::string title;
    std::string name;
    std::string note;
    bool noteIsWarning = false;
    std::string startsTitle;
    std::string startedText;
    std::vector<AngleSlideViewModel> slides;
    std::string lineUpTitle;
    bool lineUpIsEnabled = true;
    std::string lineUpHelp;
    std::string startOverTitle;
    bool startOverIsEnabled = false;
    std::string startOverHelp;
    std::string takeAwayTitle;
    std::string takeAwayHelp;

    bool operator==(const AngleOptionsViewModel&) const = default;
    STOREKIT_FIELDS(file, title, name, note, noteIsWarning, startsTitle, startedText, slides, lineUpTitle,
                    lineUpIsEnabled, lineUpHelp, startOverTitle, startOverIsEnabled, startOverHelp, takeAwayTitle,
                    takeAwayHelp)
};

struct AngleNamesInput {
    AnglesPart part;
    // The file whose options sheet is open.
    std::optional<std::string> optionsShown;

    bool operator==(const AngleNamesInput&) const = default;
};

struct AngleOptionsInput {
    AnglesPart part;
    std::optional<std::string> file;
    std::optional<AngleWorkViewModel> anglingHere;

    bool operator==(const AngleOptionsInput&) const = default;
};

// One name per lane, in lane order.
struct AngleNameViewModelMapper {
    using Input = AngleNamesInput;
    using Output = std::vector<AngleNameViewModel>;

    std::vector<AngleNameViewModel> map(const AngleNamesInput& input) const;
};

// Nothing when no sheet is open or no lane has that file.
struct AngleOptionsViewModelMapper {
    using Input = AngleOptionsInput;
    using Output = std::optional<AngleOptionsViewModel>;

    std::optional<AngleOptionsViewModel> map(const AngleOptionsInput& input) const;
};

} // namespace EditorFeature
