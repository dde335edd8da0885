#pragma once

#include "RodeDid/CaseList.h"

#include <FoundationKit/EnumText.h>
#include <FoundationKit/Json.h>

#include <optional>
#include <string_view>

namespace RodeDid {

// How one cut is crossed. Read leniently: a bad member falls back to its default.
struct Transition {
    enum class Kind { dissolve, blurDissolve, fade, fadeWhite, slide, wipe, zoom };
    enum class Curve { snappy, smooth, linear };
    enum class Direction { left, right, up, down };

    Kind kind = Kind::dissolve;
    double duration = 0.5;
    Curve curve = Curve::snappy;
    Direction direction = Direction::left;
    bool crossfadesAudio = true;

    // Shortest and longest duration offered.
    static constexpr double shortest = 0.2;
    static constexpr double longest = 1.5;

    // How the two pictures are shown at one moment (TransitionLook.h).
    struct Look;
    Look look(double progress) const;
    // The window the transition takes of an incoming piece of that length.
    double length(double into) const;

    bool operator==(const Transition&) const = default;

    static Transition fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

template <>
struct CaseList<Transition::Kind> {
    static constexpr std::array values{Transition::Kind::dissolve, Transition::Kind::blurDissolve,
                                       Transition::Kind::fade,     Transition::Kind::fadeWhite,
                                       Transition::Kind::slide,    Transition::Kind::wipe,
                                       Transition::Kind::zoom};
};
template <>
struct CaseList<Transition::Curve> {
    static constexpr std::array values{Transition::Curve::snappy, Transition::Curve::smooth,
                                       Transition::Curve::linear};
};
template <>
struct CaseList<Transition::Direction> {
    static constexpr std::array values{Transition::Direction::left, Transition::Direction::right,
                                       Transition::Direction::up, Transition::Direction::down};
};

// The eased progress, 0 ... 1.
double apply(Transition::Curve curve, double progress);

std::string_view toString(Transition::Kind value);
std::string_view toString(Transition::Curve value);
std::string_view toString(Transition::Direction value);
std::optional<Transition::Kind> fromString(FoundationKit::EnumTag<Transition::Kind>, std::string_view text);
std::optional<Transition::Curve> fromString(FoundationKit::EnumTag<Transition::Curve>, std::string_view text);
std::optional<Transition::Direction> fromString(FoundationKit::EnumTag<Transition::Direction>, std::string_view text);

} // namespace RodeDid
