/*
 * Stateless, one-way translation of a take's backdrop into the look the editor reads.
 */
#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <RodeDid/Backdrop.h>

namespace EditorFeature {

struct BackdropMapper {
    BackdropMapper() = delete;

    static BackdropLook map(const RodeDid::Backdrop& backdrop);
};

} // namespace EditorFeature
