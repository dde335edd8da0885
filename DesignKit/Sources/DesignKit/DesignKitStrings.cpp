/*
 * Turns a fraction into spoken text, leaving the conversion to a whole number to wholePercent().
 */
#include "DesignKit/DesignKitStrings.h"

#include <FoundationKit/NumberText.h>

#include <string>

namespace DesignKit::DesignKitStrings {

QString percent(double fraction)
{
    return QString::fromStdString(std::to_string(FoundationKit::wholePercent(fraction))) + QStringLiteral(" percent");
}

} // namespace DesignKit::DesignKitStrings
