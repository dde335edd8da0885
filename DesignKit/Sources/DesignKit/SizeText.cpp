/*
 * Chooses the unit by the rounded figure, smallest unit first, with one decimal from GB up.
 */
#include "DesignKit/SizeText.h"

#include <FoundationKit/NumberText.h>

namespace DesignKit {

QString sizeText(std::int64_t n)
{
    using FoundationKit::fixedText;
    if (n <= 0) return QStringLiteral("0 bytes");
    if (n < 1'000) return QString::number(n) + QStringLiteral(" bytes");
    const double bytes = double(n);
    // 999,499 reads 999 KB; 999,500 would round to 1000 KB, so it goes on to 1 MB.
    if (n < 999'500) return QString::fromStdString(fixedText(bytes / 1e3, 0)) + QStringLiteral(" KB");
    if (n < 999'500'000) return QString::fromStdString(fixedText(bytes / 1e6, 0)) + QStringLiteral(" MB");
    if (n < 999'950'000'000) return QString::fromStdString(fixedText(bytes / 1e9, 1)) + QStringLiteral(" GB");
    return QString::fromStdString(fixedText(bytes / 1e12, 1)) + QStringLiteral(" TB");
}

} // namespace DesignKit
