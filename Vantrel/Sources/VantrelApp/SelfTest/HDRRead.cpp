/*
 * Takes HLG and PQ ramp videos through import, export and splicing, and compares the ramps read
 * back with that of a bt709 video written first. readCheck() does all of this on a pool thread,
 * and checkHDRRead() moves there and back around it. Each imported or drawn take's folder goes to
 * a Removed guard as soon as it is known, so a step that throws still leaves it cleaned up.
 * Pictures that can't be read and ramps that don't match in length become values that fail a line,
 * with few exceptions noted where they occur.
 */
#include "VantrelApp/SelfTest/HDRRead.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/HDRKinds.h"
#include "VantrelApp/SelfTest/HDRMeasure.h"
#include "VantrelApp/SelfTest/HDRMedia.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <MediaKit/Importer.h>
#include <MediaKit/Splicer.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoReader.h>
#include <MediaKit/VideoShape.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <system_error>

namespace VantrelApp::SelfTest {

namespace {

namespace fs = std::filesystem;
using Colours = MediaKit::MediaWriter::Video::Colours;

// Removes a folder when it goes out of scope, however the check ends.
class Removed {
public:
    Removed() = default;
    explicit Removed(fs::path path) : path_(std::move(path)) {}
    // A copy would remove the folder while the other guard's owner still uses it.
    Removed(const Removed&) = delete;
    Removed& operator=(const Removed&) = delete;
    ~Removed()
    {
        // No path was set, as when the import threw before there was a folder.
        if (path_.empty()) return;
        // The form with an error code, since an exception leaving a destructor would end the
        // process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Only replaces the path; a folder set earlier would no longer be removed, so each guard is
    // set once.
    void set(fs::path path) { path_ = std::move(path); }

private:
    fs::path path_;
};

std::string seconds2(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The picture at `at` as the upright generator gives it. A standard exception becomes a null
// image, which pictureGap() counts as 255 apart.
QImage uprightPicture(const fs::path& file, double at)
{
    try {
        const auto generator = MediaKit::Upright::generator(file, std::nullopt);
        const auto picture = generator ? generator->picture(at) : std::nullopt;
        return picture ? image(*picture) : QImage();
    } catch (const std::exception&) {
        return {};
    }
}

// The picture as the reader gives it with `upright` off, used as the reference for a recording's
// own pictures; it fails in the same way as uprightPicture().
QImage plainPicture(const fs::path& file, double at)
{
    try {
        MediaKit::VideoReader::Options options;
        options.upright = false;
        MediaKit::VideoReader reader(file, options);
        const auto sample = reader.frame(at);
        return sample ? image(sample->frame) : QImage();
    } catch (const std::exception&) {
        return {};
    }
}

int pictureGap(const QImage& a, const QImage& b)
{
    return a.isNull() || b.isNull() ? 255 : picturesApart(a, b);
}

// Empty when the ramps can't be compared, so callers must test it before reading; no measure is
// thus never taken for a gap of 0.
std::optional<int> gap(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.empty() || b.empty() || a.size() != b.size()) return std::nullopt;
    return mostApart(a, b);
}

const auto ignoring = [](double) {};

void readCheck(const fs::path& folder)
{
    const fs::path work = folder / "usual-look";
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work);
    // Declared before the other guards, so it is destroyed after them and the work folder goes
    // last.
    Removed workGone(work);

    const fs::path usualFile = writeRampVideo(work / "usual.mov", {Colours::bt709, QSize(1920, 1080), false, false, 30, 2});
    const std::vector<int> usual = ramp(usualFile, 1);
    const fs::path hlg = writeRampVideo(work / "hlg.mov", {Colours::hlg, QSize(1920, 1080), true, false, 30, 2});
    // The HLG pixels read as if they were in the usual colours already. This one measure serves
    // both rounds of the loop, the PQ one as well.
    const std::vector<int> relabelledMeasure = relabelled(hlg, 1);
    const fs::path pq = writeRampVideo(work / "pq.mov", {Colours::pq, QSize(1920, 1080), true, false, 30, 2});

