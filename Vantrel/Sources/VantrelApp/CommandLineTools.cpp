/*
 * Runs a developer tool straight from environment variables and turns its outcome into an exit
 * status, or answers nothing so that the program starts as usual. For a sound match, both files
 * are checked on disk first, then decoded and compared on the pool while the calling thread
 * blocks, and the finished lines are printed by that caller. The report itself is built from
 * samples alone and touches neither files nor output. Slips in the input and failures of the tools
 * go to stderr, so stdout carries just the report.
 */
#include "VantrelApp/CommandLineTools.h"

#include "VantrelApp/Launcher.h"
#include "VantrelApp/ScriptedVariables.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/TaskHandle.h>
#include <DesignKit/AppIconArtwork.h>
#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/NumberText.h>
#include <MediaKit/SoundMatch.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <semaphore>

namespace VantrelApp::CommandLineTools {

namespace {

constexpr const char* toolNoSound = "no sound in one of them, or too little of it";

// Unused arguments are harmless: printf formatting ignores those beyond what the format asks for.
// The format must take doubles only, three at most, and text over 127 characters is cut.
std::string toolPrinted(const char* format, double a, double b = 0, double c = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// VANTREL_EXPORT_ICON=<path>: a picture that cannot be made or written is reported, and the status says so.
int toolExportIcon(const std::string& path)
{
    auto png = DesignKit::AppIconArtwork::png();
    if (!png) {
        std::fprintf(stderr, "vantrel: the icon could not be drawn.\n");
        return 1;
    }
    try {
        FoundationKit::writeFileAtomically(path, std::string_view(png->constData(), size_t(png->size())));
    } catch (const FoundationKit::FileError& error) {
        std::fprintf(stderr, "vantrel: %s\n", error.message().c_str());
        return 1;
    }
    return 0;
}

// Sums absolute values, as positive and negative samples would otherwise cancel out. Loud sounds
// at 0.5 and 1.25 print as ["0.500", "1.250"].
std::string toolSumsLine(const std::vector<float>& samples)
{
    double sum = 0;
    for (float sample : samples) sum += std::fabs(static_cast<double>(sample));
    std::string claps;
    for (double at : MediaKit::SoundMatch::claps(samples, 3))
        claps += (claps.empty() ? "\"" : ", \"") + toolPrinted("%.3f", at) + "\"";
    return "    " + std::to_string(samples.size()) + " samples, sum " + FoundationKit::decimalText(sum) +
           "; first loud sounds at [" + claps + "] s";
}

// The sound match, on the pool: the main thread waits for it without a run loop.
int toolMatch(const std::filesystem::path& first, const std::filesystem::path& second, const Environment& environment)
{
    // The task below writes to this function's locals by reference, so nothing may return before
    // acquire() has come through.
    std::binary_semaphore done(0);
    std::vector<std::string> lines;
    AsyncKit::spawn(AsyncKit::poolExecutor(), [&]() -> AsyncKit::Task<void> {
        // Whatever happens in here, the waiting thread is let go.
        try {
            const auto a = MediaKit::SoundMatch::samples(first);
            // The second file is read only when the first gave samples, since without them the
            // answer is already settled.
            const auto b = a ? MediaKit::SoundMatch::samples(second) : std::nullopt;
            lines = matchReport(a, b, environment);
        } catch (const std::exception& error) {
            lines = {toolNoSound};
            std::fprintf(stderr, "vantrel: %s\n", error.what());
        } catch (...) {
            lines = {toolNoSound};
        }
        // Released after the last write to the lines, which is what lets the waiting thread read
        // them without a lock.
        done.release();
        co_return;
    });
    done.acquire();
    for (const auto& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // Finding no match still counts as success; the printed line tells the difference.
    return 0;
}

} // namespace

std::vector<std::string> matchReport(const std::optional<std::vector<float>>& first,
                                     const std::optional<std::vector<float>>& second, const Environment& environment)
{
    using MediaKit::SoundMatch;
    if (!first || !second) return {toolNoSound};
    // The second recording goes in first: the offset is then where it starts within the first one,
    // as the result line says. The peaks below keep the same order, so their offsets compare
    // directly.
    const auto found = SoundMatch::offset(*second, *first);
    if (!found) return {toolNoSound};
    // A weak match is printed too, next to the threshold, and the reader judges. An offset of 1.25
    // shows as "starts 1.2500 s".
    std::vector<std::string> lines{toolPrinted("starts %.4f s into the first; sureness %.1f (believed from %.0f)",
                                           found->offset, found->sureness, SoundMatch::sure)};
    if (ScriptedVariables::has(environment, "VANTREL_SUMS")) {
        lines.push_back(toolSumsLine(*first));
        lines.push_back(toolSumsLine(*second));
    }
    const auto peaks = ScriptedVariables::value(environment, "VANTREL_PEAKS");
    const auto most = peaks ? FoundationKit::readWholeNumber(*peaks, true) : std::nullopt;
    if (most && *most > 0) {
        // VANTREL_NEAR=2 limits the peaks to 1.9 to 2.1 s; without it the range stays empty.
        std::optional<RodeDid::ClosedRange> around;
        const auto near = ScriptedVariables::value(environment, "VANTREL_NEAR");
        // readNumber takes no "nan" or "inf": a time that is no number makes no window.
        if (const auto x = near ? FoundationKit::readNumber(*near) : std::nullopt)
            around = RodeDid::ClosedRange{*x - 0.1, *x + 0.1};
        // Held at INT_MAX because a plain cast of a larger number would give a different count.
        const int count = *most > INT_MAX ? INT_MAX : static_cast<int>(*most);
        for (const auto& peak : SoundMatch::peaks(*second, *first, count, around))
            lines.push_back(toolPrinted("    %+9.4f s   %5.1f", peak.offset, peak.sureness));
    }
    return lines;
}

std::optional<int> ranOne(const Environment& environment)
{
    // The at() calls below throw on a missing key, so they rely on a tool's mode being chosen only
    // when its variable is set.
    const auto mode = Launcher::chooseMode(environment);
    if (mode == Launcher::Mode::exportIcon) return toolExportIcon(environment.at("VANTREL_EXPORT_ICON"));
    if (mode != Launcher::Mode::match) return std::nullopt;
    const auto files = ScriptedVariables::parts(environment.at("VANTREL_MATCH"), ',');
    // A file that is not there is the user's slip, not a file without sound.
    bool missing = false;
    // Goes through the whole list before giving up, so one run names each wrong path.
    for (const auto& file : files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            std::fprintf(stderr, "vantrel: VANTREL_MATCH: %s %s.\n", file.c_str(),
                         std::filesystem::exists(file, error) ? "is not a file" : "does not exist");
            missing = true;
        }
    }
    if (missing) return 1;
    return toolMatch(std::filesystem::absolute(files.at(0)), std::filesystem::absolute(files.at(1)), environment);
}

} // namespace VantrelApp::CommandLineTools
