/*
 * Defines the interface's virtual destructor in one place, outside the header.
 */
#include "EditorFeatureInterface/EditorDependencies.h"

namespace EditorFeatureInterface {

EditorDependencies::~EditorDependencies() = default;

} // namespace EditorFeatureInterface
