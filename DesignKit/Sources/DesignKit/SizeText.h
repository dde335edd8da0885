#pragma once

#include <QString>

#include <cstdint>

namespace DesignKit {

// A byte count in decimal units ("0 bytes", "999 bytes", "2 KB", "1 MB", "1.2 GB", "12.3 TB"); never reads 1000
// of a unit. Safe on any thread.
QString sizeText(std::int64_t bytes);

} // namespace DesignKit
