#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"
#include "EditorFeature/Domain/Model/TrackLanes.h"

#include <FoundationKit/Geometry.h>

#include <optional>
#include <string>
#include <variant>

// Where a carried thing would land on the tracks, and why it cannot.
namespace EditorFeature {

struct DropRefusal {
    // Several files that cannot go in together.
    struct Several {
        int count = 0;
        bool operator==(const Several&) const = default;
    };
    // The recording is already that angle of the open one.
    struct AlreadyAngle {
        int key = 0;
        bool operator==(const AlreadyAngle&) const = default;
    };
    // Nothing readable is carried.
    struct Unreadable {
        bool operator==(const Unreadable&) const = default;
    };
    struct PictureAsAngle {
        bool operator==(const PictureAsAngle&) const = default;
    };
    // The open recording cannot be its own angle.
    struct OwnAngle {
        bool operator==(const OwnAngle&) const = default;
    };
    struct AnglesFull {
        bool operator==(const AnglesFull&) const = default;
    };
    // Another recording is being put in.
    struct PuttingIn {
        bool operator==(const PuttingIn&) const = default;
    };
    // An angle is being added and lined up.
    struct Angling {
        bool operator==(const Angling&) const = default;
    };

    std::variant<Several, AlreadyAngle, Unreadable, PictureAsAngle, OwnAngle, AnglesFull, PuttingIn, Angling> value;

    static DropRefusal several(int count) { return {Several{count}}; }
    static DropRefusal alreadyAngle(int key) { return {AlreadyAngle{key}}; }
    static DropRefusal unreadable() { return {Unreadable{}}; }
    static DropRefusal pictureAsAngle() { return {PictureAsAngle{}}; }
    static DropRefusal ownAngle() { return {OwnAngle{}}; }
    static DropRefusal anglesFull() { return {AnglesFull{}}; }
    static DropRefusal puttingIn() { return {PuttingIn{}}; }
    static DropRefusal angling() { return {Angling{}}; }

    std::string logged() const;

    bool operator==(const DropRefusal&) const = default;
};

struct DropTarget {
    // Put in at place `place` of the `of` places between pieces.
    struct Between {
        int place = 0;
        int of = 0;
        bool operator==(const Between&) const = default;
    };
    // Becomes the angle with video track number `key`; whether it has sound to be lined up by (none for a file).
    struct Angle {
        int key = 0;
        std::optional<bool> hasSound;
        bool operator==(const Angle&) const = default;
    };
    // Several videos become `count` angles.
    struct Angles {
        int count = 0;
        bool operator==(const Angles&) const = default;
    };
    // A sound file placed at that x on the tracks.
    struct Sound {
        double x = 0;
        bool operator==(const Sound&) const = default;
    };
    struct Refused {
        DropRefusal refusal;
        bool operator==(const Refused&) const = default;
    };
    // The carried files' kinds are not known yet: decided once let go.
    struct ToBeSeen {
        bool operator==(const ToBeSeen&) const = default;
    };
    // Off the tracks.
    struct Off {
        bool operator==(const Off&) const = default;
    };

    std::variant<Between, Angle, Angles, Sound, Refused, ToBeSeen, Off> value;

    static DropTarget between(int place, int of) { return {Between{place, of}}; }
    static DropTarget angle(int key, std::optional<bool> hasSound) { return {Angle{key, hasSound}}; }
    static DropTarget angles(int count) { return {Angles{count}}; }
    static DropTarget sound(double x) { return {Sound{x}}; }
    static DropTarget refused(DropRefusal refusal) { return {Refused{std::move(refusal)}}; }
    static DropTarget toBeSeen() { return {ToBeSeen{}}; }
    static DropTarget off() { return {Off{}}; }

    std::string logged() const;

    bool operator==(const DropTarget&) const = default;
};

// The three drop rules; pure, keeping no state.
struct TrackDrop {
    TrackDrop() = delete;

    // What the tracks as a whole offer the carried thing, for the hint shown while it is carried.
    struct Offers {
        struct None {
            DropRefusal refusal;
            bool operator==(const None&) const = default;
        };
        struct Between {
            bool operator==(const Between&) const = default;
        };
        struct BetweenOrAngle {
            bool operator==(const BetweenOrAngle&) const = default;
        };
        // Only new angles (several videos).
        struct AnglesOnly {
            bool operator==(const AnglesOnly&) const = default;
        };
        struct Sound {
            bool operator==(const Sound&) const = default;
        };

        std::variant<None, Between, BetweenOrAngle, AnglesOnly, Sound> value;

        static Offers none(DropRefusal refusal) { return {None{std::move(refusal)}}; }
        static Offers between() { return {Between{}}; }
        static Offers betweenOrAngle() { return {BetweenOrAngle{}}; }
        static Offers anglesOnly() { return {AnglesOnly{}}; }
        static Offers sound() { return {Sound{}}; }

        bool operator==(const Offers&) const = default;
    };

    // What the carried thing would be as an angle. The angle limit is tested before the busy flags.
    static DropTarget angle(const Carried& carried, const Receiving& receiving);
    // Where it lands at a point of the tracks. A put-in under way is tested first.
    static DropTarget target(const Carried& carried, FoundationKit::Point point, const TrackLanes& lanes,
                             const Receiving& receiving);
    static Offers offers(const Carried& carried, const Receiving& receiving);
};

} // namespace EditorFeature
