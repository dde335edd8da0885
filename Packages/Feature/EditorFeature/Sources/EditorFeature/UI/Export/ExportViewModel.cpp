/*
 * Builds the idle view model once, from a default input, and returns that same instance on every
 * call.
 */
#include "EditorFeature/UI/Export/ExportViewModel.h"

#include "EditorFeature/UI/Export/ExportViewModelMapper.h"

namespace EditorFeature {

const ExportViewModel& ExportViewModel::idle()
{
    static const ExportViewModel model = ExportViewModelMapper{}.map(ExportViewModelInput{});
    return model;
}

} // namespace EditorFeature
