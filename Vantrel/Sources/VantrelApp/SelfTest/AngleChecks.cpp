/*
 * Checks a recording's angles from end to end with drawn takes whose sound and screen numbers are
 * known beforehand. The coroutines drive the real keeper, window, editor, exporter and player and
 * fill plain measure structs; the judge functions turn those into a verdict and a line of detail
 * without touching the program. The phases build on one another: the heard recording gains a
 * first, second and third angle in the shared keeper, and later checks rely on that order. Work on
 * files goes to the pool and comes back to the main executor before the keeper or window is used.
 */
#include "VantrelApp/SelfTest/AngleChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"
#include "VantrelApp/SelfTest/Shell.h"

#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowNotices.h"
#include "VantrelApp/MainWindowSceneOutput.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <AsyncKit/Executor.h>
#include <EditorFeatureInterface/EditorFeatureProtocol.h>
#include <FoundationKit/NumberText.h>
#include <EditorFeatureInterface/EditorCommand.h>
#include <IntegrationKit/ModuleRegistry.h>
#include <AsyncKit/ContinuousClock.h>
#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/TakePlayer.h>
#include <MediaKit/MovieBoxes.h>
#include <MediaKit/SoundMatch.h>
#include <RodeDid/AngleList.h>
#include <RodeDid/TakeLibrary.h>
#include <TakeKeeperKit/TakeKeeper.h>

#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace VantrelApp::SelfTest {

namespace {

using EditorFeatureInterface::EditorAngleOutcome;
namespace fs = std::filesystem;

// 672000 samples at 48000 a second are 14 s, more than any drawn take reads: the angle's 5 s start
// 0.75 s in and end at 5.75 s.
constexpr std::size_t roomLength = 672000;
constexpr double roomRate = 48000;

struct RoomSound {
    std::vector<float> samples;
    int bursts = 0;
};

// The noise that the drawn takes "hear", made on first use. The generator starts from a fixed
// state, so each run gets the same samples and the offsets found by matching can be compared with
// known numbers.
const RoomSound& roomSound()
{
    static const RoomSound made = [] {
        RoomSound sound;
        sound.samples.assign(roomLength, 0.0f);
        std::uint64_t state = 2685821657736338717ULL;
        const auto next = [&state] {
            // Unsigned arithmetic wraps by definition here. Shifting by 33 leaves 31 bits, and
            // dividing by 2147483648, which is 2 to the 31st, gives a value from 0 up to but not
            // including 1.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(state >> 33) / 2147483648.0;
        };
        std::size_t p = 0;
        while (p < roomLength) {
            // One burst lasts 0.04 to 0.16 s, about 1920 to 7680 samples, so the loop moves on
            // each time. The three draws come in a fixed order, length, pitch, loudness; swapping
            // them would change the whole sound.
            const auto n = static_cast<std::size_t>((next() * 0.12 + 0.04) * roomRate);
            const double f = next() * 1500 + 180;
            const double a = next() * 0.3 + 0.08;
            // The slow half sine starts at zero and sinks back towards it at the end of the burst,
            // so neighbours join without a jump. The second condition cuts the last burst off at
            // the end of the room.
            for (std::size_t i = 0; i < n && p + i < roomLength; ++i)
                sound.samples[p + i] = static_cast<float>(std::sin(double(i) * M_PI / double(n)) *
                                                          (a * std::sin(2 * M_PI * f * double(i) / roomRate)));
            p += n;
            ++sound.bursts;
        }
        return sound;
    }();
    return made;
}

// Silence outside the room instead of a read out of bounds, so a voice may shift its index freely.
float roomAt(std::int64_t i)
{
    const auto& samples = room();
    return i >= 0 && std::size_t(i) < samples.size() ? samples[std::size_t(i)] : 0.0f;
}

// The format has to take exactly one double; text longer than 63 characters is cut. With "%.2f",
// 0.5 becomes "0.50".
std::string angleFixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string angleFlag(bool value) { return value ? "true" : "false"; }

// The first eight characters tell the ids in one report line apart well enough to read; an absent
// id is written "nothing".
std::string shortId(const std::optional<FoundationKit::Uuid>& id)
{
    return id ? id->toString().substr(0, 8) : std::string("nothing");
}

// Compares two files block by block, so their size does not matter for memory. A file that cannot
// be opened makes the answer false, even when both are missing.
bool angleSameBytes(const fs::path& a, const fs::path& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second) return false;
    std::vector<char> x(1 << 20), y(1 << 20);
    while (true) {
        first.read(x.data(), std::streamsize(x.size()));
        second.read(y.data(), std::streamsize(y.size()));
        if (first.gcount() != second.gcount()) return false;
        if (!std::equal(x.begin(), x.begin() + first.gcount(), y.begin())) return false;
        // A short or empty block sets the fail state, which marks the end. For two equal files of
        // 2.5 MiB the first two rounds fill the buffers, the third reads half a block from each,
        // both streams fail and the answer is true.
        if (first.gcount() == 0 || !first || !second) return !first && !second;
    }
}

// The file's sound as the matcher reads it; no samples when it cannot.
std::vector<float> heardIn(const fs::path& file)
{
    return MediaKit::SoundMatch::samples(file).value_or(std::vector<float>{});
}

// Seconds of the first clap, or -1 when the sound cannot be read or holds none; -1 lies far
// outside the bounds of judgeDelay, so the check fails instead of passing on missing data.
double firstClap(const fs::path& file)
{
    const auto samples = MediaKit::SoundMatch::samples(file);
    if (!samples) return -1;
    const auto claps = MediaKit::SoundMatch::claps(*samples, 3);
    return claps.empty() ? -1 : claps.front();
}

// The takes that later phases need: heard is the recording the others are added to, angle is added
// first and third second, and clicked serves the delay check alone.
struct Made {
    RodeDid::Take heard, angle, third, clicked;
};

