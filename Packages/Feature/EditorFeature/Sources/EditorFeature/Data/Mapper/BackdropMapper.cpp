/*
 * Copies a take's backdrop into the editor's look. Only the ground and the shape change type: they
 * cross by case name through NameMapper, which falls back to dots and source.
 */
#include "EditorFeature/Data/Mapper/BackdropMapper.h"

#include "EditorFeature/Data/Mapper/NameMapper.h"

namespace EditorFeature {

BackdropLook BackdropMapper::map(const RodeDid::Backdrop& backdrop)
{
    return BackdropLook{.isOn = backdrop.isOn,
                        .ground = NameMapper::map<BackdropGround>(backdrop.ground),
                        .margin = backdrop.margin,
                        .rounding = backdrop.rounding,
                        .shadow = backdrop.shadow,
                        .shape = NameMapper::map<BackdropShape>(backdrop.shape),
                        .imagePath = backdrop.imagePath};
}

} // namespace EditorFeature
