#pragma once

#include <string>
#include <variant>

namespace EditorFeatureInterface {

// Where putting one recording into another stands, as the main window shows it. Equal when the case and its
// payload are equal.
struct EditorPutInStanding {
    // A put-in is running: the guest's name, whether its file is still being brought in, and how far along
    // that step is (0 to 1).
    struct PuttingIn {
        std::string name;
        bool importing = false;
        double fraction = 0;
        bool operator==(const PuttingIn&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };

    std::variant<PuttingIn, Idle> value = Idle{};

    static EditorPutInStanding puttingIn(std::string name, bool importing, double fraction)
    {
        return {PuttingIn{std::move(name), importing, fraction}};
    }
    static EditorPutInStanding idle() { return {Idle{}}; }

    bool operator==(const EditorPutInStanding&) const = default;
};

} // namespace EditorFeatureInterface