    struct Entry {
        fs::path file;
        std::string name;
        std::string_view transfer;
    };
    for (const Entry& entry : {Entry{hlg, "HLG", MediaKit::VideoShape::hlg}, Entry{pq, "PQ", MediaKit::VideoShape::st2084}}) {
        // Declared inside the loop, so the two takes of the HLG round are gone before the PQ video
        // is brought in.
        Removed keptGone, againGone;
        auto start = std::chrono::steady_clock::now();
        // Without a proof of its own handed in, the import is expected to keep the video; the
        // second import below forces the other way.
        const RodeDid::Take kept = MediaKit::Importer::take(entry.file, ignoring, {}, folder);
        keptGone.set(kept.folder);
        const double keptTime = since(start);
        // Compares the stamps of the stored pictures in both files, which shows whether they were
        // carried over, without comparing decoded pixels.
        const auto sourceStamps = MediaKit::Importer::storedStamps(entry.file);
        const auto keptStamps = MediaKit::Importer::storedStamps(kept.videoURL());
        const auto keptShape = MediaKit::VideoShape::of(kept.videoURL());
        const int keptBits = keptShape ? keptShape->bits : 0;
        check("import: an " + entry.name + " video is kept as it was",
              MediaKit::Importer::Stamp::same(sourceStamps, keptStamps) && keptShape && keptShape->bits == 10 &&
                  keptShape->transfer == std::string(entry.transfer) && kept.source.pixelWidth == 1920 &&
                  kept.source.pixelHeight == 1080,
              std::to_string(keptStamps.size()) + " pictures the same, " + std::to_string(keptBits) + "-bit " +
                  entry.name + " kept; in " + seconds2(keptTime) + " s");

        start = std::chrono::steady_clock::now();
        // Answers no to whatever it is asked, so the import can't keep the video and has to write
        // it again. That is the way to test the second path with the same file.
        const MediaKit::Importer::Proof refusing = [](const fs::path&, const std::vector<MediaKit::Importer::Stamp>&,
                                                      const fs::path&) { return false; };
        const RodeDid::Take again = MediaKit::Importer::take(entry.file, ignoring, refusing, folder);
        againGone.set(again.folder);
        const double againTime = since(start);
        const auto againShape = MediaKit::VideoShape::of(again.videoURL());
        const std::vector<int> againMeasure = ramp(again.videoURL(), 1);
        const int againBits = againShape ? againShape->bits : 0;
        const std::string transfer = againShape && againShape->transfer ? *againShape->transfer : "nothing said";
        const auto relabelledGap = gap(relabelledMeasure, usual);
        // Besides matching the usual ramp, the result needs a contrast: HLG merely called bt709
        // must be more than 30 away, or the ramp couldn't tell converted from relabelled. If there
        // is no relabelled measure to compare, this part is passed over.
        check("import: an " + entry.name + " video written again is brought to the usual colours, not only called them",
              againShape && againShape->bits == 8 && againShape->transfer == std::string(MediaKit::VideoShape::bt709) &&
                  usualRamp(againMeasure, usual) && (!relabelledGap || *relabelledGap > 30),
              std::to_string(againBits) + "-bit, " + transfer + "; " + listed(againMeasure) + " against the usual " +
                  listed(usual) + "; HLG only called the usual colours, as before: " + listed(relabelledMeasure) + "; in " +
                  seconds2(againTime) + " s");

        const fs::path keptExport = writeExport(kept, work / (entry.name + "-kept.mp4"));
        const fs::path againExport = writeExport(again, work / (entry.name + ".mp4"));
        const std::vector<int> keptOut = ramp(keptExport, 1), againOut = ramp(againExport, 1);
        // Both exports are held against the take written again, so a kept video, converted only on
        // export, must end within 4 of one converted at import.
        const auto keptGap = gap(keptOut, againMeasure), againGap = gap(againOut, againMeasure);
        check("export: an " + entry.name + " video kept as it was comes out in the usual colours, as one written again does",
              usualRamp(keptOut, usual) && keptGap && *keptGap <= 4 && againGap && *againGap <= 4,
              "kept, the export " + listed(keptOut) + "; written again, the export " + listed(againOut) +
                  ", brought in " + listed(againMeasure));
    }

