/*
 * Gives the feature interface its virtual destructor, defined here once and defaulted.
 */
#include "LibraryFeatureInterface/LibraryFeatureProtocol.h"

namespace LibraryFeatureInterface {

LibraryFeatureProtocol::~LibraryFeatureProtocol() = default;

} // namespace LibraryFeatureInterface
