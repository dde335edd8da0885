/*
 * Reduces the editor-wide work to what one recording needs: flags for work under way anywhere, and
 * name and progress only for work that belongs to it.
 */
#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

namespace EditorFeature {

// Fails the build here if the mapper stops meeting the mapping concept.
static_assert(MappingKit::Mapping<EditorWorkViewModelMapper>);

EditorWorkViewModel EditorWorkViewModelMapper::map(const EditorWorkInput& input) const
{
    const auto& work = input.work;
    EditorWorkViewModel model;
    model.anyPuttingIn = work.puttingIn.has_value();
    model.anyAngling = work.angling.has_value();
    // Work on another host sets just the flag above and leaves the detail empty.
    if (work.puttingIn && work.puttingIn->host == input.host) {
        const auto& putIn = *work.puttingIn;
        model.puttingInHere =
            PutInWorkViewModel{putIn.guest, putIn.name, putIn.importing, FoundationKit::wholePercent(putIn.progress)};
    }
    if (work.angling && work.angling->host == input.host) {
        const auto& angling = *work.angling;
        model.anglingHere =
            AngleWorkViewModel{angling.name, angling.importing, FoundationKit::wholePercent(angling.progress)};
    }
    return model;
}

} // namespace EditorFeature
