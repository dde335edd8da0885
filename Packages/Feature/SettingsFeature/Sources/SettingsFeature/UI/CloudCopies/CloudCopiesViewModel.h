#pragma once

#include "SettingsFeature/UI/SceneOutput/SettingsSceneOutput.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace SettingsFeature {

// The tone a line of the copies section is drawn in.
enum class NoteTone { note, secondary, primary, warning };

// Which page of the desktop's settings the trouble's button opens.
enum class CloudTroubleDestination { iCloud, privacy };

struct CloudTroubleViewModel {
    std::string text;
    NoteTone tone = NoteTone::note;
    std::string buttonTitle;
    CloudTroubleDestination destination = CloudTroubleDestination::iCloud;

    bool operator==(const CloudTroubleViewModel&) const = default;
    STOREKIT_FIELDS(text, tone, buttonTitle, destination)
};

// Everything the copies section says about the keeper's standing.
struct CloudCopiesViewModel {
    bool isOn = false;
    std::string switchTitle;
    std::string switchDetail;
    std::optional<std::string> standingLine; // none while nothing was brought in
    std::optional<CloudTroubleViewModel> trouble;
    std::string roomLeftText;
    NoteTone roomTone = NoteTone::primary;
    std::optional<std::string> roomNote;
    NoteTone roomNoteTone = NoteTone::note;
    std::optional<FinderPlace> finderPlace;
    bool canShowCopies = false;

    bool operator==(const CloudCopiesViewModel&) const = default;
    STOREKIT_FIELDS(isOn, switchTitle, switchDetail, standingLine, trouble, roomLeftText, roomTone, roomNote,
                    roomNoteTone, finderPlace, canShowCopies)
};

} // namespace SettingsFeature
