#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"
#include "EditorFeature/UI/Panel/PanelChipViewModel.h"

#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace EditorFeature {

// What the foot of the export sheet shows.
struct ExportStandingViewModel {
    // The save button; with a note, the note and the button disabled.
    struct Idle {
        std::optional<std::string> waitingNote;
        bool operator==(const Idle&) const = default;
        STOREKIT_FIELDS(waitingNote)
    };
    // The dots, the progress text and Cancel.
    struct Running {
        double fraction = 0;
        std::string text;
        bool operator==(const Running&) const = default;
        STOREKIT_FIELDS(fraction, text)
    };
    // The saved line, Show in Files and Save again.
    struct Done {
        std::string savedText;
        // Not shown; revealing uses the sheet's own standing.
        std::string path;
        bool operator==(const Done&) const = default;
        STOREKIT_FIELDS(savedText, path)
    };
    // The reason and the save button.
    struct Failed {
        std::string reason;
        bool operator==(const Failed&) const = default;
        STOREKIT_FIELDS(reason)
    };

    std::variant<Idle, Running, Done, Failed> value = Idle{};

    bool operator==(const ExportStandingViewModel&) const = default;
    STOREKIT_FIELDS(value)
};

// Every chip, text and button state of the export sheet, decided.
struct ExportViewModel {
    // What the video holds, in words.
    std::string description;
    // A chip's value is the height it sets; none for full size.
    std::vector<PanelChipViewModel<std::optional<int>>> sizes;
    // The pixel size of the video that will be written.
    std::string goesOut;
    std::vector<PanelChipViewModel<int>> frameRates;
    std::vector<PanelChipViewModel<ExportCodec>> codecs;
    // Empty when the recording has no sound.
    std::vector<PanelChipViewModel<bool>> sounds;
    ExportStandingViewModel standing;

    // What the sheet shows before it knows anything: no recording, the first choices, nothing running.
    static const ExportViewModel& idle();

    bool operator==(const ExportViewModel&) const = default;
    STOREKIT_FIELDS(description, sizes, goesOut, frameRates, codecs, sounds, standing)
};

} // namespace EditorFeature
