/*
 * Checks splicing end to end on real media: a drawn guest goes into a host take, the result is
 * exported, and a second recording is then put into that same result. checkSplice runs the steps
 * in order, because the later ones read the take the first splice made, and it copies what it
 * reads back into plain measure structs. The judge functions turn those structs into a pass and a
 * line of detail and open no media themselves. An error thrown along the way ends the remaining
 * steps; drawnGuest and exported return to the main thread before passing one on.
 */
#include "VantrelApp/SelfTest/SpliceChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/Executor.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/Upright.h>
#include <RodeDid/Cut.h>
#include <RodeDid/CursorTrack.h>
#include <RodeDid/Reel.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace VantrelApp::SelfTest {

namespace {
namespace spliceCheck {

// The band's numbers as doubles of their own, so what the splicer maps is compared bit for bit.
constexpr double bandX = 0.08333333333333326;
// Scaled to the picture's height of 1000, the 1200 × 900 guest is 1333.3 wide, and 1333.3 / 1600
// is 0.8333. The 266.7 left over is split between two bars, so bandX is 133.3 / 1600.
constexpr double bandWidth = 0.8333333333333335;

// The format must take exactly one double. Text beyond 63 characters is cut off rather than
// written past the buffer.
std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string piecesText(const RodeDid::Reel& reel, const char* format)
{
    std::string text = "[";
    bool first = true;
    for (const auto& piece : reel.pieces()) {
        text += (first ? "\"" : ", \"") + formatted(format, piece.from) + "…" + formatted(format, piece.to) + "\"";
        first = false;
    }
    return text + "]";
}

// An absent list is written "[]", just as an empty one is.
std::string numbersText(const std::optional<std::vector<double>>& numbers)
{
    std::string text = "[";
    if (numbers)
        for (std::size_t i = 0; i < numbers->size(); ++i) text += (i ? ", " : "") + shortest((*numbers)[i]);
    return text + "]";
}

// Strictly less: a difference equal to the margin fails, and so does NaN, for which the comparison
// is false.
bool near(double value, double wanted, double within)
{
    return std::abs(value - wanted) < within;
}

// The folder is taken by value so that the coroutine's own copy lasts across its suspensions. The
// guest is 3 s long and shows screen 4 from 0 s and screen 2 from 1.5 s; spliceMoments counts on
// these numbers.
AsyncKit::Task<RodeDid::Take> drawnGuest(std::filesystem::path folder)
{
    co_await AsyncKit::onPool();
    const std::vector<ScreenAt> screens{{0, 4}, {1.5, 2}};
    RodeDid::Take take;
    std::exception_ptr error;
    try {
        take = drawnTake(folder, "Drawn guest", QSize(1200, 900), 3, screens, {}, MediaKit::MediaWriter::Codec::hevc,
                         48000);
    } catch (...) {
        error = std::current_exception();
    }
    // C++ allows no co_await inside a catch block, so the error is held, the thread is changed
    // here, and only then is it thrown again. The caller gets the take or the error from the main
    // thread either way.
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    co_return take;
}

AsyncKit::Task<void> exported(RodeDid::Take take, std::filesystem::path to)
{
    auto exporter = std::make_shared<MediaKit::Exporter>();
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = 720;
    settings.sound = true;
    const MediaKit::Exporter::Progress nothing = [](double) {};
    const RodeDid::CursorStyle style;
    std::exception_ptr error;
    try {
        co_await MediaKit::Exporter::run(exporter, take, style, settings, to, nothing);
    } catch (...) {
        error = std::current_exception();
    }
    // The same order as in drawnGuest: back to the main thread first, then the held error.
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
}

// A picture the check cannot do without: none ends the check.
QImage needed(MediaKit::Upright::Generator& generator, const std::filesystem::path& file, double at,
              std::optional<double> tolerance)
{
    // A given tolerance is passed for both of the generator's limits, so 0.0 asks for the very
    // moment; none leaves the generator's defaults in force.
    const auto frame = tolerance ? generator.picture(at, *tolerance, *tolerance) : generator.picture(at);
    if (!frame) throw std::runtime_error("no picture at " + shortest(at) + " s of " + file.filename().string());
    return frame->image();
}

RodeDid::CursorTrack trackOf(const RodeDid::Take& take)
{
    // Unlike needed, this does not end the check: an unreadable track becomes a default-made one,
    // and its values go to the judge.
    return RodeDid::CursorTrack::read(take.trackURL()).value_or(RodeDid::CursorTrack{});
}

} // namespace spliceCheck
} // namespace

