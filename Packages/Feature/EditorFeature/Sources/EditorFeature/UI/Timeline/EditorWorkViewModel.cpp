#include "EditorFeature/UI/Timeline/EditorWorkViewModel.h"

#include <MappingKit/Mapping.h>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<EditorWorkViewModelMapper>);

namespace {

// Truncated on the product as it is, so 0.29 shows 28. The data layer reports fractions; anything else is
// kept within what an int holds rather than left to an undefined conversion.
int workPercent(double progress)
{
    const double percent = progress * 100;
    if (!std::isfinite(percent)) return 0;
    return static_cast<int>(std::clamp(std::trunc(percent), -1e9, 1e9));
}

} // namespace

EditorWorkViewModel EditorWorkViewModelMapper::map(const EditorWorkInput& input) const
{
    const auto& work = input.work;
    EditorWorkViewModel model;
    model.anyPuttingIn = work.puttingIn.has_value();
    model.anyAngling = work.angling.has_value();
    if (work.puttingIn && work.puttingIn->host == input.host) {
        const auto& putIn = *work.puttingIn;
        model.puttingInHere = PutInWorkViewModel{putIn.guest, putIn.name, putIn.importing, workPercent(putIn.progress)};
    }
    if (work.angling && work.angling->host == input.host) {
        const auto& angling = *work.angling;
        model.anglingHere = AngleWorkViewModel{angling.name, angling.importing, workPercent(angling.progress)};
    }
    return model;
}

} // namespace EditorFeature
