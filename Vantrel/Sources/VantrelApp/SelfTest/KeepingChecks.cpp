/*
 * Draws short takes, brings their movies in through MediaKit::Importer and reads the results back,
 * to see that a video is kept sample for sample or, when that can't be proved, written again.
 * keepingCheck fills a measures struct step by step and hands it to the judge functions, which
 * open no file and only turn the values into a pass flag and a detail text. The order matters: a
 * judge reads fields filled before its call, and the imported folders are removed only after the
 * last reading from them. checkKeeping runs it all on the pool through blocking. The other helpers
 * make a turned copy of a movie, read facts from files and compare two pictures point by point.
 */
#include "VantrelApp/SelfTest/KeepingChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <AsyncKit/CancellationError.h>
#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <MediaKit/Exporter.h>
#include <MediaKit/FFmpegSupport.h>
#include <MediaKit/MediaWriter.h>
#include <MediaKit/MovieBoxes.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <set>

namespace VantrelApp::SelfTest {

namespace {

namespace fs = std::filesystem;

// The format must take exactly one double, since snprintf can't check it at run time. "%.2f" with
// 1.239 gives "1.24"; text beyond 63 characters is cut.
std::string keptFixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Sorts its own copy, so the caller's order stays and the text doesn't depend on directory order.
// The items b and a give ["a", "b"]; no items give [].
std::string keptList(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", \"" : "\"") + items[i] + "\"";
    return text + "]";
}

std::string keptJoined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

bool sameSize(const RodeDid::Take& a, const RodeDid::Take& b) { return a.pixelSize() == b.pixelSize(); }
// Lengths may differ a little after writing: 6.00 and 6.04 s count as the same, 6.06 s doesn't.
bool sameDuration(const RodeDid::Take& a, const RodeDid::Take& b) { return std::abs(a.duration - b.duration) < 0.05; }

// A path that isn't there or can't be removed is passed over without a throw. turnedCopy relies on
// this in its catch block, where a second error would take the place of the first.
void removeKept(const fs::path& path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Names of the direct entries only, so two calls can be compared to find what was made in between.
// A folder that can't be read throws.
std::set<std::string> keptNames(const fs::path& folder)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
    return found;
}

double keptSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using Format = std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)>;

// Puts the edit list of the source track on track 1 of the finished copy, so that the stored
// samples are shown at the same moments as in the source.
void keepEditsOf(const fs::path& source, int sourceTrack, const fs::path& copy)
{
    const auto from = MediaKit::MovieBoxes::track(sourceTrack, source);
    const auto to = MediaKit::MovieBoxes::track(1, copy);
    // A source without an edit list needs nothing more; the copy stays as it was written.
    if (!from || !from->edits) return;
    // A zero timescale in the source would divide by zero below, and one in the copy would turn
    // every duration into 0.
    if (!to || from->movieTimescale == 0 || to->movieTimescale == 0)
        throw MediaKit::Importer::Failure::writing("the turned copy could not be made");
    // Edit durations count in the movie's timescale, which may differ between the two files: 1800
    // at 600 a second becomes 3000 at 1000, both 3 s. The other fields of an edit are passed on
    // unchanged.
    auto edits = *from->edits;
    for (auto& edit : edits)
        edit.duration = uint64_t(std::llround(double(edit.duration) * to->movieTimescale / from->movieTimescale));
    if (const auto why = MediaKit::MovieBoxes::replaceEdits(copy, 1, edits))
        throw MediaKit::Importer::Failure::writing(*why);
}

} // namespace