QRectF guestBand()
{
    return QRectF(spliceCheck::bandX, 0, spliceCheck::bandWidth, 1);
}

const std::vector<SpliceMoment>& spliceMoments()
{
    // The guest lies from 2 to 5 s, so 2.5 is its own 0.5 s (screen 4) and 4.2 its own 2.2 s
    // (screen 2, shown from 1.5 s on). After it the host resumes where it was parted: 5.2 is the
    // host's 2.2 s, 6.0 its 3.0 s and 8.0 its 5.0 s. Changing the guest's length, its screens or
    // the 2 s in checkSplice means changing this table.
    static const std::vector<SpliceMoment> moments{{0.5, 1, false}, {1.5, 2, false}, {2.5, 4, true}, {4.2, 2, true},
                                                   {5.2, 2, false}, {6.0, 3, false}, {8.0, 4, false}};
    return moments;
}

Finding judgeSpliced(const SplicedMeasures& m)
{
    using namespace spliceCheck;
    // Named so that it outlives the reference taken from it on the next line.
    const RodeDid::Reel reel = m.made.reel();
    const auto& pieces = reel.pieces();
    // A 6 s host and a 3 s guest make 9 s, in the host's size of 1600 × 1000. The three pieces are
    // host, guest and host, the middle one from 2 to 5. Two cuts are expected although the played
    // length stays 9 s as well, so they part the pieces without taking time away. The count of
    // pieces is tested before pieces[1] is read, and that order must stay.
    const bool passed = near(m.made.duration, 9, 0.05) && near(m.fileDuration, 9, 0.1) && m.width == 1600 &&
                        m.height == 1000 && m.soundTracks == 1 && pieces.size() == 3 &&
                        near(pieces[1].from, 2, 0.01) && near(pieces[1].to, 5, 0.05) && m.made.media &&
                        near(m.made.length(), 9, 0.05) && m.hostFileThere && m.made.cuts && m.made.cuts->size() == 2;
    return {passed, formatted("%.2f", m.fileDuration) + " s, " + std::to_string(m.width) + "×" +
                        std::to_string(m.height) + ", " + std::to_string(m.soundTracks) + " sound track, pieces " +
                        piecesText(reel, "%.2f") + ", took " + formatted("%.1f", m.took) + " s"};
}

Finding judgeSplicedExport(const SplicedExportMeasures& m)
{
    using namespace spliceCheck;
    const auto& moments = spliceMoments();
    // Screens are matched to moments by index, so the counts must agree before any reading can
    // pass.
    bool allRight = m.screens.size() == moments.size();
    std::string shown;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        // A moment without a reading counts as 0, a screen no moment expects, so the detail still
        // lists every moment.
        const int read = i < m.screens.size() ? m.screens[i] : 0;
        allRight = allRight && read == moments[i].screen;
        shown += (i ? " " : "") + shortest(moments[i].time) + "→" + std::to_string(read);
    }
    const bool passed = allRight && m.loudness > 0.1 && near(m.duration, 9, 0.1) && m.beside < 12;
    return {passed, shown + ", level " + formatted("%.3f", m.loudness) + " in the one put in, " +
                        std::to_string(m.beside) + " beside it"};
}

