#pragma once

#include "EditorFeature/UI/Export/ExportViewModel.h"
#include "EditorFeature/UI/Export/ExportViewModelInput.h"

namespace EditorFeature {

// The export sheet's view model from its state. The size line tells what the exporter really writes (its
// one size rule), so the sheet never announces a size the file will not have.
struct ExportViewModelMapper {
    using Input = ExportViewModelInput;
    using Output = ExportViewModel;

    ExportViewModel map(const ExportViewModelInput& input) const;

private:
    static ExportStandingViewModel standing(const ExportStandingPart& part);
};

} // namespace EditorFeature
