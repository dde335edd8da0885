#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/UI/Panel/PanelChipViewModel.h"

#include <RodeDid/ClosedRange.h>
#include <StoreKit/Fields.h>

#include <optional>
#include <string>
#include <vector>

// What the looks sections of the inspector show, decided once per edited recording: every chosen mark, text,
// range and default. The sections draw these and decide nothing.
namespace EditorFeature {

// One pointer-tint swatch; the tint is its identity.
struct CursorTintViewModel {
    CursorTint tint = CursorTint::ink;
    // The tint's name, shown as help.
    std::string title;
    // sRGB, 0 ... 1.
    double red = 0;
    double green = 0;
    double blue = 0;
    bool isChosen = false;

    bool operator==(const CursorTintViewModel&) const = default;
    STOREKIT_FIELDS(tint, title, red, green, blue, isChosen)
};

// One quick pointer size; the size is its identity.
struct CursorSizeStepViewModel {
    double size = 1;
    // "1.5×"
    std::string title;
    bool isChosen = false;

    bool operator==(const CursorSizeStepViewModel&) const = default;
    STOREKIT_FIELDS(size, title, isChosen)
};

struct BackdropGroundViewModel {
    BackdropGround ground = BackdropGround::dots;
    std::string help;
    bool isChosen = false;

    bool operator==(const BackdropGroundViewModel&) const = default;
    STOREKIT_FIELDS(ground, help, isChosen)
};

// One corner of the camera's corner pad.
struct CameraCornerViewModel {
    // The corner's name, shown as help.
    std::string title;
    // The place it sets: 0 left or top, 1 right or bottom.
    double across = 0;
    double down = 0;
    // The camera picture sits exactly there.
    bool isChosen = false;

    bool operator==(const CameraCornerViewModel&) const = default;
    STOREKIT_FIELDS(title, across, down, isChosen)
};

struct CursorSectionViewModel {
    // The recording has its own recorded pointer; without one the section starts with a card saying so.
    bool hasPointer = false;
    // The pointer is drawn at all; most of the section shows only then.
    bool isVisible = false;
    std::vector<PanelChipViewModel<CursorPreset>> presets;
    std::vector<PanelChipViewModel<CursorShape>> shapes;
    std::string shapeNote;
    // The shape is a picture of the user's own: its button and anchor chips show.
    bool showsPicture = false;
    // Which point of a pointer picture is its tip: false its corner, true its centre.
    std::vector<PanelChipViewModel<bool>> anchors;
    // A multiple of the recorded pointer's size.
    double size = 1;
    double defaultSize = 1.6;
    std::string sizeText;
    RodeDid::ClosedRange sizeRange{0.6, 4.0};
    std::vector<CursorSizeStepViewModel> sizeSteps;
    std::vector<CursorTintViewModel> tints;
    // The system's pointers and pictures keep their own colours.
    bool tintsAreEnabled = false;
    double smoothing = 0;
    double defaultSmoothing = 0.45;
    std::string smoothingText;
    CursorMotionPreset motionPreset = CursorMotionPreset::off;
    std::vector<PanelChipViewModel<ClickEffect>> clicks;
    bool shrinksOnPress = false;
    bool hidesWhenIdle = false;
    bool trail = false;
    // The pointer look differs from the default pointer style.
    bool isModified = false;

    bool operator==(const CursorSectionViewModel&) const = default;
    STOREKIT_FIELDS(hasPointer, isVisible, presets, shapes, shapeNote, showsPicture, anchors, size, defaultSize,
                    sizeText, sizeRange, sizeSteps, tints, tintsAreEnabled, smoothing, defaultSmoothing, smoothingText,
                    motionPreset, clicks, shrinksOnPress, hidesWhenIdle, trail, isModified)
};

// Margins, roundings and shadows are the fractions the look keeps, not points.
struct BackdropSectionViewModel {
    bool isOn = false;
    std::vector<PanelChipViewModel<BackdropPreset>> presets;
    std::vector<BackdropGroundViewModel> grounds;
    // The backdrop's own kept picture.
    std::optional<std::string> picturePath;
    // The ground is the picture.
    bool showsPicture = false;
    double margin = 0;
    double defaultMargin = 0.07;
    std::string marginText;
    RodeDid::ClosedRange marginRange{0, 0.2};
    double rounding = 0;
    double defaultRounding = 0.022;
    std::string roundingText;
    RodeDid::ClosedRange roundingRange{0, 0.08};
    // 0 ... 1; the shadow slider's range is the section's own.
    double shadow = 0;
    double defaultShadow = 0.6;
    std::string shadowText;
    std::vector<PanelChipViewModel<BackdropShape>> shapes;
    std::string shapeNote;
    // The backdrop differs from the default backdrop.
    bool isModified = false;

    bool operator==(const BackdropSectionViewModel&) const = default;
    STOREKIT_FIELDS(isOn, presets, grounds, picturePath, showsPicture, margin, defaultMargin, marginText,
                    marginRange, rounding, defaultRounding, roundingText, roundingRange, shadow, defaultShadow,
                    shadowText, shapes, shapeNote, isModified)
};

struct CameraSectionViewModel {
    // The recording has a camera video.
    bool hasCamera = false;
    // The camera picture is shown.
    bool isOn = false;
    CameraShape shape = CameraShape::circle;
    std::vector<PanelChipViewModel<CameraShape>> shapes;
    // Fraction of the frame.
    double size = 0;
    // The slider's default, not the 0.18 "modified" compares against.
    double defaultSize = 0.22;
    std::string sizeText;
    RodeDid::ClosedRange sizeRange{0.08, 0.5};
    std::vector<CameraCornerViewModel> corners;
    bool isMirrored = false;
    // The camera look differs from the default one (on, circle, 0.18, bottom right, mirrored).
    bool isModified = false;

    bool operator==(const CameraSectionViewModel&) const = default;
    STOREKIT_FIELDS(hasCamera, isOn, shape, shapes, size, defaultSize, sizeText, sizeRange, corners, isMirrored,
                    isModified)
};

// The sample pointer drawn above the cursor section: the recording's pointer look, field by field.
struct CursorPreviewViewModel {
    bool isVisible = true;
    CursorShape shape = CursorShape::system;
    double size = 1;
    CursorTint tint = CursorTint::ink;
    double smoothing = 0;
    ClickEffect click = ClickEffect::none;
    bool shrinksOnPress = false;
    bool hidesWhenIdle = false;
    bool trail = false;
    std::optional<std::string> imagePath;
    bool imageCentred = false;

    bool operator==(const CursorPreviewViewModel&) const = default;
    STOREKIT_FIELDS(isVisible, shape, size, tint, smoothing, click, shrinksOnPress, hidesWhenIdle, trail, imagePath,
                    imageCentred)
};

struct LooksPart {
    CursorSectionViewModel cursor;
    BackdropSectionViewModel backdrop;
    CameraSectionViewModel camera;
    CursorPreviewViewModel preview;
    // A kept picture path, whatever the shape or ground now is: choosing the picture again needs no panel.
    bool cursorHasPicture = false;
    bool groundHasPicture = false;

    // The part of the editor model's sample recording, shown until the first recording update; made once.
    static const LooksPart& initial();

    bool operator==(const LooksPart&) const = default;
    STOREKIT_FIELDS(cursor, backdrop, camera, preview, cursorHasPicture, groundHasPicture)
};

} // namespace EditorFeature