Finding judgeSplicedPointer(const SplicedPointerMeasures& m)
{
    using namespace spliceCheck;
    // A guest x of 0.2 must come out as 0.0833 + 0.2 × 0.8333 = 0.25. The y is unchanged because
    // the band fills the whole height. Clicks are added up exactly, so a lost or doubled one
    // fails.
    const bool passed = near(m.spliced.x, bandX + m.guest.x * bandWidth, 0.002) && near(m.spliced.y, m.guest.y, 0.002) &&
                        m.breaks && m.breaks->size() == 2 && m.clicks == m.hostClicks + m.guestClicks;
    return {passed, "at " + shortest(m.spliced.x) + ", " + shortest(m.spliced.y) + "; breaks " + numbersText(m.breaks)};
}

Finding judgeSecondSplice(const SecondSpliceMeasures& m)
{
    using namespace spliceCheck;
    const RodeDid::Reel reel = m.made.reel();
    // A break at the twin's end, or later, plays no part.
    std::optional<std::vector<double>> early;
    // Without a track's breaks, early stays absent and the judgement fails, rather than comparing
    // an empty list.
    if (m.breaks) {
        early.emplace();
        for (double at : *m.breaks)
            if (at < 10.9) early->push_back(at);
    }
    // The file runs 9 + 2 = 11 s, while the played length is 10 s because the added cut takes out
    // 6.5 to 7.5. That leaves five pieces: 0–2, 2–5, 5–6.5, 7.5–9 and 9–11. The breaks are
    // compared exactly, without a margin, so they must be 2, 5 and 9 to the bit.
    const bool passed = near(m.fileDuration, 11, 0.1) && near(m.made.duration, 11, 0.05) && reel.pieces().size() == 5 &&
                        near(m.made.length(), 10, 0.05) && m.screenAtTen == 3 && early &&
                        *early == std::vector<double>{2.0, 5.0, 9.0};
    return {passed, formatted("%.2f", m.fileDuration) + " s, pieces " + piecesText(reel, "%.1f") + ", screen " +
                        std::to_string(m.screenAtTen) + " at 10 s"};
}

