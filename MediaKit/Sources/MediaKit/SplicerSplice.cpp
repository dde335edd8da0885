/*
 * Joins a guest take into a host take by writing new files into the host's folder and returning a
 * new record that names them. The screen videos come first: each is written again where the join
 * needs it, then pictures and sound are laid in 48000ths of a second and written as one movie.
 * Cameras, the pointer track with its pictures, and camera angles follow, using the same moment
 * and guest length. A SplicerMade object notes the files along the way, so leaving by an exception
 * removes them, while keep() at the very end lets the results stay.
 */
#include "MediaKit/Splicer.h"

#include <MediaKit/EditList.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/SplicerWriting.h>

#include <RodeDid/SoundKind.h>

#include <FoundationKit/FileName.h>
#include <FoundationKit/Log.h>

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace fs = std::filesystem;
using RodeDid::CursorTrack;
using RodeDid::Take;

namespace {

const QLoggingCategory& splicerSpliceLog() { return FoundationKit::logCategory("import"); }

// The error_code form does not throw for a file that cannot be removed, which matters because
// SplicerMade's destructor calls this, possibly while another exception is under way. A file that
// was never made is no error either.
void splicerRemoveQuietly(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

// A name from a take's document inside its folder, when it is one plain name.
std::optional<fs::path> splicerInFolder(const Take& take, const std::string& name)
{
    // Joining an absolute name to the folder would drop the folder, and one with ".." could lead
    // out of it, so names that are not plain give nothing.
    if (!FoundationKit::isPlainFileName(name)) return std::nullopt;
    return take.folder / name;
}

// The take's screen video, read as its first video track; noVideo with the take's name without one.
struct SplicerScreen {
    fs::path file;
    MediaReader reader;
};

SplicerScreen splicerScreenOf(const Take& take)
{
    // A take that names no media file is read from "screen.mov". A name that is not plain ends in
    // the same failure as a file without video, while errors from the reader itself pass through
    // to the caller.
    const auto file = splicerInFolder(take, take.media.value_or("screen.mov"));
    if (!file) throw Splicer::Failure::noVideo(take.name);
    MediaReader reader(*file);
    if (reader.videoTracks().empty()) throw Splicer::Failure::noVideo(take.name);
    return {*file, std::move(reader)};
}

// 1.5 s becomes 0 to 72000. A negative or non-finite length becomes an empty span, which lay
// treats as a track without media.
Splicer::Span splicerSpanOf(double duration)
{
    return {0, std::max<int64_t>(0, Splicer::ticksOf(duration))};
}

FoundationKit::Size splicerUprightSize(const MediaReader::VideoTrack& track)
{
    // An odd number of quarter turns swaps the sides: 1920 × 1080 with one turn stands as 1080 ×
    // 1920. A mirrored track uses its mirrored turns, and one with neither value keeps its stored
    // size.
    const int turns = track.turns.value_or(track.mirroredTurns.value_or(0));
    const FoundationKit::Size size = track.naturalSize;
    return turns % 2 ? FoundationKit::Size{size.height, size.width} : size;
}

// A missing name falls back to "cursor.json". A bad name or an unreadable file gives an empty
// track, so a take without pointer data can still be joined.
CursorTrack splicerPointerOf(const Take& take)
{
    const auto file = splicerInFolder(take, take.trackFile.value_or("cursor.json"));
    if (!file) return {};
    return CursorTrack::read(*file).value_or(CursorTrack{});
}

// The pieces of one side kept to the stretches its track shows: the demuxer fills an empty edit after media
// with the media's first pictures, which must not be copied as if they were shown.
std::vector<Splicer::Laid> splicerWithin(const std::vector<Splicer::Laid>& laid, Splicer::Side side,
                                         const std::vector<Splicer::Span>& shows)
{
    // A piece from 0 to 480000 placed at 96000, with shows of 0 to 144000 and 240000 to 480000,
    // becomes two pieces: one at 96000 and one at 336000. The pause between them stays empty, and
    // nothing after it moves. A side with no shown stretch loses all its pieces.
    std::vector<Splicer::Laid> kept;
    for (const auto& piece : laid) {
        if (piece.of != side) {
            kept.push_back(piece);
            continue;
        }
        for (const auto& span : shows) {
            const int64_t from = std::max(piece.from, span.start), to = std::min(piece.to, span.end);
            if (to <= from) continue;
            const int64_t at = piece.at + (from - piece.from);
            // The new piece ends with its own media, so a hold on the original would be lost. The
            // cameras are laid without holds for that reason.
            kept.push_back({piece.of, from, to, at, at + (to - from), false});
        }
    }
    return kept;
}

// What one splice has made in the host's folder: the prepared copies go when it ends, everything else only
// when it fails.
class SplicerMade {
public:
    // Runs on every way out of splice, by return or by exception. The folder comes last because it
    // can only be removed once the files made inside it are gone.
    ~SplicerMade()
    {
        for (const auto& file : prepared_) splicerRemoveQuietly(file);
        if (kept_) return;
        for (auto file = own_.rbegin(); file != own_.rend(); ++file) splicerRemoveQuietly(*file);
        // A folder it made stays only when something else went into it meanwhile.
        if (folder_) {
            std::error_code ignored;
            if (fs::is_empty(*folder_, ignored) && !ignored) fs::remove(*folder_, ignored);
        }
    }
    // Best called before the file is written, so that a half-written one is removed as well.
    void prepared(fs::path file) { prepared_.push_back(std::move(file)); }
    void own(fs::path file) { own_.push_back(std::move(file)); }
    // To be called only for a folder this splice created, since a failure removes it when it is
    // empty.
    void folder(fs::path made) { folder_ = std::move(made); }
    void keep() { kept_ = true; }

private:
    std::vector<fs::path> prepared_;
    std::vector<fs::path> own_;
    std::optional<fs::path> folder_;
    bool kept_ = false;
};

} // namespace

std::optional<Splicer::Seen> Splicer::seen(const Take& by)
{
    if (!by.webcam) return std::nullopt;
    const auto file = splicerInFolder(by, by.webcam->file);
    std::error_code error;
    // The error_code form turns a failed file check into "no camera" instead of an exception.
    if (!file || !fs::is_regular_file(*file, error)) return std::nullopt;
    const MediaReader reader(*file);
    if (reader.videoTracks().empty()) return std::nullopt;
    const auto& track = reader.videoTracks().front();
    Seen seen{*file, splicerSpanOf(track.duration), {}};
    for (const auto& range : EditList::spans(*file, track.id, track.duration, 0)) {
        seen.shows.push_back({ticksOf(range.lower), ticksOf(range.upper)});
        // The demuxer's length of a track with a pause may leave out the pause.
        seen.span.end = std::max(seen.span.end, seen.shows.back().end);
    }
    return seen;
}

Take Splicer::splice(const Take& guest, const Take& into, double at, const std::function<void(double)>& progress,
                     const std::function<bool()>& cancelled)
{
    const Take& host = into;
    const auto report = [&progress](double fraction) {
        if (progress) progress(fraction);
    };
    // Nothing is noted here until both screen videos have been opened, so a take without video
    // fails before any file is made.
    SplicerMade made;

    SplicerScreen hostScreen = splicerScreenOf(host);
    SplicerScreen guestScreen = splicerScreenOf(guest);
    const std::string tagged = tag();
    report(0.05);
    // Sizes are held to at least 1 so that a record without pixel sizes does not bring zero into
    // the fitting below.
    const double W = double(std::max<int64_t>(1, host.source.pixelWidth));
    const double H = double(std::max<int64_t>(1, host.source.pixelHeight));
    const double w = double(std::max<int64_t>(1, guest.source.pixelWidth));
    const double h = double(std::max<int64_t>(1, guest.source.pixelHeight));
    // The same rectangle places the guest's pictures in the video and its pointer positions in the
    // joined track, which keeps the pointer on the picture.
    const FoundationKit::Rect R = SplicerWriting::fitted({w, h}, {W, H});

    const auto& guestTrack = guestScreen.reader.videoTracks().front();
    const auto& hostTrack = hostScreen.reader.videoTracks().front();
    const bool guestTurned = isTurned(guestTrack);
    const bool guestOther = inOtherColours(guestTrack);
    const bool hostOther = inOtherColours(hostTrack);

    // These stand for the original files and lengths, and change only when a new copy takes their
    // place.
    fs::path guestVideo = guestScreen.file;
    double guestVideoLasts = guestTrack.duration;
    fs::path hostVideo = hostScreen.file;
    double hostVideoLasts = hostTrack.duration;
    // A host stored in a form this program writes keeps its samples: only the guest's pictures are written,
    // in that form, and the two tracks join by copying.
    const auto hostForm = hostOther ? std::nullopt : SplicerWriting::formOf({hostScreen.file, 0});
    // The guest fits when it has the host's pixel size, needs no turning and is in the usual
    // colours.
    const bool guestFits = !(w != W || h != H || guestTurned || guestOther);
    // With a host form, a guest that fits must also be stored alike to be joined without encoding.
    // If it is, neither branch runs and both originals are used.
    if (hostForm && (!guestFits || !SplicerWriting::alike({hostScreen.file, 0}, {guestScreen.file, 0}))) {
        const fs::path fitted = host.folder / ("fitted-" + tagged + ".mov");
        made.prepared(fitted);
        // The refit's own fraction fills the stretch from 0.05 to 0.65, so halfway through it
        // reports 0.35.
        refit(guestScreen.file, 0, {W, H}, R, fitted, [&](double p) { report(0.05 + 0.6 * p); }, cancelled, hostForm);
        const MediaReader copy(fitted);
        if (copy.videoTracks().empty()) throw Failure::writing("the video could not be resized");
        guestVideo = fitted;
        // The length is read back from the copy, since the copy's track is what gets laid, not the
        // guest's original.
        guestVideoLasts = copy.videoTracks().front().duration;
        qCInfo(splicerSpliceLog(), "the guest's screen video encoded in the host's stored form: %.3f s of pictures",
               guestVideoLasts);
    } else if (!hostForm) {
        if (!guestFits) {
            const fs::path fitted = host.folder / ("fitted-" + tagged + ".mov");
            made.prepared(fitted);
            refit(guestScreen.file, 0, {W, H}, R, fitted, [&](double p) { report(0.05 + 0.6 * p); }, cancelled);
            const MediaReader copy(fitted);
            if (copy.videoTracks().empty()) throw Failure::writing("the video could not be resized");
            guestVideo = fitted;
            guestVideoLasts = copy.videoTracks().front().duration;
        }
        if (isTurned(hostTrack) || hostOther) {
            const fs::path upright = host.folder / ("upright-" + tagged + ".mov");
            made.prepared(upright);
            // The unit rectangle fills the whole frame. No progress is passed, so the reported
            // fraction stands still during this step.
            refit(hostScreen.file, 0, {W, H}, {0, 0, 1, 1}, upright, {}, cancelled);
            const MediaReader copy(upright);
            if (copy.videoTracks().empty()) throw Failure::writing("the video could not be stood upright");
            hostVideo = upright;
            hostVideoLasts = copy.videoTracks().front().duration;
        }
    }

    report(0.7);
    Join join;
    join.hostLength = std::max<int64_t>(0, ticksOf(host.duration));
    join.guestLength = std::max<int64_t>(0, ticksOf(guest.duration));
    // For a host of 10 s, a moment of 12 s is held to 480000 ticks, which puts the guest at the
    // end. A non-finite one counts as 0.
    join.moment = std::clamp<int64_t>(ticksOf(std::isfinite(at) ? at : 0), 0, join.hostLength);
    const int64_t lasting = join.hostLength + join.guestLength;

    // One mixed track for each kind either take recorded (and its file holds), in the kinds' order.
    std::vector<std::vector<SoundLanes::Track>> sounds;
    // A kind's position in the take's list serves as its track index in the file, so the list must
    // be in the order of the stored sound tracks. A kind listed beyond the file's last sound track
    // counts as not recorded.
    const auto soundOf = [](const Take& take, const MediaReader& reader, RodeDid::SoundKind kind) -> std::optional<int> {
        const auto kinds = take.soundKinds();
        const auto found = std::find(kinds.begin(), kinds.end(), kind);
        const auto n = int(found - kinds.begin());
        if (found == kinds.end() || n >= int(reader.soundTracks().size())) return std::nullopt;
        return n;
    };
    for (const auto kind : RodeDid::CaseList<RodeDid::SoundKind>::values) {
        const auto own = soundOf(host, hostScreen.reader, kind);
        const auto other = soundOf(guest, guestScreen.reader, kind);
        if (!own && !other) continue;
        const auto span = [](const MediaReader& reader, std::optional<int> n) -> std::optional<Span> {
            if (!n) return std::nullopt;
            const double lasts = reader.soundTracks()[std::size_t(*n)].duration;
            // A sound track that states no length is taken to last as long as its file.
            return splicerSpanOf(lasts > 0 ? lasts : reader.duration());
        };
        // The index 0 is a filler for a side without this kind. Such a side gets no span, hence no
        // segments, and its lane is dropped below.
        SoundLanes::Track hostLane{hostScreen.file, own.value_or(0), {}, {}};
        SoundLanes::Track guestLane{guestScreen.file, other.value_or(0), {}, {}};
        // With a host of 10 s, a guest of 4 s and the moment at 6 s, the host lane plays 0 to 6 at
        // 0 and 6 to 10 at 10, and the guest lane plays 0 to 4 at 6. Nothing is held, so sound
        // that ends early leaves a gap.
        for (const auto& laid : lay(join, span(hostScreen.reader, own), span(guestScreen.reader, other), false)) {
            const SoundLanes::Segment segment{double(laid.from) / ticks, double(laid.to) / ticks,
                                              double(laid.at) / ticks};
            (laid.of == Side::own ? hostLane : guestLane).segments.push_back(segment);
        }
        std::vector<SoundLanes::Track> lanes;
        if (!hostLane.segments.empty()) lanes.push_back(std::move(hostLane));
        if (!guestLane.segments.empty()) lanes.push_back(std::move(guestLane));
        sounds.push_back(std::move(lanes));
    }

    SplicerWriting::Track screen;
    // Holding is on for the screen, so a video that ends short of its piece keeps its last picture
    // up instead of leaving a gap.
    screen.laid = lay(join, splicerSpanOf(hostVideoLasts), splicerSpanOf(guestVideoLasts), true);
    screen.own = SplicerWriting::Source{hostVideo, 0};
    screen.other = SplicerWriting::Source{guestVideo, 0};
    screen.size = {W, H};
    screen.lasting = lasting;
    const std::string media = "screen-" + tagged + ".mov";
    // Noted before writing starts, so a write that fails or is cancelled leaves no partial movie.
    made.own(host.folder / media);
    SplicerWriting::write(screen, sounds, host.folder / media, "screen", [&](double p) { report(0.7 + 0.2 * p); },
                          cancelled);
    report(0.9);

    // The cameras, laid along the joined time where each take's camera starts.
    const auto hostCamera = seen(host);
    const auto guestCamera = seen(guest);
    std::optional<std::string> camera;
    if (hostCamera || guestCamera) {
        SplicerWriting::Track cameras;
        const auto offset = [](const Take& take) { return take.webcam ? ticksOf(take.webcam->offset) : 0; };
        // The offsets shift each camera to where it started in its own take. Holding is off: a
        // camera that stopped early disappears rather than freezing.
        cameras.laid = lay(join, hostCamera ? std::optional(hostCamera->span) : std::nullopt,
                           guestCamera ? std::optional(guestCamera->span) : std::nullopt, false, offset(host),
                           offset(guest));
        if (hostCamera) {
            // Each call trims one side and passes the other's pieces through, so the two calls do
            // not disturb each other.
            cameras.laid = splicerWithin(cameras.laid, Side::own, hostCamera->shows);
            cameras.own = SplicerWriting::Source{hostCamera->file, 0};
        }
        if (guestCamera) {
            cameras.laid = splicerWithin(cameras.laid, Side::other, guestCamera->shows);
            cameras.other = SplicerWriting::Source{guestCamera->file, 0};
        }
        // The host's camera sets the joined size when there is one; otherwise the guest's does.
        const MediaReader sized((hostCamera ? hostCamera : guestCamera)->file);
        cameras.size = splicerUprightSize(sized.videoTracks().front());
        // The guest's camera in the host camera's stored form, as the screen's, so the host's is copied.
        if (hostCamera && guestCamera && !SplicerWriting::alike(*cameras.own, *cameras.other)) {
            // Without a stored form to match, the guest's camera file goes to the writer as it is.
            if (const auto form = SplicerWriting::formOf(*cameras.own)) {
                const MediaReader guestSized(guestCamera->file);
                const auto guestSize = splicerUprightSize(guestSized.videoTracks().front());
                const fs::path fitted = host.folder / ("fitted-camera-" + tagged + ".mov");
                made.prepared(fitted);
                refit(guestCamera->file, 0, cameras.size, SplicerWriting::fitted(guestSize, cameras.size), fitted, {},
                      cancelled, form);
                cameras.other = SplicerWriting::Source{fitted, 0};
                qCInfo(splicerSpliceLog(), "the guest's camera video encoded in the host camera's stored form");
            }
        }
        cameras.lasting = lasting;
        camera = "camera-" + tagged + ".mov";
        made.own(host.folder / *camera);
        SplicerWriting::write(cameras, {}, host.folder / *camera, "camera", [&](double p) { report(0.9 + 0.05 * p); },
                              cancelled);
    }
    report(0.95);

    // The pointer: the joined track, and the guest's pictures beside the host's under tagged names.
    const double L = double(join.guestLength) / ticks, T = double(join.moment) / ticks;
    const CursorTrack guestPointer = splicerPointerOf(guest);
    const CursorTrack pointer = spliced(splicerPointerOf(host), guestPointer, L, T, R, tagged);
    const fs::path pictures = host.cursorsURL();
    std::error_code error;
    if (!guestPointer.images.empty() && !fs::exists(pictures, error)) {
        // create_directories answers true only when it made something, so a folder that was
        // already there is not noted and survives a failure.
        if (fs::create_directories(pictures, error)) made.folder(pictures);
    }
    for (const auto& [key, picture] : guestPointer.images) {
        const auto source = splicerInFolder(guest, "cursors");
        if (!source || !FoundationKit::isPlainFileName(picture.file)) continue;
        const fs::path target = pictures / (tagged + "-" + picture.file);
        // Two pointer pictures may share one file; the second finds the copy already there and
        // needs nothing more.
        if (fs::exists(target, error)) continue;
        // Noted after the copy, and only when it succeeded. A picture that cannot be copied is
        // passed over without failing the splice.
        if (fs::copy_file(*source / picture.file, target, error)) made.own(target);
    }
    const std::string trackFile = "cursor-" + tagged + ".json";
    made.own(host.folder / trackFile);
    pointer.write(host.folder / trackFile);
    report(1);

    Take joined = spliced(host, guest, L, T, R, media, trackFile);
    // The guest's angles are copied only when the host has none of its own.
    if (host.angleList().empty()) {
        std::vector<RodeDid::Angle> kept;
        int n = 0;
        for (const auto& angle : guest.angleList()) {
            // Counts skipped angles too, so file numbers follow the guest's list: if the second of
            // three is skipped, the files end in -1 and -3.
            ++n;
            const auto source = splicerInFolder(guest, angle.file);
            if (!source) continue;
            RodeDid::Angle placed = angle.placed(T, L);
            placed.file = "angle-" + tagged + "-" + std::to_string(n) + ".mov";
            const fs::path target = host.folder / placed.file;
            std::error_code failed;
            if (fs::exists(target, failed)) continue;
            if (!fs::copy_file(*source, target, failed)) {
                qCWarning(splicerSpliceLog(), "an angle was not copied: %s", failed.message().c_str());
                splicerRemoveQuietly(target);  // a partial copy
                continue;
            }
            made.own(target);
            kept.push_back(std::move(placed));
        }
        // When no copy succeeded, the angles stay as the joined record already has them.
        if (!kept.empty()) joined.angles = std::move(kept);
    }
    if (camera) {
        // The offset is 0 because each camera's own offset was already worked into the laying, so
        // the joined file starts with the joined take.
        joined.webcam = RodeDid::Webcam{*camera, 0};
        joined.webcamLook = host.webcam ? host.webcamLook : guest.webcamLook;
    }
    // Must stay after the last step that can throw: from here on only the prepared copies are
    // removed.
    made.keep();
    return joined;
}

} // namespace MediaKit
