/*
 * Makes its own source files, brings them in through the app's importer and compares what comes
 * out with known numbers. Each check fills a measures struct, a judge function turns that into a
 * verdict and a detail text, and check() is handed both. The order matters, as later steps use
 * earlier results: runImportGroup lists and opens a drawn take and exports "system.mp4",
 * checkImporting imports it, a picture and a turned video, and the recordings and files from that
 * go on to the splicing, window, giving-up and together checks. Blocking work moves to the pool,
 * and its results are taken up on the main thread.
 */
#include "VantrelApp/SelfTest/ImportChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"
#include "VantrelApp/SelfTest/VariantChecks.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/Frame.h>
#include <MediaKit/Importer.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorRenderer.h>
#include <MediaKit/Splicer.h>
#include <RodeDid/CursorPath.h>
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/MainWindowState.h"
#include <RodeDid/CursorTrack.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <semaphore>
#include <set>

namespace VantrelApp::SelfTest {

namespace {

// The format must take exactly one double, as snprintf can't check it here. The result is cut at
// 63 characters, the last byte being the terminator.
std::string fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Puts each item in quotes, so that {"a", "b"} gives ["a", "b"] and an empty name still shows as
// "". No items give []. Quotes inside an item are not escaped.
std::string listText(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", \"" : "\"") + items[i] + "\"";
    return text + "]";
}

// What the file leaves out is worded differently from a zero: a missing turn reads "no turn", a
// stated turn of none reads "0 turn". judgeTurned accepts only the second, so the line has to tell
// them apart.
std::string shapeText(const MediaKit::VideoShape& shape)
{
    return std::string(MediaKit::toString(shape.codec)) + ", " + shape.primaries.value_or("colours unsaid") + ", " +
           (shape.turns ? std::to_string(*shape.turns) : std::string("no")) + " turn";
}

// Compares in blocks of 1 MiB, so a long video is never held in memory whole. A file that can't be
// opened makes the answer false; two empty files are the same.
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second) return false;
    std::vector<char> one(1 << 20), two(1 << 20);
    for (;;) {
        first.read(one.data(), std::streamsize(one.size()));
        second.read(two.data(), std::streamsize(two.size()));
        // A short read at the end of a file sets the stream's fail state, but gcount still tells
        // how much arrived, so the tail is compared before the streams' states are looked at.
        const auto got = first.gcount();
        if (got != second.gcount()) return false;
        if (!std::equal(one.begin(), one.begin() + got, two.begin())) return false;
        // Both files have to end in the same round. Two equal files of exactly 1 MiB need a second
        // round: the first read fills the block without failing, the second gets 0 bytes and fails
        // in both, which gives true.
        if (got == 0 || !first || !second) return !first && !second && first.gcount() == second.gcount();
    }
}

// Names directly in the folder, without going into subfolders. A folder that can't be read gives
// an empty set instead of an exception, as the error code ends the loop before its first round.
std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// A set, so two readings of the library can be compared whatever order the keeper lists its takes
// in.
std::set<std::string> ids(const TakeKeeperKit::TakeKeeper& keeper)
{
    std::set<std::string> all;
    for (const auto& take : keeper.takes()) all.insert(take.id.toString());
    return all;
}

// Big-endian 32-bit field of a box.
uint32_t word(const std::vector<char>& bytes, std::size_t at)
{
    // Each byte goes through uint8_t first: where char is signed, a byte of 0xFF would widen to
    // 0xFFFFFFFF and flood the higher bits. The bytes 00 00 01 08 give 264. The caller makes sure
    // that four bytes are there.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Overwrites four bytes in place, highest first: 0x10000 becomes 00 01 00 00. The length of the
// data stays as it is, which writeTurnedVideo relies on.
void putWord(std::vector<char>& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (24 - 8 * i));
}

// A recording's pointer track (empty when unreadable) and its path as the export draws it.
struct Pointer {
    // The path is worked out from this track, so the two belong together; pointerOf sets both.
    RodeDid::CursorTrack track;
    RodeDid::CursorPath path;
    // False also when the path has no look at that time. A false therefore does not prove a
    // visible pointer, which is why the judges ask for a true at some other time as well.
    bool absentAt(double at) const
    {
        const auto look = path.look(at);
        return look && look->kind == RodeDid::CursorKind::absent;
    }
};

Pointer pointerOf(const RodeDid::Take& take)
{
    Pointer pointer;
    // A track that can't be read becomes an empty one instead of ending the run; the judges then
    // see it in the measures.
    pointer.track = RodeDid::CursorTrack::read(take.trackURL()).value_or(RodeDid::CursorTrack{});
    const RodeDid::CursorPath::Base base(pointer.track, take.duration, {}, true, true);
    pointer.path = RodeDid::CursorPath(base, 0.4, true);
    return pointer;
}

