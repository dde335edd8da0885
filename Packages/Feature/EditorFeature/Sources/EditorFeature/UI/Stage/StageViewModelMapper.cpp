#include "EditorFeature/UI/Stage/StageViewModelMapper.h"

#include <MappingKit/Mapping.h>

#include <cmath>

namespace EditorFeature {

static_assert(MappingKit::Mapping<StageViewModelMapper>);

namespace {

// A stage laid out from a zero or endless proportion would have no size or no height: such a canvas is
// taken as unknown.
double stageAspect(const FoundationKit::Size& canvas)
{
    const double aspect = canvas.width / canvas.height;
    if (canvas.height > 0 && canvas.width > 0 && std::isfinite(aspect)) return aspect;
    return 16.0 / 9.0;
}

} // namespace

StageViewModel StageViewModelMapper::map(const FoundationKit::Size& canvas) const
{
    return {stageAspect(canvas), "Drag it to where you want it. Its size and shape are under Camera.",
            "Drag the picture to choose what this zoom shows"};
}

} // namespace EditorFeature
