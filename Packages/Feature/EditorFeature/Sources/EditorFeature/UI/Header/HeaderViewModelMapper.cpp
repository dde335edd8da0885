/*
 * Turns the header's state fields into the finished texts, symbols and flags the bar draws. Each
 * call fills a fresh model from its input and keeps nothing between calls. The empty model takes
 * the same path with a default input, so its wording cannot drift from later ones.
 */
#include "EditorFeature/UI/Header/HeaderViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"

#include <MappingKit/Mapping.h>
#include <RodeDid/CaseList.h>

namespace EditorFeature {

static_assert(MappingKit::Mapping<HeaderViewModelMapper>);

namespace {

LookPresetChoiceViewModel choice(LookPreset preset)
{
    switch (preset) {
    case LookPreset::cleanDemo:
        return {preset, "Clean Demo", "Source frame · System cursor · Snappy", "macwindow"};
    case LookPreset::showcaseDark:
        return {preset, "Showcase Dark", "16:9 · Dark dots · Smooth arrow", "circle.grid.3x3.fill"};
    case LookPreset::minimalLight:
        return {preset, "Minimal Light", "16:9 · Light paper · Minimal dot", "doc.plaintext"};
    case LookPreset::socialVertical:
        return {preset, "Social 9:16", "9:16 vertical · Dark dots · Showcase arrow", "rectangle.portrait"};
    }
    // Reached only by a value outside the four cases; without a default label, compilers can warn
    // when a new preset lacks one.
    return {};
}

} // namespace

const HeaderViewModel& HeaderViewModel::empty()
{
    // Built on the first call and shared by reference afterwards.
    static const HeaderViewModel model = HeaderViewModelMapper{}.map(HeaderViewModelInput{});
    return model;
}

HeaderViewModel HeaderViewModelMapper::map(const HeaderViewModelInput& input) const
{
    namespace Words = EditorStrings::Header;
    HeaderViewModel model;
    model.name = input.part.name;
    model.subtitle = input.part.subtitle;
    model.isRenaming = input.isRenaming;
    model.typedName = input.typedName;
    model.fieldPlaceholder = "Name";
    model.nameHelp = "Double-click to rename";
    model.renameSymbol = input.isRenaming ? "checkmark" : "pencil";
    model.renameHelp = input.isRenaming ? "Keep this name" : "Rename this recording";
    model.revealTitle = Words::revealTitle;
    // The view puts this in its menu once, at construction, and colours the item whose text equals
    // it, so it must stay constant and differ from the reveal title.
    model.trashTitle = "Move to Trash";
    model.moreHelp = "More actions";
    model.canUndo = input.part.canUndo;
    model.canRedo = input.part.canRedo;
    model.undoHelp = Words::undoHelp;
    model.redoHelp = Words::redoHelp;
    model.presetsTitle = "Presets";
    model.presetsHelp = "Apply a complete visual preset in one click";
    model.showsPresets = input.showsPresets;
    // Filled even while the popover is closed; showsPresets alone decides whether it opens.
    for (const LookPreset preset : RodeDid::CaseList<LookPreset>::values) model.presets.push_back(choice(preset));
    // Tests presence, not value: 0 gives "Exporting 0%", no percent gives "Export".
    model.exportTitle = input.exportPercent ? "Exporting " + std::to_string(*input.exportPercent) + "%" : "Export";
    model.exportHelp = "Save this recording as a video (MP4)";
    return model;
}

} // namespace EditorFeature