// The arguments are taken by value because the coroutine changes executor before it uses them. It
// returns to the main executor before answering, so the caller goes on where the keeper and the
// window are used.
AsyncKit::Task<RodeDid::Take> drawnOnPool(fs::path folder, std::string name, QSize size, double lasting,
                                          std::vector<ScreenAt> screens, Voice voice)
{
    co_await AsyncKit::onPool();
    RodeDid::Take take = drawnTake(folder, name, size, lasting, screens, voice, MediaKit::MediaWriter::Codec::hevc, 48000);
    co_await AsyncKit::onMain();
    co_return take;
}

// An unreadable file yields an empty list here, which judgeReadTwice counts as a failure.
AsyncKit::Task<std::vector<float>> readOnPool(fs::path file)
{
    co_await AsyncKit::onPool();
    std::vector<float> samples = heardIn(file);
    co_await AsyncKit::onMain();
    co_return samples;
}

AsyncKit::Task<double> clapOnPool(fs::path file)
{
    co_await AsyncKit::onPool();
    const double at = firstClap(file);
    co_await AsyncKit::onMain();
    co_return at;
}

// Zeros over the media time of the first sound track's edit: the file then says nothing of the encoder's
// delay. Answers the delay that edit left out (0 without an entry).
double leaveOutDelay(const fs::path& file)
{
    const MediaKit::MediaReader reader(file);
    if (reader.soundTracks().empty()) return 0;
    const auto edit = MediaKit::MovieBoxes::edit(reader.soundTracks().front().id, file);
    if (!edit) return 0;
    // The media time is counted in units of the timescale: 1024 units at 48000 a second, for
    // instance, are 0.0213 s.
    const double delay = double(edit->mediaTime) / double(edit->timescale);
    // Without a known place in the file nothing is written, but the delay is still reported.
    if (!edit->at) return delay;
    // The field takes 8 bytes in the wide form and 4 otherwise; writing the wrong width would
    // leave half of it standing or run into the next field.
    const std::uint64_t width = edit->wide ? 8 : 4;
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Only inside the file: past its end the copy stays as it is and the line fails on its own terms.
    if (error || *edit->at + width > size) return delay;
    // Opened for reading and writing together, the file is not truncated, so everything but the
    // overwritten field stays as it was.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!stream) return delay;
    const char zeros[8] = {};
    stream.seekp(std::streamoff(*edit->at));
    if (!stream) throw std::runtime_error("could not move to the edit in " + file.filename().string());
    stream.write(zeros, std::streamsize(width));
    if (!stream) throw std::runtime_error("could not write the edit in " + file.filename().string());
    // Buffered bytes may reach the file no earlier than the close, and the destructor would
    // swallow a failure, so the stream is closed by hand and asked afterwards.
    stream.close();
    if (stream.fail()) throw std::runtime_error("could not close " + file.filename().string());
    return delay;
}

// Answers what the window shows at this moment, so it has to be read right after the step it is
// meant to explain.
std::optional<std::string> problemShown() { return shell().notices().problem(); }

} // namespace

const std::vector<float>& room() { return roomSound().samples; }

int roomBursts() { return roomSound().bursts; }

// A recording the keeper does not know and one without angles both give an empty list; a caller
// that must tell them apart has to ask the keeper for the take itself.
std::vector<RodeDid::Angle> angles(const FoundationKit::Uuid& recording)
{
    const auto take = ModulesConfigurator::keeper()->take(recording);
    return take ? take->angleList() : std::vector<RodeDid::Angle>{};
}

// An empty list is stored as no list at all, so a take whose angles were all removed looks like
// one that never had any.
void setAngles(const std::vector<RodeDid::Angle>& list, const FoundationKit::Uuid& recording)
{
    auto keeper = ModulesConfigurator::keeper();
    keeper->change(recording, [&](RodeDid::Take& take) {
        take.angles = list.empty() ? std::nullopt : std::optional(list);
    });
    keeper->save(recording);
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when an outcome is added.
std::string outcomeName(EditorAngleOutcome outcome)
{
    switch (outcome) {
    case EditorAngleOutcome::linedUp: return "linedUp";
    case EditorAngleOutcome::notLinedUp: return "notLinedUp";
    case EditorAngleOutcome::notAdded: return "notAdded";
    }
    return "unknown";
}

// The matcher's samples are counted at 4000 a second, so the 6 s take should give about 24000,
// with 0.05 s or 200 samples to spare either way.
Finding judgeReadTwice(const ReadTwiceMeasures& measures)
{
    const std::size_t pairs = std::min(measures.first.size(), measures.second.size());
    // Starting at 1 when there is nothing to compare makes empty readings fail; with 0 they would
    // look identical.
    float apart = pairs == 0 ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < pairs; ++i) apart = std::max(apart, std::fabs(measures.first[i] - measures.second[i]));
    const std::size_t n = measures.first.size();
    const bool passed = n == measures.second.size() && std::fabs(double(n) / 4000 - 6) < 0.05 && apart < 0.0001f;
    return {passed, std::to_string(n) + " samples, " + FoundationKit::decimalText(apart) + " apart at the most"};
}

Finding judgeDelay(const DelayMeasures& m)
{
    // Within 3 ms of 1 s, bounds taken on the click itself: 1.003 - 1 is below 0.003 in doubles.
    const bool passed = m.plainClick > 1 - 0.003 && m.plainClick < 1 + 0.003 && m.delay > 0.02 &&
                        std::fabs((m.otherClick - m.plainClick) - m.delay) < 0.003 && m.plainCopied && m.otherCopied;
    return {passed, "the click at " + angleFixed("%.4f", m.plainClick) + " s as written, " +
                        angleFixed("%.4f", m.otherClick) + " s once the file says nothing of the " +
                        angleFixed("%.4f", m.delay) + " s it left out; the first " +
                        (m.plainCopied ? "only copied" : "NOT only copied") + ", the other " +
                        (m.otherCopied ? "only copied" : "NOT copied")};
}

