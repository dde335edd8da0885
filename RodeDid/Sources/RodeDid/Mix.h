#pragma once

#include "RodeDid/SoundKind.h"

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

        // The id of the one part that stands for a level without parts.
        static constexpr FoundationKit::Uuid whole{};
        // Shortest volume part, and shortest piece of a clip the edits leave.
        static constexpr double shortest = 0.1;

        // From `time` on, until the next step, the gain is `gain`.
        struct Step {
            double time = 0;
            float gain = 0;
            bool operator==(const Step&) const = default;
        };

        bool operator==(const Level&) const = default;

        // The gains and the volume-part edits (MixLevels.cpp). `lasting` is the take's duration.
        float gain() const;
        float gain(double at, double lasting) const;
        std::vector<Part> pieces(double lasting) const;
        std::vector<Step> steps(double lasting) const;
        bool split(double at, double lasting);
        bool remove(const FoundationKit::Uuid& part);
        void move(const FoundationKit::Uuid& part, bool starts, double to, double lasting);
        // The volume shown for a part: its own, or the level's when no part has the id.
        double volumeOf(const FoundationKit::Uuid& part) const;
        void setVolume(double volume, const FoundationKit::Uuid& of);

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

        // Seconds of the file skipped at its beginning, seconds heard, and the lane it sits on (MixLevels.cpp).
        double skipped() const;
        double heard() const;
        FoundationKit::Uuid lane() const;

        static Clip fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    Level system;
    Level microphone;
    std::vector<Clip> clips;

    bool operator==(const Mix&) const = default;

    // The level of one of the take's own sounds, and the clip edits (MixLevels.cpp).
    Level& operator[](SoundKind kind) { return kind == SoundKind::system ? system : microphone; }
    const Level& operator[](SoundKind kind) const { return kind == SoundKind::system ? system : microphone; }
    std::vector<FoundationKit::Uuid> lanes() const;
    bool split(const FoundationKit::Uuid& clip, double into, double at);
    void trim(const FoundationKit::Uuid& clip, bool starts, double by, std::optional<double> at);

    static Mix fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

} // namespace RodeDid
