/*
 * Turns the state of the empty editor into the finished texts and numbers its widgets draw. map()
 * fills a fresh model from its input and from fixed tables, keeping nothing between calls, so
 * equal inputs give equal models. Files decide the stage, the drag flag picks the drop line, and
 * the width of the lanes decides the ruler's ticks; steps, tracks and tab titles do not depend on
 * the input.
 */
#include "EditorFeature/UI/EmptyEditor/EmptyEditorViewModelMapper.h"

#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/EditorStrings.h"

#include <FoundationKit/NumberText.h>
#include <RodeDid/CaseList.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace EditorFeature {

namespace {

constexpr std::string_view targetedLine = "Let go, and it opens here";
constexpr std::string_view untargetedLine = "or drop them anywhere in this window";

// The views point at string literals, which last as long as the program; steps() copies them into
// strings.
struct StepWords {
    std::string_view title;
    std::string_view detail;
};

// The order is the order shown, and a step's number comes from its place here, so moving an entry
// renumbers the steps.
constexpr StepWords stepWords[] = {
    {"Put something in", "Record your screen with the Record button, or drop in videos and pictures from anywhere."},
    {"Make it yours", "Cut it, join it with others, add other angles, zooms, a backdrop, music. Each thing has its tab "
                      "up here and its track under the picture."},
    {"Save it", "The Export button above the picture saves it as a video. Nothing you do here changes the file you "
                "started from."},
};

// Every result shares the one table.
const std::vector<EmptyEditorTrackViewModel>& placeholderTracks()
{
    // Built on the first call. map() copies it into the model, so changing a model leaves this
    // table as it is.
    static const std::vector<EmptyEditorTrackViewModel> tracks = {
        {"film", "Video", 48,
         "Your video goes here, from end to end: cut it, trim it by its ends, put others in between.", true},
        {"plus.magnifyingglass", "Zoom", 34, "Where the picture closes in.", false},
        {"speaker.wave.2", "Audio", 36, "Its sound, and the music or the voice you add.", false},
    };
    return tracks;
}

std::string decimal(long long value)
{
    // Ample: the longest value, the lowest long long, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string capitalized(std::string_view word)
{
    std::string text(word);
    // Changes a plain a to z only, so "zoom" becomes "Zoom" while a digit or a non-ASCII first
    // letter stays.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// What the dots show, held as the percentage is: a broken report never draws past either end.
double heldFraction(double fraction)
{
    // Tested before the clamp, which would let NaN through. Infinity gives 0 too, not 1, while 1.2
    // gives 1 and -0.1 gives 0.
    if (!std::isfinite(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

} // namespace

const EmptyEditorViewModel& EmptyEditorViewModel::empty()
{
    static const EmptyEditorViewModel model = EmptyEditorViewModelMapper{}.map(EmptyEditorViewModelInput{});
    return model;
}

EmptyEditorViewModel EmptyEditorViewModelMapper::map(const EmptyEditorViewModelInput& input) const
{
    EmptyEditorViewModel model;
    model.stage = stage(input.files);
    for (PanelTab tab : RodeDid::allCases<PanelTab>) model.tabTitles.push_back(capitalized(toString(tab)));
    model.isTargeted = input.isTargeted;
    model.targetedText = std::string(input.isTargeted ? targetedLine : untargetedLine);
    model.steps = steps();
    model.tracks = placeholderTracks();
    model.ticks = ticks(input.width);
    return model;
}

// Only the first file is shown; the others are counted.
EmptyEditorStageViewModel
EmptyEditorViewModelMapper::stage(const std::vector<EditorFeatureInterface::EditorFilesUnderWay>& files) const
{
    if (files.empty()) return EmptyEditorStart{};
    const auto& first = files.front();
    // A file without a fraction waits for its turn.
    const double fraction = heldFraction(first.fraction.value_or(0));
    // The percentage is made from the held fraction, so text and dots agree: a report of 1.7 shows
    // full dots and "100%".
    return EmptyEditorBringingIn{EditorStrings::Empty::bringing(first.name, int(files.size())), fraction,
                                 decimal(FoundationKit::wholePercent(fraction)) + "%"};
}

std::vector<EmptyEditorStepViewModel> EmptyEditorViewModelMapper::steps() const
{
    std::vector<EmptyEditorStepViewModel> steps;
    int number = 1;
    for (const StepWords& words : stepWords) {
        steps.push_back({number, decimal(number), std::string(words.title), std::string(words.detail),
                         "Step " + decimal(number)});
        ++number;
    }
    return steps;
}

// A tick every 13 points from 14 in, none in the last 14; every fifth one long.
std::vector<EmptyEditorTickViewModel> EmptyEditorViewModelMapper::ticks(double width) const
{
    std::vector<EmptyEditorTickViewModel> ticks;
    const double end = width - 14;
    // Written as a negation so that a NaN width also ends here. At a width of 28 or less there is
    // no room between the margins.
    if (!(end > 14)) return ticks;
    int index = 0;
    // For a width of 100 the end is 86, giving ticks at 14, 27, 40, 53, 66 and 79; the first and
    // the sixth are 8 high, the others 4.
    for (double offset = 14; offset < end; offset += 13, ++index)
        ticks.push_back({offset, index % 5 == 0 ? 8.0 : 4.0});
    return ticks;
}

} // namespace EditorFeature
