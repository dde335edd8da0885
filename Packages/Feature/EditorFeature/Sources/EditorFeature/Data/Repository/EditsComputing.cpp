#include "EditorFeature/Data/Repository/EditsComputing.h"

namespace EditorFeature {

EditsComputing::Computed EditsComputing::compute(const RecordingChange&, const RodeDid::Take& take,
                                                 const std::optional<PointerTrackDataModel>&)
{
    return Computed::changed(take);
}

} // namespace EditorFeature
