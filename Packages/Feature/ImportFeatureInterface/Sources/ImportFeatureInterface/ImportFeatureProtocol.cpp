/*
 * Defines the protocol's virtual destructor out of line, with default behaviour.
 */
#include "ImportFeatureInterface/ImportFeatureProtocol.h"

namespace ImportFeatureInterface {

ImportFeatureProtocol::~ImportFeatureProtocol() = default;

} // namespace ImportFeatureInterface
