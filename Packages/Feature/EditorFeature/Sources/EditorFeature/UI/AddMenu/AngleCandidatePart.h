#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// A recording offered as an angle, as the add menu keeps it. Identified by id.
struct AngleCandidatePart {
    FoundationKit::Uuid id;
    std::string name;
    // "01:23 · Window · no sound".
    std::string detail;
    bool hasSound = false;
    CarriedFacts carried;

    bool operator==(const AngleCandidatePart&) const = default;
    STOREKIT_FIELDS(id, name, detail, hasSound, carried)
};

struct AngleCandidatePartMapper {
    using Input = AngleCandidate;
    using Output = AngleCandidatePart;

    AngleCandidatePart map(const AngleCandidate& candidate) const;
};

} // namespace EditorFeature
