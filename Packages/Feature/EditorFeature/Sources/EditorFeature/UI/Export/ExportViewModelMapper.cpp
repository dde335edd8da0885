/*
 * Turns the sheet's state into chips, texts and the foot of the sheet. The chosen height is first
 * resolved against the canvas; that one result marks the selected size chip and sets the announced
 * pixel size, so the two agree. The recording decides whether sound chips exist, and the standing
 * is mapped separately.
 */
#include "EditorFeature/UI/Export/ExportViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <RodeDid/CaseList.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace EditorFeature {

namespace {

namespace exportViewModelMapperS = EditorStrings::Export;

// A canvas side as whole pixels, truncated; a side that is no size at all counts as none.
int wholePixels(double side)
{
    // Both checks must come before the cast, since casting NaN or an out-of-range double to int is
    // undefined. 1919.8 gives 1919, 0.5 gives 0 and infinity gives 0.
    if (!std::isfinite(side) || side <= 0) return 0;
    if (side >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(side);
}

constexpr int offeredRates[] = {30, 60};

} // namespace

ExportViewModel ExportViewModelMapper::map(const ExportViewModelInput& input) const
{
    // Without a recording the canvas is a default Size and hasSound is false, so the rest runs
    // without further null checks on either.
    const FoundationKit::Size canvas = input.recording ? input.recording->canvas : FoundationKit::Size{};
    const bool hasSound = input.recording && input.recording->hasSound;
    const ExportSize chosen = chosenSize(input.height, canvas);

    ExportViewModel model;
    exportViewModelMapperS::Holds holds;
    if (input.recording) {
        holds.camera = input.recording->showsCamera;
        holds.cuts = input.recording->isCut;
        holds.transitions = input.recording->hasTransitions;
    }
    // Sound is described only when the recording has it and the choice keeps it.
    holds.sound = hasSound && input.sound;
    model.description = exportViewModelMapperS::description(holds);
    for (ExportSize size : offeredSizes(canvas))
        model.sizes.push_back({shorterSide(size), exportViewModelMapperS::sizeTitle(size), std::nullopt, size == chosen});

    // Nothing is written without a recording: the line stays at 0 × 0 rather than the exporter's least size.
    MediaKit::Exporter::OutputSize output;
    // The canvas sides are truncated to whole pixels before the size is fitted to the chosen
    // shorter side.
    if (input.recording) output = fitSize(wholePixels(canvas.width), wholePixels(canvas.height), shorterSide(chosen));
    model.goesOut = EditorStrings::Export::goesOut(output.width, output.height);

    // A chip is selected only on an exact match: with an fps of 24 neither 30 nor 60 would be
    // marked.
    for (int rate : offeredRates) model.frameRates.push_back({rate, exportViewModelMapperS::rateTitle(rate), std::nullopt, input.fps == rate});
    for (ExportCodec codec : RodeDid::allCases<ExportCodec>)
        model.codecs.push_back({codec, exportViewModelMapperS::codecTitle(codec), std::nullopt, input.codec == codec});
    // The two sound chips mirror one flag, so exactly one of them is selected.
    if (hasSound) {
        model.sounds.push_back({true, std::string(exportViewModelMapperS::withSound), std::nullopt, input.sound});
        model.sounds.push_back({false, std::string(exportViewModelMapperS::withoutSound), std::nullopt, !input.sound});
    }
    model.standing = standing(input.standing);
    return model;
}

ExportStandingViewModel ExportViewModelMapper::standing(const ExportStandingPart& part)
{
    using Model = ExportStandingViewModel;
    return std::visit(
        [](const auto& standing) -> Model {
            using Part = std::decay_t<decltype(standing)>;
            if constexpr (std::is_same_v<Part, ExportStandingPart::Idle>) {
                // A waiting note exists only while another recording's export runs; it is what
                // disables the save button.
                if (!standing.other) return {Model::Idle{}};
                return {Model::Idle{exportViewModelMapperS::waitingNote(*standing.other)}};
            } else if constexpr (std::is_same_v<Part, ExportStandingPart::Running>) {
                return {Model::Running{standing.fraction, exportViewModelMapperS::exporting(standing.percent)}};
            } else if constexpr (std::is_same_v<Part, ExportStandingPart::Done>) {
                return {Model::Done{exportViewModelMapperS::saved(standing.fileName), standing.path}};
            } else {
                return {Model::Failed{standing.reason}};
            }
        },
        part.value);
}

} // namespace EditorFeature