// The angle's sound starts 36000 samples into the room and the recording's at 0, and 36000 / 48000
// is the expected 0.75 s. The list has to be tested for emptiness first, since front() needs an
// element. No pieces are expected yet: adding an angle does not show it.
Finding judgeAdded(const AddedMeasures& m)
{
    if (m.angles.empty())
        return {false, "it has none (" + outcomeName(m.outcome) + "): " + m.problem.value_or("no reason given")};
    const auto& angle = m.angles.front();
    const bool passed = m.outcome == EditorAngleOutcome::linedUp && m.angles.size() == 1 && angle.matched &&
                        std::fabs(angle.offset() - 0.75) < 0.01 && angle.pieces.empty() && angle.duration == 5.0 &&
                        angle.pixelWidth == 1200 && !m.problem && m.fileThere;
    return {passed, "starts " + angleFixed("%.4f", angle.offset()) + " s in, in " +
                        std::to_string(static_cast<long long>(m.seconds * 1000)) + " ms"};
}

Finding judgeKept(const KeptMeasures& m)
{
    // The same id has to stand in the list in memory and in the file on disk, and the recording it
    // names must still be listed on its own after being used as an angle.
    const bool passed = m.made == m.angleTake && m.written == m.angleTake && m.listed;
    return {passed, "made of " + shortId(m.made) + ", written " + shortId(m.written)};
}

Finding judgeTrash(const TrashMeasures& m)
{
    // Exactly one entry is wanted after the return: 0 would mean the recording was lost from the
    // list, 2 that it was listed twice.
    const bool passed = m.receipt && m.receipt->id == m.id && m.receipt->name == m.name && !m.folderThere &&
                        !m.stillListed && m.listedAgain == 1 && m.readBack && m.readBack->id == m.id &&
                        m.readBack->name == m.name && m.linked && !m.trouble;
    return {passed, "receipt " + (m.receipt ? std::to_string(m.receipt->number) : std::string("none")) +
                        ", folder gone " + angleFlag(!m.folderThere) + ", unlisted " + angleFlag(!m.stillListed) +
                        ", listed again " + std::to_string(m.listedAgain) + ", read back " +
                        angleFlag(m.readBack.has_value()) + ", linked " + angleFlag(m.linked) + "; " +
                        m.trouble.value_or("no problem")};
}

// An empty list becomes "[]", and 1, 4, 1 becomes "[1, 4, 1]".
std::string numbersText(const std::vector<int>& numbers)
{
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    return text + "]";
}

// The pieces in list order, each with two decimals, such as "1.50…2.00 4.00…5.00"; an angle that
// is never shown gives an empty text.
std::string text(const RodeDid::Angle& angle)
{
    std::string written;
    for (const auto& piece : angle.pieces) {
        char one[96];
        std::snprintf(one, sizeof one, "%.2f…%.2f", piece.start, piece.end);
        written += (written.empty() ? "" : " ") + std::string(one);
    }
    return written;
}

// The angle shows from 1.5 to 3 s and runs 0.75 s behind the recording. At 2 s it stands at 1.25,
// still screen 4; at 2.9 s it stands at 2.15, past its change to screen 1 at 2 s. The other three
// times read the recording's own screens 1, 3 and 4.
Finding judgeExported(const Screens& s)
{
    const bool passed = s.shown == std::vector<int>{1, 4, 1, 3, 4} && s.beside >= 0 && s.beside <= 11;
    return {passed, "screens " + numbersText(s.shown) + " at 0.5, 2, 2.9, 3.5 and 4.5 s, " + std::to_string(s.beside) +
                        " beside the angle"};
}

// The cut takes out 2.2 to 2.6 s, so later video times lie 0.4 s further on in the recording.
// Video 2.3 s is 2.7 s there and 1.95 in the angle, screen 4; 2.5 s is 2.9 and 2.15, screen 1. An
// angle that ignored the cut would stand at 1.75 and still show 4 in the last place.
Finding judgeAcrossCut(const Screens& s)
{
    const bool passed = s.shown == std::vector<int>{4, 4, 1} && s.beside < 12;
    return {passed, "screens " + numbersText(s.shown) + " at 2, 2.3 and 2.5 s of the video"};
}

// The offset comes from the sound, so 1.75 s holds to the matcher's precision, not to the bit.
Finding judgeJoined(const JoinedMeasures& m)
{
    // The guest of 2 s goes in at 2 s, so the angle's piece from 1.5 to 3 s splits into 1.5 to 2
    // and 4 to 5 s. Time 4.5 s was 2.5 s before, where the angle stands at 1.75, and 3 s falls
    // inside the guest, whose screen is 3.
    const bool passed = m.angle && m.angle->pieces.size() == 2 && m.screens.shown == std::vector<int>{4, 4} &&
                        m.atThree == 3 && std::fabs(m.angle->time(4.5).value_or(-1) - 1.75) < 0.01;
    return {passed, "screens " + numbersText(m.screens.shown) + " at 1.8 and 4.5 s, " + std::to_string(m.atThree) +
                        " at 3 s; " + (m.angle ? text(*m.angle) : std::string("no angle"))};
}

namespace {

// The judges compare these ends exactly, without a tolerance: they are times that were set by
// hand, not found by matching.
std::vector<double> pieceEnds(const RodeDid::Angle& angle)
{
    std::vector<double> found;
    for (const auto& piece : angle.pieces) found.push_back(piece.end);
    return found;
}

std::vector<double> pieceStarts(const RodeDid::Angle& angle)
{
    std::vector<double> found;
    for (const auto& piece : angle.pieces) found.push_back(piece.start);
    return found;
}

// Whole milliseconds, cut and not rounded: 0.0129 s gives "12".
std::string angleMs(double seconds) { return std::to_string(static_cast<long long>(seconds * 1000)); }

std::vector<std::string> fileNames(const std::vector<RodeDid::Angle>& list)
{
    std::vector<std::string> found;
    for (const auto& angle : list) found.push_back(angle.file);
    return found;
}

} // namespace

