/*
 * Hands number formatting for log lines to FoundationKit, result unchanged.
 */
#include "EditorFeature/UI/Log/DecimalText.h"

#include <FoundationKit/NumberText.h>

namespace EditorFeature {

std::string decimalText(double value)
{
    return FoundationKit::decimalText(value);
}

} // namespace EditorFeature
