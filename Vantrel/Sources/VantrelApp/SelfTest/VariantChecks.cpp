/*
 * Exports one six-second drawn take in a table of variants, reads the files back and reports
 * whether length, size, screens, sound, pointer, zoom and backdrop came out as the take says they
 * should. Measuring is kept apart from judging: the check functions open files and sample pictures
 * or loudness, then hand plain numbers to a judge function that returns pass or fail with a line
 * of detail. Two clocks run through it, seconds of the recording and seconds of the export, and
 * the reel turns one into the other. The variants run one after another and in table order,
 * because "arrow" comes first and leaves behind the loudness and line brightness that later
 * variants are compared with. A second entry point exports a single named variant without checking
 * it.
 */
#include "VantrelApp/SelfTest/VariantChecks.h"

#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/Executor.h>
#include <FoundationKit/NumberText.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/EngineItem.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Upright.h>
#include <RodeDid/Backdrop.h>
#include <RodeDid/CaseList.h>

#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

namespace VantrelApp::SelfTest {

namespace Variants {

namespace {

// The pattern must hold exactly one conversion that takes a double. Text past 63 characters is cut
// off by snprintf, so it cannot run over the buffer.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string joined(const std::vector<std::string>& texts, const char* between)
{
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? between : "") + texts[i];
    return text;
}

std::string colourText(const Colour& c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

std::string readingText(const Reading& reading)
{
    std::string text = "[";
    for (std::size_t i = 0; i < reading.size(); ++i) text += (i ? ", " : "") + std::to_string(reading[i]);
    return text + "]";
}

// Sets the fields out one by one, so the checks rest on known values and not on the defaults of
// the type. The size also feeds the pointer probes and the smoothing feeds pointerPath, so both
// must stay the values that are handed to the exporter.
RodeDid::CursorStyle baseStyle()
{
    RodeDid::CursorStyle style;
    style.isVisible = true;
    style.shape = RodeDid::CursorStyle::Shape::arrow;
    style.size = 1.6;
    style.tint = RodeDid::CursorStyle::Tint::ink;
    style.smoothing = 0.45;
    style.click = RodeDid::CursorStyle::ClickEffect::ripple;
    style.shrinksOnPress = true;
    style.hidesWhenIdle = false;
    style.trail = false;
    style.imagePath.reset();
    style.imageCentred = false;
    return style;
}

RodeDid::Backdrop frame(RodeDid::Backdrop::Ground ground, double margin, double rounding, double shadow,
                        RodeDid::Backdrop::Shape shape)
{
    RodeDid::Backdrop backdrop;
    backdrop.isOn = true;
    backdrop.ground = ground;
    backdrop.margin = margin;
    backdrop.rounding = rounding;
    backdrop.shadow = shadow;
    backdrop.shape = shape;
    backdrop.imagePath.reset();
    return backdrop;
}

RodeDid::Mix systemMix(double volume, bool muted)
{
    RodeDid::Mix mix;
    mix.system.volume = volume;
    mix.system.muted = muted;
    return mix;
}

using Codec = MediaKit::Exporter::Settings::Codec;

// A 720-high, 30 fps export for rows that are about sound or cuts. With sound off, judgeOverall
// turns its test round and wants a file without a sound track.
MediaKit::Exporter::Settings smaller(bool sound = true, Codec codec = Codec::h264)
{
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = codec;
    settings.height = 720;
    settings.sound = sound;
    return settings;
}

// Start and end are seconds of the recording, and what lies between them is left out. Without a
// transition the pieces on either side are simply joined. The id is new on each call, so two
// tables hold different ids for the same row.
RodeDid::Cut cut(double start, double end, std::optional<RodeDid::Transition> transition = std::nullopt)
{
    RodeDid::Cut made;
    made.id = FoundationKit::Uuid::random();
    made.start = start;
    made.end = end;
    made.transition = transition;
    return made;
}

// The bound itself is outside, and a NaN on either side gives false, so a length that could not be
// worked out fails its check.
bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) < tolerance;
}

} // namespace

// The id is new on each call, so make the clip once and pass that one to everything that must
// agree on it. The file name has to match the one writeAddedTone writes, and the clip sits at 3 s,
// well inside the six-second take.
RodeDid::Mix::Clip addedClip()
{
    RodeDid::Mix::Clip clip;
    clip.id = FoundationKit::Uuid::random();
    clip.file = "added.wav";
    clip.name = "Added";
    clip.start = 3.0;
    clip.duration = 2.0;
    clip.level = RodeDid::Mix::Level{};
    return clip;
}

// Mutes the recording's own sound, so that the added tone is the only thing to hear. That is why
// judgeAdded can ask for near silence on both sides of the clip.
RodeDid::Mix addedMix(const RodeDid::Mix::Clip& clip)
{
    RodeDid::Mix mix = systemMix(1, true);
    mix.clips = {clip};
    return mix;
}