// Pixels the pointer covers when drawn small at a time.
int inked(const Pointer& pointer, const RodeDid::Take& take, double at)
{
    QImage bitmap(320, 200, QImage::Format_ARGB32_Premultiplied);
    // -1 for a bitmap that could not be made fails both kinds of test in judgePutIn: it is neither
    // above 20 nor equal to 0.
    if (bitmap.isNull()) return -1;
    // A new QImage holds undefined pixels; without this fill they would be counted as pointer.
    bitmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read below.
        QPainter painter(&bitmap);
        MediaKit::CursorImages images(take.folder);
        MediaKit::CursorRenderer::Target target;
        target.size = {320, 200};
        target.unit = 0.4;
        target.device = 1;
        MediaKit::CursorRenderer::draw(pointer.path, pointer.track.images, RodeDid::CursorStyle(), images, at, painter,
                                       target);
    }
    int count = 0;
    for (int y = 0; y < 200; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        // Any pixel that is not fully transparent counts, soft edges included, so a count of 0
        // means that nothing at all was drawn.
        for (int x = 0; x < 320; ++x) count += qAlpha(row[x]) != 0;
    }
    return count;
}

std::string intList(const std::vector<int>& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + std::to_string(items[i]);
    return text + "]";
}

// Like listText without the quotes, for items that are numbers already put into text: [0.0…2.0,
// 2.0…6.0].
std::string plainList(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
    return text + "]";
}

} // namespace

