#pragma once

#include "RodeDid/ClosedRange.h"

#include <FoundationKit/Json.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// Another video of the same moment, lined up on the take's time line; identified by its file.
// Read strictly.
struct Angle {
    // From take time start to end the angle's video plays, beginning at `from` seconds into its file.
    struct Span {
        double start = 0;
        double end = 0;
        double from = 0;

        bool operator==(const Span&) const = default;

        static Span fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    // A stretch of take time where the angle is shown.
    struct Piece {
        FoundationKit::Uuid id = FoundationKit::Uuid::random();
        double start = 0;
        double end = 0;

        bool operator==(const Piece&) const = default;

        static Piece fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    std::string file;
    std::string name;
    std::optional<FoundationKit::Uuid> recording;
    double duration = 0;
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    std::vector<Span> spans;
    bool matched = false;
    bool isHidden = false;
    std::vector<Piece> pieces;

    // Shortest reach and shortest piece; the most angles a take holds.
    static constexpr double shortest = 0.1;
    static constexpr int most = 5;

    // An empty angle, filled field by field; new angles are made by their own constructor.
    Angle() = default;
    // A new angle: one span from offset, showing nothing yet (AngleEditing.cpp).
    Angle(std::string file, std::string name, double duration, std::int64_t pixelWidth, std::int64_t pixelHeight,
          double offset, bool matched, bool isHidden, std::optional<FoundationKit::Uuid> recording);

    bool operator==(const Angle&) const = default;

    const std::string& id() const { return file; }

    // Lookups and edits on one angle (AngleEditing.cpp). Times are take seconds; `lasting` is the take's
    // duration.
    double offset() const;
    std::optional<double> time(double at) const;
    std::vector<ClosedRange> reaches(double lasting) const;
    std::optional<Piece> piece(double at) const;
    bool shows(double at) const;
    std::optional<FoundationKit::Uuid> show(double from, double lasting);
    bool hide(double from);
    bool split(double at);
    bool remove(const FoundationKit::Uuid& piece);
    void move(const FoundationKit::Uuid& piece, bool starts, double to, double lasting);
    void activateReach(double lasting);
    void shiftPiece(const FoundationKit::Uuid& piece, double by, double lasting);
    void shiftPieceTo(const FoundationKit::Uuid& piece, double to, double lasting);
    void slide(double by, double lasting);
    void lineUp(double at, double lasting);
    Angle spliced(double lasting, double at, double in) const;
    Angle placed(double at, double lasting) const;

    static Angle fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
