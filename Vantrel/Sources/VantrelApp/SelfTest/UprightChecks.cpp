/*
 * Takes a video stored lying down with a quarter turn noted in it through import, export, splicing
 * both ways and use as an angle, and checks that it is seen upright each time. uprightCheck does
 * the work in one blocking run and fills a single UprightMeasures, which the judge functions read
 * stage by stage. Each stage needs what earlier ones left: the turned file made first is the
 * yardstick for every picture comparison, and the imported take is exported and spliced later.
 * Both must therefore stay on disk until the clean-up at the end.
 */
#include "VantrelApp/SelfTest/UprightChecks.h"

#include "VantrelApp/SelfTest/DrawnTake.h"
#include "VantrelApp/SelfTest/HDRMedia.h"
#include "VantrelApp/SelfTest/KeepingChecks.h"
#include "VantrelApp/SelfTest/Runner.h"

#include <MediaKit/Splicer.h>
#include <MediaKit/Upright.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace VantrelApp::SelfTest {

namespace {

namespace fs = std::filesystem;
using MediaKit::Importer;

std::string uprightSize(FoundationKit::Size size)
{
    return std::to_string(std::llround(size.width)) + "×" + std::to_string(std::llround(size.height));
}

std::string uprightTurns(const std::optional<int>& turns) { return turns ? std::to_string(*turns) : "no"; }

// Takes a file or a whole folder. A path that is not there is no error, and failures are ignored,
// so it can also be called before anything was made.
void removeUpright(const fs::path& path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

} // namespace

Finding judgeKeptUpright(const UprightMeasures& m)
{
    // Equal stamps show that the stored pictures came through the import unchanged, and one
    // quarter turn that the turn is still only noted. The small picture must be taller than wide.
    // Absent turns or an absent small picture fail.
    const bool passed = Importer::Stamp::same(m.heldStamps, m.broughtStamps) && m.broughtTurns == 1 &&
                        m.brought.pixelSize() == m.upright && m.small && m.small->width() < m.small->height();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", m.importSeconds);
    const std::string small = m.small ? uprightSize({double(m.small->width()), double(m.small->height())}) : "none";
    return {passed, std::to_string(m.broughtStamps.size()) + " pictures the same, " + uprightTurns(m.broughtTurns) +
                        " quarter turn kept; seen at " + uprightSize(m.brought.pixelSize()) + ", its small picture " +
                        small + "; kept in " + seconds + " s"};
}

Finding judgeExportedUpright(const UprightMeasures& m)
{
    // Here the turn must be gone from the file and the pixels themselves stand upright: 0 turns
    // and exactly the upright size. Turns that could not be read are not equal to 0, so they fail
    // too.
    const bool passed = m.exportApart < 25 && m.exportTurns == 0 && m.exportSize == m.upright;
    return {passed, uprightSize(m.exportSize) + ", " + uprightTurns(m.exportTurns) + " quarter turn; " +
                        std::to_string(m.exportApart) + " apart from the picture it was seen as, at the most"};
}

Finding judgeSplicedUpright(const UprightMeasures& m)
{
    // Both results must be free of turns, and the files of both takes spliced into must carry the
    // same stamps as before. No working file may be left over.
    const bool passed = m.firstTurns == 0 && m.firstSize == m.first.pixelSize() &&
                        Importer::Stamp::same(m.hostBefore, m.hostAfter) && m.firstApart < 25 && m.secondTurns == 0 &&
                        m.secondSize == m.upright && Importer::Stamp::same(m.broughtBefore, m.broughtAfter) &&
                        m.secondApart < 25 && m.leftOver == 0;
    return {passed, "into a recording: " + uprightSize(m.firstSize) + ", " + std::to_string(m.firstApart) +
                        " apart; a recording into it: " + uprightSize(m.secondSize) + ", " +
                        std::to_string(m.secondApart) + " apart; " + std::to_string(m.leftOver) + " left over"};
}

Finding judgeAngleUpright(const UprightMeasures& m)
{
    return {m.angleApart < 25, std::to_string(m.angleApart) + " apart from its own picture, upright, where it shows"};
}

// Looks at the folder's own entries, not into folders below it. rfind from position 0 matches a
// beginning only, so "upright-1.mov" would count while "held-upright.mov" does not.
int uprightLeftOvers(const std::filesystem::path& folder)
{
    int count = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().filename().string().rfind("upright-", 0) == 0) ++count;
    return error ? 0 : count;
}

