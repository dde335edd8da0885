/*
 * Anchors the interface's virtual destructor in one source file.
 */
#include "EditorFeatureInterface/EditorFeatureProtocol.h"

namespace EditorFeatureInterface {

EditorFeatureProtocol::~EditorFeatureProtocol() = default;

} // namespace EditorFeatureInterface
