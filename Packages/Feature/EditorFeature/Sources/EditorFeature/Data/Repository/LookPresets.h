#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <RodeDid/Backdrop.h>
#include <RodeDid/CursorStyle.h>

#include <array>
#include <optional>

// The ready-made backdrops and whole looks, as data. The pointer styles of the presets are the kit's own
// (RodeDid::style); no picture path is part of a preset.
namespace EditorFeature {

struct BackdropPresetRow {
    BackdropPreset preset = BackdropPreset::clean;
    bool isOn = false;
    // Absent: the ground stays as it is.
    std::optional<RodeDid::Backdrop::Ground> ground;
    double margin = 0;
    double rounding = 0;
    double shadow = 0;
    RodeDid::Backdrop::Shape shape = RodeDid::Backdrop::Shape::source;
};

struct LookPresetRow {
    LookPreset preset = LookPreset::cleanDemo;
    RodeDid::CursorStyle::Preset cursor = RodeDid::CursorStyle::Preset::clean;
    bool isOn = false;
    RodeDid::Backdrop::Ground ground = RodeDid::Backdrop::Ground::dots;
    double margin = 0;
    double rounding = 0;
    double shadow = 0;
    RodeDid::Backdrop::Shape shape = RodeDid::Backdrop::Shape::source;
};

struct LookPresets {
    LookPresets() = delete;

    static const std::array<BackdropPresetRow, 4>& backdrops();
    static const std::array<LookPresetRow, 4>& looks();

    static const BackdropPresetRow& row(BackdropPreset preset);
    static const LookPresetRow& row(LookPreset preset);
};

} // namespace EditorFeature