// Row names do more than label: they become file names, and "arrow" and "cut-early" are looked up
// by name in the checks. "arrow" must stay first and stay plain, since checkSound and checkZoom
// take their reference readings from it.
std::vector<Variant> table(const RodeDid::Mix::Clip& clip)
{
    const RodeDid::CursorStyle base = baseStyle();
    RodeDid::CursorStyle dot = base;
    dot.shape = RodeDid::CursorStyle::Shape::dot;
    dot.size = 1.8;
    dot.tint = RodeDid::CursorStyle::Tint::warm;
    dot.click = RodeDid::CursorStyle::ClickEffect::pulse;
    dot.trail = true;
    RodeDid::CursorStyle ring = base;
    ring.shape = RodeDid::CursorStyle::Shape::ring;
    ring.tint = RodeDid::CursorStyle::Tint::blue;
    RodeDid::CursorStyle system = base;
    system.shape = RodeDid::CursorStyle::Shape::system;
    system.size = 2.0;
    RodeDid::CursorStyle blackIdle = base;
    blackIdle.tint = RodeDid::CursorStyle::Tint::black;
    blackIdle.size = 2.4;
    blackIdle.smoothing = 0.9;
    blackIdle.hidesWhenIdle = true;

    const auto white = frame(RodeDid::Backdrop::Ground::white, 0.1, 0.05, 0, RodeDid::Backdrop::Shape::source);
    const auto warmWide = frame(RodeDid::Backdrop::Ground::warm, 0.08, 0.022, 0.6, RodeDid::Backdrop::Shape::wide);
    // judgeZoom expects a scale of 1.6, so the two numbers must change together.
    RodeDid::ZoomStyle zoomOn;
    zoomOn.isOn = true;
    zoomOn.scale = 1.6;
    zoomOn.skipped.clear();
    zoomOn.placed.clear();

    RodeDid::Mix::Clip inPart = clip;
    inPart.from = 0.5;
    inPart.length = 1.0;
    // The own sound stays unmuted here, and having parts is what sends these rows to the
    // piece-by-piece check in soundCheck.
    RodeDid::Mix pieces = systemMix(1, false);
    RodeDid::Mix::Part first{FoundationKit::Uuid::random(), 0, 2, 1.0};
    RodeDid::Mix::Part second{FoundationKit::Uuid::random(), 3, 4, 0.5};
    pieces.system.parts = std::vector<RodeDid::Mix::Part>{first, second};
    RodeDid::Mix partMix = systemMix(1, true);
    partMix.clips = {inPart};

    const MediaKit::Exporter::Settings plain;
    std::vector<Variant> rows;
    // Hands back a pointer to the new row so that a caller can change the one or two fields that
    // differ. The next call may move the vector's storage, so use the pointer before adding
    // another row and don't keep it.
    const auto row = [&](std::string name, RodeDid::CursorStyle style, MediaKit::Exporter::Settings settings) {
        Variant v;
        v.name = std::move(name);
        v.style = style;
        v.settings = settings;
        rows.push_back(v);
        return &rows.back();
    };
    row("arrow", base, plain);
    row("dot", dot, plain);
    row("ring", ring, plain);
    row("system", system, plain);
    row("black-idle", blackIdle, plain);
    // The one row without sound, and the one in HEVC.
    row("small", base, smaller(false, Codec::hevc));
    // Keeps 0.5 to 3.0 s of the recording, so the file should last 2.5 s.
    row("trimmed", base, plain)->kept = {0.5, 3.0};
    row("zoomed", base, plain)->zoom = zoomOn;
    row("framed", base, plain)->backdrop = white;
    {
        Variant* v = row("framed-wide-zoomed", base, plain);
        v->zoom = zoomOn;
        v->backdrop = warmWide;
    }
    row("quiet", base, smaller())->mix = systemMix(0.25, false);
    row("silenced", base, smaller())->mix = systemMix(1, true);
    row("added-sound", base, smaller())->mix = addedMix(clip);
    // Drops 1.5 s out of the middle of six, which leaves pieces 0 to 1.5 and 3.0 to 6.
    row("cut", base, plain)->cuts = {cut(1.5, 3.0)};
    // The cut takes 0.8 s away near the start, so 0.6 s of the export shows 1.4 s of the
    // recording. checkPointer and judgePointer are built on those two numbers.
    row("cut-early", base, plain)->cuts = {cut(0.2, 1.0)};
    {
        // Trim and cuts together: 0.5 to 5.5 keeps 5 s, and two cuts of half a second each leave 4
        // s.
        Variant* v = row("cut-trimmed", base, smaller());
        v->kept = {0.5, 5.5};
        v->cuts = {cut(2.0, 2.5), cut(4.0, 4.5)};
    }
    {
        // The cut ends at 3.5 s and so runs over the start of the added clip at 3.0 s. Where the
        // sound is then expected depends on what the reel gives for a moment that was cut away.
        Variant* v = row("cut-added-sound", base, smaller());
        v->mix = addedMix(clip);
        v->cuts = {cut(1.5, 3.5)};
    }
    row("sound-pieces", base, smaller())->mix = pieces;
    {
        Variant* v = row("cut-sound-pieces", base, smaller());
        v->mix = pieces;
        v->cuts = {cut(1.0, 1.5)};
    }
    row("added-sound-part", base, smaller())->mix = partMix;
    // One row for each transition kind, so a new kind gets a row by itself. It also needs a case
    // in judgeTransition, or its row fails. The 0.4 s duration, the cut at 1.5 s and the direction
    // are what checkTransition's times and spots rely on.
    for (const auto kind : RodeDid::CaseList<RodeDid::Transition::Kind>::values) {
        RodeDid::Transition transition;
        transition.kind = kind;
        transition.duration = 0.4;
        transition.curve = RodeDid::Transition::Curve::snappy;
        transition.direction = RodeDid::Transition::Direction::left;
        transition.crossfadesAudio = true;
        row("across-" + std::string(RodeDid::toString(kind)), base, smaller())->cuts = {cut(1.5, 3.0, transition)};
    }
    return rows;
}

// Works on a copy and sets or clears each field a variant can change, so trims, cuts or a mix
// already in the drawn take don't leak into a variant. The cursor style is not part of the take
// and goes to the exporter separately.
RodeDid::Take variantTake(const RodeDid::Take& drawn, const Variant& variant)
{
    RodeDid::Take take = drawn;
    take.zoom = variant.zoom;
    take.backdrop = variant.backdrop;
    take.mix = variant.mix;
    // A kept range that covers the whole 0 to 6 s clears the trim instead of storing it, so the
    // untrimmed rows go out with no trim at all.
    if (variant.kept.lower > 0 || variant.kept.upper < 6.0) {
        take.trimStart = variant.kept.lower;
        take.trimEnd = variant.kept.upper;
    } else {
        take.trimStart.reset();
        take.trimEnd.reset();
    }
    if (variant.cuts.empty())
        take.cuts.reset();
    else
        take.cuts = variant.cuts;
    return take;
}

// Where the video sits on the canvas, as fractions of the canvas, so the same box serves an export
// of any size. A frame starting 100 units in on a canvas 1000 wide gives x = 0.1. Readers multiply
// by the picture's width and height to get pixels.
QRectF frameBox(const RodeDid::Take& take)
{
    const FoundationKit::Size canvas = take.canvasSize();
    // At least one pixel each way, so that placing does not work with a zero-sized recording.
    const FoundationKit::Size recording{std::max(1.0, double(take.source.pixelWidth)),
                                        std::max(1.0, double(take.source.pixelHeight))};
    const auto placed = take.framing().place(canvas, recording).frame;
    // Written as a negated test so that NaN is caught as well as zero. The whole picture then
    // stands in for the frame, and nothing is divided by zero.
    if (!(canvas.width > 0) || !(canvas.height > 0)) return QRectF(0, 0, 1, 1);
    return QRectF(placed.origin.x / canvas.width, placed.origin.y / canvas.height, placed.size.width / canvas.width,
                  placed.size.height / canvas.height);
}

// Asks the exporter's own fitting rule for the size to expect, with the canvas cut down to whole
// units first. judgeFile then wants the file to match it to the pixel.
MediaKit::Exporter::OutputSize fittedSize(const RodeDid::Take& take, const MediaKit::Exporter::Settings& settings)
{
    const FoundationKit::Size canvas = take.canvasSize();
    return MediaKit::Exporter::fit(int(canvas.width), int(canvas.height), settings.height);
}

