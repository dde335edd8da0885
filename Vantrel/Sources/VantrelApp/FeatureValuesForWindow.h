#pragma once

// Stand-ins for the few values of the features' interface modules that the main window's state holds, under
// the modules' own namespaces and names. Replace this header with the interface modules' headers
// (RecordingFeatureInterface, EditorFeatureInterface, ImportFeatureInterface) once they are in the build.

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace RecordingFeatureInterface {

// Where a recording stands, as the application sees it.
struct RecordingStanding {
    struct CountingDown {
        int step = 0;
        bool operator==(const CountingDown&) const = default;
    };
    struct Recording {
        FoundationKit::Date since;
        bool operator==(const Recording&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Starting {
        bool operator==(const Starting&) const = default;
    };
    struct Finishing {
        bool operator==(const Finishing&) const = default;
    };

    std::variant<CountingDown, Recording, Idle, Starting, Finishing> value = Idle{};

    static RecordingStanding countingDown(int step) { return {CountingDown{step}}; }
    static RecordingStanding recording(FoundationKit::Date since) { return {Recording{since}}; }
    static RecordingStanding idle() { return {Idle{}}; }
    static RecordingStanding starting() { return {Starting{}}; }
    static RecordingStanding finishing() { return {Finishing{}}; }

    bool operator==(const RecordingStanding&) const = default;
};

} // namespace RecordingFeatureInterface

namespace EditorFeatureInterface {

// Where exporting stands, as the main window shows it.
struct EditorExportStanding {
    struct Exporting {
        double fraction = 0; // 0 to 1
        bool operator==(const Exporting&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };

    std::variant<Exporting, Idle> value = Idle{};

    static EditorExportStanding exporting(double fraction) { return {Exporting{fraction}}; }
    static EditorExportStanding idle() { return {Idle{}}; }

    bool operator==(const EditorExportStanding&) const = default;
};

} // namespace EditorFeatureInterface

namespace ImportFeatureInterface {

// One import under way.
struct ImportUnderWay {
    struct Stage {
        struct BringingIn {
            double fraction = 0; // 0 to 1
            bool operator==(const BringingIn&) const = default;
        };
        struct Waiting {
            bool operator==(const Waiting&) const = default;
        };
        struct LiningUp {
            bool operator==(const LiningUp&) const = default;
        };

        std::variant<BringingIn, Waiting, LiningUp> value = Waiting{};

        static Stage bringingIn(double fraction) { return {BringingIn{fraction}}; }
        static Stage waiting() { return {Waiting{}}; }
        static Stage liningUp() { return {LiningUp{}}; }

        bool operator==(const Stage&) const = default;
    };

    FoundationKit::Uuid id;
    std::string name;
    std::int64_t cameras = 1;
    Stage stage;
    std::vector<FoundationKit::Uuid> made;

    bool operator==(const ImportUnderWay&) const = default;
};

} // namespace ImportFeatureInterface