    // Shares its 1600 by 1000 size with the recording made below.
    const fs::path guestFile =
        writeRampVideo(work / "hlg-guest.mov", {Colours::hlg, QSize(1600, 1000), true, false, 30, 2});
    Removed guestGone, hostGone;
    const RodeDid::Take guest = MediaKit::Importer::take(guestFile, ignoring, {}, folder);
    guestGone.set(guest.folder);
    const RodeDid::Take host = drawnTake(folder, "Drawn HDR host", QSize(1600, 1000), 6, runnersScreens(), {},
                                         MediaKit::MediaWriter::Codec::hevc, 48000);
    hostGone.set(host.folder);

    RodeDid::Take longer = guest;
    // Claims a second more than its video has, so the splicer must hold the last picture for that
    // long. The copy names the same folder as `guest`, whose guard covers both.
    longer.duration = guest.duration + 1;
    const RodeDid::Take first = MediaKit::Splicer::splice(longer, host, 1, ignoring);
    const ColourKinds firstKinds = colourKinds(first.videoURL());
    const std::vector<int> showing = uprightRamp(first.videoURL(), 2);
    // The guest goes in at 1 s. With a duration of 2 s it shows until 3 s and is held until 4 s,
    // so this looks at 3.5 s, the middle of the held part.
    const std::vector<int> held = uprightRamp(first.videoURL(), 1 + guest.duration + 0.5);
    const auto heldGap = gap(held, showing);
    // At 0.5 s the recording hasn't reached the guest yet, so both sides show the same moment of
    // it.
    const int ownGap = pictureGap(uprightPicture(first.videoURL(), 0.5), plainPicture(host.videoURL(), 0.5));
    check("put in: an HDR video put into a recording is written again in the usual colours, its held last picture too",
          firstKinds.usual && usualRamp(showing, usual) && heldGap && *heldGap <= 6 && ownGap <= 4,
          firstKinds.said + "; " + listed(showing) + " where it shows, " + listed(held) + " held, the usual " +
              listed(usual) + "; the recording's own pictures " + std::to_string(ownGap) + " apart from its own file");

    // The roles change: the recording now goes into the HDR take, at 0.5 s.
    const RodeDid::Take second = MediaKit::Splicer::splice(host, guest, 0.5, ignoring);
    const ColourKinds secondKinds = colourKinds(second.videoURL());
    // Before the 0.5 s where the recording begins, so this is the HDR host's own picture.
    const std::vector<int> before = uprightRamp(second.videoURL(), 0.25);
    // 2 s in the result is 1.5 s into the recording, as it starts at 0.5 s.
    const int putGap = pictureGap(uprightPicture(second.videoURL(), 2), plainPicture(host.videoURL(), 1.5));
    check("put in: a recording put into an HDR video has the host written again in the usual colours first",
          secondKinds.usual && usualRamp(before, usual) && putGap <= 4,
          secondKinds.said + "; the host " + listed(before) + " before it, the usual " + listed(usual) +
              "; the recording put in " + std::to_string(putGap) + " apart from its own file");
}

} // namespace

// Places 0 to 3 hold the greys and 4 to 7 the reds, each at 0.25, 0.5, 0.75 and 0.97. Against a
// usual red of 100, 124 passes and 125 doesn't.
bool usualRamp(const std::vector<int>& measure, const std::vector<int>& usual)
{
    // Eight values are needed for the fixed places read below; equal lengths make them there in
    // `usual` too.
    if (measure.size() < 8 || measure.size() != usual.size()) return false;
    for (std::size_t i : {0u, 1u, 2u})
        if (std::abs(measure[i] - usual[i]) > 4) return false;
    for (std::size_t i : {4u, 5u, 6u})
        if (std::abs(measure[i] - usual[i]) > 24) return false;
    // The bright ends only have a lower limit and aren't compared with the usual ramp.
    return measure[3] >= 236 && measure[7] >= 220;
}

std::string listed(const std::vector<int>& values)
{
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "]";
}

AsyncKit::Task<void> checkHDRRead(std::filesystem::path folder)
{
    co_await AsyncKit::onPool();
    std::exception_ptr error;
    try {
        readCheck(folder);
    } catch (...) {
        // Held until the coroutine is back on the main thread, as co_await isn't allowed inside a
        // catch block; the caller then gets the error there.
        error = std::current_exception();
    }
    co_await AsyncKit::onMain();
    if (error) std::rethrow_exception(error);
}

} // namespace VantrelApp::SelfTest