// Sources are listed in track order, and judgeBed compares them in that order.
BedMeasures measureBed(const MediaKit::TakeBed& bed)
{
    BedMeasures measures;
    measures.videoTracks = bed.video ? 1 : 0;
    measures.soundTracks = int(bed.tracks.size());
    // The composition lasts until its last segment ends.
    double end = 0;
    // A segment that is placed at 2 s and plays 1 to 4 s of its source ends at 2 + 4 - 1 = 5 s.
    // The furthest end over the picture and all sound tracks is the length; a bed without segments
    // has length 0.
    const auto reach = [&end](const MediaKit::TakeBed::Track& track) {
        for (const auto& segment : track.segments) end = std::max(end, segment.at + segment.to - segment.from);
    };
    if (bed.video) reach(*bed.video);
    for (const auto& track : bed.tracks) {
        measures.sources.push_back(track.source);
        reach(track);
    }
    measures.duration = end;
    return measures;
}

// The clip id must be the one in the mix the bed was made from, as a freshly made clip would not
// compare equal.
Finding judgeBed(const BedMeasures& m, const FoundationKit::Uuid& clip)
{
    Finding finding;
    bool sourcesRight = false;
    if (m.videoTracks == 1 && m.soundTracks == 2) {
        // The recording's own sound comes first and the added clip second. The own track is
        // expected even though addedMix mutes it: muting changes the level, not the number of
        // tracks.
        const std::vector<MediaKit::TakeBed::Source> wanted{MediaKit::TakeBed::Own{0}, MediaKit::TakeBed::Clip{clip}};
        sourcesRight = m.sources == wanted;
    }
    finding.passed = sourcesRight && within(m.duration, 6, 0.05);
    finding.detail = std::to_string(m.videoTracks) + " video and " + std::to_string(m.soundTracks) +
                     " sound tracks, " + format("%.2f", m.duration) + " s";
    return finding;
}

// Loads the bed into a real player and waits until the item knows whether it can be played. It
// takes bed and take by value, so the coroutine has its own copies while it is suspended.
AsyncKit::Task<PlayMeasures> play(MediaKit::TakeBed bed, RodeDid::Take take)
{
    // Never destroyed: a player's decode thread may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    auto player = std::make_unique<MediaKit::DecodingPlayer>(*clock, nullptr);
    auto item = MediaKit::EngineItem::bed(bed);
    std::vector<MediaKit::SoundLanes::Gain> gains;
    // Each envelope is moved into its own closure, because the gains are used after this loop has
    // ended.
    for (auto& envelope : bed.mix(take.levels(), take.soundKinds(), take.duration))
        gains.push_back([envelope = std::move(envelope)](double at) { return envelope.gain(at); });
    item->setGains(std::move(gains));
    // The check only asks whether the item gets ready, so nothing needs to be heard.
    player->setMuted(true);
    player->replaceItem(item);
    PlayMeasures measures;
    // Polls every 0.1 s for at most 40 rounds, about four seconds. Any status other than unknown
    // ends the wait, so a failure is reported at once and does not use up the time.
    while (item->status() == MediaKit::EngineItem::Status::unknown && measures.waits < 40) {
        co_await pause(0.1);
        ++measures.waits;
    }
    measures.status = item->status();
    measures.duration = item->duration();
    measures.error = item->error();
    // Takes the item off the player before both go out of scope. Status, length and error have
    // been copied by then.
    player->replaceItem(nullptr);
    co_return measures;
}

// The wait is told in rounds of 100 ms, so three rounds read as 300 ms. If the item is not ready,
// its own error is shown when it has one.
Finding judgePlay(const PlayMeasures& m)
{
    Finding finding;
    const bool ready = m.status == MediaKit::EngineItem::Status::ready;
    finding.passed = ready && within(m.duration, 6, 0.05);
    if (ready)
        finding.detail = "ready after " + std::to_string(100 * m.waits) + " ms";
    else
        finding.detail = m.error.value_or("it never became ready");
    return finding;
}

// Length may be off by 0.05 s and the rate by half a frame per second, but width and height must
// be exact. Without a video track there is nothing to compare, and checkVariant stops there too.
// The time taken is reported and not judged.
Finding judgeFile(const FileFacts& f, const MediaKit::Exporter::Settings& settings,
                  MediaKit::Exporter::OutputSize fitted, double outputLength, double took)
{
    Finding finding;
    if (!f.hasVideo) {
        finding.detail = "no video track";
        return finding;
    }
    const int width = int(f.width), height = int(f.height);
    finding.passed = within(f.duration, outputLength, 0.05) && within(f.frameRate, settings.fps, 0.5) &&
                     fitted.width == width && fitted.height == height;
    finding.detail = format("%.2f", f.duration) + " s, " + FoundationKit::decimalText(f.frameRate) + " fps, " +
                     std::to_string(width) + "×" + std::to_string(height) + ", took " + format("%.1f", took) + " s";
    return finding;
}

// Moments are seconds of the recording. The fixed ones stand mostly in pairs, 0.05 s either side
// of 1.0, 2.5 and 4.0, so a picture that is a few frames out shows the wrong screen.
std::vector<double> checkMoments(const RodeDid::Reel& reel)
{
    std::vector<double> moments{0.5, 0.95, 1.05, 2.45, 2.55, 3.95, 4.05, 5.9};
    const auto& pieces = reel.pieces();
    // Adds a moment just inside each edge where two pieces meet. A cut from 1.5 to 3.0 s adds 1.45
    // and 3.05. The first piece's start and the last one's end are left alone.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) moments.push_back(pieces[i].to - 0.05);
    for (std::size_t i = 1; i < pieces.size(); ++i) moments.push_back(pieces[i].from + 0.05);
    std::sort(moments.begin(), moments.end());
    return moments;
}

// Turns a moment of the recording into one of the export, or gives nothing where the screen number
// can't be read reliably: while zoomed in, since screenNumber is told the frame but not the
// camera; where the moment was cut away; in the last 0.02 s of a piece, where rounding could land
// on the next one; and during a transition, when two pictures mix.
std::optional<double> screenTime(double moment, const RodeDid::Reel& reel, const RodeDid::Camera& camera)
{
    if (camera.view(moment).scale >= 1.001) return std::nullopt;
    const auto index = reel.index(moment);
    if (!index) return std::nullopt;
    if (!(moment < reel.pieces()[*index].to - 0.02)) return std::nullopt;
    if (reel.crossing(moment)) return std::nullopt;
    return reel.output(moment);
}

