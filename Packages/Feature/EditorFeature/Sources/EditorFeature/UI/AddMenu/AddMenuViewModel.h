#pragma once

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/UI/AddMenu/AddMenuPart.h"
#include "EditorFeature/UI/AddMenu/AngleCandidatePart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EditorFeature {

enum class AddItemKind { angle, sound, zoom, media };

constexpr std::array<AddItemKind, 4> allAddItemKinds{AddItemKind::angle, AddItemKind::sound, AddItemKind::zoom,
                                                     AddItemKind::media};

std::string_view toString(AddItemKind kind);

// One entry of the menu. Identified by its title.
struct AddItemViewModel {
    AddItemKind kind = AddItemKind::angle;
    // A symbol name, as "music.note".
    std::string symbol;
    std::string title;
    std::string detail;
    // Drawn faint and disabled; tapping it does nothing.
    bool isDimmed = false;

    bool operator==(const AddItemViewModel&) const = default;
    STOREKIT_FIELDS(kind, symbol, title, detail, isDimmed)
};

// A recording of the picker. Identified by id; a still that arrived anew is a change, by its image's identity.
struct AngleCandidateRowViewModel {
    FoundationKit::Uuid id;
    std::string name;
    std::optional<Picture> picture;
    std::string detail;
    bool detailIsWarning = false;
    bool isChoosable = false;

    bool operator==(const AngleCandidateRowViewModel&) const = default;
    STOREKIT_FIELDS(id, name, picture, detail, detailIsWarning, isChoosable)
};

struct AnglePickerViewModel {
    std::string title;
    std::string intro;
    std::vector<AngleCandidateRowViewModel> rows;
    // Points: the scrolling list's height, five rows at most.
    double listHeight = 0;
    std::string fileTitle;
    std::string fileHelp;

    static const AnglePickerViewModel& empty();

    bool operator==(const AnglePickerViewModel&) const = default;
    STOREKIT_FIELDS(title, intro, rows, listHeight, fileTitle, fileHelp)
};

struct AddMenuViewModel {
    std::string addTitle;
    std::string addHelp;
    bool showsAdd = false;
    bool isChoosing = false;
    // Always angle, sound, zoom, media once laid; none before.
    std::vector<AddItemViewModel> items;
    AnglePickerViewModel picker;

    // Before the first relaid: no items, no rows.
    static const AddMenuViewModel& empty();

    bool operator==(const AddMenuViewModel&) const = default;
    STOREKIT_FIELDS(addTitle, addHelp, showsAdd, isChoosing, items, picker)
};

// What the menu's state hands its mapper. It refers to the state's lists rather than copying them: it lives
// only for one mapping.
struct AddMenuViewInput {
    const AddMenuPart& part;
    const std::optional<AddMenuInput>& input;
    const std::vector<AngleCandidatePart>& candidates;
    const std::map<FoundationKit::Uuid, Picture>& pictures;
    bool showsAdd = false;
    bool isChoosing = false;
};

} // namespace EditorFeature
