#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"

#include <RodeDid/Take.h>

namespace EditorFeature {

struct CarriedMapper {
    CarriedMapper() = delete;

    // How `take` would be carried onto the open recording `open`.
    static Carried::Recording map(const RodeDid::Take& take, const RodeDid::Take& open);
};

} // namespace EditorFeature
