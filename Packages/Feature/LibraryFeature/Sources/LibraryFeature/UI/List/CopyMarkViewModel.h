#pragma once

#include <QString>

namespace LibraryFeature {

enum class CopyMarkTone {
    faint,
    secondary,
    warning,
};

// The iCloud mark of one row.
struct CopyMarkViewModel {
    QString symbol;
    CopyMarkTone tone = CopyMarkTone::faint;
    QString help; // tooltip and accessible name

    bool operator==(const CopyMarkViewModel&) const = default;
};

enum class CopiesFootTone {
    normal,
    warning,
};

// The copies line at the foot of the list.
struct CloudCopiesFootViewModel {
    QString compactLine; // what the foot shows
    QString symbol;
    CopiesFootTone tone = CopiesFootTone::normal;
    QString help;

    bool operator==(const CloudCopiesFootViewModel&) const = default;
};

} // namespace LibraryFeature
