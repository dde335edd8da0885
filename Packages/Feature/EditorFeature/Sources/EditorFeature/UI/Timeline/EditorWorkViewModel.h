#pragma once

#include "EditorFeature/Domain/Model/EditWork.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>

namespace EditorFeature {

struct PutInWorkViewModel {
    // Absent while a file is still being brought in.
    std::optional<FoundationKit::Uuid> guest;
    std::string name;
    bool importing = false;
    // Whole percent, truncated.
    int percent = 0;

    bool operator==(const PutInWorkViewModel&) const = default;
    STOREKIT_FIELDS(guest, name, importing, percent)
};

struct AngleWorkViewModel {
    std::string name;
    bool importing = false;
    int percent = 0;

    bool operator==(const AngleWorkViewModel&) const = default;
    STOREKIT_FIELDS(name, importing, percent)
};

// The long work of the whole editor as one open recording sees it: whether any is under way, and the progress
// of the work whose host it is.
struct EditorWorkViewModel {
    bool anyPuttingIn = false;
    bool anyAngling = false;
    std::optional<PutInWorkViewModel> puttingInHere;
    std::optional<AngleWorkViewModel> anglingHere;

    static const EditorWorkViewModel& idle()
    {
        static const EditorWorkViewModel model;
        return model;
    }

    bool operator==(const EditorWorkViewModel&) const = default;
    STOREKIT_FIELDS(anyPuttingIn, anyAngling, puttingInHere, anglingHere)
};

struct EditorWorkInput {
    EditWork work;
    // The recording open in this editor.
    FoundationKit::Uuid host;

    bool operator==(const EditorWorkInput&) const = default;
};

struct EditorWorkViewModelMapper {
    using Input = EditorWorkInput;
    using Output = EditorWorkViewModel;

    EditorWorkViewModel map(const EditorWorkInput& input) const;
};

} // namespace EditorFeature