// The takes come by value, so the coroutine owns them while it is suspended and the caller's own
// may change or go.
AsyncKit::Task<RodeDid::Take> splicedOnPool(RodeDid::Take guest, RodeDid::Take into, double at)
{
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    // A failed splice is rethrown on the GUI thread too, where its caller goes on.
    RodeDid::Take made;
    // The exception is carried out of the handler in a pointer because C++ allows no co_await
    // inside a catch block, and the way back to the main thread has to come before the rethrow.
    std::exception_ptr error;
    try {
        made = MediaKit::Splicer::splice(guest, into, at, nothing);
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    co_return made;
}

AsyncKit::Task<RodeDid::Take> drawnTwin(std::filesystem::path folder)
{
    // Drawing and encoding block, so they run on the pool. The error takes the same way back as in
    // splicedOnPool.
    co_await AsyncKit::onPool();
    const std::vector<ScreenAt> screens{{0, 3}};
    RodeDid::Take take;
    std::exception_ptr error;
    try {
        take = drawnTake(folder, "Drawn twin", QSize(1600, 1000), 2, screens, {}, MediaKit::MediaWriter::Codec::hevc,
                         48000);
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
    co_return take;
}

// The plain mean of the three channels, in whole numbers: (235 + 235 + 235) / 3 is 235. A negative
// red from colour() means that nothing was read and is passed on as -1. The position is given as
// fractions of the picture's width and height.
int brightness(const QImage& picture, QPointF at)
{
    const Colour read = colour(picture, at);
    if (read.red < 0) return -1;
    return (read.red + read.green + read.blue) / 3;
}

// to_chars writes the fewest digits that read back as the same double, whatever the locale. Whole
// numbers come without a point and get one: 4 becomes "4.0", 0.5 stays "0.5". Infinities, NaN and
// texts with an exponent are left as they are.
std::string shortest(double value)
{
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    std::string written(text, error == std::errc() ? end : text);
    if (std::isfinite(value) && written.find_first_of(".e") == std::string::npos) written += ".0";
    return written;
}

Finding judgeCopy(const CopyMeasures& m)
{
    const RodeDid::Take& take = m.made;
    // Without any frames nothing was compared, so the verdict starts as false and not as true.
    bool framesRight = !m.frames.empty();
    std::string frames;
    for (const auto& [time, screen] : m.frames) {
        frames += (frames.empty() ? "" : " ") + shortest(time) + "→" + std::to_string(screen);
        framesRight = framesRight && screen == drawnScreen(time);
    }
    const auto kinds = take.soundKinds();
    const bool onlySystem = kinds.size() == 1 && kinds[0] == RodeDid::SoundKind::system;
    // A trailing separator would give an empty last component.
    const auto plain = [](std::filesystem::path path) {
        // With a trailing separator, parent_path would only strip the separator: "/a/b/" would
        // give "/a/b" where "/a" is wanted. The comparison is by text alone; links are not
        // followed.
        path = path.lexically_normal();
        return path.has_filename() ? path : path.parent_path();
    };
    const bool inFolder = plain(take.folder).parent_path() == plain(m.folder);
    // A pixel size below 1 in the take is compared as 1, so a source size of 0 can never match it.
    // take.sound is tested before it is looked into, and a level of 0.01 or less counts as
    // silence.
    const bool passed = take.source.origin == RodeDid::Take::Source::Origin::video &&
                        std::abs(take.duration - m.sourceDuration) < 0.05 &&
                        m.sourceWidth == std::max<std::int64_t>(take.source.pixelWidth, 1) &&
                        m.sourceHeight == std::max<std::int64_t>(take.source.pixelHeight, 1) && take.sound &&
                        take.sound->system && m.described && onlySystem && m.soundTracks == 1 && m.h264 &&
                        m.sameBytes && framesRight && m.level > 0.01 && inFolder && m.readsBack &&
                        !m.pointerTrack && !take.zooming().isOn;
    return {passed, fixed("%.2f", take.duration) + " s, " + std::to_string(take.source.pixelWidth) + "×" +
                        std::to_string(take.source.pixelHeight) + ", " + std::to_string(m.soundTracks) +
                        " sound, level " + fixed("%.3f", m.level) + ", " + frames + "; " +
                        (m.sameBytes ? "the same bytes" : "NOT the same bytes") + ", in " +
                        fixed("%.2f", m.importSeconds) + " s"};
}

Finding judgePicture(const PictureMeasures& m)
{
    const RodeDid::Take& take = m.made;
    // The video runs 10 s but only 0 to 4 is kept, so duration is 10 while length() is 4. The
    // frame at 8 s lies past the kept part: the file itself must go on showing the picture there.
    const auto kept = take.kept();
    // A length off by the limit exactly is off, though its difference may come out a hair below it.
    const bool passed = take.source.origin == RodeDid::Take::Source::Origin::picture && take.name == "screen one" &&
                        std::abs(take.duration - 10) <= 0.01 && std::abs(m.videoDuration - 10) <= 0.1 &&
                        kept.lower == 0 && kept.upper == 4 && std::abs(take.length() - 4) < 0.001 - 1e-9 &&
                        take.source.pixelWidth >= 2 && take.source.pixelHeight >= 2 &&
                        take.source.pixelWidth == 1600 && take.source.pixelHeight == 1000 &&
                        m.screenAtEight == 1 && !take.sound;
    return {passed, fixed("%.2f", m.videoDuration) + " s of video, " + shortest(take.length()) + " s kept, " +
                        std::to_string(take.source.pixelWidth) + "×" + std::to_string(take.source.pixelHeight) +
                        ", screen " + std::to_string(m.screenAtEight) + " at 8 s"};
}

Finding judgeTurned(const TurnedMeasures& m)
{
    const RodeDid::Take& take = m.made;
    // The tests for a value come before the values are read. A file that leaves out its turn or
    // its colours fails, just as one with the wrong ones does.
    const bool shapeRight = m.shape && m.shape->codec == MediaKit::VideoShape::Codec::hevc &&
                            m.shape->primaries == std::string(MediaKit::VideoShape::bt709) && m.shape->turns &&
                            *m.shape->turns == 0;
    // The source is 400×200 with a light left half (235) and a dark right half (20). Stood upright
    // it is 200×400 with the halves one above the other, some 215 apart, while two points side by
    // side are alike. The differences are absolute, so either half may be on top.
    const bool passed = take.source.pixelWidth == 200 && take.source.pixelHeight == 400 && m.width == 200 &&
                        m.height == 400 && std::abs(m.top - m.bottom) > 150 && std::abs(m.left - m.right) <= 29 &&
                        std::abs(take.duration - 2) <= 0.05 && !take.sound && shapeRight;
    return {passed, std::to_string(m.width) + "×" + std::to_string(m.height) + ", " + fixed("%.2f", take.duration) +
                        " s; " + std::to_string(m.top) + " at the top, " + std::to_string(m.bottom) +
                        " at the bottom, " + std::to_string(m.left) + " and " + std::to_string(m.right) +
                        " side by side; written as " + (m.shape ? shapeText(*m.shape) : std::string("nothing"))};
}

Finding judgeGivingUp(const GivingUpMeasures& m)
{
    // An import that never got going would leave nothing behind either, so underWay has to be true
    // for the rest to mean anything. The count in listed is only shown; sameIds decides.
    const bool passed = m.underWay && m.givenUp && m.left.empty() && m.sameIds && !m.problemShown;
    return {passed, std::string("under way: ") + (m.underWay ? "true" : "false") +
                        ", given up: " + (m.givenUp ? "true" : "false") + ", left: " + listText(m.left) +
                        ", listed: " + std::to_string(m.listed)};
}

Finding judgePutIn(const PutInMeasures& m)
{
    const auto pieces = m.made.reel().pieces();
    std::vector<std::string> pieceTexts;
    for (const auto& piece : pieces) pieceTexts.push_back(fixed("%.1f", piece.from) + "…" + fixed("%.1f", piece.to));
    // The picture goes in at 2 s and keeps 4 of its 10 s, so the middle piece runs from 2 to 6.
    // The count is tested first, as the second piece is read by index.
    const bool piecesRight = pieces.size() == 3 && std::abs(pieces[1].from - 2) <= 0.01 &&
                             std::abs(pieces[1].to - 6) <= 0.01;
    const bool clean = std::all_of(m.during.begin(), m.during.end(), [](int n) { return n == 0; });
    // The whole 10 s of the picture go into the recording, but only 4 s of them play: 6 + 10 = 16
    // for the duration, 6 + 4 = 10 for the length. The 20 pixels are a floor that shows the
    // pointer really is drawn on either side of the picture.
    const bool passed = piecesRight && std::abs(m.made.duration - 16) <= 0.05 &&
                        std::abs(m.made.length() - 10) <= 0.05 && m.absentAtFive && !m.absentAtOne &&
                        !m.absentAfter && m.before > 20 && clean && m.after > 20;
    return {passed, "pieces " + plainList(pieceTexts) + "; pointer drawn in " + std::to_string(m.before) +
                        " pixels before, " + intList(m.during) + " while it shows, " + std::to_string(m.after) +
                        " after"};
}

Finding judgeExport(const ExportMeasures& m)
{
    // One screen number for each time checkPuttingIn reads, in its order, so the two lists change
    // together. 0.5 and 1.5 s are the recording, 3.0 and 5.5 s the picture with screen 1, and from
    // 6 s the recording goes on where it was cut: 6.2 s shows what it had at 2.2 s, screen 2.
    static const std::vector<int> expected{1, 2, 1, 1, 2, 3, 4};
    std::string frames;
    std::vector<int> read;
    for (const auto& [at, n] : m.frames) {
        frames += (frames.empty() ? "" : " ") + shortest(at) + "→" + std::to_string(n);
        read.push_back(n);
    }
    return {read == expected && std::abs(m.duration - 10) <= 0.1, fixed("%.2f", m.duration) + " s: " + frames};
}

Finding judgeTwin(const TwinMeasures& m)
{
    std::vector<std::string> looks;
    for (const auto& look : m.looks)
        looks.push_back(fixed("%.1f", look.t) + " " + std::string(RodeDid::toString(look.kind)));
    // The drawn recording adds 2 s at 3 s, so the pointer may show from 3 to 5 s and must be
    // absent at 1 and 5.5 s. An unreadable track fails, as it gives no absent look at 1 s. The
    // 1e-9 keeps a length that is off by exactly 0.1 s from passing through rounding.
    const bool passed = m.absentAtOne && !m.absentWhile && m.absentAfter &&
                        std::abs(m.made.duration - m.sourceDuration - 2) < 0.1 - 1e-9 && m.made.reel().pieces().size() == 3;
    return {passed, "looks " + plainList(looks)};
}

Finding judgeWindow(const WindowMeasures& m)
{
    // No notice may be showing beforehand, so that the one read afterwards belongs to this import.
    // It has to name the file that can't be read, and the recording that was open has to stay
    // open.
    const bool passed = m.broughtIn && !m.problemBefore && m.said && m.said->find("cursor.json") != std::string::npos &&
                        m.openUnchanged;
    return {passed, "listed: " + listText(m.listed) + "; said: " + m.said.value_or("nothing")};
}

void writeTurnedVideo(const std::filesystem::path& file)
{
    std::error_code ignored;
    // A file left from an earlier run goes first; that there is none is no error here.
    std::filesystem::remove(file, ignored);
    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mp4;
    MediaKit::MediaWriter::Video video;
    video.codec = MediaKit::MediaWriter::Codec::h264;
    video.width = 400;
    video.height = 200;
    video.bitRate = 2'000'000;
    video.expectedFrameRate = 5;
    settings.video = video;
    {
        // The block finishes the writer and lets go of it before the file is read back below.
        MediaKit::MediaWriter writer(file, settings);
        writer.startSession(0.0);
        MediaKit::Frame frame(400, 200);
        // The pixels are set through this image while the frame is what gets appended, so the
        // image has to stand on the frame's own memory.
        QImage pixels = frame.image();
        for (int r = 0; r < 200; ++r) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(r));
            for (int c = 0; c < 400; ++c) row[c] = c < 200 ? qRgb(235, 235, 235) : qRgb(20, 20, 20);
        }
        // Ten frames at fifths of a second, 0 to 1.8 s; ending the session at 2 s gives the last
        // one its 0.2 s too. That makes the 2 s judgeTurned asks for.
        for (int i = 0; i < 10; ++i) writer.appendVideo(frame, MediaKit::MediaTime{i, 5});
        writer.endSession(MediaKit::MediaTime{2, 1});
        writer.finish();
    }
    // The writer stands every picture upright and tags its colours; a turned video of a camera's kind has the
    // turn in its track matrix and says nothing of its colours.
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Walks the boxes at the top level of the MP4, each beginning with a 32-bit size and a
    // four-letter type. The loop's condition keeps both readable.
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t size = word(bytes, at);
        const std::string type(bytes.data() + at + 4, 4);
        // The size counts its own 8-byte header, so a smaller one would stall the walk or misread
        // it. This also stops at the special sizes 0 (up to the end of the file) and 1 (a 64-bit
        // size follows). A box that claims to reach past the end stops it too.
        if (size < 8 || at + size > bytes.size()) break;
        if (type == "moov") {
            // The copy is only searched; changes go to bytes, at the box's start plus the place
            // found. Each change keeps the length, so the places found stay right, and so do the
            // offsets in the file that point at the video's samples.
            const std::string box(bytes.data() + at, size);
            for (auto found = box.find("tkhd"); found != std::string::npos; found = box.find("tkhd", found + 4)) {
                const std::size_t start = at + found + 4;  // version and flags
                // The matrix lies behind fields whose width depends on the version: times and
                // duration take 8 bytes each in version 1 and 4 in version 0. Counted from the
                // version byte, that is 36 + 16 = 52 bytes or 24 + 16 = 40.
                const std::size_t matrix = start + (bytes[start] == 1 ? 4 + 8 + 8 + 4 + 4 + 8 : 4 + 4 + 4 + 4 + 4 + 4) +
                                           8 + 2 + 2 + 2 + 2;
                // A quarter turn: 0x10000 is 1 and 0xFFFF0000 is -1 in 16.16 fixed point, and
                // 0x40000000 is 1 in 2.30. A point (x, y) goes to (-y, x), so the light left half
                // comes to the top. The translation stays 0.
                const uint32_t turned[9] = {0, 0x10000, 0, 0xFFFF0000u, 0, 0, 0, 0, 0x40000000};
                for (int i = 0; i < 9; ++i) putWord(bytes, matrix + std::size_t(4 * i), turned[i]);
            }
            for (auto found = box.find("colr"); found != std::string::npos; found = box.find("colr", found + 4))
                std::copy_n("free", 4, bytes.begin() + std::ptrdiff_t(at + found));
        }
        at += size;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open or write leaves the stream in its fail state, so this one test after the flush
    // catches those as well.
    if (!out.flush()) throw MediaKit::Importer::Failure::writing("turned.mp4 could not be written");
}