// After the first mismatch no more are compared, but all readings still go into the detail. An
// empty list fails, so a file in which no moment could be read does not pass.
Finding judgeScreens(const std::vector<ScreenReading>& readings)
{
    Finding finding;
    bool agree = true;
    std::vector<std::string> texts;
    for (const auto& reading : readings) {
        texts.push_back(FoundationKit::shortestText(reading.moment) + "→" + std::to_string(reading.screen));
        if (agree) agree = reading.screen == drawnScreen(reading.moment);
    }
    finding.passed = agree && !readings.empty();
    finding.detail = joined(texts, " ");
    return finding;
}

// Added clips are looked for before parts, so a mix with both is checked for its clip. A mix that
// only changes volume or mute falls through to the overall check.
SoundCheck soundCheck(const std::optional<RodeDid::Mix>& mix)
{
    if (!mix) return SoundCheck::overall;
    if (!mix->clips.empty()) return SoundCheck::added;
    if (mix->system.parts) return SoundCheck::pieces;
    return SoundCheck::overall;
}

// Expects loudness to follow volume in direct proportion: with a plain level of 0.1, a volume of
// 0.25 should give 0.025. Mute wins over any volume.
double wantedLevel(const std::optional<RodeDid::Mix>& mix, double plain)
{
    if (!mix) return plain;
    if (mix->system.muted) return 0;
    return plain * mix->system.volume;
}

Finding judgeOverall(bool soundAsked, const FileFacts& f, double outputLength, double overall, double plain,
                     double wanted)
{
    Finding finding;
    if (!soundAsked) {
        finding.passed = f.soundTracks == 0;
        finding.detail = "left out, as asked";
        return finding;
    }
    // The level may be off by a fifth of what is wanted, but by at least 0.002, so a wanted level
    // of 0 still leaves a little room. The plain level must be above 0.02, otherwise a silent
    // reference would make silence look right in each row.
    finding.passed = f.soundTracks == 1 && within(f.soundLength, outputLength, 0.15) && plain > 0.02 &&
                     std::abs(overall - wanted) <= std::max(0.2 * wanted, 0.002);
    finding.detail = format("%.2f", f.soundLength) + " s, level " + format("%.3f", overall) + ", wanted " +
                     format("%.3f", wanted);
    return finding;
}

// Picks the stretches of the recording that can still be measured in the export and works out the
// gain each should have. The loudness itself is filled in later by checkSound.
std::vector<SoundPiece> soundPieces(const RodeDid::Reel& reel, const RodeDid::Mix::Level& level)
{
    // Seconds of the recording. Each stretch keeps at least 0.1 s away from 1, 2, 3 and 4 s, so
    // none of them straddles a place where the level changes.
    static constexpr double bounds[5][2] = {{0.3, 0.9}, {1.6, 1.9}, {2.2, 2.8}, {3.2, 3.8}, {4.3, 5.7}};
    std::vector<SoundPiece> pieces;
    for (const auto& bound : bounds) {
        const auto from = reel.index(bound[0]);
        const auto to = reel.index(bound[1]);
        // Both ends must lie in the same piece, or the stretch would hold a join or lost sound.
        // With a cut from 1.0 to 1.5 s, the first stretch lies before it and the other four after
        // it, so all five stay.
        if (!from || !to || *from != *to) continue;
        SoundPiece piece;
        piece.from = bound[0];
        piece.to = bound[1];
        // One gain, taken in the middle, stands for the whole stretch, which holds because the
        // level is meant to be even across it.
        piece.gain = level.gain((bound[0] + bound[1]) / 2, 6);
        piece.outFrom = reel.output(bound[0]);
        piece.outTo = reel.output(bound[1]);
        pieces.push_back(piece);
    }
    return pieces;
}

Finding judgePieces(const std::vector<SoundPiece>& measured, const FileFacts& f, double outputLength, double plain)
{
    Finding finding;
    bool agree = f.soundTracks == 1 && within(f.soundLength, outputLength, 0.15);
    std::vector<std::string> notes;
    for (const auto& piece : measured) {
        notes.push_back(FoundationKit::shortestText(piece.from) + "–" + FoundationKit::shortestText(piece.to) + ": " +
                        format("%.3f", piece.loudness));
        if (agree) {
            // The reference level times the gain the part was given. The same fifth of leeway
            // applies as for the whole file, here with a floor of 0.004.
            const double wanted = plain * piece.gain;
            agree = std::abs(piece.loudness - wanted) <= std::max(0.2 * wanted, 0.004);
        }
    }
    // At least four of the five stretches must have been measured, so a reel that cuts most of
    // them away fails.
    finding.passed = agree && notes.size() > 3;
    finding.detail = joined(notes, ", ");
    return finding;
}

AddedPlan addedPlan(const RodeDid::Reel& reel, const RodeDid::Mix::Clip& clip, double outputLength)
{
    AddedPlan plan;
    plan.s = reel.output(clip.start);
    plan.e = std::min(outputLength, plan.s + clip.heard());
    plan.before = {0.3, plan.s - 0.3};
    plan.during = {plan.s + 0.3, plan.e - 0.3};
    // The condition is the same as saying that this stretch has a length above zero: e + 0.2 is
    // then below the end less 0.05. A clip that plays to the end has nothing after it to measure.
    if (plan.e + 0.25 < outputLength) plan.after = Stretch{plan.e + 0.2, outputLength - 0.05};
    return plan;
}

// With no stretch after the clip, that part is not judged and prints as 0.000.
Finding judgeAdded(const AddedPlan& plan, const FileFacts& f, double outputLength, double before, double during,
                   double after)
{
    Finding finding;
    finding.passed = f.soundTracks == 1 && before < 0.004 && during > 0.15 && (!plan.after || after < 0.004) &&
                     within(f.soundLength, outputLength, 0.15);
    finding.detail = "from " + format("%.2f", plan.s) + " to " + format("%.2f", plan.e) + " s: level " +
                     format("%.3f", before) + " before it, " + format("%.3f", during) + " during, " +
                     format("%.3f", plan.after ? after : 0.0) + " after";
    return finding;
}

double stretchLoudness(const std::filesystem::path& file, double from, double to)
{
    // A reversed range would otherwise read the whole track.
    if (!(to > from)) return 0;
    return loudness(file, from, to);
}

// A negative red is passed on as -1, which no real colour can give. Otherwise the mean is rounded
// down: (10, 20, 31) gives 20.
int grey(const Colour& colour)
{
    if (colour.red < 0) return -1;
    return (colour.red + colour.green + colour.blue) / 3;
}

// Looks at the first cut only, which is enough for the table, where each row with a transition has
// a single cut.
std::optional<RodeDid::Transition::Kind> crossedBy(const std::vector<RodeDid::Cut>& cuts)
{
    if (cuts.empty() || !cuts.front().transition) return std::nullopt;
    return cuts.front().transition->kind;
}

