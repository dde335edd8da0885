/*
 * Keeps the preset values in two constant tables and hands out references to a whole table or to
 * the row found by searching it. The tables last as long as the program, so callers may hold on to
 * those references.
 */
#include "EditorFeature/Data/Repository/LookPresets.h"

namespace EditorFeature {

namespace {

using Ground = RodeDid::Backdrop::Ground;
using Shape = RodeDid::Backdrop::Shape;
using Cursor = RodeDid::CursorStyle::Preset;

// The clean backdrop keeps the ground chosen; the clean demo look sets dots.
constexpr std::array<BackdropPresetRow, 4> backdropRows{{
    {BackdropPreset::clean, false, std::nullopt, 0.07, 0.022, 0.6, Shape::source},
    {BackdropPreset::darkGrid, true, Ground::dots, 0.08, 0.024, 0.65, Shape::wide},
    {BackdropPreset::lightPaper, true, Ground::paper, 0.08, 0.024, 0.55, Shape::wide},
    {BackdropPreset::vertical, true, Ground::black, 0.06, 0.028, 0.6, Shape::tall},
}};

constexpr std::array<LookPresetRow, 4> lookRows{{
    {LookPreset::cleanDemo, Cursor::clean, false, Ground::dots, 0.07, 0.022, 0.6, Shape::source},
    {LookPreset::showcaseDark, Cursor::showcase, true, Ground::dots, 0.08, 0.024, 0.65, Shape::wide},
    {LookPreset::minimalLight, Cursor::minimal, true, Ground::paper, 0.08, 0.024, 0.55, Shape::wide},
    {LookPreset::socialVertical, Cursor::focus, true, Ground::black, 0.06, 0.028, 0.6, Shape::tall},
}};

} // namespace

const std::array<BackdropPresetRow, 4>& LookPresets::backdrops()
{
    return backdropRows;
}

const std::array<LookPresetRow, 4>& LookPresets::looks()
{
    return lookRows;
}

const BackdropPresetRow& LookPresets::row(BackdropPreset preset)
{
    for (const BackdropPresetRow& row : backdropRows) {
        if (row.preset == preset) return row;
    }
    // A preset without a row gets the first one, clean.
    return backdropRows.front();
}

const LookPresetRow& LookPresets::row(LookPreset preset)
{
    for (const LookPresetRow& row : lookRows) {
        if (row.preset == preset) return row;
    }
    // Falls back to cleanDemo in the same way.
    return lookRows.front();
}

} // namespace EditorFeature