AsyncKit::Task<RodeDid::Take> bringIn(std::filesystem::path file)
{
    // The import blocks, so it runs on the pool; once it has succeeded, the caller goes on on the
    // main thread.
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    RodeDid::Take take = MediaKit::Importer::take(file, nothing);
    co_await AsyncKit::onMain();
    co_return take;
}

AsyncKit::Task<void> checkPuttingIn(RodeDid::Take drawn, RodeDid::Take picture, RodeDid::Take ownVideo,
                                    double sourceDuration, std::filesystem::path folder)
{
    // A picture put in: one piece, no pointer while it shows.
    RodeDid::Take into = drawn;
    RodeDid::ZoomStyle still;
    still.isOn = false;
    still.scale = 1.6;
    into.zoom = still;
    const RodeDid::Take first = co_await splicedOnPool(picture, into, 2);
    const Pointer pointer = pointerOf(first);
    PutInMeasures putIn;
    putIn.made = first;
    putIn.before = inked(pointer, first, 1.2);
    // Times in the full 16 s, where the picture takes up 2 to 12 s. 2.05 and 11.9 lie just inside
    // its ends, and 8.0 and 11.9 are past the part that is kept: the pointer has to be gone there
    // too.
    for (double at : {2.05, 4.0, 8.0, 11.9}) putIn.during.push_back(inked(pointer, first, at));
    putIn.after = inked(pointer, first, 12.6);
    putIn.absentAtOne = pointer.absentAt(1);
    putIn.absentAtFive = pointer.absentAt(5);
    putIn.absentAfter = pointer.absentAt(12.5);
    const Finding putInFinding = judgePutIn(putIn);
    check("import: put into a recording, it is a piece of it, and no pointer is drawn while it shows",
          putInFinding.passed, putInFinding.detail);

    // Its export shows the picture for the kept time only.
    auto exporter = std::make_shared<MediaKit::Exporter>();
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = 720;
    settings.sound = true;
    const std::filesystem::path exported = folder / "with-picture.mp4";
    const MediaKit::Exporter::Progress nothing = [](double) {};
    co_await MediaKit::Exporter::run(exporter, first, RodeDid::CursorStyle(), settings, exported, nothing);
    // Whatever thread the export ends on, the rest goes on on the main one.
    co_await AsyncKit::onMain();
    ExportMeasures shown;
    for (double at : {0.5, 1.5, 3.0, 5.5, 6.2, 7.0, 9.0}) {
        const auto picture = pictureAt(exported, at);
        // 0 stands for a frame that could not be read. The expected list has no 0, so such a frame
        // fails the check.
        shown.frames.push_back({at, picture ? screenNumber(*picture) : 0});
    }
    {
        MediaKit::MediaReader reader(exported);
        shown.duration = reader.duration();
    }
    const Finding exportFinding = judgeExport(shown);
    check("import: exported, the picture shows for as long as is kept of it, between what came before and after",
          exportFinding.passed, exportFinding.detail);

    // A drawn recording put into a video from elsewhere keeps its pointer.
    const RodeDid::Take twin = co_await drawnTwin(folder);
    // Put in at 3 s. The times asked for below lie before, inside and after the 2 s it takes up.
    const RodeDid::Take second = co_await splicedOnPool(twin, ownVideo, 3);
    const Pointer secondPointer = pointerOf(second);
    TwinMeasures twinIn;
    twinIn.made = second;
    twinIn.looks = secondPointer.track.looks;
    twinIn.absentAtOne = secondPointer.absentAt(1);
    twinIn.absentWhile = secondPointer.absentAt(3.5);
    twinIn.absentAfter = secondPointer.absentAt(5.5);
    twinIn.sourceDuration = sourceDuration;
    const Finding twinFinding = judgeTwin(twinIn);
    check("import: a recording put into a video from elsewhere keeps its pointer, and the video has none",
          twinFinding.passed, twinFinding.detail);
}

