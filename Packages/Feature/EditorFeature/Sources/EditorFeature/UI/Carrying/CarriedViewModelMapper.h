/*
 * Declares the stateless step from a carried guest to its view model; without fields, any two
 * mappers compare equal.
 */
#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/UI/Carrying/CarriedViewModel.h"

namespace EditorFeature {

class CarriedViewModelMapper {
public:
    using Input = CarriedGuest;
    using Output = CarriedViewModel;

    CarriedViewModel map(const CarriedGuest& guest) const;

    bool operator==(const CarriedViewModelMapper&) const = default;
};

} // namespace EditorFeature