// A later angle lies over the earlier ones where it shows, and showing it leaves theirs as they are: the first
// keeps 1.5 to 3.0 s under the second's 2.2 to 3.2 s.
Finding judgeThree(const ThreeMeasures& m)
{
    // The third voice is silent for 24000 samples before the room begins, so its video started 0.5
    // s before the recording, an offset of -0.5. At 2.4 s it stands at 2.9 and shows 3; at 3 s it
    // stands at 3.5, past its change at 3 s, and shows 2. The size is tested before the list is
    // indexed.
    const bool passed = m.outcome == EditorAngleOutcome::linedUp && m.added.matched &&
                        std::fabs(m.added.offset() + 0.5) < 0.01 && m.changed && m.list.size() >= 2 &&
                        pieceEnds(m.list[0]) == std::vector<double>{3.0} &&
                        pieceEnds(m.list[1]) == std::vector<double>{3.2} &&
                        m.screens.shown == std::vector<int>{1, 4, 3, 2, 3, 4};
    return {passed, "the third starts " + angleFixed("%.4f", m.added.offset()) + " s in; screens " +
                        numbersText(m.screens.shown) + " at 0.5, 1.8, 2.4, 3, 3.5 and 4.5 s"};
}

// True once at least two angles have more than five pictures each: 6 and 8 are ready, 6 and 5 are
// not.
bool stripsReady(const std::vector<std::size_t>& pictures)
{
    return std::count_if(pictures.begin(), pictures.end(), [](std::size_t n) { return n > 5; }) > 1;
}

// Both added angles need a player of their own, none more than 40 ms from its moment, and every
// strip more than five pictures.
Finding judgeStill(const StillMeasures& m)
{
    const bool passed = m.players == 2 && m.gap < 0.04 &&
                        std::all_of(m.pictures.begin(), m.pictures.end(), [](std::size_t n) { return n > 5; });
    std::vector<int> counts(m.pictures.begin(), m.pictures.end());
    return {passed, angleMs(m.gap) + " ms off at the most, " + numbersText(counts) + " pictures"};
}

Finding judgePlaying(const PlayingMeasures& m)
{
    // Playback starts at 2 s, so a time above 2.5 s proves that it really moved. The gap may reach
    // 60 ms while clocks are running and 40 ms once everything stands still.
    const bool passed = m.playing && m.rates == std::vector<double>{1.0, 1.0} && m.playingGap < 0.06 &&
                        std::all_of(m.ratesAfter.begin(), m.ratesAfter.end(), [](double rate) { return rate == 0; }) &&
                        m.stoppedGap < 0.04 && m.time > 2.5;
    return {passed, angleMs(m.playingGap) + " ms apart while playing, " + angleMs(m.stoppedGap) +
                        " ms once stopped at " + angleFixed("%.2f", m.time) + " s"};
}

// The twin, last in the list, lies over the others from 0.5 s to the end of its 2 s.
Finding judgeUnheard(const UnheardMeasures& m)
{
    // Guards every use of the third entry, also in the detail text, since the list may be shorter
    // when the angle was not added.
    const bool third = m.list.size() >= 3;
    // No match puts the angle at offset 0. At 1.2 s the twin's screen 3 covers the first
    // recording's 2; at 3.5 s the twin is over and the 3 is the recording's own.
    const bool passed = m.outcome == EditorAngleOutcome::notLinedUp && !m.added.matched && m.added.offset() == 0 &&
                        m.changed && third && pieceStarts(m.list[2]) == std::vector<double>{0.5} &&
                        pieceEnds(m.list[2]) == std::vector<double>{2.0} && m.screens.shown == std::vector<int>{1, 3, 3};
    return {passed, "matched: " + angleFlag(m.added.matched) + ", " + (third ? text(m.list[2]) : std::string()) +
                        ", screens " + numbersText(m.screens.shown) + " at 0.2, 1.2 and 3.5 s"};
}

// Compares file names in order, so an undo that removed the wrong angle or a redo that put it
// elsewhere is noticed, not merely a wrong count.
Finding judgeUndo(const std::vector<RodeDid::Angle>& before, const std::vector<RodeDid::Angle>& between,
                  const std::vector<RodeDid::Angle>& after)
{
    const auto kept = fileNames(before);
    // The size test has to stay in front: the next term steps two places into the names, which is
    // valid because && stops when there are not three.
    const bool passed = before.size() == 3 &&
                        fileNames(between) == std::vector<std::string>(kept.begin(), kept.begin() + 2) &&
                        fileNames(after) == kept;
    return {passed, std::to_string(before.size()) + " angles, " + std::to_string(between.size()) + " taken back, " +
                        std::to_string(after.size()) + " made again"};
}

// One reason fits into the line, and a failure to take the recording back outranks the failure to
// move it.
std::optional<std::string> trashTrouble(const std::optional<std::string>& notMoved,
                                        const std::optional<std::string>& notTakenBack)
{
    return notTakenBack ? notTakenBack : notMoved;
}

