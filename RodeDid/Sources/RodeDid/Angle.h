#pragma once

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

    // An empty angle, filled field by field; new angles are made by their own constructor.
    Angle() = default;

    bool operator==(const Angle&) const = default;

    static Angle fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
