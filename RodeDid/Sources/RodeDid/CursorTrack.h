#pragma once

#include <RodeDid/CursorKind.h>

#include <FoundationKit/Geometry.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RodeDid {

// The pointer as it was recorded beside a take: samples taken when it moved, button presses, the pointer
// looks and their pictures, and the times where the recorded motion jumps. Styling happens later, from
// this value, so a take can be restyled without touching its track.
struct CursorTrack {
    struct Click {
        double down = 0;
        double up = 0;
        int button = 0; // 0 primary, 1 secondary, 2 any other
        double x = 0;
        double y = 0;
        bool operator==(const Click&) const = default;
    };

    struct Look {
        double t = 0;
        CursorKind kind = CursorKind::arrow;
        std::optional<std::string> image; // a key of images
        bool operator==(const Look&) const = default;
    };

    struct Picture {
        std::string file; // a PNG inside the take's "cursors" folder
        double width = 0;
        double height = 0;
        double hotX = 0;
        double hotY = 0;
        bool operator==(const Picture&) const = default;
    };

    int version = 1;
    std::vector<double> t;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<Click> clicks;
    std::vector<Look> looks;
    std::map<std::string, Picture> images;
    std::optional<std::vector<double>> breaks;

    bool isEmpty() const { return t.empty(); }

    // Linear interpolation between the raw samples; the centre with none. Breaks are not looked at.
    FoundationKit::Point position(double time) const;

    // The start of the stretch between breaks that holds the time: the largest break at or before it, or 0.
    double begins(double before) const;

    // Compact JSON with sorted keys, sample times rounded to milliseconds and positions to five decimals,
    // written atomically. Throws FoundationKit::Json::Error for a number that is not finite (nothing is
    // written) and FoundationKit::FileError when the file cannot be written (the old file stays whole).
    void write(const std::filesystem::path& to) const;

    // The track in the file, or nothing when it is missing, damaged or inconsistent.
    static std::optional<CursorTrack> read(const std::filesystem::path& from);
};

// Where the pointer's motion and the automatic zooms start afresh while a take plays: the track's own breaks
// and the reel's cut breaks, strictly inside the duration, once each, ascending. Everything that lays out
// zooms or smooths the pointer takes its breaks from here, so what the editor shows is what plays.
std::vector<double> playedBreaks(const std::vector<double>& own, const std::vector<double>& cutBreaks,
                                 double duration);

} // namespace RodeDid
