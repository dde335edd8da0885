#pragma once

#include <FoundationKit/Json.h>
#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// The levels of a take's two recorded sounds and its added sound clips. Read leniently: a level that fails
// falls back to Level(), and a clip that fails is dropped on its own.
struct Mix {
    // One stretch of a level with a volume of its own. Read strictly.
    struct Part {
        FoundationKit::Uuid id = FoundationKit::Uuid::random();
        double start = 0;
        double end = 0;
        double volume = 1;

        bool operator==(const Part&) const = default;

        static Part fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    // The level of one sound. Read strictly.
    struct Level {
        double volume = 1;
        bool muted = false;
        // Absent: volume holds everywhere. Present, even empty: only the times inside a part are heard.
        std::optional<std::vector<Part>> parts;

        bool operator==(const Level&) const = default;

        static Level fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    // An added sound file laid on the take, kept in the take's "audio" folder. Read strictly.
    struct Clip {
        FoundationKit::Uuid id = FoundationKit::Uuid::random();
        std::string file;
        std::string name;
        double start = 0;
        double duration = 0;
        std::optional<double> from;
        std::optional<double> length;
        std::optional<FoundationKit::Uuid> track;
        Level level;
        std::optional<double> fadeIn;
        std::optional<double> fadeOut;

        bool operator==(const Clip&) const = default;

        static Clip fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    Level system;
    Level microphone;
    std::vector<Clip> clips;

    bool operator==(const Mix&) const = default;

    static Mix fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
