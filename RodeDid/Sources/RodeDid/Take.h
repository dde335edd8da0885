#pragma once

#include "RodeDid/Angle.h"
#include "RodeDid/Backdrop.h"
#include "RodeDid/ClosedRange.h"
#include "RodeDid/CursorStyle.h"
#include "RodeDid/Cut.h"
#include "RodeDid/Mix.h"
#include "RodeDid/Reel.h"
#include "RodeDid/Sound.h"
#include "RodeDid/SoundKind.h"
#include "RodeDid/Webcam.h"
#include "RodeDid/WebcamLook.h"
#include "RodeDid/ZoomStyle.h"

#include <FoundationKit/Date.h>
#include <FoundationKit/EnumText.h>
#include <FoundationKit/Geometry.h>
#include <FoundationKit/Json.h>
#include <FoundationKit/Uuid.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RodeDid {

// One recording with everything the editor has done to it. A plain value; its document is take.json in
// its own folder, written and read only by TakeLibrary.
struct Take {
    // What was recorded.
    struct Source {
        enum class Kind { display, window, region, camera };
        // What a brought-in take was made from.
        enum class Origin { video, picture };

        Kind kind = Kind::display;
        std::string title;
        // The recorded area in screen points.
        double width = 0;
        double height = 0;
        // The recorded video in pixels.
        std::int64_t pixelWidth = 0;
        std::int64_t pixelHeight = 0;
        // Absent for recordings.
        std::optional<Origin> origin;

        // The backing scale of the source: pixels per point.
        double scale() const { return width > 0 ? double(pixelWidth) / width : 1; }

        bool operator==(const Source&) const = default;

        static Source fromJson(const FoundationKit::Json::Value& value);
        FoundationKit::Json::Value toJson() const;
    };

    // The shortest piece of source time a take may keep, in seconds.
    static constexpr double shortest = 0.2;

    FoundationKit::Uuid id = FoundationKit::Uuid::random();
    std::string name;
    FoundationKit::Date created = FoundationKit::Date::now();
    // Length of the recorded source video, in seconds.
    double duration = 0;
    Source source;
    std::int64_t fps = 60;
    CursorStyle style;
    std::optional<double> trimStart;
    std::optional<double> trimEnd;
    std::optional<double> introFade;
    std::optional<double> outroFade;
    std::optional<std::vector<Cut>> cuts;
    std::optional<ZoomStyle> zoom;
    std::optional<Sound> sound;
    std::optional<Backdrop> backdrop;
    std::optional<Mix> mix;
    // File names inside the folder; absent means "screen.mov" and "cursor.json".
    std::optional<std::string> media;
    std::optional<std::string> trackFile;
    std::optional<Webcam> webcam;
    std::optional<WebcamLook> webcamLook;
    std::optional<std::vector<Angle>> angles;
    // A single angle as older documents stored it (under "angle"); reading through the library moves it
    // into angles.
    std::optional<Angle> formerAngle;
    // Path of the file the take was brought in from.
    std::optional<std::string> original;
    // Path of the take's copy in the cloud drive folder.
    std::optional<std::string> cloudCopy;
    // The take's own folder; never stored in the document.
    std::filesystem::path folder = "/";

    bool operator==(const Take&) const = default;

    std::filesystem::path videoURL() const;
    std::filesystem::path trackURL() const;
    std::filesystem::path soundsURL() const;
    std::filesystem::path url(const Mix::Clip& clip) const;
    std::optional<std::filesystem::path> webcamURL() const;
    std::filesystem::path cursorsURL() const;
    std::filesystem::path url(const Angle& angle) const;

    // The effective settings: the stored ones, or the defaults when absent.
    WebcamLook facing() const;
    ZoomStyle zooming() const;
    Backdrop framing() const;
    Mix levels() const;

    bool hasSound() const;
    std::vector<SoundKind> soundKinds() const;
    // The video's size in pixels, never below 1 by 1.
    FoundationKit::Size pixelSize() const;

    // What is kept of the source, and the kept pieces laid end to end (Reel.cpp).
    ClosedRange kept() const;
    Reel reel() const;
    // The piece holding a source time, and the piece after a cut's joint, as the reel lays them out; the
    // layout stops at the piece asked for.
    std::optional<Reel::Piece> pieceHolding(double at) const;
    std::optional<Reel::Piece> pieceAfter(const FoundationKit::Uuid& cut) const;
    double length() const;
    bool isCut() const;
    bool isTrimmed() const;

    // The cut and trim edits (CutEditing.cpp). False means the take was left exactly as it was.
    bool split(double at);
    bool remove(int piece);
    void join(const FoundationKit::Uuid& cut);
    bool cross(const FoundationKit::Uuid& cut, std::optional<Transition> transition,
               std::optional<FoundationKit::Uuid> leaving);
    void move(int piece, bool starts, double to);
    bool applyTransitionToAll(const Transition& transition);
    bool rippleTrim(double at, bool fromStart);
    bool cutRange(double from, double to);
    void pruneOrphanCuts();

    // The output picture's size (BackdropGeometry.cpp).
    FoundationKit::Size canvasSize() const;

    // The angles, and the one seen at a source time (AngleList.cpp).
    std::vector<Angle> angleList() const;
    std::optional<Angle> angle(double at) const;

    // The take.json document; folder is never written, and reading leaves it at "/".
    // fromJson throws FoundationKit::Json::Error when the document cannot be read as a take.
    static Take fromJson(const FoundationKit::Json::Value& value);
    FoundationKit::Json::Value toJson() const;
};

std::string_view toString(Take::Source::Kind value);
std::string_view toString(Take::Source::Origin value);
std::optional<Take::Source::Kind> fromString(FoundationKit::EnumTag<Take::Source::Kind>, std::string_view text);
std::optional<Take::Source::Origin> fromString(FoundationKit::EnumTag<Take::Source::Origin>, std::string_view text);

} // namespace RodeDid
