#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/TrackRow.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace EditorFeature {

// One line of the keyboard help.
struct KeyLineViewModel {
    std::string key;
    std::string does;

    bool operator==(const KeyLineViewModel&) const = default;
    STOREKIT_FIELDS(key, does)
};

// What the layout's view model is made of.
struct TracksLayoutInput {
    EditorLayout layout;
    // The editor's whole height.
    double available = 0;
    double width = 0;
    double magnified = 1;
    bool showsKeys = false;
    std::optional<TrackFrame> frame;

    bool operator==(const TracksLayoutInput&) const = default;
};

// What every view of the tracks area reads for rows, heights and positions.
struct TracksLayoutViewModel {
    bool showsTracks = true;
    double shownHeight = 0;
    // The area scrolls up and down only while shorter than its rows need.
    bool isTall = false;
    double tracksHeight = 0;
    double width = 0;
    bool scrollIsOn = false;
    bool sidewaysOnly = false;
    bool canNarrow = false;
    bool canWiden = false;
    bool showsFit = false;
    std::string foldSymbol = "chevron.down";
    std::string foldHelp;
    bool foldIsEnabled = true;
    std::string aloneSymbol = "arrow.up.left.and.arrow.down.right";
    std::string aloneHelp;
    std::vector<TrackRow> rows;
    double screenTop = 24;
    double screenEdgesTop = 29;
    double arrivingY = 29;
    double waitingY = 12;
    bool isParting = false;
    bool showsKeys = false;
    std::vector<KeyLineViewModel> keys;

    static TracksLayoutViewModel empty() { return {}; }

    bool operator==(const TracksLayoutViewModel&) const = default;
    STOREKIT_FIELDS(showsTracks, shownHeight, isTall, tracksHeight, width, scrollIsOn, sidewaysOnly, canNarrow,
                    canWiden, showsFit, foldSymbol, foldHelp, foldIsEnabled, aloneSymbol, aloneHelp, rows, screenTop,
                    screenEdgesTop, arrivingY, waitingY, isParting, showsKeys, keys)
};

} // namespace EditorFeature
