#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <string>

namespace EditorFeature {

// The four facts of a carried recording that the drop rules read, as the carrying screens name them.
using CarriedFacts = Carried::Recording;

// A recording carried out of the list, as the carrying screens show and pass it. Identified by id.
struct CarriedViewModel {
    FoundationKit::Uuid id;
    std::string name;
    // Seconds.
    double length = 0;
    // "MM:SS", minutes not wrapped at an hour.
    std::string lengthText;
    CarriedFacts carried;

    bool operator==(const CarriedViewModel&) const = default;
    STOREKIT_FIELDS(id, name, length, lengthText, carried)
};

} // namespace EditorFeature