AsyncKit::Task<void> checkWindowImport(std::filesystem::path folder)
{
    const auto keeper = ModulesConfigurator::keeper();
    MainWindowCoordinator& window = shell();
    const std::optional<std::string> problemBefore = window.notices().problem();
    const std::optional<FoundationKit::Uuid> openBefore = window.state().openRecording();
    const auto broughtIn = [&keeper] {
        // The folder has to be "system 2" as well as the take being named "system", so a recording
        // of that name in another folder does not end the wait.
        for (const auto& take : keeper->takes())
            if (take.source.origin == RodeDid::Take::Source::Origin::video && take.name == "system" &&
                take.folder.filename() == "system 2")
                return true;
        return false;
    };
    // One file that can be imported and one that is no video or picture, let in together: the
    // failure of the second must not hold up the first.
    const std::vector<std::filesystem::path> files{folder / "system.mp4", folder / "Drawn take" / "cursor.json"};
    window.handle(MainWindowSceneOutput::bringingIn(files));
    for (int sleeps = 0;; ++sleeps) {
        // Waits for both outcomes, the new recording and a changed notice, as they may come in
        // either order. After 300 sleeps of 0.1 s, about 30 s, it gives up and lets the judge
        // fail, so the run never hangs here.
        if (broughtIn() && window.notices().problem() != problemBefore) break;
        if (sleeps == 300) break;
        co_await pause(0.1);
    }
    WindowMeasures seen;
    // Asked again, as the loop may also have ended by running out of time.
    seen.broughtIn = broughtIn();
    seen.problemBefore = problemBefore;
    seen.said = window.notices().problem();
    seen.openUnchanged = window.state().openRecording() == openBefore;
    for (const auto& take : keeper->takes())
        if (take.source.origin) seen.listed.push_back(take.folder.filename().string());
    const Finding windowFinding = judgeWindow(seen);
    check("import: brought in by Import, a file is made into a recording and listed; what cannot be read is said",
          windowFinding.passed, windowFinding.detail);
    // checkGivingUp, which runs next, fails if any problem is showing, so this one has to go
    // first.
    window.dismissProblem();
}