// Each reading holds three greys in the order square, panel, window, taken before, half way
// through and after the transition. The order is set by the spots in checkTransition and must stay
// the same in both.
Finding judgeTransition(RodeDid::Transition::Kind kind, const Reading& b, const Reading& m, const Reading& a)
{
    using Kind = RodeDid::Transition::Kind;
    Finding finding;
    finding.detail = "square, panel and window read " + readingText(b) + " before, " + readingText(m) +
                     " half way, " + readingText(a) + " after";
    if (b.size() != 3 || m.size() != 3 || a.size() != 3) return finding;
    // The two ends must show the pictures on either side of the cut: the square goes from dark to
    // light, while the panel stays light and the window dark. Without this, a wrong cut could
    // still pass the half-way test.
    const bool cutSeen = b[0] <= 69 && b[1] >= 206 && b[2] <= 99 && a[0] >= 171 && a[1] >= 206 && a[2] <= 99;
    // Each kind has its own mark half way. A dissolve from 40 to 200 should read about 120, within
    // 21. In a slide to the left, what stood at 0.8 of the width has moved to 0.3, so the window's
    // spot turns light and the panel's dark. In a wipe the square's spot still shows the earlier,
    // dark picture.
    bool looks = false;
    switch (kind) {
    case Kind::dissolve: looks = std::abs(m[0] - (b[0] + a[0]) / 2) <= 21 && m[1] > 205; break;
    case Kind::blurDissolve: looks = b[0] + 15 < m[0] && m[0] < a[0] - 15 && m[1] > 160; break;
    case Kind::fade: looks = m[0] <= 24 && m[1] <= 24 && m[2] <= 24; break;
    case Kind::fadeWhite: looks = m[0] >= 231 && m[1] >= 231 && m[2] >= 231; break;
    case Kind::slide: looks = m[2] >= 191 && m[1] < 100; break;
    case Kind::wipe: looks = m[0] <= 79 && m[1] > 205; break;
    case Kind::zoom: looks = std::abs(m[0] - (a[0] + 12) / 2) <= 25 && m[1] > 205; break;
    }
    finding.passed = cutSeen && looks;
    return finding;
}

// Built on the whole recording without its cuts, so ask it for positions in seconds of the
// recording. The smoothing must be the exported style's, or the path would differ from the drawn
// one.
RodeDid::CursorPath pointerPath(const RodeDid::CursorTrack& track, const RodeDid::CursorStyle& style)
{
    const RodeDid::CursorPath::Base base(track, 6.0, {}, true, true);
    return RodeDid::CursorPath(base, style.smoothing, true);
}

// Moves a point right and down by the same number of pixels and gives it back as fractions. Ten
// pixels in a picture 1000 wide move 0.5 to 0.51. Width and height must not be zero.
QPointF probe(FoundationKit::Point at, double distance, double width, double height)
{
    return QPointF(at.x + distance / width, at.y + distance / height);
}

// Wants light where the pointer should be and dark where it stood at 0.6 s of the recording, which
// is where it would show if the cut had been forgotten. The moment itself must come out as 1.4 s,
// so a wrong reel fails too.
Finding judgePointer(double shownMoment, int shown, int former)
{
    Finding finding;
    finding.passed = within(shownMoment, 1.4, 0.001) && shown > 150 && former < 100;
    finding.detail = "it reads " + std::to_string(shown) + " where it was at 1.4 s of the recording, " +
                     std::to_string(former) + " where it was at 0.6 s";
    return finding;
}

// Carries a point of the recording through the camera and then into the frame, in fractions
// throughout. With scale 1.6 and centre 0.5, x = 0.325 becomes 1.6 × -0.175 + 0.5 = 0.22; in a
// frame from 0.1 to 0.9 that is 0.1 + 0.8 × 0.22 = 0.276. The result can fall outside 0 to 1 when
// the camera has moved past the point.
QPointF seen(FoundationKit::Point point, double at, const RodeDid::Camera& camera, const QRectF& box)
{
    const auto view = camera.view(at);
    return QPointF(box.x() + box.width() * (view.scale * (point.x - view.centre.x) + 0.5),
                   box.y() + box.height() * (view.scale * (point.y - view.centre.y) + 0.5));
}

Finding judgeZoom(const ZoomReading& r)
{
    Finding finding;
    // Two tests on the line: its brightness must turn up where the camera puts it, and must be
    // gone from its old place. The second keeps an evenly coloured picture from passing.
    finding.passed = within(r.scale, 1.6, 0.01) && std::abs(r.now - r.line) <= 10 && std::abs(r.former - r.line) > 20;
    finding.detail = format("%.2f", r.scale) + "× on (" + format("%.3f", r.centre.x) + ", " +
                     format("%.3f", r.centre.y) + "); the line reads " + std::to_string(r.line) + ", and " +
                     std::to_string(r.now) + " where it now is, " + std::to_string(r.former) + " where it used to be";
    return finding;
}

// Needs a camera that moves and the line's brightness from "arrow". Without that reference the
// zoom check is left out and does not count as a failure.
bool zoomChecked(const RodeDid::Camera& camera, const std::optional<int>& line)
{
    return !camera.isStill() && line.has_value();
}

Finding judgeBackdrop(const RodeDid::Backdrop& backdrop, const Colour& ground, const Colour& corner, int inside,
                      int pointer)
{
    // White has its own test; any other ground is judged as a warm one, red high and well above
    // blue. A row with another ground needs its own test here.
    const auto onGround = [&](const Colour& c) {
        if (backdrop.ground == RodeDid::Backdrop::Ground::white) return c.red > 235 && c.green > 235 && c.blue > 235;
        return c.red > 190 && c.blue < 170 && c.red - c.blue > 60;
    };
    Finding finding;
    // The corner counts only from a rounding of 0.03 on, since a smaller one may not cut off the
    // sampled spot. In the table the white frame, at 0.05, is tested for it and the warm one, at
    // 0.022, is not.
    finding.passed = onGround(ground) && (backdrop.rounding < 0.03 || onGround(corner)) && inside < 70 && pointer > 150;
    finding.detail = "ground " + colourText(ground) + ", the corner cut off " + colourText(corner) +
                     ", the video inside reads " + std::to_string(inside) + ", the pointer " + std::to_string(pointer);
    return finding;
}

// One strip of 228 pixels for each variant, with cells at steps of 308. Six cells of 300 fill the
// width: 8 + 6 × 308 = 1856. Cells stand on the bottom of their strip, so a full one of 220 starts
// at y = 8 and a shorter one lower down.
QImage contactSheet(const std::vector<std::vector<QImage>>& rows)
{
    const int height = 228 * int(rows.size()) + 8;
    QImage sheet(1856, height, QImage::Format_ARGB32);
    if (sheet.isNull()) return sheet;
    sheet.fill(QColor(77, 77, 77));
    QPainter painter(&sheet);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const QImage& cell = rows[r][i];
            painter.drawImage(QPoint(8 + 308 * int(i), 228 * (int(r) + 1) - cell.height()), cell);
        }
    // Ends painting before the image is handed on, since a painter must not still be at work on
    // it.
    painter.end();
    return sheet;
}

