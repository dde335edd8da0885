#pragma once

#include <QString>

namespace DesignKit {

// A duration as minutes and seconds, "MM:SS", with tenths "MM:SS.T". Minutes are not wrapped at an hour.
// Not a number, infinite, zero and negative durations read 00:00.
QString clockText(double seconds, bool tenths = false);

} // namespace DesignKit