namespace {

// The first two phases: the drawn takes, the sound read twice and the encoder's delay; then the angle added,
// its link, the Trash and back, and the angle shown from 1.5 s to 3 s. Answers the takes, or none when the
// later phases cannot run.
AsyncKit::Task<std::optional<Made>> soundAndTrash(fs::path folder)
{
    using Clock = std::chrono::steady_clock;
    // What follows changes the keeper and the window between awaits, so it begins on the main
    // executor.
    co_await AsyncKit::onMain();
    Made made;
    // Each voice maps its own sample number to the room's. Adding 36000 starts the angle 0.75 s
    // into the room; holding back 24000 puts half a second of silence before the third's sound.
    const Voice heardVoice = [](std::int64_t i) { return roomAt(i); };
    const Voice angleVoice = [](std::int64_t i) { return roomAt(i + 36000); };
    const Voice thirdVoice = [](std::int64_t i) { return i < 24000 ? 0.0f : roomAt(i - 24000); };
    // A single click from 1 s on, 240 samples or 5 ms long, with silence around it, so its moment
    // can be read off without any matching.
    const Voice clickedVoice = [](std::int64_t i) { return i >= 48000 && i < 48240 ? 0.8f : 0.0f; };
    // The narrow take is 4:3 and the wide ones 16:10, so the angle leaves a bar on either side of
    // the exported frame, where screens() measures the brightness.
    const QSize wide(1600, 1000), narrow(1200, 900);
    // Each pair gives the second from which a screen shows and its number. The judges' expected
    // numbers follow from these tables and the voices' offsets, so a change here has to be carried
    // over to them.
    const std::vector<ScreenAt> heardScreens{{0, 1}, {1, 2}, {2.5, 3}, {4, 4}};
    const std::vector<ScreenAt> angleScreens{{0, 4}, {2, 1}};
    const std::vector<ScreenAt> thirdScreens{{0, 3}, {3, 2}};
    const std::vector<ScreenAt> clickedScreens{{0, 1}};
    const std::string heardName = "Drawn heard", angleName = "Drawn angle", thirdName = "Drawn third",
                      clickedName = "Drawn clicked";
    made.heard = co_await drawnOnPool(folder, heardName, wide, 6, heardScreens, heardVoice);
    made.angle = co_await drawnOnPool(folder, angleName, narrow, 5, angleScreens, angleVoice);
    made.third = co_await drawnOnPool(folder, thirdName, wide, 6, thirdScreens, thirdVoice);
    ReadTwiceMeasures twice;
    twice.first = co_await readOnPool(made.heard.videoURL());
    twice.second = co_await readOnPool(made.heard.videoURL());
    const Finding read = judgeReadTwice(twice);
    check("angle: a file's sound is read the same on every reading, each sample where its moment is", read.passed,
          read.detail);

    made.clicked = co_await drawnOnPool(folder, clickedName, wide, 3, clickedScreens, clickedVoice);
    const fs::path plain = folder / "clicked-plain.mov";
    const fs::path other = folder / "clicked-says-nothing.mov";
    // copy_file without an overwrite option throws when the target exists, so a copy left from an
    // earlier run is removed first.
    for (const auto& copy : {plain, other}) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        fs::copy_file(made.clicked.videoURL(), copy);
    }
    DelayMeasures delay;
    // Done before either file is imported, and to one of them only, so the two imports differ in
    // nothing but the edit.
    delay.delay = leaveOutDelay(other);
    const RodeDid::Take plainImport = co_await bringIn(plain);
    const RodeDid::Take otherImport = co_await bringIn(other);
    delay.plainClick = co_await clapOnPool(plainImport.videoURL());
    delay.otherClick = co_await clapOnPool(otherImport.videoURL());
    delay.plainCopied = angleSameBytes(plain, plainImport.videoURL());
    delay.otherCopied = angleSameBytes(other, otherImport.videoURL());
    const Finding placed = judgeDelay(delay);
    check("import: a video's sound is where its file puts it, also when the file says nothing of its encoder's delay",
          placed.passed, placed.detail);
    // The two imports were needed for the click and the byte comparison alone; their folders go
    // once both are done.
    for (const auto& import : {plainImport, otherImport}) {
        std::error_code ignored;
        fs::remove_all(import.folder, ignored);
    }

    // The angle added through the editor, as the user's several videos of one moment are.
    auto keeper = ModulesConfigurator::keeper();
    MainWindowCoordinator& window = shell();
    auto editor = IntegrationKit::ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    const EditorFeatureInterface::AddAngleUseCase addAngle = editor ? editor->getAddAngleUseCase() : nullptr;
    // The recording that receives the angles comes last, so it is the one the window was told to
    // open when the first angle is added.
    for (const auto* take : {&made.third, &made.angle, &made.heard}) {
        keeper->add(*take, false);
        window.handle(MainWindowSceneOutput::recording(take->id));
    }
    const auto start = Clock::now();
    AddedMeasures added;
    // Without an editor nothing is awaited, the list stays empty, and judgeAdded reports the
    // failure.
    if (addAngle) added.outcome = co_await addAngle(made.angle.id, made.heard.id);
    added.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    added.angles = angles(made.heard.id);
    added.problem = problemShown();
    if (!added.angles.empty()) added.fileThere = fs::exists(made.heard.folder / added.angles.front().file);
    const Finding addedLine = judgeAdded(added);
    check("angle: added to a recording, it is lined up by what both heard", addedLine.passed, addedLine.detail);
    // Everything further works on this angle, so the phase ends here and checkAngle stops with it.
    if (added.angles.empty()) co_return std::nullopt;
    const RodeDid::Angle angle = added.angles.front();

    // The next check reads the recording's file from disk, which has to hold the link by then.
    keeper->saveNow();
    KeptMeasures kept;
    kept.made = angle.recording;
    kept.angleTake = made.angle.id;
    if (const auto read = RodeDid::TakeLibrary::read(made.heard.folder); read && !read->angleList().empty())
        kept.written = read->angleList().front().recording;
    // Counts afresh at each call, because it is asked before the move, after it and after the
    // return.
    const auto listed = [&] {
        return int(std::count_if(keeper->takes().begin(), keeper->takes().end(),
                                 [&](const RodeDid::Take& take) { return take.id == made.angle.id; }));
    };
    kept.listed = listed() > 0;
    const Finding keptLine = judgeKept(kept);
    check("angle: it keeps which recording it was made of, in the recording's own file too", keptLine.passed,
          keptLine.detail);