AsyncKit::Task<void> checkImporting(RodeDid::Take take, std::filesystem::path folder)
{
    // One of our own videos: copied only.
    const std::filesystem::path source = folder / "system.mp4";
    CopyMeasures copy;
    copy.folder = folder;
    {
        MediaKit::MediaReader reader(source);
        copy.sourceDuration = reader.duration();
        if (!reader.videoTracks().empty()) {
            copy.sourceWidth = int(reader.videoTracks()[0].naturalSize.width);
            copy.sourceHeight = int(reader.videoTracks()[0].naturalSize.height);
        }
    }
    // The time taken includes the way to the pool and back.
    const auto started = std::chrono::steady_clock::now();
    copy.made = co_await bringIn(source);
    copy.importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::filesystem::path copied = copy.made.videoURL();
    copy.sameBytes = sameBytes(source, copied);
    {
        MediaKit::MediaReader reader(copied);
        if (!reader.videoTracks().empty()) {
            // Looks into the file's own boxes for how the video is described; "avc1" is the sample
            // type of H.264. The type is only read once a description is known to exist.
            const auto track = MediaKit::MovieBoxes::track(reader.videoTracks()[0].id, copied);
            copy.described = track && !track->descriptions.empty();
            copy.h264 = copy.described && track->descriptions[0].type == "avc1";
        }
        copy.soundTracks = int(reader.soundTracks().size());
    }
    for (double at : {0.5, 1.8, 3.2, 5.0}) {
        const auto picture = pictureAt(copied, at);
        copy.frames.push_back({at, picture ? screenNumber(*picture) : 0});
    }
    // From the start to infinity, so the whole sound is measured.
    copy.level = loudness(copied, 0, INFINITY);
    // Read from the folder anew, to show that what was written there is enough to find the same
    // recording again.
    const auto reread = RodeDid::TakeLibrary::read(copy.made.folder);
    copy.readsBack = reread && reread->id == copy.made.id;
    copy.pointerTrack = RodeDid::CursorTrack::read(copy.made.trackURL()).has_value();
    const Finding copyFinding = judgeCopy(copy);
    check("import: one of the app's own videos, its sound already as recordings have it, is only copied",
          copyFinding.passed, copyFinding.detail);

    // A picture: a recording of it.
    const std::filesystem::path png = folder / "screen one.png";
    bool drawn = false;
    {
        // The block lets go of the image writer, and with it the file, before the import opens it.
        MediaKit::Frame frame(1600, 1000);
        drawScreen(1, frame);
        QImageWriter writer(QString::fromStdString(png.string()), "png");
        drawn = writer.write(frame.image());
    }
    // Without the picture the later checks have nothing to work on, so this one failure ends the
    // group's importing.
    if (!drawn) {
        check("import: a picture could be drawn to import", false);
        co_return;
    }
    PictureMeasures still;
    still.made = co_await bringIn(png);
    {
        MediaKit::MediaReader reader(still.made.videoURL());
        still.videoDuration = reader.duration();
    }
    const auto atEight = pictureAt(still.made.videoURL(), 8);
    still.screenAtEight = atEight ? screenNumber(*atEight) : 0;
    const Finding stillFinding = judgePicture(still);
    check("import: a picture becomes a recording of that picture, showing a part of the time it has",
          stillFinding.passed, stillFinding.detail);

    // A video of a kind recordings never are: written again.
    const std::filesystem::path turnedFile = folder / "turned.mp4";
    writeTurnedVideo(turnedFile);
    TurnedMeasures turned;
    turned.made = co_await bringIn(turnedFile);
    const auto atOne = pictureAt(turned.made.videoURL(), 1);
    if (atOne) {
        turned.width = atOne->width();
        turned.height = atOne->height();
        // Top and bottom are read on the middle line, left and right both in the upper part. Had
        // the video not been turned, left and right would be 235 and 20, and top and bottom alike.
        turned.top = brightness(*atOne, {0.5, 0.2});
        turned.bottom = brightness(*atOne, {0.5, 0.8});
        turned.left = brightness(*atOne, {0.2, 0.2});
        turned.right = brightness(*atOne, {0.8, 0.2});
    }
    turned.shape = MediaKit::VideoShape::of(turned.made.videoURL());
    const Finding turnedFinding = judgeTurned(turned);
    check("import: a video of a kind recordings never are is written again as recordings are, stood upright",
          turnedFinding.passed, turnedFinding.detail);

    // This order is needed: the window check leaves no notice showing for the giving-up check, and
    // both recordings put in here come from the imports above.
    co_await checkPuttingIn(take, still.made, copy.made, copy.sourceDuration, folder);
    co_await checkWindowImport(folder);
    co_await checkGivingUp(turnedFile);
    co_await checkTogether(folder / "system.mp4", folder);
}

