/*
 * Defines the interface's virtual destructor out of line, with default behaviour.
 */
#include "ImportFeatureInterface/ImportDependencies.h"

namespace ImportFeatureInterface {

ImportDependencies::~ImportDependencies() = default;

} // namespace ImportFeatureInterface