// The centre is in pixels. Near an edge the piece gets smaller instead of being padded: around
// (100, 100) it runs from 0 to 250 across and 0 to 210 down. A centre too far outside gives a null
// image, which addRow leaves out.
QImage cutOut(const QImage& picture, QPointF centre)
{
    const QRectF wanted = QRectF(centre.x() - 150, centre.y() - 110, 300, 220) & QRectF(picture.rect());
    if (wanted.isEmpty()) return {};
    const int left = int(std::floor(wanted.left())), top = int(std::floor(wanted.top()));
    const int right = int(std::ceil(wanted.right())), bottom = int(std::ceil(wanted.bottom()));
    const QRect rounded = QRect(left, top, right - left, bottom - top) & picture.rect();
    if (rounded.isEmpty()) return {};
    return picture.copy(rounded);
}

namespace {

// A picture of an export at a time, read exactly; a picture that cannot be read ends the export checks.
QImage exportedPicture(MediaKit::Upright::Generator& reader, double seconds, const std::string& file)
{
    // Rounds to the nearest 600th of a second, a grid that frame times at 30 and 60 fps fall on
    // exactly. 1.4 s becomes 840/600.
    auto frame = reader.picture(std::round(seconds * 600) / 600, 0, 0);
    if (!frame)
        throw std::runtime_error("The picture at " + FoundationKit::shortestText(seconds) + " s of " + file +
                                 " could not be read.");
    // A deep copy, so the picture does not depend on the frame, which ends with this function.
    return frame->image().copy();
}

} // namespace

// Takes the first video track and the first sound track, but counts all sound tracks, so a second
// one shows up in the judging. A missing track is recorded as a fact and does not throw.
FileFacts readBack(const std::filesystem::path& file)
{
    const MediaKit::MediaReader reader(file);
    FileFacts facts;
    facts.duration = reader.duration();
    if (!reader.videoTracks().empty()) {
        const auto& video = reader.videoTracks().front();
        facts.hasVideo = true;
        facts.width = video.naturalSize.width;
        facts.height = video.naturalSize.height;
        facts.frameRate = float(video.frameRate);
    }
    facts.soundTracks = int(reader.soundTracks().size());
    facts.soundLength = reader.soundTracks().empty() ? 0 : reader.soundTracks().front().duration;
    return facts;
}

// The moments are seconds of the recording and the pictures are asked for in seconds of the
// export; each reading keeps the former, because that is what the drawn screen is known by.
Finding screensOf(const std::filesystem::path& file, const RodeDid::Reel& reel, const RodeDid::Camera& camera,
                  const QRectF& box)
{
    MediaKit::Upright::Generator reader(file, std::nullopt);
    std::vector<ScreenReading> readings;
    const std::string name = file.filename().string();
    for (double moment : checkMoments(reel)) {
        const auto at = screenTime(moment, reel, camera);
        if (!at) continue;
        const QImage picture = exportedPicture(reader, *at, name);
        readings.push_back({moment, screenNumber(picture, box)});
    }
    return judgeScreens(readings);
}

// The silence and the tone are measured in stretches that addedPlan sets out on the export's
// clock, so cuts are already allowed for.
Finding heardWherePut(const std::filesystem::path& file, const RodeDid::Reel& reel, const RodeDid::Mix::Clip& clip,
                      const FileFacts& facts, double outputLength)
{
    const AddedPlan plan = addedPlan(reel, clip, outputLength);
    const double before = stretchLoudness(file, plan.before.from, plan.before.to);
    const double during = stretchLoudness(file, plan.during.from, plan.during.to);
    const double after = plan.after ? stretchLoudness(file, plan.after->from, plan.after->to) : 0;
    return judgeAdded(plan, facts, outputLength, before, during, after);
}

} // namespace Variants

