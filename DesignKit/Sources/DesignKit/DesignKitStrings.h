#pragma once

#include <QString>

namespace DesignKit::DesignKitStrings {

// The spoken form of a fraction as a whole percentage, truncated: 0.999 is "99 percent", 0.29 "29 percent".
QString percent(double fraction);

} // namespace DesignKit::DesignKitStrings