    TrashMeasures trash;
    trash.id = made.angle.id;
    trash.name = made.angle.name;
    std::optional<std::string> notMoved, notTakenBack;
    // Errors are noted instead of ending the run, so the return is tried even when the move
    // reported a failure, and the measures after it are still taken.
    try {
        keeper->trash(made.angle.id);
    } catch (const std::exception& error) {
        notMoved = std::string("not moved: ") + error.what();
    }
    // Receipt, folder and list are all looked at between the move and the return; afterwards the
    // state they describe is gone.
    trash.receipt = keeper->lastTrashed();
    trash.folderThere = fs::exists(made.angle.folder);
    trash.stillListed = listed() > 0;
    try {
        keeper->putBack(made.angle.id);
    } catch (const std::exception& error) {
        notTakenBack = std::string("not taken back: ") + error.what();
    }
    trash.trouble = trashTrouble(notMoved, notTakenBack);
    trash.listedAgain = listed();
    trash.readBack = RodeDid::TakeLibrary::read(made.angle.folder);
    const auto now = angles(made.heard.id);
    trash.linked = !now.empty() && now.front().recording == made.angle.id;
    const Finding trashLine = judgeTrash(trash);
    check("trash: a recording moved to the Trash is taken back where it was and as it was, and is listed again",
          trashLine.passed, trashLine.detail);
    // The folder is not back where it was, so the drawn take is looked for in the desktop's Trash,
    // to avoid leaving it there.
    if (!trash.readBack) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const fs::path left = fs::path(data.toStdString()) / "Trash" / "files" / made.angle.folder.filename();
        const auto there = data.isEmpty() ? std::nullopt : RodeDid::TakeLibrary::read(left);
        // A folder of the same name may belong to something else, so the id is compared before
        // anything is deleted.
        if (there && there->id == made.angle.id) {
            std::error_code ignored;
            fs::remove_all(left, ignored);
        } else {
            say("trash: " + made.angle.folder.filename().string() + " may be left in the Trash");
        }
    }

    auto list = angles(made.heard.id);
    // The first call shows the angle from 1.5 s on; the second, with no file, gives the picture
    // back to the recording at 3 s. Together they make the piece 1.5 to 3 s that later checks
    // count on.
    RodeDid::AngleList::show(list, angle.file, 1.5, made.heard.duration);
    RodeDid::AngleList::show(list, std::nullopt, 3.0, made.heard.duration);
    setAngles(list, made.heard.id);
    if (!keeper->take(made.heard.id)) co_return std::nullopt;
    co_return made;
}

// A take of 2 s with screen 3 throughout and no voice, so it has nothing in common with the room's
// sound. It serves both as the recording put into another and as the angle that cannot be matched,
// and is found again by its folder name.
AsyncKit::Task<RodeDid::Take> angleTwin(fs::path folder)
{
    co_await AsyncKit::onPool();
    RodeDid::Take take = drawnTake(folder, "Drawn twin", QSize(1600, 1000), 2, {{0, 3}}, {},
                                   MediaKit::MediaWriter::Codec::hevc, 48000);
    co_await AsyncKit::onMain();
    co_return take;
}

} // namespace

namespace {

// A time in the exported video, and whether the number is looked for in the angle's 4:3 part or in
// the whole frame.
struct Sample {
    double at = 0;
    bool angle = false;
};

// The take exported as the program does (30 fps, H.264, 720, sound) into the folder, read back at each sample
// time: the angle's number in its 4:3 part while it shows, else the whole frame's.
AsyncKit::Task<Screens> screens(RodeDid::Take take, fs::path target, std::vector<Sample> samples)
{
    co_await AsyncKit::onMain();
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = 720;
    settings.sound = true;
    auto exporter = std::make_shared<MediaKit::Exporter>();
    const RodeDid::CursorStyle style;
    const MediaKit::Exporter::Progress nothing = [](double) {};
    co_await MediaKit::Exporter::run(exporter, take, style, settings, target, nothing);
    Screens read;
    // A 4:3 picture in a 16:10 frame fills 1.333 / 1.6 = 5/6 of its width, which leaves 1/12 at
    // each side.
    const QRectF anglePart(1.0 / 12, 0, 5.0 / 6, 1);
    for (const auto& sample : samples) {
        const auto picture = pictureAt(target, sample.at);
        if (!picture) throw std::runtime_error("no picture at " + FoundationKit::shortestText(sample.at) + " s of " +
                                               target.filename().string());
        read.shown.push_back(screenNumber(*picture, sample.angle ? anglePart : QRectF(0, 0, 1, 1)));
        // 1/24 is the middle of the left bar. The brightest value of all samples is kept, so a
        // single frame with something beside the angle is enough to fail.
        if (sample.angle) read.beside = std::max(read.beside, brightness(*picture, QPointF(1.0 / 24, 0.5)));
    }
    co_return read;
}

// Copies the takes into the coroutine, because splicing happens on the pool while the caller
// waits; the answer is a new take and the ones passed in stay unchanged.
AsyncKit::Task<RodeDid::Take> spliceOnPool(RodeDid::Take guest, RodeDid::Take into, double at)
{
    co_await AsyncKit::onPool();
    const auto nothing = [](double) {};
    RodeDid::Take made = MediaKit::Splicer::splice(guest, into, at, nothing);
    co_await AsyncKit::onMain();
    co_return made;
}

// A player as the editor makes it, muted.
std::shared_ptr<MediaKit::TakePlayer> anglePlayer(const RodeDid::Take& take)
{
    // Never destroyed: a closing player's engine threads may still read the clock as the process ends.
    static auto* clock = new AsyncKit::ContinuousClock();
    MediaKit::TakePlayer::Engine engine{clock, [] { return std::make_shared<MediaKit::DecodingPlayer>(*clock); }, {}, {}};
    auto player = MediaKit::TakePlayer::make(take, std::nullopt, engine);
    // Muted before anything plays, so the checks make no noise on the machine.
    player->player()->setMuted(true);
    return player;
}

// The largest gap between each angle player's time and its angle's own moment at a take time; 9 without angles.
double apart(const MediaKit::TakePlayer& player, const RodeDid::Take& played, double at)
{
    const auto list = played.angleList();
    // 9 s is far above every bound the judges use, so a take without angles fails instead of
    // counting as perfectly aligned.
    if (list.empty()) return 9;
    double gap = 0;
    for (const auto& angle : list) {
        const auto found = player.anglePlayers().find(angle.file);
        // An angle without a player is given -9, which again makes a gap no bound allows. At 2 s
        // the first angle's video should stand at 1.25 s.
        const double time = found != player.anglePlayers().end() && found->second ? found->second->currentTime() : -9;
        gap = std::max(gap, std::fabs(time - angle.time(at).value_or(-1)));
    }
    return gap;
}

std::string problemText() { return problemShown().value_or("no reason given"); }

} // namespace

