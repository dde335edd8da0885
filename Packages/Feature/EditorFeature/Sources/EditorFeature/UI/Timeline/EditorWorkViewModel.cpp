#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

namespace {

// Progress is reported as 0...1 but nothing holds it there.
int heldPercent(double progress) { return int(FoundationKit::wholePercent(std::clamp(progress, 0.0, 1.0))); }

} // namespace

static_assert(MappingKit::Mapping<EditorWorkViewModelMapper>);

EditorWorkViewModel EditorWorkViewModelMapper::map(const EditorWorkInput& input) const
{
    const auto& work = input.work;
    EditorWorkViewModel model;
    model.anyPuttingIn = work.puttingIn.has_value();
    model.anyAngling = work.angling.has_value();
    if (work.puttingIn && work.puttingIn->host == input.host) {
        const auto& putIn = *work.puttingIn;
        model.puttingInHere =
            PutInWorkViewModel{putIn.guest, putIn.name, putIn.importing, heldPercent(putIn.progress)};
    }
    if (work.angling && work.angling->host == input.host) {
        const auto& angling = *work.angling;
        model.anglingHere =
            AngleWorkViewModel{angling.name, angling.importing, heldPercent(angling.progress)};
    }
    return model;
}

} // namespace EditorFeature
