#pragma once

#include <variant>

namespace EditorFeatureInterface {

// Where exporting stands, as the main window shows it. Equal when the case and its payload are equal.
struct EditorExportStanding {
    // An export is running, this far along (0 to 1).
    struct Exporting {
        double fraction = 0;
        bool operator==(const Exporting&) const = default;
    };
    // No export is running (also after one finished or failed).
    struct Idle {
        bool operator==(const Idle&) const = default;
    };

    std::variant<Exporting, Idle> value = Idle{};

    static EditorExportStanding exporting(double fraction) { return {Exporting{fraction}}; }
    static EditorExportStanding idle() { return {Idle{}}; }

    bool operator==(const EditorExportStanding&) const = default;
};

} // namespace EditorFeatureInterface