// A blocking job run on the pool, its error carried back to the main executor.
AsyncKit::Task<void> blocking(std::function<void()> job)
{
    co_await AsyncKit::onPool();
    // The error is held here because co_await isn't allowed inside a catch block; the way back to
    // the main executor has to come after it, for success and failure alike.
    std::exception_ptr error;
    try {
        job();
    } catch (...) {
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
}

double soundRate(const std::filesystem::path& of)
{
    MediaKit::MediaReader reader(of);
    return reader.soundTracks().empty() ? 0.0 : double(reader.soundTracks()[0].sampleRate);
}

// The bytes 10, 20 against 13, 20 give 3 / 2 = 1.5. The answer for unusable input, 255, is the
// largest a mean can be, so it reads as furthest apart and not as a match.
double meanApart(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second)
{
    if (first.empty() || first.size() != second.size()) return 255;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < first.size(); ++i) sum += std::uint64_t(std::abs(int(first[i]) - int(second[i])));
    return double(sum) / double(first.size());
}

// Moves packets from one file to the other without decoding them. The turn lies only in the
// display matrix, so the stored samples stay comparable with the source's. The edit list comes
// last, because keepEditsOf needs a finished file to change.
void turnedCopy(const std::filesystem::path& of, const std::filesystem::path& to)
{
    removeKept(to);
    MediaKit::detail::quietLibraries();
    AVFormatContext* opened = nullptr;
    AVDictionary* options = nullptr;
    // Samples at their stored times; the edit list is put on the copy afterwards, as the importer does.
    av_dict_set(&options, "ignore_editlist", "1", 0);
    const int status = avformat_open_input(&opened, of.c_str(), nullptr, &options);
    // FFmpeg leaves the options it didn't use in the dictionary, so it is freed before the status
    // is looked at, on both paths.
    av_dict_free(&options);
    if (status < 0) throw MediaKit::ReaderError(MediaKit::ReaderError::Kind::cannotOpen, of.filename().string());
    // Owned only from here on: a failed open leaves no context to close. `video` below points into
    // this context and is valid only as long as it lives.
    Format format(opened, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        throw MediaKit::ReaderError(MediaKit::ReaderError::Kind::cannotOpen, of.filename().string());
    // The first real video stream. FFmpeg also reports cover art as a video stream, marked as an
    // attached picture, and that is passed over.
    const AVStream* video = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (!video && format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = format->streams[i];
    if (!video) throw MediaKit::Importer::Failure::notOne(of.filename().string());
    // Spares the demuxer the work on the other streams. The loop below still compares the stream
    // index and doesn't depend on this.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != video) format->streams[i]->discard = AVDISCARD_ALL;

    MediaKit::MediaWriter::CopiedVideo copied;
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    // Nothing owns the parameters until the reset below, so this branch frees them by hand;
    // freeing a null pointer is allowed.
    if (!parameters || avcodec_parameters_copy(parameters, video->codecpar) < 0) {
        avcodec_parameters_free(&parameters);
        throw MediaKit::Importer::Failure::writing("the turned copy could not be made");
    }
    copied.parameters.reset(parameters, [](AVCodecParameters* p) { avcodec_parameters_free(&p); });
    // The packets keep the timestamps of the source stream, so the writer needs that stream's time
    // base to read them rightly.
    copied.timeBaseNum = video->time_base.num;
    copied.timeBaseDen = video->time_base.den;
    // A stored point (x, y) is shown at (height − y, x): one quarter turn.
    copied.displayMatrix =
        std::array<int32_t, 9>{0, 65536, 0, -65536, 0, 0, int32_t(video->codecpar->height) * 65536, 0, 1 << 30};

    MediaKit::MediaWriter::Settings settings;
    settings.container = MediaKit::MediaWriter::Container::mov;
    settings.copiedVideo = copied;
    std::optional<MediaKit::MediaWriter> writer;
    try {
        writer.emplace(to, settings);
    } catch (const MediaKit::WriterError&) {
        throw MediaKit::Importer::Failure::writing("the turned copy could not be made");
    }
    writer->startSession(MediaKit::MediaTime{0, 600});
    MediaKit::detail::PacketPtr packet(av_packet_alloc());
    MediaKit::detail::StoredLengths lengths(*video);
    // Ignores an empty packet, so the results of lengths can be passed in unchecked. On a refusal
    // the failure is fetched before the writer is cancelled, then thrown with its message.
    auto append = [&](MediaKit::detail::PacketPtr ready) {
        if (!ready || writer->appendPacket(*ready)) return;
        const auto failure = writer->failure();
        writer->cancel();
        throw MediaKit::Importer::Failure::writing(failure ? failure->message() : "a picture was refused");
    };
    int read = 0;
    while ((read = av_read_frame(format.get(), packet.get())) >= 0) {
        // Asked before each packet is handled, so a long copy stops soon; the writer is cancelled
        // before the throw.
        if (AsyncKit::isCancelled()) {
            writer->cancel();
            throw AsyncKit::CancellationError();
        }
        if (packet->stream_index == video->index) {
            // The data moves into a packet of its own, which lengths takes over. That leaves
            // `packet` blank for the next read, and the unref below then matters only for packets
            // of other streams.
            MediaKit::detail::PacketPtr taken(av_packet_alloc());
            if (!taken) throw std::bad_alloc();
            av_packet_move_ref(taken.get(), packet.get());
            append(lengths.take(std::move(taken)));
        }
        av_packet_unref(packet.get());
    }
    // av_read_frame is negative at the end and on an error alike. Only at the true end is the
    // packet still held by lengths written; any other code gives up the copy.
    if (read == AVERROR_EOF) append(lengths.last());
    if (read != AVERROR_EOF) {
        writer->cancel();
        throw MediaKit::Importer::Failure::writing("the turned copy could not be made");
    }
    try {
        writer->finish();
    } catch (const MediaKit::WriterError& error) {
        throw MediaKit::Importer::Failure::writing(error.message().empty() ? "unknown" : error.message());
    }
    // Without its edits the copy would look complete but could show its samples at other times, so
    // it is removed and the first error goes on to the caller.
    try {
        keepEditsOf(of, video->id, to);
    } catch (...) {
        removeKept(to);
        throw;
    }
}

std::optional<int> turns(const std::filesystem::path& of)
{
    MediaKit::MediaReader reader(of);
    if (reader.videoTracks().empty()) return std::nullopt;
    return reader.videoTracks()[0].turns;
}

FoundationKit::Size size(const std::filesystem::path& of)
{
    MediaKit::MediaReader reader(of);
    if (reader.videoTracks().empty()) return {0, 0};
    return reader.videoTracks()[0].naturalSize;
}

// The conditions are written as "not greater than zero" so that a NaN side is caught as well and
// leaves the point unchanged.
QPointF Placed::inFirst(QPointF p) const
{
    // Sides that are not there place nothing: read the point as it stands.
    if (!isFitted || !(pictureWidth > 0) || !(pictureHeight > 0) || !(frameWidth > 0) || !(frameHeight > 0)) return p;
    // The smaller scale lets the whole picture fit; kx and ky are the shares of the frame it
    // covers, and the rest is split evenly on both sides. A 100 × 200 picture in a 200 × 200 frame
    // has s = 1, kx = 0.5 and ky = 1, so (0.3, 0.3) lands at (0.4, 0.3).
    const double s = std::min(frameHeight / pictureHeight, frameWidth / pictureWidth);
    const double kx = pictureWidth * s / frameWidth;
    const double ky = pictureHeight * s / frameHeight;
    return {p.x() * kx + (1 - kx) * 0.5, p.y() * ky + (1 - ky) * 0.5};
}

const std::vector<QPointF>& apartPoints()
{
    static const std::vector<QPointF> points{{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}};
    return points;
}

// Reads the second picture at the point itself and the first where `placed` puts that point. The
// largest difference is kept instead of a mean, so one wrong point can't be evened out by four
// good ones.
int apart(const std::filesystem::path& of, double at, const std::filesystem::path& from, double fromAt,
          const Placed& placed)
{
    const auto first = pictureAt(of, at);
    if (!first) return 255;
    const auto second = pictureAt(from, fromAt);
    if (!second) return 255;
    int most = 0;
    for (const QPointF& p : apartPoints())
        most = std::max(most, std::abs(brightness(*first, placed.inFirst(p)) - brightness(*second, p)));
    return most;
}

// reading(5, 3) gives "5.0→3"; a picture that couldn't be made shows as -1 after the arrow.
std::string reading(double seconds, int screen) { return shortest(seconds) + "→" + std::to_string(screen); }

// Needs the second import done too, for its time in the detail. The times are only reported and
// never decide, so a slow machine doesn't fail here.
Finding judgeKeptPicture(const KeepingMeasures& m)
{
    const bool passed = MediaKit::Importer::Stamp::same(m.sourceStamps, m.keptStamps) &&
                        m.kept.source.origin == RodeDid::Take::Source::Origin::video && sameSize(m.kept, m.drawn) &&
                        sameDuration(m.kept, m.drawn);
    return {passed, std::to_string(m.keptStamps.size()) + " pictures the same; kept in " +
                        keptFixed("%.2f", m.keptSeconds) + " s, written again (a proof made to fail first) in " +
                        keptFixed("%.2f", m.rewriteSeconds) + " s"};
}

// The source is drawn at 44100 Hz on purpose: finding 48000 Hz in the kept file shows that the
// sound was written anew and not copied. The level rules out a silent track.
Finding judgeKeptSound(const KeepingMeasures& m)
{
    const bool passed = m.sourceRate == 44100 && m.soundTracks == 1 && m.sound && m.sound->codec == "aac" &&
                        m.sound->sampleRate == 48000 && m.sound->channels == 2 && m.kept.sound &&
                        m.kept.sound->system && m.level > 0.01;
    // Zeros stand in for a missing track, so the detail can still be written when the check fails.
    const int keptRate = m.sound ? m.sound->sampleRate : 0;
    const int channels = m.sound ? m.sound->channels : 0;
    return {passed, std::to_string(m.soundTracks) + " sound track, " + keptFixed("%.0f", m.sourceRate) + " Hz brought to " +
                        std::to_string(keptRate) + " Hz, " + std::to_string(channels) + " channels, level " +
                        keptFixed("%.3f", m.level)};
}

// The new entries must be exactly the take's own folder, so anything left by the abandoned attempt
// fails the check. The stamps must differ from the source's, which shows the picture really was
// written again; an empty list would differ too and is ruled out first.
Finding judgeRewritten(const KeepingMeasures& m)
{
    std::vector<std::string> contents = m.rewrittenFiles;
    std::sort(contents.begin(), contents.end());
    const bool passed = m.newEntries == std::vector<std::string>{m.rewritten.folder.filename().string()} &&
                        contents == std::vector<std::string>{"screen.mov", "take.json"} &&
                        !m.rewrittenStamps.empty() &&
                        !MediaKit::Importer::Stamp::same(m.sourceStamps, m.rewrittenStamps) &&
                        sameDuration(m.rewritten, m.kept) && sameSize(m.rewritten, m.kept);
    return {passed, keptList(m.newEntries) + " made, holding " + keptList(m.rewrittenFiles)};
}

// The two exports are encoded from different files, so a small mean difference is allowed, below 3
// of 255. `worst` stays 0 when no pair could be compared; allGood carries that failure.
Finding judgeExportsAlike(const KeepingMeasures& m)
{
    return {m.allGood && m.worst < 3.0, keptJoined(m.readings) + ", " + keptFixed("%.2f", m.worst) + " apart on average at the most"};
}

Finding judgeKeptH264(const KeptH264Measures& m)
{
    const bool passed = m.described && MediaKit::Importer::Stamp::same(m.sourceStamps, m.keptStamps) && m.avc1 &&
                        sameSize(m.kept, m.drawn) && m.allGood && sameDuration(m.kept, m.drawn);
    return {passed, std::to_string(m.keptStamps.size()) + " pictures the same, kept in " +
                        keptFixed("%.2f", m.keptSeconds) + " s; " + keptJoined(m.readings)};
}

namespace {

const std::vector<double> sampleTimes{0.5, 1.8, 3.2, 5.0};

// judgeKeptSound expects the 44100 given here as the source's rate, so the two must change
// together.
RodeDid::Take drawnKept(const fs::path& folder, const std::string& name, MediaKit::MediaWriter::Codec codec)
{
    return drawnTake(folder, name, QSize(1600, 1000), 6, runnersScreens(), {}, codec, 44100);
}

// Copies the drawn take's screen movie to `to` and removes the drawn take's folder.
void copyOut(const RodeDid::Take& drawn, const fs::path& to)
{
    // copy_file refuses a target that already exists, so an earlier one is removed first.
    removeKept(to);
    fs::copy_file(drawn.videoURL(), to);
    // From here on the drawn take is only a record: its size and duration are still compared, but
    // its movie is gone. Whatever reads that movie, such as soundRate, has to run before copyOut.
    removeKept(drawn.folder);
}

int screenAt(const fs::path& file, double at)
{
    const auto picture = pictureAt(file, at);
    return picture ? screenNumber(*picture) : -1;
}

// One set of settings for both exports, so a difference between them comes from the imported
// takes.
fs::path exported(const RodeDid::Take& take, const fs::path& folder, const std::string& name)
{
    const fs::path to = folder / name;
    removeKept(to);
    MediaKit::Exporter::Settings settings;
    settings.fps = 30;
    settings.codec = MediaKit::Exporter::Settings::Codec::h264;
    settings.height = 720;
    settings.sound = true;
    MediaKit::Exporter exporter;
    exporter.exportTake(take, RodeDid::CursorStyle(), settings, to, [](double) {});
    return to;
}

void keepingCheck(const fs::path& folder)
{
    const auto nothing = [](double) {};
    // Turns down whatever the importer kept, which forces the path that writes the video again.
    const MediaKit::Importer::Proof failing = [](const fs::path&, const std::vector<MediaKit::Importer::Stamp>&,
                                                 const fs::path&) { return false; };

    // HEVC: kept, then with the proof made to fail, written again.
    KeepingMeasures m;
    m.drawn = drawnKept(folder, "Drawn kept", MediaKit::MediaWriter::Codec::hevc);
    m.sourceRate = soundRate(m.drawn.videoURL());
    const fs::path source = folder / "kept.mov";
    copyOut(m.drawn, source);
    auto started = std::chrono::steady_clock::now();
    m.kept = MediaKit::Importer::take(source, nothing, {}, folder);
    m.keptSeconds = keptSince(started);
    m.sourceStamps = MediaKit::Importer::storedStamps(source);
    m.keptStamps = MediaKit::Importer::storedStamps(m.kept.videoURL());
    // Taken after the first import, so the source and the first take's folder are already in it
    // and only what the second import leaves counts as new.
    const auto before = keptNames(folder);
    started = std::chrono::steady_clock::now();
    m.rewritten = MediaKit::Importer::take(source, nothing, failing, folder);
    m.rewriteSeconds = keptSince(started);
    for (const auto& name : keptNames(folder))
        if (!before.count(name)) m.newEntries.push_back(name);
    m.rewrittenStamps = MediaKit::Importer::storedStamps(m.rewritten.videoURL());
    const Finding kept = judgeKeptPicture(m);
    check("import: an upright HEVC video in the usual colours keeps its picture as it was, every sample at its moment",
          kept.passed, kept.detail);

    {
        MediaKit::MediaReader reader(m.kept.videoURL());
        m.soundTracks = int(reader.soundTracks().size());
        if (!reader.soundTracks().empty()) m.sound = reader.soundTracks()[0];
    }
    m.level = loudness(m.kept.videoURL(), 0, INFINITY);
    const Finding sound = judgeKeptSound(m);
    check("import: kept as it was, its sound is written again as recordings have it", sound.passed, sound.detail);

    std::error_code unlisted;
    for (fs::directory_iterator entry(m.rewritten.folder, unlisted), end; !unlisted && entry != end;
         entry.increment(unlisted))
        m.rewrittenFiles.push_back(entry->path().filename().string());
    // A listing broken off halfway might happen to look right, so it is emptied and the judge
    // fails it.
    if (unlisted) m.rewrittenFiles.clear();
    const Finding rewritten = judgeRewritten(m);
    check("import: when what was kept does not read back the same, it is written again and nothing else is left",
          rewritten.passed, rewritten.detail);

    const fs::path keptExport = exported(m.kept, folder, "kept.mp4");
    const fs::path rewrittenExport = exported(m.rewritten, folder, "rewritten.mp4");
    // The screen number is read from the kept take's export; the pixels of both exports are
    // compared at the same moment. Pictures of unequal length are failed before meanApart, whose
    // 255 would otherwise show up as the worst difference.
    for (double at : sampleTimes) {
        const int number = screenAt(keptExport, at);
        m.readings.push_back(reading(at, number));
        const auto a = MediaKit::Importer::pixels(keptExport, at);
        if (!a) {
            m.allGood = false;
            continue;
        }
        const auto b = MediaKit::Importer::pixels(rewrittenExport, at);
        if (!b || a->bytes.size() != b->bytes.size()) {
            m.allGood = false;
            continue;
        }
        m.worst = std::max(m.worst, meanApart(a->bytes, b->bytes));
        m.allGood = m.allGood && number == drawnScreen(at);
    }
    const Finding alike = judgeExportsAlike(m);
    check("import: a video kept as it was exports as one written again does", alike.passed, alike.detail);
    // Reached only when nothing threw; after an error the files stay where they are.
    for (const fs::path& made : {m.kept.folder, m.rewritten.folder, source, keptExport, rewrittenExport})
        removeKept(made);

    // H.264: kept.
    KeptH264Measures h;
    h.drawn = drawnKept(folder, "Drawn kept H264", MediaKit::MediaWriter::Codec::h264);
    const fs::path h264Source = folder / "kept-h264.mov";
    copyOut(h.drawn, h264Source);
    started = std::chrono::steady_clock::now();
    h.kept = MediaKit::Importer::take(h264Source, nothing, {}, folder);
    h.keptSeconds = keptSince(started);
    h.sourceStamps = MediaKit::Importer::storedStamps(h264Source);
    h.keptStamps = MediaKit::Importer::storedStamps(h.kept.videoURL());
    {
        MediaKit::MediaReader reader(h.kept.videoURL());
        if (!reader.videoTracks().empty()) {
            const auto track = MediaKit::MovieBoxes::track(reader.videoTracks()[0].id, h.kept.videoURL());
            // The first description is looked at only when there is one; `described` guards the
            // index on the next line.
            h.described = track && !track->descriptions.empty();
            h.avc1 = h.described && track->descriptions[0].type == "avc1";
        }
    }
    // Read straight from the kept movie, with no export in between.
    for (double at : sampleTimes) {
        const int number = screenAt(h.kept.videoURL(), at);
        h.readings.push_back(reading(at, number));
        h.allGood = h.allGood && number == drawnScreen(at);
    }
    const Finding h264 = judgeKeptH264(h);
    check("import: an H.264 video is kept as it was", h264.passed, h264.detail);
    removeKept(h.kept.folder);
    removeKept(h264Source);
}

} // namespace

AsyncKit::Task<void> checkKeeping(std::filesystem::path folder)
{
    // The job holds its own copy of the folder, so the pool doesn't lean on this coroutine's
    // parameter.
    const std::function<void()> job = [folder] { keepingCheck(folder); };
    co_await blocking(job);
}

} // namespace VantrelApp::SelfTest