AsyncKit::Task<void> checkGivingUp(std::filesystem::path file, ImportEnvironment::TakeMaker importer)
{
    // An empty importer stands for the app's own; a caller may pass another to have it given up in
    // the same way.
    if (!importer) importer = ModulesConfigurator::importer();
    const auto keeper = ModulesConfigurator::keeper();
    const std::filesystem::path library = RodeDid::TakeLibrary::root();
    // Taken before the import starts; the comparison at the end is against these, so whatever the
    // library already held does not count.
    const auto idsBefore = ids(*keeper);
    const std::size_t countBefore = keeper->takes().size();
    const auto entriesBefore = entries(library);

    auto [progressStream, continuation] =
        AsyncKit::AsyncStream<double>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // Starts at 0, so whoever waits on it is held until the release below.
    auto gate = std::make_shared<std::counting_semaphore<>>(0);
    auto first = std::make_shared<std::atomic<bool>>(true);
    // Holds the import at its first real progress, so that it is surely unfinished when it is
    // cancelled. The exchange lets just one call through to the wait; later ones return at once.
    // The test is written as a negation so that NaN is turned away along with 0.
    std::function<void(double)> progress = [continuation, gate, first](double fraction) {
        if (!(fraction > 0)) return;
        if (!first->exchange(false)) return;
        // Told before waiting: the check releases the gate only after it has heard of the
        // progress, so the other way round the import would sit out the full 10 s.
        continuation.yield(fraction);
        (void)gate->try_acquire_for(std::chrono::seconds(10));
    };

    struct Outcome {
        bool taken = false;
        std::exception_ptr error;
    };
    auto making = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [file, keeper, progress, importer, continuation]() -> AsyncKit::Task<Outcome> {
                                      Outcome outcome;
                                      try {
                                          (void)co_await ImportEnvironment::makeRecording(file, keeper, progress,
                                                                                          importer);
                                          outcome.taken = true;
                                      } catch (...) {
                                          // Kept as a value, so that the kind of error can be told
                                          // apart after the task has been awaited.
                                          outcome.error = std::current_exception();
                                      }
                                      // If the import ends without any progress, this ends the
                                      // stream, and next() below returns nothing instead of
                                      // waiting for good.
                                      continuation.finish();
                                      co_return outcome;
                                  });

    const std::optional<double> firstProgress = co_await progressStream.next();
    GivingUpMeasures measures;
    measures.underWay = firstProgress.has_value();
    // Cancelled first, released second. The other way round, the import could run on and finish
    // before the cancel reached it.
    making.cancel();
    gate->release();
    continuation.finish();
    // Waits until the import has really ended, so that its clearing up is done before the library
    // is looked at.
    const Outcome outcome = co_await making;
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const AsyncKit::CancellationError&) {
            // Only a cancellation counts as given up. Another error, or an import that went
            // through, leaves givenUp as it was.
            measures.givenUp = true;
        } catch (...) {
        }
    }
    for (const auto& name : entries(library))
        if (!entriesBefore.contains(name)) measures.left.push_back(name);
    measures.sameIds = ids(*keeper) == idsBefore;
    // Made signed before subtracting, as a library that shrank would otherwise give a huge number
    // instead of a negative one.
    measures.listed = (long long)keeper->takes().size() - (long long)countBefore;
    measures.problemShown = shell().notices().problem().has_value();
    const Finding finding = judgeGivingUp(measures);
    check("import: a video given up while it is being made leaves nothing of it in the library, and nothing is "
          "listed",
          finding.passed, finding.detail);
}