// Takes over the recording with its first angle and adds two more, checking export, editing,
// playback and undo on the way. It leaves early when a step that later ones build on did not
// happen, as the list positions used further down would then be wrong.
AsyncKit::Task<void> checkAngle(fs::path folder)
{
    const std::optional<Made> made = co_await soundAndTrash(folder);
    if (!made) co_return;
    auto keeper = ModulesConfigurator::keeper();
    MainWindowCoordinator& window = shell();
    auto editor = IntegrationKit::ModuleRegistry::resolve<EditorFeatureInterface::EditorFeatureProtocol>();
    const EditorFeatureInterface::AddAngleUseCase addAngle = editor ? editor->getAddAngleUseCase() : nullptr;
    const FoundationKit::Uuid heardId = made->heard.id;
    const double lasting = made->heard.duration;
    // A copy from the keeper, since made->heard was filled when the take was drawn and knows
    // nothing of the angle.
    const auto current = keeper->take(heardId);
    if (!current) co_return;

    // The recording and its angle exported.
    const std::vector<Sample> turns{{0.5, false}, {2.0, true}, {2.9, true}, {3.5, false}, {4.5, false}};
    const Screens exported = co_await screens(*current, folder / "angle.mp4", turns);
    const Finding exportedLine = judgeExported(exported);
    check("angle: exported, the recording and its angle take turns, each at the moment that goes with the other's",
          exportedLine.passed, exportedLine.detail);

    // Cut and zoom are put on a private copy that never goes back into the keeper, so the later
    // checks start from the recording without them.
    RodeDid::Take copy = *current;
    copy.cuts = std::vector<RodeDid::Cut>{RodeDid::Cut{FoundationKit::Uuid::random(), 2.2, 2.6, std::nullopt}};
    RodeDid::ZoomStyle zoom;
    zoom.isOn = true;
    // A zoom that reached the angle would enlarge its picture beyond the 4:3 part and could light
    // up the bar beside it.
    zoom.scale = 1.6;
    copy.zoom = zoom;
    const std::vector<Sample> acrossCut{{2.0, true}, {2.3, true}, {2.5, true}};
    const Screens cut = co_await screens(copy, folder / "angle-cut.mp4", acrossCut);
    const Finding cutLine = judgeAcrossCut(cut);
    check("angle: across a cut it goes on from the moment the recording does, and the zoom leaves it whole",
          cutLine.passed, cutLine.detail);
    // Taken off again before the joining: the expected times there assume neither cut nor zoom,
    // and this copy also stands in later if the keeper has no take.
    copy.cuts = std::nullopt;
    copy.zoom = std::nullopt;

    // Read from the folder that angleTwin filled. Without it the joined export, the unmatched
    // angle and the undo check are left out.
    const auto twin = RodeDid::TakeLibrary::read(folder / "Drawn twin");
    if (twin) {
        const RodeDid::Take spliced = co_await spliceOnPool(*twin, copy, 2.0);
        JoinedMeasures joined;
        const std::vector<Sample> aroundIt{{1.8, true}, {4.5, true}};
        joined.screens = co_await screens(spliced, folder / "angle-joined.mp4", aroundIt);
        const auto atThree = pictureAt(folder / "angle-joined.mp4", 3);
        if (!atThree) throw std::runtime_error("no picture at 3 s of angle-joined.mp4");
        // Read from the whole frame, because the guest covers 2 to 4 s and no angle is to lie over
        // it.
        joined.atThree = screenNumber(*atThree);
        if (!spliced.angleList().empty()) joined.angle = spliced.angleList().front();
        const Finding joinedLine = judgeJoined(joined);
        check("angle: with a recording put into the middle, it shows before it and after it what it showed, and "
              "nothing over it",
              joinedLine.passed, joinedLine.detail);
    }
    keeper->saveNow();

    // A second angle, lined up from before the recording's start.
    auto secondOutcome = EditorAngleOutcome::notAdded;
    if (addAngle) secondOutcome = co_await addAngle(made->third.id, heardId);
    // The lines below index two angles and take the last as the new one, so any other count is
    // reported and ends the run.
    if (angles(heardId).size() != 2) {
        check("angles: a recording takes a second angle", false,
              std::to_string(angles(heardId).size()) + " of them (" + outcomeName(secondOutcome) + "): " + problemText());
        co_return;
    }
    ThreeMeasures three;
    three.outcome = secondOutcome;
    three.added = angles(heardId).back();
    three.list = angles(heardId);
    const auto shownThird = RodeDid::AngleList::show(three.list, three.added.file, 2.2, lasting);
    three.changed = shownThird.changed;
    // The piece starts at 2.2 s, and this moves its end to 3.2 s, past the first angle's end at 3
    // s, so the overlap and the stretch after it can both be tested.
    if (shownThird.piece) RodeDid::AngleList::move(three.list, *shownThird.piece, false, 3.2, lasting);
    setAngles(three.list, heardId);
    const RodeDid::Take forThree = keeper->take(heardId).value_or(copy);
    // The 4:3 part is searched at 1.8 s alone: the third video has the recording's 16:10 shape and
    // fills the frame.
    const std::vector<Sample> inTurn{{0.5, false}, {1.8, true}, {2.4, false}, {3.0, false}, {3.5, false}, {4.5, false}};
    three.screens = co_await screens(forThree, folder / "angles.mp4", inTurn);
    const Finding threeLine = judgeThree(three);
    check("angles: three videos of one moment, each lined up by its sound and each showing in its turn",
          threeLine.passed, threeLine.detail);

    // The angles in the editor's player.
    const auto played = keeper->take(heardId);
    if (!played) co_return;
    auto player = anglePlayer(*played);
    // Counts the pictures anew at each call, since the strips fill up while the loop below waits.
    const auto pictures = [&] {
        std::vector<std::size_t> counts;
        for (const auto& [file, strip] : player->angleStrips()) counts.push_back(strip.size());
        return counts;
    };
    // Waits up to 80 times 0.1 s, that is 8 s, and then goes on in any case, so missing pictures
    // end in a failed line and not in a hang.
    for (int look = 0; look < 80 && !stripsReady(pictures()); ++look) co_await pause(0.1);
    player->scrub(2);
    // Gives the angles' players half a second to reach the new place before their times are
    // compared.
    co_await pause(0.5);
    StillMeasures still;
    still.players = player->anglePlayers().size();
    still.gap = apart(*player, *played, 2);
    still.pictures = pictures();
    const Finding stillLine = judgeStill(still);
    check("angles: the editor keeps each one's video at the moment that goes with the playhead, with its pictures "
          "along its track",
          stillLine.passed, stillLine.detail);

    PlayingMeasures playing;
    player->toggle();
    co_await pause(1.3);
    playing.playing = player->playing();
    // A missing player is written as -1, which matches neither the rate 1 expected now nor the 0
    // expected after the stop.
    for (const auto& [file, angle] : player->anglePlayers()) playing.rates.push_back(angle ? angle->rate() : -1);
    // While playing, the gap is measured against now(); after the stop it is measured against the
    // time kept in playing.time, the one the line reports.
    playing.playingGap = apart(*player, *played, player->now());
    player->toggle();
    co_await pause(0.3);
    for (const auto& [file, angle] : player->anglePlayers()) playing.ratesAfter.push_back(angle ? angle->rate() : -1);
    playing.time = player->time();
    playing.stoppedGap = apart(*player, *played, playing.time);
    const Finding playingLine = judgePlaying(playing);
    check("angles: while the take plays their videos play beside it, at the same moment, and stop where it stops",
          playingLine.passed, playingLine.detail);
    player->close();

    // An angle that heard nothing of the recording.
    if (!twin) {
        keeper->saveNow();
        co_return;
    }
    keeper->add(*twin, false);
    // Opening the twin and then the recording again leaves the recording as the one last opened,
    // which the angle goes into and the undo below is meant for.
    window.handle(MainWindowSceneOutput::recording(twin->id));
    window.handle(MainWindowSceneOutput::recording(heardId));
    auto thirdOutcome = EditorAngleOutcome::notAdded;
    if (addAngle) thirdOutcome = co_await addAngle(twin->id, heardId);
    UnheardMeasures unheard;
    unheard.outcome = thirdOutcome;
    unheard.list = angles(heardId);
    if (unheard.list.size() == 3) {
        unheard.added = unheard.list.back();
        // Shown from 0.5 s without an end of its own: the twin's 2 s and its offset of 0 make the
        // piece stop at 2 s.
        unheard.changed = RodeDid::AngleList::show(unheard.list, unheard.added.file, 0.5, lasting).changed;
        setAngles(unheard.list, heardId);
        const RodeDid::Take forSame = keeper->take(heardId).value_or(copy);
        const std::vector<Sample> same{{0.2, false}, {1.2, false}, {3.5, false}};
        unheard.screens = co_await screens(forSame, folder / "angle-same.mp4", same);
        const Finding unheardLine = judgeUnheard(unheard);
        check("angles: one that heard nothing of the recording goes in where it starts, unmatched, and shows until "
              "the next does",
              unheardLine.passed, unheardLine.detail);
    } else {
        check("angles: one that heard nothing of the recording goes in where it starts", false,
              std::to_string(unheard.list.size()) + " angles: " + problemText());
    }

    // Undo and redo through the window, as its Edit menu sends them.
    const auto before = angles(heardId);
    // The command is sent without anything to await, so the list is polled for at most 40 times
    // 0.05 s, 2 s in all, until its length changes.
    window.perform(EditorFeatureInterface::EditorCommand::undo);
    for (int look = 0; look < 40 && angles(heardId).size() == before.size(); ++look) co_await pause(0.05);
    const auto between = angles(heardId);
    window.perform(EditorFeatureInterface::EditorCommand::redo);
    // Waits for a length other than the one after the undo; if the redo does nothing, after equals
    // between and judgeUndo fails.
    for (int look = 0; look < 40 && angles(heardId).size() == between.size(); ++look) co_await pause(0.05);
    const auto after = angles(heardId);
    const Finding undoLine = judgeUndo(before, between, after);
    check("angles: Ctrl+Z through the window takes the angle just added back, in the editor in place, and "
          "Ctrl+Shift+Z makes it again",
          undoLine.passed, undoLine.detail);
    keeper->saveNow();
}

// The twin has to be drawn before checkAngle runs, which looks for it in the same folder; its
// returned take is not needed.
AsyncKit::Task<void> runAnglesGroup(fs::path folder)
{
    (void)shell();
    (void)co_await angleTwin(folder);
    co_await checkAngle(folder);
}

} // namespace VantrelApp::SelfTest