namespace {

using namespace Variants;

// What the run carries from one variant to the next.
struct Carried {
    // The loudness of "arrow", 0 until that variant has been measured.
    double plain = 0;
    // The grey of the drawn line in "arrow", empty until it has been read there.
    std::optional<int> line;
    std::vector<std::vector<QImage>> rows;
};

// One variant while it is checked.
struct VariantUnderCheck {
    Variant variant;
    RodeDid::Take take;
    // An empty reel to start from; prepare puts the take's own in its place.
    RodeDid::Reel reel{{0, 0}, {}};
    double length = 0;
    RodeDid::Camera camera;
    std::filesystem::path file;
    double took = 0;
    FileFacts facts;
    QRectF box;
    double radius = 0;  // of the placed frame, in canvas units
    // Divides the radius in checkBackdrop, so it must not be 0.
    double canvasWidth = 1;
};

// Used when the take's cursor track can't be read, so that the exports still run.
RodeDid::CursorTrack emptyTrack()
{
    RodeDid::CursorTrack track;
    track.version = 1;
    return track;
}

// Must run before a bed is made or an export started that uses the added clip. A failure to make
// the folder is not reported here.
void writeAddedTone(const RodeDid::Take& take)
{
    std::error_code ignored;
    std::filesystem::create_directories(take.folder / "audio", ignored);
    toneFile(take.folder / "audio" / "added.wav", 2, 880);
}

// Take and variant are held by reference across the waits, so the caller has to keep both alive
// until this is done. Progress is thrown away.
AsyncKit::Task<void> exportOne(const RodeDid::Take& take, const Variant& variant, std::filesystem::path file)
{
    auto exporter = std::make_shared<MediaKit::Exporter>();
    const MediaKit::Exporter::Progress nothing = [](double) {};
    co_await MediaKit::Exporter::run(exporter, take, variant.style, variant.settings, file, nothing);
    // The export may finish on another thread; this brings the work that follows back to the main
    // one.
    co_await AsyncKit::onMain();
}

// The second check runs even if the first has failed, so both lines appear in the results.
AsyncKit::Task<void> putTogether(RodeDid::Take take, FoundationKit::Uuid clip)
{
    const MediaKit::TakeBed bed = MediaKit::TakeBed::make(take, true);
    const BedMeasures measures = measureBed(bed);
    const Finding together = judgeBed(measures, clip);
    check("a take is put together with the sounds added to it", together.passed, together.detail);

    const PlayMeasures measured = co_await play(bed, take);
    const Finding played = judgePlay(measured);
    check("a take put together can be played", played.passed, played.detail);
}

void checkSound(const VariantUnderCheck& c, Carried& carried)
{
    const std::string name = "export " + c.variant.name;
    // An end of infinity measures the whole file. When sound was not asked for, the file isn't
    // opened for it and the level counts as 0.
    const double overall = c.variant.settings.sound ? loudness(c.file, 0, std::numeric_limits<double>::infinity()) : 0;
    // Must come before the wanted level is worked out, so that "arrow" is compared with its own
    // loudness and later variants with that of "arrow".
    if (c.variant.name == "arrow") carried.plain = overall;
    const double wanted = wantedLevel(c.variant.mix, carried.plain);
    switch (soundCheck(c.variant.mix)) {
    case SoundCheck::overall: {
        const Finding f = judgeOverall(c.variant.settings.sound, c.facts, c.length, overall, carried.plain, wanted);
        check(name + ": sound", f.passed, f.detail);
        break;
    }
    case SoundCheck::pieces: {
        auto pieces = soundPieces(c.reel, c.variant.mix->system);
        // Measured on the export's clock; the recording's own times would be wrong after a cut.
        for (auto& piece : pieces) piece.loudness = stretchLoudness(c.file, piece.outFrom, piece.outTo);
        const Finding f = judgePieces(pieces, c.facts, c.length, carried.plain);
        check(name + ": each piece of the sound is as loud as it was made", f.passed, f.detail);
        break;
    }
    case SoundCheck::added: {
        const Finding f = heardWherePut(c.file, c.reel, c.variant.mix->clips.front(), c.facts, c.length);
        check(name + ": the added sound is heard where it was put", f.passed, f.detail);
        break;
    }
    }
}

void checkScreens(const VariantUnderCheck& c)
{
    const Finding f = screensOf(c.file, c.reel, c.camera, c.box);
    check("export " + c.variant.name + ": right screen at each moment", f.passed, f.detail);
}

void checkTransition(const VariantUnderCheck& c, MediaKit::Upright::Generator& reader)
{
    const auto kind = crossedBy(c.variant.cuts);
    if (!kind) return;
    std::vector<Reading> readings;
    // Seconds of the export. The cut falls at 1.5 s and the transition lasts 0.4 s, so 1.4 is
    // before it, 1.5 + 0.2 = 1.7 is half way and 2.0 is after it.
    for (double at : {1.4, 1.7, 2.0}) {
        const QImage picture = exportedPicture(reader, at, c.file.filename().string());
        Reading reading;
        // In the order square, panel, window. The spots are used as they are, without frame or
        // camera, because the rows with transitions have neither backdrop nor zoom.
        for (QPointF spot : {QPointF(0.184375, 0.885), QPointF(0.8, 0.31), QPointF(0.3, 0.31)})
            reading.push_back(grey(colour(picture, spot)));
        readings.push_back(reading);
    }
    const Finding f = judgeTransition(*kind, readings[0], readings[1], readings[2]);
    check("export " + c.variant.name + ": the picture gets across the cut as it was told to", f.passed, f.detail);
}

void checkPointer(const VariantUnderCheck& c, const RodeDid::CursorTrack& track, MediaKit::Upright::Generator& reader)
{
    if (c.variant.name != "cut-early") return;
    const QImage picture = exportedPicture(reader, 0.6, c.file.filename().string());
    const auto path = pointerPath(track, c.variant.style);
    const double width = picture.width(), height = picture.height();
    // Steps from the pointer's tip into its body, growing with the style's size and with the
    // export's scale. At size 1.6 and a picture twice as wide as the source, that is 1.6 × 2 ×
    // 8.3, or about 26.6 pixels.
    const double distance = c.variant.style.size * (width / c.take.source.width) * 8.3;
    const double shownMoment = c.reel.source(0.6);
    const int shown = grey(colour(picture, probe(path.position(shownMoment), distance, width, height)));
    const int former = grey(colour(picture, probe(path.position(0.6), distance, width, height)));
    const Finding f = judgePointer(shownMoment, shown, former);
    check("export " + c.variant.name + ": the pointer is where it was at the moment shown", f.passed, f.detail);
}

void checkZoom(const VariantUnderCheck& c, Carried& carried, MediaKit::Upright::Generator& reader)
{
    const FoundationKit::Point lineSpot{0.325, 0.444};
    // Keeps the line's brightness from the unzoomed export, at the same spot and moment that the
    // zoomed ones are read at.
    if (c.variant.name == "arrow") {
        const QImage picture = exportedPicture(reader, 1.4, c.file.filename().string());
        carried.line = grey(colour(picture, QPointF(lineSpot.x, lineSpot.y)));
    }
    if (!zoomChecked(c.camera, carried.line)) return;
    // 1.4 s serves as both recording and export time, because the zoomed rows have no cuts or
    // trims. Giving one of them a cut would call for a conversion here.
    const auto view = c.camera.view(1.4);
    const QImage picture = exportedPicture(reader, 1.4, c.file.filename().string());
    ZoomReading reading;
    reading.scale = view.scale;
    reading.centre = view.centre;
    reading.line = *carried.line;
    reading.now = grey(colour(picture, seen(lineSpot, 1.4, c.camera, c.box)));
    reading.former = grey(colour(picture, QPointF(c.box.x() + c.box.width() * lineSpot.x,
                                                  c.box.y() + c.box.height() * lineSpot.y)));
    const Finding f = judgeZoom(reading);
    check("export " + c.variant.name + ": the picture is closed in where the camera says", f.passed, f.detail);
}

void checkBackdrop(const VariantUnderCheck& c, const RodeDid::CursorTrack& track, MediaKit::Upright::Generator& reader)
{
    if (!c.variant.backdrop) return;
    const auto path = pointerPath(track, c.variant.style);
    const QImage picture = exportedPicture(reader, 1.4, c.file.filename().string());
    const double width = picture.width(), height = picture.height();
    const QRectF& box = c.box;
    // The rounding in pixels of this export, converted from canvas units.
    const double r = c.radius / c.canvasWidth * width;
    // Unlike in checkPointer, the pointer shrinks with the framed video and grows with the zoom,
    // so both go into the step.
    const double distance =
        c.variant.style.size * (box.width() * width / c.take.source.width) * 8.3 * c.camera.view(1.4).scale;
    // Half way between the picture's corner and the frame's, so it lies on the ground as long as
    // there is a margin.
    const Colour ground = colour(picture, QPointF(box.x() * 0.5, box.y() * 0.5));
    // Three pixels in from the frame's corner. A rounding of more than about 10 pixels cuts this
    // spot off, and the ground shows through.
    const Colour corner = colour(picture, QPointF(box.x() + 3 / width, box.y() + 3 / height));
    // One radius in from both edges is the centre of the corner's arc, which belongs to the video.
    const int inside = grey(colour(picture, QPointF(box.x() + r / width, box.y() + r / height)));
    const QPointF at = seen(path.position(1.4), 1.4, c.camera, box);
    const int pointer = grey(colour(picture, probe({at.x(), at.y()}, distance, width, height)));
    const Finding f = judgeBackdrop(*c.variant.backdrop, ground, corner, inside, pointer);
    check("export " + c.variant.name + ": set on its backdrop", f.passed, f.detail);
}

// Adds pictures for a person to look at and reports no result. Moments that were cut away are
// skipped, so a row can be short, but it is added even when empty and each strip still stands for
// one variant.
void addRow(const VariantUnderCheck& c, const RodeDid::CursorTrack& track, Carried& carried,
            MediaKit::Upright::Generator& reader, const std::filesystem::path& folder)
{
    const auto path = pointerPath(track, c.variant.style);
    std::vector<QImage> row;
    for (double t : {0.75, 1.24, 1.75, 2.05, 2.8, 5.6}) {
        if (!c.reel.index(t)) continue;
        const QImage picture = exportedPicture(reader, c.reel.output(t), c.file.filename().string());
        // The piece is cut out around the pointer as it is seen, after zoom and frame, and so
        // follows it through the row.
        const QPointF at = seen(path.position(t), t, c.camera, c.box);
        QImage piece = cutOut(picture, QPointF(at.x() * picture.width(), at.y() * picture.height()));
        if (!piece.isNull()) row.push_back(std::move(piece));
    }
    carried.rows.push_back(std::move(row));
    if (!c.variant.backdrop) return;
    // Best effort: a person looks at it; nothing is judged.
    const auto frame = reader.picture(std::round(2.05 * 600) / 600, 0, 0);
    if (!frame) return;
    QImageWriter writer(QString::fromStdString((folder / (c.variant.name + ".png")).string()), "png");
    (void)writer.write(frame->image());
}

// The take must be changed first, because camera and reel are both worked out from it. The camera
// covers the full six seconds, so it is asked in seconds of the recording.
VariantUnderCheck prepare(const RodeDid::Take& drawn, const Variant& variant, const RodeDid::CursorTrack& track,
                const std::filesystem::path& folder)
{
    VariantUnderCheck c;
    c.variant = variant;
    c.file = folder / (variant.name + ".mp4");
    c.take = variantTake(drawn, variant);
    c.camera = RodeDid::Camera(track, 6.0, c.take.zooming(), std::nullopt, {});
    c.reel = c.take.reel();
    c.length = c.reel.length();
    return c;
}

// Exports, reads back and checks one variant. The carried state is held by reference across the
// export, which works because the caller owns it and waits for each variant before starting the
// next.
AsyncKit::Task<void> checkVariant(RodeDid::Take drawn, Variant variant, RodeDid::CursorTrack track,
                                  std::filesystem::path folder, Carried& carried)
{
    VariantUnderCheck c = prepare(drawn, variant, track, folder);
    const auto started = std::chrono::steady_clock::now();
    co_await exportOne(c.take, c.variant, c.file);
    c.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    c.facts = readBack(c.file);
    const std::string name = "export " + c.variant.name;
    const auto fitted = fittedSize(c.take, c.variant.settings);
    const Finding line = judgeFile(c.facts, c.variant.settings, fitted, c.length, c.took);
    check(name, line.passed, line.detail);
    // The checks below need pictures. If this happens to "arrow", its loudness and line are not
    // carried on: later overall sound checks then fail for want of a reference, and zoom checks
    // are left out.
    if (!c.facts.hasVideo) co_return;

    const FoundationKit::Size canvas = c.take.canvasSize();
    c.canvasWidth = canvas.width > 0 ? canvas.width : 1;
    c.box = frameBox(c.take);
    c.radius = c.take.framing()
                   .place(canvas, {std::max(1.0, double(c.take.source.pixelWidth)),
                                   std::max(1.0, double(c.take.source.pixelHeight))})
                   .radius;
    // Opened once the export is finished and shared by the picture checks; screensOf opens its
    // own.
    MediaKit::Upright::Generator reader(c.file, std::nullopt);

    checkSound(c, carried);
    checkScreens(c);
    checkTransition(c, reader);
    checkPointer(c, track, reader);
    checkZoom(c, carried, reader);
    checkBackdrop(c, track, reader);
    addRow(c, track, carried, reader, folder);
}

} // namespace