Finding judgeTogether(const TogetherMeasures& m)
{
    std::vector<FoundationKit::Uuid> known;
    int lined = 0;
    for (const auto& angle : m.angles) {
        // Recordings are gathered in the order of the angles, and the comparison below keeps to
        // that order. An angle without a recording makes the list shorter, so it fails.
        if (angle.recording) known.push_back(*angle.recording);
        lined += angle.matched ? 1 : 0;
    }
    const bool passed = m.angles.size() == 2 && known == m.expected && m.angles[0].matched && m.angles[1].matched &&
                        m.open && m.underWay == 0;
    return {passed, std::to_string(m.angles.size()) + " angles, made of " + std::to_string(known.size()) +
                        " known recordings, " + std::to_string(lined) + " lined up; open is the main: " +
                        (m.open ? "true" : "false") + "; still on their way: " + std::to_string(m.underWay)};
}

AsyncKit::Task<void> checkTogether(std::filesystem::path file, std::filesystem::path folder)
{
    const std::filesystem::path phones = folder / "Three phones";
    std::error_code ignored;
    std::filesystem::create_directories(phones, ignored);
    std::vector<std::filesystem::path> files;
    for (const char* name : {"Phone A.mp4", "Phone B.mp4", "Phone C.mp4"}) {
        files.push_back(phones / name);
        // Three copies of one file have the very same sound, so there is something to line them up
        // by. Errors are passed over here; a missing copy shows later as a missing recording or
        // angle.
        std::filesystem::copy_file(file, files.back(), ignored);
    }
    const auto keeper = ModulesConfigurator::keeper();
    MainWindowCoordinator& window = shell();
    // Gives the first take of that name as it is now. The loop below asks anew each round, because
    // the angles come to the take later.
    const auto named = [&keeper](const std::string& name) -> std::optional<RodeDid::Take> {
        for (const auto& take : keeper->takes())
            if (take.name == name) return take;
        return std::nullopt;
    };
    const auto isOpen = [&window](const std::optional<RodeDid::Take>& main) {
        const auto open = window.state().openRecording();
        // Without a main recording this is true when nothing is open; the judge still fails then,
        // as there are no angles.
        return main ? open == main->id : !open;
    };
    window.handle(MainWindowSceneOutput::bringingIn(files));
    for (int pauses = 0;; ++pauses) {
        const auto main = named("Phone A");
        // All three have to hold: the recording exists, has both angles and is open. The limit is
        // 600 pauses of 0.1 s, about a minute.
        if (main && main->angleList().size() == 2 && isOpen(main)) break;
        if (pauses == 600) break;
        co_await pause(0.1);
    }
    TogetherMeasures measures;
    // Phone B before Phone C, the order in which judgeTogether wants the angles.
    for (const char* name : {"Phone B", "Phone C"})
        if (const auto source = named(name)) measures.expected.push_back(source->id);
    const auto main = named("Phone A");
    if (main) measures.angles = main->angleList();
    measures.open = isOpen(main);
    measures.underWay = int(window.state().filesUnderWay().size());
    const Finding finding = judgeTogether(measures);
    check("import: three videos of one moment let go together become one recording with two angles, lined up by "
          "sound, and it opens",
          finding.passed, finding.detail);
}

AsyncKit::Task<void> runImportGroup(std::filesystem::path folder)
{
    MainWindowCoordinator& window = shell();
    RodeDid::Take take = co_await makeRunnersTake(folder);
    // As a full run has it by now: the drawn take listed and open in the window.
    ModulesConfigurator::keeper()->add(take, false);
    // Comes after the add, so that the id handed to the window is already in the library.
    window.handle(MainWindowSceneOutput::recording(take.id));
    // "system.mp4", as the export checks write it in a full run.
    co_await exportVariant(take, folder, "system");
    co_await checkImporting(take, folder);
}

} // namespace VantrelApp::SelfTest