AsyncKit::Task<void> checkSplice(RodeDid::Take take, std::filesystem::path folder)
{
    using namespace spliceCheck;
    // A. The guest into the host at 2 s, the host's zoom off.
    RodeDid::Take host = take;
    // The pictures are later read at fixed places, the guest's band and the bar beside it, which
    // hold only while the picture is not magnified.
    RodeDid::ZoomStyle off;
    off.isOn = false;
    off.scale = 1.6;
    host.zoom = off;
    const RodeDid::Take guest = co_await drawnGuest(folder);
    // Started after the guest is drawn, so the time told is the splice's alone.
    const auto began = std::chrono::steady_clock::now();
    const RodeDid::Take first = co_await splicedOnPool(guest, host, 2.0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;

    // B. The first splice read back.
    SplicedMeasures spliced;
    spliced.made = first;
    spliced.took = took.count();
    {
        const MediaKit::MediaReader reader(first.videoURL());
        spliced.fileDuration = reader.duration();
        if (!reader.videoTracks().empty()) {
            spliced.width = int(reader.videoTracks().front().naturalSize.width);
            spliced.height = int(reader.videoTracks().front().naturalSize.height);
        }
        spliced.soundTracks = int(reader.soundTracks().size());
    }
    std::error_code unread;
    // Asks for the original host's file after the splice, which must leave it in place. The
    // error_code form gives false instead of throwing.
    spliced.hostFileThere = std::filesystem::exists(take.videoURL(), unread);
    const Finding one = judgeSpliced(spliced);
    check("splice: two recordings make one, with the one put in as a piece of it", one.passed, one.detail);

    // C. Its export, read at each moment; the sound of the part put in and the bar beside it.
    const std::filesystem::path exportedFile = folder / "spliced.mp4";
    co_await exported(first, exportedFile);
    SplicedExportMeasures shown;
    {
        MediaKit::Upright::Generator generator(exportedFile, std::nullopt);
        for (const auto& moment : spliceMoments()) {
            const QImage picture = needed(generator, exportedFile, moment.time, 0.0);
            // A guest moment is read inside its band only, because the bars beside it would shift
            // the places screenNumber looks at; a host moment fills the picture.
            shown.screens.push_back(screenNumber(picture, moment.guest ? guestBand() : QRectF(0, 0, 1, 1)));
        }
        // 2.3 to 4.7 s keeps 0.3 s clear of both joins, so the host's sound does not count.
        shown.loudness = loudness(exportedFile, 2.3, 4.7);
        shown.duration = MediaKit::MediaReader(exportedFile).duration();
        // Half of bandX, the middle of the left bar, at half the height; 3.0 s lies within the
        // guest's part.
        const Colour bar = colour(needed(generator, exportedFile, 3.0, 0.0), QPointF(0.04166666666666663, 0.5));
        shown.beside = bar.red < 0 ? -1 : (bar.red + bar.green + bar.blue) / 3;
    }
    const Finding two = judgeSplicedExport(shown);
    check("splice: exported, every moment shows the recording it belongs to, and its sound", two.passed, two.detail);

    // D. One pointer track, the guest's mapped into its band.
    const RodeDid::CursorTrack splicedTrack = trackOf(first);
    const RodeDid::CursorTrack guestTrack = trackOf(guest);
    const RodeDid::CursorTrack hostTrack = trackOf(take);
    SplicedPointerMeasures pointer;
    // The guest starts at 2 s, so 3.3 s in the splice and 1.3 s in the guest are the same instant.
    pointer.spliced = splicedTrack.position(3.3);
    pointer.guest = guestTrack.position(1.3);
    pointer.breaks = splicedTrack.breaks;
    pointer.clicks = splicedTrack.clicks.size();
    pointer.hostClicks = hostTrack.clicks.size();
    pointer.guestClicks = guestTrack.clicks.size();
    const Finding three = judgeSplicedPointer(pointer);
    check("splice: the pointer's track is one, with a break at each end of the one put in", three.passed, three.detail);

    // E. The twin after the last piece of the two, with a cut added.
    RodeDid::Take twoPieces = first;
    std::vector<RodeDid::Cut> cuts = first.cuts.value_or(std::vector<RodeDid::Cut>{});
    RodeDid::Cut added;
    // Falls inside the last piece, 5 to 9, and splits it in two. Only the copy's cuts change;
    // first keeps its own.
    added.start = 6.5;
    added.end = 7.5;
    cuts.push_back(added);
    twoPieces.cuts = cuts;
    const RodeDid::Take twin = co_await drawnTwin(folder);
    const RodeDid::Reel reel = twoPieces.reel();
    // The end of the last piece, about 9 s, is where the twin begins. The fixed 9.0 stands in only
    // for a reel without pieces.
    const double at = reel.pieces().empty() ? 9.0 : reel.pieces().back().to;
    const RodeDid::Take second = co_await splicedOnPool(twin, twoPieces, at);
    SecondSpliceMeasures after;
    after.made = second;
    after.fileDuration = MediaKit::MediaReader(second.videoURL()).duration();
    {
        MediaKit::Upright::Generator generator(second.videoURL(), std::nullopt);
        // File time, in which the cut second still counts: 10 s is 1 s into the twin.
        after.screenAtTen = screenNumber(needed(generator, second.videoURL(), 10.0, std::nullopt));
    }
    if (const auto track = RodeDid::CursorTrack::read(second.trackURL())) after.breaks = track->breaks;
    const Finding four = judgeSecondSplice(after);
    check("splice: another goes in after the last piece of a take already made of two", four.passed, four.detail);
}

AsyncKit::Task<void> runSpliceGroup(std::filesystem::path folder)
{
    const RodeDid::Take take = co_await makeRunnersTake(folder);
    co_await checkSplice(take, folder);
}

} // namespace VantrelApp::SelfTest