// The tone is written first, since both the bed and several variants use it. An export or picture
// that throws ends the run, so later variants and the sheet are not made, while files already
// written stay.
AsyncKit::Task<void> exports(RodeDid::Take take, std::filesystem::path folder)
{
    writeAddedTone(take);
    const RodeDid::Mix::Clip clip = addedClip();
    RodeDid::Take together = take;
    together.mix = addedMix(clip);
    co_await putTogether(together, clip.id);

    const std::vector<Variant> variants = table(clip);
    const RodeDid::CursorTrack track = RodeDid::CursorTrack::read(take.trackURL()).value_or(emptyTrack());
    Carried carried;
    // One at a time, as each variant reads and adds to what is carried.
    for (const Variant& variant : variants) co_await checkVariant(take, variant, track, folder, carried);

    const QImage sheet = contactSheet(carried.rows);
    // A sheet that cannot be made in memory is left out; one that cannot be written is an error.
    if (sheet.isNull()) co_return;
    const std::filesystem::path file = folder / "sheet.png";
    QImageWriter writer(QString::fromStdString(file.string()), "png");
    if (!writer.write(sheet))
        throw std::runtime_error("The contact sheet could not be written to " + file.string() + ": " +
                                 writer.errorString().toStdString());
}

// Makes a single file without any checks. The name must match a row exactly; an unknown one throws
// before anything is written.
AsyncKit::Task<void> exportVariant(RodeDid::Take take, std::filesystem::path folder, std::string name)
{
    const std::vector<Variant> variants = table(addedClip());
    const auto found = std::find_if(variants.begin(), variants.end(), [&](const Variant& v) { return v.name == name; });
    if (found == variants.end()) throw std::invalid_argument("There is no export variant called " + name + ".");
    const Variant variant = *found;
    // The tone is needed only by rows that have an added clip, so other variants leave the take's
    // folder alone.
    if (variant.mix && !variant.mix->clips.empty()) writeAddedTone(take);
    const RodeDid::Take changed = variantTake(take, variant);
    // The changed take and the variant are locals of this coroutine, so they outlive the export
    // that refers to them.
    co_await exportOne(changed, variant, folder / (name + ".mp4"));
}

} // namespace VantrelApp::SelfTest
