#pragma once

#include <RodeDid/Mix.h>
#include <RodeDid/Reel.h>
#include <RodeDid/SoundKind.h>
#include <RodeDid/Take.h>

#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace MediaKit {

// A take's edited media as one timeline in output time: the kept pieces of the screen movie laid end to end,
// the movie's own sounds cut the same way (on two alternating tracks per sound when a joint cross-fades), and
// each added clip on a track of its own. Nothing is read or decoded here beyond the files' track lists; a bed
// is a snapshot of one state of the take. Times are kept at 1/48000 s.
struct TakeBed {
    struct Own {
        int index = 0;  // among the screen movie's sound tracks
        bool operator==(const Own&) const = default;
    };
    struct Clip {
        FoundationKit::Uuid id;
        bool operator==(const Clip&) const = default;
    };
    using Source = std::variant<Own, Clip>;

    // A stretch of a file's track placed on the timeline.
    struct Segment {
        double from = 0;  // seconds of the file
        double to = 0;
        double at = 0;    // output second it starts at
        bool operator==(const Segment&) const = default;
    };

    struct Track {
        int32_t id = 0;
        Source source;
        std::filesystem::path file;
        int fileTrack = 0;  // among the file's tracks of that kind
        std::vector<Segment> segments;
        bool operator==(const Track&) const = default;
    };

    struct OwnLane {
        int32_t trackID = 0;
        int sourceIndex = 0;
        // None: one track carries the whole sound; 0 or 1: the even or odd pieces.
        std::optional<int> parity;
        // Seconds of sound laid past the end of a piece (by piece index) for a cross-fade to play out.
        std::map<int, double> handles;
        bool operator==(const OwnLane&) const = default;
    };

    // One step of a track's volume envelope, in the order the mix issued it.
    struct Operation {
        enum class Kind { volume, ramp };
        Kind kind = Kind::volume;
        double time = 0;      // output seconds
        double duration = 0;  // ramps only
        float from = 0;       // ramps only
        float to = 0;         // the volume, or where the ramp ends
        bool operator==(const Operation&) const = default;
    };

    struct Envelope {
        int32_t trackID = 0;
        std::vector<Operation> operations;
        bool operator==(const Envelope&) const = default;
        // The gain at an output time: the operation that started last at or before it decides (among those
        // starting together, the one issued last); volume 1 before any.
        float gain(double at) const;
    };

    std::optional<Track> video;
    std::vector<Track> tracks;  // sound tracks: own lanes first, then clips
    RodeDid::Reel reel{{0, 0}, {}};
    std::map<int32_t, OwnLane> ownLanes;
    std::optional<double> introFade;
    std::optional<double> outroFade;

    // Lays the take out. Throws ReaderError when the screen movie cannot be read; a clip that cannot be read is
    // left out.
    static TakeBed make(const RodeDid::Take& take, bool withVideo, std::optional<RodeDid::Reel> reel = std::nullopt);

    // The volume envelopes of the sound tracks, in track order (TakeBedMix.cpp).
    std::vector<Envelope> mix(const RodeDid::Mix& mix, const std::vector<RodeDid::SoundKind>& kinds,
                              double lasting) const;

    // Whether the take plays and exports through a bed: two pieces or more, an added clip, or an intro or outro
    // fade over 0.01 s. Otherwise its own movie, read straight, is the same.
    static bool isNeeded(const RodeDid::Take& take);

    // Seconds rounded to the bed's time scale.
    static double tick(double seconds);
};

} // namespace MediaKit