namespace {

RodeDid::Take drawnRecording(const fs::path& folder, const std::string& name)
{
    return drawnTake(folder, name, QSize(1600, 1000), 6, runnersScreens(), {}, MediaKit::MediaWriter::Codec::hevc,
                     48000);
}

RodeDid::Take spliced(const RodeDid::Take& guest, const RodeDid::Take& into, double at)
{
    return MediaKit::Splicer::splice(guest, into, at, [](double) {});
}

void uprightCheck(const fs::path& folder)
{
    UprightMeasures m;
    // A. Import.
    const RodeDid::Take drawing = drawnRecording(folder, "Drawn upright");
    const fs::path held = folder / "held-upright.mov";
    turnedCopy(drawing.videoURL(), held);
    // Only the files go. The take in memory is still used below for its sizes.
    removeUpright(drawing.folder);
    // Height and width change places: the 1600 × 1000 drawing, turned, is seen as 1000 × 1600.
    m.upright = {drawing.pixelSize().height, drawing.pixelSize().width};
    const auto started = std::chrono::steady_clock::now();
    m.brought = Importer::take(held, [](double) {}, {}, folder);
    m.importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    m.heldStamps = Importer::storedStamps(held);
    m.broughtStamps = Importer::storedStamps(m.brought.videoURL());
    m.broughtTurns = turns(m.brought.videoURL());
    {
        MediaKit::Upright::Generator small(m.brought.videoURL(), FoundationKit::Size{200, 120});
        // A failed picture leaves small absent, and the judge then fails the stage.
        if (const auto picture = small.picture(1.0)) m.small = QSize(picture->width(), picture->height());
    }
    const Finding kept = judgeKeptUpright(m);
    check("import: a video held upright is kept as it was, and seen upright", kept.passed, kept.detail);

    // B. Export.
    const fs::path exported = folder / "held-upright-export.mp4";
    // Clears an export left by an earlier run, so that what is measured is what this run wrote.
    removeUpright(exported);
    writeExport(m.brought, exported);
    m.exportSize = size(exported);
    m.exportTurns = turns(exported);
    // Compared with the turned file the import started from, at the same second, so an error made
    // by the import would show here as well.
    m.exportApart = apart(exported, 2, held, 2, Placed::same());
    const Finding out = judgeExportedUpright(m);
    check("export: a video held upright comes out upright", out.passed, out.detail);

    // C. Putting in, both ways.
    const RodeDid::Take host = drawnRecording(folder, "Drawn host");
    // Must be read before the splice, since the judge compares it with the stamps of the same file
    // afterwards.
    m.hostBefore = Importer::storedStamps(host.videoURL());
    m.first = spliced(m.brought, host, 1);
    m.firstTurns = turns(m.first.videoURL());
    m.firstSize = size(m.first.videoURL());
    m.hostAfter = Importer::storedStamps(host.videoURL());
    const auto frame = m.first.pixelSize();
    // Put in at 1 s, so 2 s in the result is the held video's own 1 s. In a 1600 × 1000 frame the
    // 1000 × 1600 picture is scaled by 0.625 to 625 × 1000, with 487.5 left on each side.
    m.firstApart = apart(m.first.videoURL(), 2, held, 1,
                         Placed::fitted(m.upright.width, m.upright.height, frame.width, frame.height));
    const RodeDid::Take guest = drawnRecording(folder, "Drawn guest");
    m.broughtBefore = Importer::storedStamps(m.brought.videoURL());
    const RodeDid::Take second = spliced(guest, m.brought, 1);
    m.secondTurns = turns(second.videoURL());
    m.secondSize = size(second.videoURL());
    m.broughtAfter = Importer::storedStamps(m.brought.videoURL());
    // 0.5 s comes before the guest at 1 s, so this is the upright video itself, at its own time
    // and filling the frame.
    m.secondApart = apart(second.videoURL(), 0.5, held, 0.5, Placed::same());
    // Counted after both splices and before the clean-up, which removes this folder.
    m.leftOver = uprightLeftOvers(m.brought.folder);
    const Finding putIn = judgeSplicedUpright(m);
    check("put in: a video held upright is stood upright first, and so is a recording it is put into", putIn.passed,
          putIn.detail);

    // D. An angle.
    RodeDid::Take angled = drawnRecording(folder, "Drawn with an angle");
    fs::copy_file(held, angled.folder / "angle-upright.mov", fs::copy_options::overwrite_existing);
    // The sizes are the drawing's with height and width exchanged, since the copied file is the
    // turned one.
    RodeDid::Angle angle("angle-upright.mov", "Held upright", m.brought.duration,
                         std::int64_t(drawing.source.pixelHeight), std::int64_t(drawing.source.pixelWidth), 0, false,
                         false, std::nullopt);
    // Shown over the whole recording, so the picture at 2 s in the export is the angle's own 2 s.
    angle.show(0, angled.duration);
    angled.angles = std::vector<RodeDid::Angle>{angle};
    const fs::path angledExport = folder / "angled-export.mp4";
    removeUpright(angledExport);
    writeExport(angled, angledExport);
    const auto angledFrame = angled.pixelSize();
    m.angleApart = apart(angledExport, 2, held, 2,
                         Placed::fitted(m.upright.width, m.upright.height, angledFrame.width, angledFrame.height));
    const Finding angleFinding = judgeAngleUpright(m);
    check("angle: a video held upright comes out upright in the export", angleFinding.passed, angleFinding.detail);

    // E. Clean-up.
    for (const fs::path& made : {m.brought.folder, host.folder, guest.folder, angled.folder, held, exported, angledExport})
        removeUpright(made);
}

} // namespace

AsyncKit::Task<void> checkUpright(std::filesystem::path folder)
{
    // The job owns a copy of the folder and is a named local, so it stays alive in the coroutine
    // until the wait is over.
    const std::function<void()> job = [folder] { uprightCheck(folder); };
    co_await blocking(job);
}

} // namespace VantrelApp::SelfTest
