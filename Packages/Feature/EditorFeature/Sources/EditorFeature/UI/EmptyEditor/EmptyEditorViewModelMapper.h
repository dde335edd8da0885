/*
 * Turns the files being brought in, the targeting flag and the ruler's width into the view model
 * the empty editor draws. The mapper has no fields, so it keeps nothing between calls.
 */
#pragma once

#include "EditorFeature/UI/EmptyEditor/EmptyEditorViewModel.h"

#include <EditorFeatureInterface/EditorFilesUnderWay.h>
#include <StoreKit/Fields.h>

#include <vector>

namespace EditorFeature {

struct EmptyEditorViewModelInput {
    // Every file being brought in, in the host's order.
    std::vector<EditorFeatureInterface::EditorFilesUnderWay> files;
    bool isTargeted = false;
    // The placeholder ruler's width, in points.
    double width = 0;

    // Compares the files in order too, so the same files in another order count as a different
    // input.
    bool operator==(const EmptyEditorViewModelInput&) const = default;
    STOREKIT_FIELDS(files, isTargeted, width)
};

class EmptyEditorViewModelMapper {
public:
    using Input = EmptyEditorViewModelInput;
    using Output = EmptyEditorViewModel;

    EmptyEditorViewModel map(const EmptyEditorViewModelInput& input) const;

    // There are no fields to compare, so two mappers are always equal.
    bool operator==(const EmptyEditorViewModelMapper&) const = default;

private:
    EmptyEditorStageViewModel stage(const std::vector<EditorFeatureInterface::EditorFilesUnderWay>& files) const;
    std::vector<EmptyEditorStepViewModel> steps() const;
    std::vector<EmptyEditorTickViewModel> ticks(double width) const;
};

} // namespace EditorFeature
